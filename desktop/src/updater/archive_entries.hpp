// What an update archive may contain, judged from tar's listing before anything
// is unpacked: regular files, directories, and links that stay inside the
// unpacking directory. The listing is GNU tar's verbose one with C-quoted names
// (`tar -tvzf - --quoting-style=c --numeric-owner`), which keeps names with
// spaces, quotes, newlines or " -> " unambiguous.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tandor::updater {

struct archive_entry {
  enum class kind { file, directory, symlink, hard_link, other };
  kind type = kind::other;
  std::string path;         // as stored in the archive
  std::string link_target;  // symlink text, or the hard link's member name
};

// Throws UpdateError when the listing is not in the expected form.
std::vector<archive_entry> parse_tar_listing(std::string_view listing);

// Throws UpdateError unless every entry stays inside the unpacking directory:
// no absolute names, no "..", no special files, no duplicate names (unless
// both are directories), no entry beneath a symlink, and every link resolves
// (through the archive's own symlinks) to a place inside. Also refuses an
// archive without a single file.
void check_archive_entries(const std::vector<archive_entry>& entries);

// The names at the top of the unpacked tree ("bin" for "./bin/app"), for
// entries that passed check_archive_entries.
std::set<std::string> top_level_names(const std::vector<archive_entry>& entries);

}  // namespace tandor::updater
