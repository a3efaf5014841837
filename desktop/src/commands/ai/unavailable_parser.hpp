// The parser of a host without an on-device model: never available.
#pragma once

#include "commands/ai/request_parser.hpp"

namespace tandor::desktop::ai {

inline constexpr const char* unavailable_text = "Apple Intelligence is unavailable on this device";

class UnavailableParser final : public RequestParser {
 public:
  bool available() override { return false; }
  nlohmann::json parse_shift(const std::string&, const nlohmann::json&) override;
  nlohmann::json parse_schedule(const std::string&, const nlohmann::json&) override;
};

}  // namespace tandor::desktop::ai
