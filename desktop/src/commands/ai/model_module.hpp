// The request parser module's three entry points as plain calls, so the
// parser can be given the real module (on_device_module.hpp) or, in tests,
// canned answers. Each call must be safe from several threads at once.
#pragma once

#include <functional>
#include <string>

namespace tandor::desktop::ai {

struct ModelModule {
  std::function<bool()> is_available;
  // (request text, model context text) -> answer text, empty for no answer.
  // Blocks until the module has answered.
  std::function<std::string(const std::string&, const std::string&)> parse_shift;
  std::function<std::string(const std::string&, const std::string&)> parse_schedule;
};

}  // namespace tandor::desktop::ai
