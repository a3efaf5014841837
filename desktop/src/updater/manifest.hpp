// The release manifest (latest.json):
//   { "version": "1.2.0", "notes": "...", "pub_date": "2025-01-31T12:00:00Z",
//     "platforms": { "linux-x86_64": { "url": "https://...", "signature": "<base64>" } } }
// "notes" and "pub_date" may be absent or null; other platforms' entries are
// not read.
#pragma once

#include <optional>
#include <string_view>

#include "updater.hpp"

namespace tandor::updater {

// The update the manifest offers to settings.current_version on
// settings.platform: nullopt when its version is not newer or it has no entry
// for the platform. Throws UpdateError when the text is not a readable
// manifest or the running version is unreadable.
std::optional<UpdateInfo> read_manifest(std::string_view text, const UpdaterSettings& settings);

}  // namespace tandor::updater
