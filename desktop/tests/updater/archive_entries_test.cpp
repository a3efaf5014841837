/*
 * Tests the archive checks used before an update is unpacked. parse_tar_listing reads verbose GNU
 * tar listing lines into archive_entry records of kind, path and link target.
 * check_archive_entries rejects entry sets that would place anything outside the unpack folder or
 * hold unexpected kinds or duplicates. Both report problems by throwing UpdateError.
 */
#include "archive_entries.hpp"

#include <gtest/gtest.h>

#include "updater.hpp"

namespace tandor::updater {
namespace {

using kind = archive_entry::kind;

// Paths are quoted and escaped in the listing, so an embedded " -> ", escaped quotes, a newline
// and octal bytes decode back to the raw name. The first mode character picks the kind, and the
// fifo and the character device both map to other.
TEST(ArchiveEntriesTest, ReadsGnuTarListings) {
  const auto entries = parse_tar_listing(
      "drwxr-xr-x 0/0               0 2025-03-01 09:00 \"./\"\n"
      "-rwxr-xr-x 1000/1000      1234 2025-03-01 09:00 \"./bin/tandor-scheduling\"\n"
      "lrwxrwxrwx 0/0               0 2025-03-01 09:00 \"./lib/libx.so\" -> \"libx.so.1\"\n"
      "hrw-r--r-- 0/0               0 2025-03-01 09:00 \"./b\" link to \"./a\"\n"
      "-rw-r--r-- 0/0               1 2025-03-01 09:00 \"./we ird -> "
      "\\\"x\\\"\\nnl\\\\\\303\\251\"\n"
      "prw-r--r-- 0/0               0 2025-03-01 09:00 \"./fifo\"\n"
      "crw-r--r-- 0/0             1,3 2025-03-01 09:00 \"./null\"\n");
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[0].type, kind::directory);
  EXPECT_EQ(entries[0].path, "./");
  EXPECT_EQ(entries[1].type, kind::file);
  EXPECT_EQ(entries[1].path, "./bin/tandor-scheduling");
  EXPECT_EQ(entries[2].type, kind::symlink);
  EXPECT_EQ(entries[2].path, "./lib/libx.so");
  EXPECT_EQ(entries[2].link_target, "libx.so.1");
  EXPECT_EQ(entries[3].type, kind::hard_link);
  EXPECT_EQ(entries[3].link_target, "./a");
  EXPECT_EQ(entries[4].type, kind::file);
  EXPECT_EQ(entries[4].path, "./we ird -> \"x\"\nnl\\\xc3\xa9");
  EXPECT_EQ(entries[5].type, kind::other);
  EXPECT_EQ(entries[6].type, kind::other);
}

// A line that is unquoted, ends early, carries trailing text, has a link marker that does not fit
// its type, or uses an unknown escape is refused rather than skipped.
TEST(ArchiveEntriesTest, RefusesListingsItCannotRead) {
  for (const char* listing : {
           "-rw-r--r-- 0/0 1 2025-03-01 09:00 ./unquoted\n",
           "-rw-r--r-- 0/0 1 2025-03-01 09:00 \"./unterminated\n",
           "-rw-r--r-- 0/0 1 2025-03-01 09:00 \"./a\" trailing\n",
           "lrwxrwxrwx 0/0 0 2025-03-01 09:00 \"./l\"\n",
           "lrwxrwxrwx 0/0 0 2025-03-01 09:00 \"./l\" link to \"x\"\n",
           "-rw-r--r-- 0/0 1 2025-03-01 09:00 \"./bad\\escape\"\n",
       }) {
    SCOPED_TRACE(listing);
    EXPECT_THROW(parse_tar_listing(listing), UpdateError);
  }
}

// One set of entries plus the reason shown when its case fails.
struct entries_case {
  const char* why;
  std::vector<archive_entry> entries;
};

// Builders for test entries; the link target is empty except for the two link kinds.
archive_entry file(std::string path) { return {kind::file, std::move(path), ""}; }
archive_entry dir(std::string path) { return {kind::directory, std::move(path), ""}; }
archive_entry link(std::string path, std::string target) {
  return {kind::symlink, std::move(path), std::move(target)};
}
archive_entry hard(std::string path, std::string target) {
  return {kind::hard_link, std::move(path), std::move(target)};
}

// Link targets resolve from the link's own folder and through earlier links, so going up and back
// down, pointing at the top, or a missing target all stay inside. A directory may also repeat
// under another spelling.
TEST(ArchiveEntriesTest, AcceptsTreesThatStayInside) {
  const entries_case cases[] = {
      {"plain tree",
       {dir("./"), dir("./bin/"), file("./bin/tandor-scheduling"), file("./share/tandor/ui.txt")}},
      {"names without ./", {dir("bin/"), file("bin/app")}},
      {"library link beside its target", {file("lib/libx.so.1"), link("lib/libx.so", "libx.so.1")}},
      {"link up and down again", {file("lib/app"), link("bin/app", "../lib/app")}},
      {"link to the top", {file("a"), link("bin/top", "..")}},
      {"link through another link",
       {file("real/f"), link("alias", "real"), link("bin/f", "../alias/f")}},
      {"dangling link inside", {file("a"), link("b", "missing")}},
      {"hard link inside", {file("a"), hard("b", "./a")}},
      {"directory listed twice", {dir("bin/"), dir("./bin"), file("bin/app")}},
      {"dots in file names", {file("..hidden"), file("a..b"), file("./x/.../y")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NO_THROW(check_archive_entries(c.entries));
  }
}

// Besides escapes, the checker refuses entries beneath a symlink, link loops, empty targets,
// special files, one name given twice, the root as a file, and any set without a file.
TEST(ArchiveEntriesTest, RefusesEntriesThatEscapeOrSurprise) {
  const entries_case cases[] = {
      {"absolute path", {file("bin/app"), file("/etc/cron.d/evil")}},
      {"climbing path", {file("bin/app"), file("../evil")}},
      {"climbing later", {file("bin/app"), file("bin/../../evil")}},
      {"absolute symlink", {file("bin/app"), link("etc", "/etc")}},
      {"symlink climbing out", {file("bin/app"), link("bin/up", "../..")}},
      {"symlink climbing out from the top", {file("bin/app"), link("up", "..")}},
      // lexically "d/l/.." is "d", but l points at the top, so this is the top's parent
      {"symlink escaping through another symlink",
       {dir("d/"), link("d/l", ".."), link("esc", "d/l/..")}},
      {"symlink loop", {file("a"), link("x", "y"), link("y", "x/z")}},
      {"empty symlink", {file("a"), link("x", "")}},
      {"entry beneath a symlink", {dir("real/"), link("sub", "real"), file("sub/app")}},
      {"hard link outside", {file("a"), hard("b", "../a")}},
      {"hard link absolute", {file("a"), hard("b", "/etc/passwd")}},
      {"hard link beneath a symlink", {file("real/a"), link("sub", "real"), hard("b", "sub/a")}},
      {"special file", {file("a"), {kind::other, "dev/null", ""}}},
      {"file and symlink of one name", {file("bin/app"), link("bin/app", "/usr/bin/env")}},
      {"file listed twice", {file("bin/app"), file("./bin/app")}},
      {"root as a file", {file("./")}},
      {"no files", {dir("./"), dir("bin/")}},
      {"nothing", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(check_archive_entries(c.entries), UpdateError);
  }
}

}  // namespace
}  // namespace tandor::updater
