// The backend used on every platform: the deterministic rules engine behind
// the same entry points a model backend would serve. Always available. It is
// handed the instruction and prompt texts like any backend and reads only the
// parts they were built from.
#pragma once

#include "backend.hpp"

namespace ai_shift_parser {

class rules_backend final : public parse_backend {
 public:
  bool is_available() const override { return true; }
  std::string generate(const generation_request& request) const override;
};

}  // namespace ai_shift_parser
