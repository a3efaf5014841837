// The `{org}` of a staff-side path, resolved to the caller's own staff record
// there. Everything the staff side reads or writes for an organisation is
// scoped to that record and its organisation.
#pragma once

#include <soci/session.h>

#include <string>

#include "db/database.hpp"
#include "http/request_context.hpp"

namespace tandor::staff_app {

struct OrgMember {
  std::string org_id;
  std::string staff_id;
  std::string staff_name;
  std::string user_id;  // the staff-side account
};

// The caller's active staff record in the active organisation `org_id`,
// counted as the sign-in's memberships count it (an unproven address counts
// only in the organisation that made the login). Anything else, an unknown
// id included, is 404, so the answer never tells which rule refused.
OrgMember require_membership(soci::session& sql, const StaffPrincipal& who,
                             const std::string& org_id);

// Runs f(sql, me) for the caller's membership named by the path's `{org}`:
// reads in a plain session, changes in one transaction with the check.
template <class F>
auto read_as_member(Database& db, const RequestContext& ctx, F&& f) {
  return db.with_session([&](soci::session& sql) {
    const auto me = require_membership(sql, ctx.staff_user(), ctx.params.at("org"));
    return f(sql, me);
  });
}
template <class F>
auto write_as_member(Database& db, const RequestContext& ctx, F&& f) {
  return db.in_transaction([&](soci::session& sql) {
    const auto me = require_membership(sql, ctx.staff_user(), ctx.params.at("org"));
    return f(sql, me);
  });
}

}  // namespace tandor::staff_app
