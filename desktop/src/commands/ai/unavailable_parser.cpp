/*
 * Both parse calls throw a runtime_error carrying unavailable_text, so the command fails with that
 * message whatever request or context it is given.
 */
#include "commands/ai/unavailable_parser.hpp"

#include <stdexcept>

namespace tandor::desktop::ai {

nlohmann::json UnavailableParser::parse_shift(const std::string&, const nlohmann::json&) {
  throw std::runtime_error(unavailable_text);
}

nlohmann::json UnavailableParser::parse_schedule(const std::string&, const nlohmann::json&) {
  throw std::runtime_error(unavailable_text);
}

}  // namespace tandor::desktop::ai
