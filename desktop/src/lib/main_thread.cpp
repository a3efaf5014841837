#include "lib/main_thread.hpp"

#include <glib.h>

#include <memory>

namespace tandor::desktop {

namespace {

using Task = std::function<void()>;

gboolean run_task(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void free_task(gpointer data) { std::unique_ptr<Task> owned(static_cast<Task*>(data)); }

}  // namespace

void post_to_main(std::function<void()> fn) {
  auto task = std::make_unique<Task>(std::move(fn));
  // GLib owns the box from here and frees it through free_task.
  g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_task, task.release(), free_task);
}

}  // namespace tandor::desktop
