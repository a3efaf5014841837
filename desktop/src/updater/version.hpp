// Release version texts: dot-separated numbers ("1.10.0"), optionally with a
// leading "v", a pre-release ("-rc.1", which orders before the release) and
// build metadata ("+abc", ignored). Missing trailing parts count as 0, so
// "1.2" equals "1.2.0".
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tandor::updater {

struct version {
  std::vector<std::uint64_t> parts;
  std::vector<std::string> pre_release;  // empty for a release
};

// nullopt when text is not a version in the form above.
std::optional<version> parse_version(std::string_view text);

// Orders part by part numerically, then pre-release identifiers the semver way.
std::strong_ordering compare_versions(const version& a, const version& b);

}  // namespace tandor::updater
