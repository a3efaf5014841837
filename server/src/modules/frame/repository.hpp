// The organisation-wide settings the app frame reads: default zone, feature
// switches and the onboarding facts. Every call is scoped to one organisation.
#pragma once

#include <string>

#include "db/database.hpp"

namespace tandor::frame {

struct OnboardingFacts {
  bool has_location = false;
  bool has_service_type = false;
  bool has_staff = false;
  bool has_client = false;
  bool has_shift = false;
  bool has_team_member = false;
};

class FrameRepository {
 public:
  explicit FrameRepository(Database& db) : db_(db) {}

  std::string timezone(const std::string& org_id) const;
  void set_timezone(const std::string& org_id, const std::string& zone) const;
  bool clients_enabled(const std::string& org_id) const;
  void set_clients_enabled(const std::string& org_id, bool enabled) const;
  OnboardingFacts onboarding(const std::string& org_id) const;

 private:
  Database& db_;
};

}  // namespace tandor::frame
