// The linked ai_shift_parser module behind ModelModule. Its parse entry points
// take "today" from the device's local date.
#pragma once

#include "commands/ai/model_module.hpp"

namespace tandor::desktop::ai {

ModelModule on_device_module();

}  // namespace tandor::desktop::ai
