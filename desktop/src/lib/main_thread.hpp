// Hand-over between worker threads and the GTK main thread, where the window,
// the web view and every Reply live.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "lib/reply.hpp"

namespace tandor::desktop {

// Runs fn on the main thread's GLib context (soon; at once when called there
// while it owns the context). Safe from any thread.
void post_to_main(std::function<void()> fn);

// Runs work() on a new worker thread; then, on the main thread, resolves reply
// with finish(result), or rejects it with the text of whatever either threw.
// work must own everything it touches (capture by value): the host does not
// wait for workers when it exits.
template <class Work, class Finish>
void run_on_worker(Reply reply, Work work, Finish finish) {
  std::thread([reply, work = std::move(work), finish = std::move(finish)]() mutable {
    try {
      auto result = work();
      post_to_main([reply, finish, result]() mutable {
        try {
          reply.resolve(finish(std::move(result)));
        } catch (const std::exception& e) {
          reply.reject(e.what());
        }
      });
    } catch (const std::exception& e) {
      post_to_main([reply, text = std::string(e.what())] { reply.reject(text); });
    } catch (...) {
      post_to_main([reply] { reply.reject("unexpected failure"); });
    }
  }).detach();
}

// run_on_worker whose work already yields the JSON result.
template <class Work>
void run_on_worker(Reply reply, Work work) {
  run_on_worker(std::move(reply), std::move(work), [](nlohmann::json value) { return value; });
}

}  // namespace tandor::desktop
