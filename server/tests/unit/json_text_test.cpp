#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

#include "http/json_text.hpp"

namespace tandor {
namespace {

std::string written(const std::string& s) {
  std::string out;
  json_text::append_string(out, s);
  return out;
}

// The list replies must read exactly as the document-tree replies did, so the
// text writer is held to nlohmann's dump(), including where a character that
// needs escaping falls inside or at either end of an eight-byte block.
TEST(JsonText, StringsMatchTheDocumentWriter) {
  const std::vector<std::string> cases = {
      "",
      "Aaliyah Asante",
      "exactly8",
      "sixteen chars ok",
      "quote \" in the middle of a long name",
      "\"leading quote",
      "1234567\"",
      "12345678\\",
      "back\\slash",
      "tab\there, line\nbreak, return\r, bell\x07, unit\x1f, delete\x7f",
      std::string("nul\0inside", 10),
      "Zoë Ñúñez — “quoted” 日本語",
      "/slashes/are/plain/",
  };
  for (const auto& s : cases) EXPECT_EQ(written(s), nlohmann::json(s).dump()) << s;

  std::mt19937 rng(7);
  const std::string alphabet = "abcXYZ \"\\\n\t\x01\x1f\x7f/";
  for (int n = 0; n < 20000; ++n) {
    std::string s;
    const int len = static_cast<int>(rng() % 40);
    for (int i = 0; i < len; ++i) {
      s.push_back(rng() % 4 ? static_cast<char>('a' + rng() % 26) : alphabet[rng() % alphabet.size()]);
    }
    if (n % 3 == 0) s.insert(s.size() / 2, "é");
    ASSERT_EQ(written(s), nlohmann::json(s).dump()) << s;
  }
}

TEST(JsonText, NullableAndBoolean) {
  std::string out;
  const std::string v = "x";
  json_text::append_nullable(out, &v);
  out.push_back(',');
  json_text::append_nullable(out, nullptr);
  out.push_back(',');
  json_text::append_bool(out, true);
  out.push_back(',');
  json_text::append_bool(out, false);
  EXPECT_EQ(out, R"("x",null,true,false)");
}

}  // namespace
}  // namespace tandor
