// The own commands ai_available, parse_shift_request {text, context} and
// parse_schedule_request {text, context}. Arguments, the context included
// (read_parse_context), are checked on the main thread, so bad ones fail as
// "invalid args for <command>: ..." before the parser is asked; the parser
// runs on a worker thread and the reply returns on the main thread.
#pragma once

#include <memory>

#include "commands/ai/request_parser.hpp"
#include "lib/command_table.hpp"

namespace tandor::desktop::ai {

void add_ai_commands(CommandTable& table, std::shared_ptr<RequestParser> parser);

}  // namespace tandor::desktop::ai
