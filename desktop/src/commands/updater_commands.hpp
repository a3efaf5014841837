// plugin:updater|*, over tandor_updater on worker threads.
//   check → {rid, version, currentVersion, date, body, rawJson} or null; the
//     update description stays held under rid until plugin:resources|close.
//   download_and_install {rid, onEvent?} → null once installed; progress goes
//     to the page callback onEvent as {event: "Started", data: {contentLength}},
//     {event: "Progress", data: {chunkLength}}, {event: "Finished"}.
//   download {rid, onEvent?} does the same whole step (the library verifies and
//     installs in one go, nothing is staged); install {rid} then has nothing
//     left to do for that rid, and otherwise downloads and installs it too.
// With an empty public key updates are disabled: check answers null and the
// install commands fail with updates_disabled_text.
#pragma once

#include "lib/bridge.hpp"
#include "lib/command_table.hpp"
#include "lib/resource_table.hpp"
#include "updater/updater.hpp"

namespace tandor::desktop {

inline constexpr const char* updates_disabled_text =
    "updates are disabled in this build (no update public key)";

// resources and bridge must outlive the table.
void add_updater_commands(CommandTable& table, const tandor::updater::UpdaterSettings& settings,
                          ResourceTable& resources, Bridge& bridge);

}  // namespace tandor::desktop
