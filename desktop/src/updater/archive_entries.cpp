/*
 * Parses GNU tar's verbose, C-quoted listing into archive_entry records and judges them before
 * anything is extracted. parse_tar_listing reads each line's type letter and quoted names.
 * check_archive_entries then normalises each name into components and refuses bad kinds,
 * duplicates and names beneath symlinks. It also follows every link through the archive's own
 * symlink map with resolves_inside. top_level_names reuses the same normalisation to report each
 * entry's first component.
 */
#include "archive_entries.hpp"

#include <deque>
#include <map>
#include <optional>

#include "updater.hpp"

namespace tandor::updater {

namespace {

using components = std::vector<std::string>;

[[noreturn]] void bad_listing() {
  throw UpdateError("The update archive's contents could not be read.");
}

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
  throw UpdateError("The update archive is not accepted: \"" + path + "\" " + why + ".");
}

// Reads a C-quoted name starting at text[at] == '"'; leaves at past the closing quote.
std::string read_quoted(std::string_view text, size_t& at) {
  if (at >= text.size() || text[at] != '"') bad_listing();
  std::string name;
  for (++at; at < text.size(); ++at) {
    char c = text[at];
    // An unescaped quote ends the name, and at moves past it so the caller can read what follows.
    if (c == '"') {
      ++at;
      return name;
    }
    if (c != '\\') {
      name += c;
      continue;
    }
    if (++at >= text.size()) bad_listing();
    c = text[at];
    switch (c) {
      case 'a':
        name += '\a';
        break;
      case 'b':
        name += '\b';
        break;
      case 'f':
        name += '\f';
        break;
      case 'n':
        name += '\n';
        break;
      case 'r':
        name += '\r';
        break;
      case 't':
        name += '\t';
        break;
      case 'v':
        name += '\v';
        break;
      case '\\':
      case '"':
      case '?':
      case '\'':
        name += c;
        break;
      default: {
        // Octal escape of one to three digits: \101 gives 'A' (65) and \0 gives a NUL byte. at is
        // stepped back after the digits because the for loop advances it again.
        int value = 0, digits = 0;
        while (digits < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7') {
          value = value * 8 + (text[at++] - '0');
          ++digits;
        }
        // A backslash followed by a character that is neither a known escape nor an octal digit
        // rejects the whole listing.
        if (digits == 0) bad_listing();
        --at;
        name += static_cast<char>(value);
      }
    }
  }
  // Running out of text before the closing quote means the listing was cut short or malformed.
  bad_listing();
}

archive_entry parse_line(std::string_view line) {
  archive_entry entry;
  // The first character of tar's mode string gives the kind. Any other letter, such as those for
  // devices, fifos or sockets, becomes other.
  switch (line.empty() ? '\0' : line.front()) {
    case '-':
      entry.type = archive_entry::kind::file;
      break;
    case 'd':
      entry.type = archive_entry::kind::directory;
      break;
    case 'l':
      entry.type = archive_entry::kind::symlink;
      break;
    case 'h':
      entry.type = archive_entry::kind::hard_link;
      break;
    default:
      entry.type = archive_entry::kind::other;
  }
  // Mode, numeric owner, size and date hold no quote, so the first one opens the name.
  size_t at = line.find('"');
  if (at == std::string_view::npos) bad_listing();
  entry.path = read_quoted(line, at);
  // rest is whatever follows the closing quote: ` -> "target"` for a symlink, ` link to "target"`
  // for a hard link, and nothing for files and directories.
  const auto rest = line.substr(at);
  if (entry.type == archive_entry::kind::symlink || entry.type == archive_entry::kind::hard_link) {
    const std::string_view arrow =
        entry.type == archive_entry::kind::symlink ? " -> " : " link to ";
    if (rest.substr(0, arrow.size()) != arrow) bad_listing();
    at += arrow.size();
    entry.link_target = read_quoted(line, at);
    // The target must end the line, so no trailing text is accepted after it.
    if (at != line.size()) bad_listing();
  } else if (!rest.empty() && entry.type != archive_entry::kind::other) {
    bad_listing();
  }
  return entry;
}

// Splits a member name into its parts; nullopt when it is absolute or climbs
// with "..". "./" prefixes and doubled slashes are harmless and dropped.
std::optional<components> member_components(std::string_view path) {
  // "./bin//app" gives {"bin","app"}, "./" gives an empty list, and "a/../b" gives nullopt even
  // though it would stay inside.
  if (path.empty() || path.front() == '/') return std::nullopt;
  components parts;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto part = path.substr(0, slash);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// Joins the first count components, so join({"bin","x","y"}, 2) is "bin/x", the key form used for
// symlink lookups.
std::string join(const components& parts, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i) text += '/';
    text += parts[i];
  }
  return text;
}

