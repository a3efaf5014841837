/*
 * Tests trim_unicode_space, which strips Unicode white-space code points from both ends of UTF-8
 * text. It also tests resolve_name, which maps an optional name to the id of the first list entry
 * whose name equals the trimmed query, comparing ASCII letters without case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "commands/ai/resolve_name.hpp"
#include "commands/ai/unicode_space.hpp"

namespace tandor::desktop::ai {
namespace {

// Only leading and trailing white space goes; inner spaces, the zero width space, the byte order
// mark and a cut-off multi-byte sequence stay, so the trimmer must step over whole UTF-8 sequences
// rather than single bytes.
TEST(AiUnicodeSpace, TrimsEveryWhiteSpaceCodePointAtBothEnds) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"", ""},
      {" \t\n\v\f\r", ""},
      {"  Jane Smith \n", "Jane Smith"},
      {"\u00A0Jane\u00A0", "Jane"},
      {"\u0085\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A x "
       "\u2028\u2029\u202F\u205F\u3000",
       "x"},
      {"Jane \u3000 Smith", "Jane \u3000 Smith"},  // inner space stays
      {"\u200BJane\u200B", "\u200BJane\u200B"},    // zero width space is not white space
      {"\uFEFFJane", "\uFEFFJane"},                // nor is the byte order mark
      {"Zo\u00EB\u00A0", "Zo\u00EB"},              // a two-byte letter before a two-byte space
      {"\xE2\x80", "\xE2\x80"},                    // a cut-off sequence is kept
  };
  for (const auto& c : cases) EXPECT_EQ(trim_unicode_space(c.text), c.trimmed) << c.text;
}

// Only the query is trimmed, so " Padded " cannot be reached by "Padded". The second "sam lee" is
// never returned because the search stops at the first match, and an empty or absent name gives
// nullopt.
TEST(AiResolveName, MatchesTrimmedAsciiCaseFoldedFirstEntry) {
  const std::vector<ContextEntry> staff = {
      {"00000000-0000-0000-0000-000000000001", "Jane Smith"},
      {"00000000-0000-0000-0000-000000000002", "Sam Lee"},
      {"00000000-0000-0000-0000-000000000003", "sam lee"},  // same name again: never chosen
      {"00000000-0000-0000-0000-000000000004", "\u00C9lise Martin"},
      {"00000000-0000-0000-0000-000000000005", " Padded "},
  };
  const struct {
    std::optional<std::string> name;
    std::optional<std::string> id;
  } cases[] = {
      {"Jane Smith", "00000000-0000-0000-0000-000000000001"},
      {"  jane smith\n", "00000000-0000-0000-0000-000000000001"},
      {"\u00A0JANE SMITH\u3000", "00000000-0000-0000-0000-000000000001"},
      {"sam lee", "00000000-0000-0000-0000-000000000002"},
      {"SAM LEE", "00000000-0000-0000-0000-000000000002"},
      {"Jane", std::nullopt},
      {"Jane  Smith", std::nullopt},
      {"Jane Smith Jr", std::nullopt},
      {"\u00C9lise Martin", "00000000-0000-0000-0000-000000000004"},
      {"\u00C9LISE MARTIN", "00000000-0000-0000-0000-000000000004"},
      {"\u00E9lise Martin", std::nullopt},  // non-ASCII case is not folded
      {"Padded", std::nullopt},             // entry names are not trimmed
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(resolve_name(c.name, staff), c.id) << c.name.value_or("(absent)");
}

TEST(AiResolveName, EmptyListMatchesNothing) {
  EXPECT_EQ(resolve_name("Jane Smith", {}), std::nullopt);
}

}  // namespace
}  // namespace tandor::desktop::ai
