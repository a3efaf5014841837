// The RequestParser over the request parser module: it hands the module the
// request and the names-only context, then reads the answer back into
// ShiftDrafts with the ids restored. Keeps no state between calls.
#pragma once

#include "commands/ai/model_module.hpp"
#include "commands/ai/request_parser.hpp"

namespace tandor::desktop::ai {

class ModuleParser final : public RequestParser {
 public:
  explicit ModuleParser(ModelModule module);

  bool available() override;
  nlohmann::ordered_json parse_shift(const std::string& text, const ParseContext& context) override;
  nlohmann::ordered_json parse_schedule(const std::string& text,
                                        const ParseContext& context) override;

 private:
  const ModelModule module_;
};

}  // namespace tandor::desktop::ai
