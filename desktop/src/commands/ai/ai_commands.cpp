#include "commands/ai/ai_commands.hpp"

#include "commands/ai/unavailable_parser.hpp"
#include "lib/args.hpp"
#include "lib/main_thread.hpp"

namespace tandor::desktop::ai {

using nlohmann::json;

namespace {

using ParseFn = json (RequestParser::*)(const std::string&, const json&);

CommandHandler parse_command(std::shared_ptr<RequestParser> parser, ParseFn parse) {
  return [parser, parse](const json& args, const Reply& reply) {
    std::string text = args::text(args, "text");
    json context = args::object(args, "context");
    run_on_worker(reply, [parser, parse, text = std::move(text), context = std::move(context)] {
      if (!parser->available()) throw std::runtime_error(unavailable_text);
      return ((*parser).*parse)(text, context);
    });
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
