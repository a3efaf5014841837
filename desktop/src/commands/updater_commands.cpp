/*
 * Registers the updater commands. check runs on a worker and, when it finds an update, holds the
 * update's description in the ResourceTable under a new rid that the reply carries. The install
 * commands look up that rid, run the download and install on a worker with a copy of the update
 * info, send progress to an optional page callback through the main thread, and mark the held
 * update as installed when done. The settings are copied once into a shared pointer that every
 * handler and worker job keeps alive.
 */
#include "commands/updater_commands.hpp"

#include <memory>
#include <optional>

#include "lib/args.hpp"
#include "lib/main_thread.hpp"

namespace tandor::desktop {

using nlohmann::json;
using tandor::updater::UpdateInfo;
using tandor::updater::UpdaterSettings;

namespace {

// What the host holds under an update's rid.
struct HeldUpdate {
  UpdateInfo info;
  bool installed = false;
};

json describe(std::int64_t rid, const UpdateInfo& info) {
  // An empty date or body text is reported as null.
  return {{"rid", rid},
          {"version", info.version},
          {"currentVersion", info.current_version},
          {"date", info.date.empty() ? json(nullptr) : json(info.date)},
          {"body", info.body.empty() ? json(nullptr) : json(info.body)},
          {"rawJson", info.raw_manifest}};
}

json progress_message(const tandor::updater::ProgressEvent& event) {
  using Kind = tandor::updater::ProgressEvent::Kind;
  switch (event.kind) {
    case Kind::started:
      return {{"event", "Started"}, {"data", {{"contentLength", event.length}}}};
    case Kind::progress:
      return {{"event", "Progress"}, {"data", {{"chunkLength", event.length}}}};
    case Kind::finished:
      return {{"event", "Finished"}};
  }
  // Reached only for a kind value outside the enum.
  return nullptr;
}

class InstallCommand {
 public:
  InstallCommand(std::shared_ptr<const UpdaterSettings> settings, ResourceTable& resources,
                 Bridge& bridge, bool skip_when_installed)
      : settings_(std::move(settings)),
        resources_(resources),
        bridge_(bridge),
        skip_when_installed_(skip_when_installed) {}

  void operator()(const json& args, const Reply& reply) const {
    const std::int64_t rid = args::integer(args, "rid");
    const auto channel = args::optional_integer(args, "onEvent");
    if (settings_->public_key.empty()) throw CommandError(updates_disabled_text);
    HeldUpdate* held = resources_.find<HeldUpdate>(rid);
    if (held == nullptr) throw CommandError("no update with id " + std::to_string(rid));
    // Only install skips, and only after an earlier successful install of the same rid has set the
    // flag.
    if (skip_when_installed_ && held->installed) return reply.resolve(nullptr);

    // Progress is posted from the worker and delivered on the main thread to
    // the page that asked, if it is still there.
    tandor::updater::ProgressSink sink;
    if (channel) {
      Bridge* bridge = &bridge_;
      const std::uint64_t generation = bridge_.page_generation();
      sink = [bridge, generation, callback = *channel](const tandor::updater::ProgressEvent& e) {
        post_to_main([bridge, generation, callback, message = progress_message(e)] {
          bridge->deliver(generation, callback, message);
        });
      };
    }
    ResourceTable* resources = &resources_;
    // The worker job holds its own copy of the update info, so it does not read the held entry
    // while it runs.
    run_on_worker(
        reply,
        [settings = settings_, info = held->info, sink] {
          tandor::updater::download_and_install(*settings, info, sink);
          return true;
        },
        [resources, rid](bool) -> json {
          // The rid is looked up again because it may have been closed while the worker ran; in
          // that case only the flag update is skipped.
          if (HeldUpdate* done = resources->find<HeldUpdate>(rid)) done->installed = true;
          return nullptr;
        });
  }

 private:
  std::shared_ptr<const UpdaterSettings> settings_;
  ResourceTable& resources_;
  Bridge& bridge_;
  bool skip_when_installed_;
};

}  // namespace

void add_updater_commands(CommandTable& table, const UpdaterSettings& settings,
                          ResourceTable& resources, Bridge& bridge) {
  auto shared = std::make_shared<const UpdaterSettings>(settings);
  table.add("plugin:updater|check", [shared, &resources](const json&, const Reply& reply) {
    if (shared->public_key.empty()) return reply.resolve(nullptr);
    ResourceTable* table = &resources;
    run_on_worker(
        reply, [shared] { return tandor::updater::check_for_update(*shared); },
        [table](std::optional<UpdateInfo> found) -> json {
          if (!found) return nullptr;
          // Each check that finds an update adds another held entry, which stays until its rid is
          // closed.
          const std::int64_t rid = table->add(HeldUpdate{*found});
          return describe(rid, *found);
        });
  });
  table.add("plugin:updater|download_and_install",
            InstallCommand(shared, resources, bridge, false));
  table.add("plugin:updater|download", InstallCommand(shared, resources, bridge, false));
  table.add("plugin:updater|install", InstallCommand(shared, resources, bridge, true));
}

}  // namespace tandor::desktop
