/*
 * Checks brotli_decompress against the fixture table: the empty file must decode to an empty
 * string, and each damaged input built from the logo's compressed bytes must throw
 * std::runtime_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "fixture_files.hpp"
#include "tandor/embedded_files.hpp"

namespace tandor {
namespace {

const EmbeddedFile& logo() {
  const auto* f = find_embedded(fixture::files(), "/logo.png");
  if (!f) throw std::logic_error("fixture logo.png missing");
  return *f;
}

TEST(BrotliDecompress, EmptyFileRoundTrips) {
  const auto* empty = find_embedded(fixture::files(), "/empty.bin");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(brotli_decompress(empty->brotli, 0), "");
}

struct BadInput {
  std::string name;
  std::string compressed;
  size_t expected_size;
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BrotliDecompressRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(BrotliDecompressRefuses, Throws) {
  const auto& c = GetParam();
  EXPECT_THROW(brotli_decompress(c.compressed, c.expected_size), std::runtime_error);
}

// Each case breaks one rule of the good stream: bytes cut off, bytes appended, or a size one off
// the true length in either direction. The last input is not Brotli data at all.
std::vector<BadInput> bad_inputs() {
  const std::string good(logo().brotli);
  const size_t size = logo().size;
  return {
      {"empty_input", "", 0},
      {"truncated", good.substr(0, good.size() - 1), size},
      {"half", good.substr(0, good.size() / 2), size},
      {"trailing_bytes", good + "xyz", size},
      {"shorter_than_expected", good, size + 1},
      {"longer_than_expected", good, size - 1},
      {"not_brotli", std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8), 16},
  };
}

// The case names become test names, so each must stay a valid identifier.
INSTANTIATE_TEST_SUITE_P(Cases, BrotliDecompressRefuses, ::testing::ValuesIn(bad_inputs()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tandor
