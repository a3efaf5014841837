#include "commands/ai/ai_commands.hpp"

#include "commands/ai/parse_context.hpp"
#include "lib/args.hpp"
#include "lib/main_thread.hpp"

namespace tandor::desktop::ai {

using nlohmann::json;

namespace {

using ParseFn = nlohmann::ordered_json (RequestParser::*)(const std::string&, const ParseContext&);

// Reply values are nlohmann::json, whose objects sort their keys, so the
// drafts' key order does not survive the crossing; the page reads them by key.
json as_reply_value(nlohmann::ordered_json drafts) { return json(drafts); }

CommandHandler parse_command(std::shared_ptr<RequestParser> parser, ParseFn parse) {
  return [parser, parse](const json& args, const Reply& reply) {
    std::string text = args::text(args, "text");
    ParseContext context = read_parse_context(args::object(args, "context"));
    run_on_worker(
        reply,
        [parser, parse, text = std::move(text), context = std::move(context)] {
          return ((*parser).*parse)(text, context);
        },
        as_reply_value);
  };
}

}  // namespace

void add_ai_commands(CommandTable& table, std::shared_ptr<RequestParser> parser) {
  table.add("ai_available", [parser](const json&, const Reply& reply) {
    run_on_worker(reply, [parser] { return json(parser->available()); });
  });
  table.add("parse_shift_request", parse_command(parser, &RequestParser::parse_shift));
  table.add("parse_schedule_request", parse_command(parser, &RequestParser::parse_schedule));
}

}  // namespace tandor::desktop::ai
