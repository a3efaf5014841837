// The one boundary where requests become replies: routing, authentication,
// CORS, and the translation of every failure into {"error": sentence}.
// Thread-safe: handle() runs concurrently on the worker pool.
#pragma once

#include <functional>

#include "http/cors.hpp"
#include "http/reply.hpp"
#include "http/request_context.hpp"
#include "http/router.hpp"

namespace tandor {

class Authenticator {
 public:
  virtual ~Authenticator() = default;
  // Fills ctx.principal or ctx.admin for the route's access, or throws a 401 ApiError.
  virtual void authenticate(RequestContext& ctx, Access access) const = 0;
};

class Authorizer {
 public:
  virtual ~Authorizer() = default;
  // After authentication: throws a 403 ApiError when the signed-in office user
  // lacks the route's rank or permission key.
  virtual void authorize(const RequestContext& ctx, const RouteRequirement& requirement) const = 0;
};

// Answers GET requests outside /api/ (the UI's files).
using FallbackHandler = std::function<Reply(const RequestContext&)>;

class Dispatcher {
 public:
  Dispatcher(const Router& router, const Authenticator& auth, const Authorizer& authorizer,
             CorsPolicy cors, FallbackHandler fallback)
      : router_(router),
        auth_(auth),
        authorizer_(authorizer),
        cors_(std::move(cors)),
        fallback_(std::move(fallback)) {}

  Reply handle(RequestContext& ctx) const noexcept;

 private:
  Reply route(RequestContext& ctx) const;

  const Router& router_;
  const Authenticator& auth_;
  const Authorizer& authorizer_;
  CorsPolicy cors_;
  FallbackHandler fallback_;
};

}  // namespace tandor
