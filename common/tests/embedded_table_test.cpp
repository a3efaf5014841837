// The generator's output (fixture table) and the program's own table, checked
// against the files they were made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "fixture_files.hpp"
#include "tandor/embedded_files.hpp"

namespace tandor {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so the bytes match exactly what was compressed, with no line-ending
// translation.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return std::move(out).str();
}

TEST(EmbeddedTable, HoldsEveryFixtureFileSortedWithItsContentType) {
  // The map collects path and type pairs whatever the table order, so this comparison checks only
  // the set. Sortedness, which the header promises, is checked separately below.
  const std::map<std::string, std::string> expected = {
      {"/assets/index-abc.css", "text/css; charset=utf-8"},
      {"/assets/index-abc.js", "text/javascript; charset=utf-8"},
      {"/docs.html", "text/html; charset=utf-8"},
      {"/empty.bin", "application/octet-stream"},
      {"/favicon.ico", "image/x-icon"},
      {"/favicon.svg", "image/svg+xml"},
      {"/font.woff2", "font/woff2"},
      {"/guide/index.html", "text/html; charset=utf-8"},
      {"/index.html", "text/html; charset=utf-8"},
      {"/logo.png", "image/png"},
      {"/manifest.json", "application/json"},
  };
  std::map<std::string, std::string> actual;
  for (const auto& f : fixture::files()) actual[std::string(f.path)] = f.content_type;
  EXPECT_EQ(actual, expected);
  EXPECT_TRUE(std::is_sorted(fixture::files().begin(), fixture::files().end(),
                             [](const auto& a, const auto& b) { return a.path < b.path; }));
}

TEST(EmbeddedTable, DecompressesToTheOriginalBytes) {
  for (const auto& f : fixture::files()) {
    // f.path starts with one "/", which is dropped so the path joins the fixture directory instead
    // of replacing it as an absolute path.
    const auto original = read_bytes(fs::path(TANDOR_FIXTURE_DIR) / f.path.substr(1));
    EXPECT_EQ(f.size, original.size()) << f.path;
    EXPECT_EQ(brotli_decompress(f.brotli, f.size), original) << f.path;
  }
}

TEST(EmbeddedTable, TextIsActuallyCompressed) {
  const auto* js = find_embedded(fixture::files(), "/assets/index-abc.js");
  ASSERT_NE(js, nullptr);
  EXPECT_LT(js->brotli.size(), js->size / 2);  // the script repeats one line shape 20 times
}

// Holds for the built UI and for the placeholder page alike.
TEST(ProgramTable, ServesItsPageForUiRoutes) {
  const auto* index = find_embedded("/index.html");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->content_type, "text/html; charset=utf-8");
  // "/schedule" must resolve to this same entry; comparing the pointers shows it is the index
  // itself and not a copy with equal contents.
  EXPECT_EQ(resolve_embedded("/schedule"), index);
  EXPECT_NE(brotli_decompress(index->brotli, index->size).find("<title>tandor-scheduling</title>"),
            std::string::npos);
  // Every entry of the program's own table must decode to its recorded size. A mismatch makes
  // brotli_decompress throw, and gtest reports the throw as a failure.
  for (const auto& f : embedded_files()) {
    EXPECT_EQ(brotli_decompress(f.brotli, f.size).size(), f.size) << f.path;
  }
}

}  // namespace
}  // namespace tandor
