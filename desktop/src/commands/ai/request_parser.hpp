// The seam between the three own commands and whatever turns a planner's
// plain-language request into shift drafts. Implementations are called on
// worker threads, several at once, and may block without limit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "commands/ai/parse_context.hpp"

namespace tandor::desktop::ai {

class RequestParser {
 public:
  virtual ~RequestParser() = default;
  // Whether parsing can be used now; never throws.
  virtual bool available() = 0;
  // One ShiftDraft object for text (used as received). Throws std::exception
  // whose text is the command's failure.
  virtual nlohmann::ordered_json parse_shift(const std::string& text,
                                             const ParseContext& context) = 0;
  // An array of ShiftDraft objects; failures as parse_shift.
  virtual nlohmann::ordered_json parse_schedule(const std::string& text,
                                                const ParseContext& context) = 0;
};

}  // namespace tandor::desktop::ai
