#pragma once

#include <optional>
#include <string>
#include <vector>

#include "auth/access_control.hpp"
#include "http/router.hpp"
#include "modules/frame/repository.hpp"

namespace tandor::frame {

struct FrameSettings {
  // The oldest desktop version the service still accepts; empty for none.
  std::string min_desktop_version;
};

// GET/PUT /api/settings/timezone, GET/PUT /api/settings/features,
// GET /api/onboarding/status, GET /api/app-version
void register_routes(Router& router, const FrameRepository& repo, const AccessControl& access,
                     FrameSettings settings);

}  // namespace tandor::frame
