// Test helper: scans a request against a context and returns what the
// recognisers proposed, so tests can look at one recogniser's output through
// the real scanner (its precedence included).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/mention.hpp"
#include "rules/scanner.hpp"

namespace ai_shift_parser::testing_probe {

inline const civil_date wednesday{std::chrono::year{2026}, std::chrono::month{12},
                                  std::chrono::day{16}};

struct probe {
  std::string request;
  std::string context;  // the names view it
  rules::text_arena folded_words;
  std::vector<rules::token> tokens;
  rules::name_index names;
  rules::scan_result scanned;

  probe(std::string text, std::string context_text = "{}", civil_date today = wednesday,
        date_order order = date_order::month_first)
      : request(std::move(text)),
        context(std::move(context_text)),
        tokens(rules::tokenize(request, 1000, folded_words)),
        names(rules::build_name_index(context)),
        scanned(rules::scan(rules::scan_input{request, tokens, names, today, order})) {}

  std::optional<rules::mention> first(rules::mention_kind kind) const {
    for (const auto& m : scanned.mentions) {
      if (m.kind == kind) return m;
    }
    return std::nullopt;
  }
  int count(rules::mention_kind kind) const {
    int n = 0;
    for (const auto& m : scanned.mentions) n += m.kind == kind;
    return n;
  }
};

}  // namespace ai_shift_parser::testing_probe
