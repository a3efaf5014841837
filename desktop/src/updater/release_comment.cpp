/*
 * Builds and checks the trusted comment that ties a signed archive to a release. Both versions are
 * parsed and compared with compare_versions, so differently written but equal versions match.
 */
#include "release_comment.hpp"

#include <string_view>

#include "updater.hpp"
#include "version.hpp"

namespace tandor::updater {

namespace {
constexpr std::string_view product = "tandor-scheduling ";
}

std::string release_comment(const std::string& version) { return std::string(product) + version; }

void check_release_comment(const std::string& comment, const std::string& version) {
  const auto expected = parse_version(version);
  const std::string_view text = comment;
  // An unreadable expected version or a missing product prefix ends in the same error.
  if (expected && text.substr(0, product.size()) == product) {
    const auto signed_version = parse_version(text.substr(product.size()));
    if (signed_version && compare_versions(*signed_version, *expected) == 0) return;
  }
  throw UpdateError("The update's signature is for a different release (\"" + comment +
                    "\") than version " + version + ".");
}

}  // namespace tandor::updater
