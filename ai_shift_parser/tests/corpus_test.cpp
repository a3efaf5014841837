// One test per case of the corpus file named by PARSER_CORPUS (JSON Lines):
// each line goes through tandor-parse's own line handler and the answer is
// compared with the case:
//   "expect": the exact drafts (schedule mode) or draft (shift mode);
//   "absent": fields no draft may carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "parse_line.hpp"

namespace {

using json = nlohmann::json;

struct corpus_line {
  std::string id;
  std::string line;
};

std::vector<corpus_line> load_corpus() {
  std::vector<corpus_line> cases;
  const char* path = std::getenv("PARSER_CORPUS");
  if (path == nullptr) return cases;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty()) continue;
    const json c = json::parse(line, nullptr, false);
    std::string id = c.is_object() ? c.value("id", "") : "";
    for (char& ch : id) {
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    cases.push_back({id.empty() ? "line" + std::to_string(cases.size() + 1) : id, line});
  }
  return cases;
}

class corpus : public testing::TestWithParam<corpus_line> {};

TEST_P(corpus, answers_as_expected) {
  const json c = json::parse(GetParam().line);
  SCOPED_TRACE(c.value("request", ""));
  const json got = json::parse(ai_shift_parser::cli::answer_line(GetParam().line));
  ASSERT_FALSE(got.is_null()) << "empty answer";
  const bool shift_mode = c.value("mode", "schedule") == "shift";
  const json drafts = shift_mode ? got : got.at("shifts");
  if (c.contains("expect")) {
    EXPECT_EQ(drafts, c["expect"]) << "expected " << c["expect"].dump() << "\n     got "
                                   << drafts.dump();
  }
  if (c.contains("absent")) {
    const json list = drafts.is_array() ? drafts : json::array({drafts});
    for (const auto& draft : list) {
      for (const auto& field : c["absent"]) {
        EXPECT_FALSE(draft.contains(field.get<std::string>()))
            << "field " << field << " should be absent in " << draft.dump();
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(file, corpus, testing::ValuesIn(load_corpus()),
                         [](const testing::TestParamInfo<corpus_line>& info) {
                           return info.param.id;
                         });

// A corpus that failed to load must not pass as "no cases".
TEST(corpus_file, has_cases) {
  EXPECT_FALSE(load_corpus().empty()) << "PARSER_CORPUS is unset, unreadable or empty";
}

}  // namespace
