/*
 * Builds the preflight reply and adds origin headers to replies for allowed origins. The preflight
 * carries no Allow-Origin itself; decorate() adds it when the dispatcher finishes the reply.
 */
#include "http/cors.hpp"

namespace tandor {

Reply CorsPolicy::preflight(const std::string& origin) const {
  // The dispatcher adds Access-Control-Allow-Origin to every reply, this one included.
  (void)origin;
  Reply r = Reply::no_content();
  r.headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE, OPTIONS");
  r.headers.emplace_back("Access-Control-Allow-Headers", "Authorization, Content-Type");
  // Browsers may reuse this preflight answer for 600 seconds.
  r.headers.emplace_back("Access-Control-Max-Age", "600");
  return r;
}

void CorsPolicy::decorate(Reply& reply, const std::string& origin) const {
  if (!allows(origin)) return;
  reply.headers.emplace_back("Access-Control-Allow-Origin", origin);
  // The reply differs by Origin, so caches must not serve it to a request from another origin.
  reply.headers.emplace_back("Vary", "Origin");
}

}  // namespace tandor
