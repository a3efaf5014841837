/*
 * Turns a request into a reply. route() answers OPTIONS, hands non-API GET and HEAD requests to
 * the fallback, matches the API route, then authenticates, authorises and runs its handler.
 * handle() converts whatever route() throws into an error reply and adds CORS headers to every
 * outcome.
 */
#include "http/dispatcher.hpp"

#include <spdlog/spdlog.h>

#include "db/loggable_error.hpp"
#include "http/api_error.hpp"

namespace tandor {

namespace {

constexpr const char* kInternalError = "Something went wrong on our side. Please try again.";

// "/api" and paths under "/api/" count, while "/apiary" does not.
bool is_api_path(const std::string& path) { return path == "/api" || path.rfind("/api/", 0) == 0; }

}  // namespace

Reply Dispatcher::handle(RequestContext& ctx) const noexcept {
  Reply reply;
  try {
    // Catch order matters: ApiError and the JSON exceptions derive from std::exception, so they
    // must be caught before the generic 500 branch.
    reply = route(ctx);
  } catch (const ApiError& e) {
    reply = error_reply(e);  // adds Retry-After when the error carries one
  } catch (const nlohmann::json::exception& e) {
    // A member of the wrong type that a handler read without a checked reader.
    spdlog::warn("{} {}: unexpected JSON shape: {}", ctx.method, ctx.path, e.what());
    reply = Reply::error(400, "The request body has a member of the wrong type.");
  } catch (const std::exception& e) {
    // The failure is logged in detail, but the client only receives the generic sentence.
    spdlog::error("{} {}: {}", ctx.method, ctx.path, loggable_error(e));
    reply = Reply::error(500, kInternalError);
  } catch (...) {
    spdlog::error("{} {}: unknown failure", ctx.method, ctx.path);
    reply = Reply::error(500, kInternalError);
  }
  const auto origin = ctx.header("origin");
  // Runs after the catches, so error replies and preflights also get Access-Control-Allow-Origin
  // for allowed origins.
  if (!origin.empty()) cors_.decorate(reply, origin);
  return reply;
}

Reply Dispatcher::route(RequestContext& ctx) const {
  const auto origin = ctx.header("origin");
  if (ctx.method == "OPTIONS") {
    // A preflight from an origin that is not allowed gets a bare 204 without the allow headers, so
    // the browser does not send the real request.
    return cors_.allows(origin) ? cors_.preflight(origin) : Reply::no_content();
  }
  if (!is_api_path(ctx.path)) {
    if ((ctx.method == "GET" || ctx.method == "HEAD") && fallback_) return fallback_(ctx);
    throw not_found();
  }
  auto match = router_.match(ctx.method, ctx.path);
  if (!match) {
    // A path known under another method gets 405 instead of 404.
    if (router_.has_path(ctx.path)) throw ApiError(405, "This method is not allowed here.");
    throw not_found();
  }
  ctx.params = std::move(match->params);
  // Authentication runs first because authorisation reads what authenticate() filled into ctx.
  auth_.authenticate(ctx, match->route->access);
  authorizer_.authorize(ctx, match->route->requirement);
  return match->route->handler(ctx);
}

}  // namespace tandor
