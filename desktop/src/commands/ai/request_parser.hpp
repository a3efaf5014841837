// The seam between the three own commands and whatever turns a planner's
// plain-language request into shift drafts. Implementations are called on
// worker threads, one call at a time per thread, and may block without limit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tandor::desktop::ai {

class RequestParser {
 public:
  virtual ~RequestParser() = default;
  // Whether parsing can be used now; never throws.
  virtual bool available() = 0;
  // One ShiftDraft object for text, given the ParseContext {staff, locations,
  // services}. Throws std::exception with a plain text on failure.
  virtual nlohmann::json parse_shift(const std::string& text, const nlohmann::json& context) = 0;
  // An array of ShiftDraft objects; failures as parse_shift.
  virtual nlohmann::json parse_schedule(const std::string& text, const nlohmann::json& context) = 0;
};

}  // namespace tandor::desktop::ai