// Follows a symlink's text from its directory through the archive's symlinks
// as the kernel would; false when it leaves the root or loops.
bool resolves_inside(components directory, std::string_view target,
                     const std::map<std::string, std::string>& symlinks) {
  // hops counts the symlinks expanded; past 40 the walk is treated as a loop.
  int hops = 0;
  std::deque<std::string> pending;
  // Puts the parts of text ahead of what is still pending, so a link's text is walked before the
  // rest of the original path. Empty or absolute text is refused.
  auto push_front = [&](std::string_view text) -> bool {
    if (text.empty() || text.front() == '/') return false;
    components parts;
    while (true) {
      const auto slash = text.find('/');
      parts.emplace_back(text.substr(0, slash));
      if (slash == std::string_view::npos) break;
      text.remove_prefix(slash + 1);
    }
    pending.insert(pending.begin(), parts.begin(), parts.end());
    return true;
  };
  if (!push_front(target)) return false;
  while (!pending.empty()) {
    const std::string part = std::move(pending.front());
    pending.pop_front();
    // Empty parts from doubled slashes, and ".", leave the position unchanged.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // ".." at the archive root would climb out of the unpacking directory.
      if (directory.empty()) return false;
      directory.pop_back();
      continue;
    }
    directory.push_back(part);
    // If the prefix walked so far is itself a symlink, it is replaced by its text, read from the
    // directory holding it. Example: for a/l -> "../b", walking "l" from a reaches a/l, pops back
    // to a, then walks ".." and "b" to end at b.
    const auto link = symlinks.find(join(directory, directory.size()));
    if (link == symlinks.end()) continue;
    if (++hops > 40) return false;
    directory.pop_back();
    if (!push_front(link->second)) return false;
  }
  // Every step stayed under the root; the final place need not exist in the archive.
  return true;
}

}  // namespace

// Blank lines are skipped, and a listing without a trailing newline still yields its last line.
std::vector<archive_entry> parse_tar_listing(std::string_view listing) {
  std::vector<archive_entry> entries;
  while (!listing.empty()) {
    const auto end = listing.find('\n');
    if (const auto line = listing.substr(0, end); !line.empty()) {
      entries.push_back(parse_line(line));
    }
    if (end == std::string_view::npos) break;
    listing.remove_prefix(end + 1);
  }
  return entries;
}

void check_archive_entries(const std::vector<archive_entry>& entries) {
  std::map<std::string, std::string> symlinks;  // normalised name → link text
  // seen keeps the first kind recorded for each normalised name. names holds each entry's
  // components at the same index for the second pass.
  std::map<std::string, archive_entry::kind> seen;
  std::vector<components> names;
  bool has_file = false;
  for (const auto& entry : entries) {
    const auto parts = member_components(entry.path);
    if (!parts) refuse(entry.path, "points outside the program folder");
    if (entry.type == archive_entry::kind::other) refuse(entry.path, "is a special file");
    // Only a directory may normalise to the root itself, as "./" does.
    if (parts->empty() && entry.type != archive_entry::kind::directory) {
      refuse(entry.path, "is not a directory");
    }
    const auto name = join(*parts, parts->size());
    // Names are compared after normalisation, so "./a" and "a" collide; only a repeat of a
    // directory as a directory is allowed.
    const auto [previous, fresh] = seen.emplace(name, entry.type);
    if (!fresh && (previous->second != archive_entry::kind::directory ||
                   entry.type != archive_entry::kind::directory)) {
      refuse(entry.path, "appears twice");
    }
    if (entry.type == archive_entry::kind::symlink) symlinks.emplace(name, entry.link_target);
    // Symlinks and hard links count as files here, so an archive holding only links is not called
    // empty.
    if (entry.type != archive_entry::kind::directory) has_file = true;
    names.push_back(*parts);
  }
  if (!has_file) throw UpdateError("The update archive is empty.");

  // Second pass: the symlink map is complete only after the first loop, so links and paths beneath
  // links are judged here.
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = entries[i];
    const auto& parts = names[i];
    // Writing beneath a symlink would land wherever it points.
    for (size_t depth = 1; depth < parts.size(); ++depth) {
      // Each proper prefix is tested: for a/b/c, that is "a" and "a/b".
      if (symlinks.count(join(parts, depth))) refuse(entry.path, "lies beneath a link");
    }
    if (entry.type == archive_entry::kind::symlink &&
        !resolves_inside(components(parts.begin(), parts.end() - 1), entry.link_target, symlinks)) {
      refuse(entry.path, "links outside the program folder");
    }
    if (entry.type == archive_entry::kind::hard_link) {
      // A hard link's text is a member name taken from the archive root, so it is normalised like
      // a path and must not be the root itself.
      const auto target = member_components(entry.link_target);
      if (!target || target->empty()) refuse(entry.path, "links outside the program folder");
      for (size_t depth = 1; depth < target->size(); ++depth) {
        if (symlinks.count(join(*target, depth))) refuse(entry.path, "links beneath a link");
      }
    }
  }
}

// Entries whose name normalises to the root add nothing; "./bin/app" and "bin" both add "bin",
// counted once.
std::set<std::string> top_level_names(const std::vector<archive_entry>& entries) {
  std::set<std::string> names;
  for (const auto& entry : entries) {
    const auto parts = member_components(entry.path);
    if (parts && !parts->empty()) names.insert(parts->front());
  }
  return names;
}

}  // namespace tandor::updater
