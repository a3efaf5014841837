// Each archive's signature carries the trusted comment
// "tandor-scheduling <version>". The manifest itself is not signed, so this is
// what ties a signed archive to the version the manifest announces: an old,
// genuinely signed archive cannot be offered as a newer release.
#pragma once

#include <string>

namespace tandor::updater {

std::string release_comment(const std::string& version);

// Throws UpdateError unless comment is release_comment of a version equal to
// `version` (a leading "v" on either side does not matter).
void check_release_comment(const std::string& comment, const std::string& version);

}  // namespace tandor::updater
