/*
 * Registers the /api/clients routes for organisation users, all scoped to the caller's org_id and
 * sharing one ClientsRepository. Request bodies go through apply, which reads only the members
 * present and validates them with the json_fields helpers. POST requires full_name first. PUT
 * loads the stored client, applies the body over it and writes every field back. Replies are JSON
 * text from client_json.
 */
#include "modules/clients/routes.hpp"

#include <spdlog/spdlog.h>

#include <memory>

#include "http/api_error.hpp"
#include "http/json_fields.hpp"
#include "http/json_text.hpp"
#include "modules/clients/client_json.hpp"
#include "modules/clients/repository.hpp"
#include "util/text.hpp"

namespace tandor::clients {

namespace {

using nlohmann::json;

constexpr size_t kMaxPhoneChars = 50;
constexpr size_t kMaxAddressChars = 500;
constexpr size_t kMaxNotesChars = 5000;

// An optional free text: absent, null, empty or blank all mean "none".
std::optional<std::string> read_optional(const json& body, const char* name, size_t max_chars) {
  // Example: "   " passes the length check, trims to "", and becomes nullopt.
  auto v = optional_text(body, name, max_chars);
  if (!v) return std::nullopt;
  auto t = trim(*v);
  if (t.empty()) return std::nullopt;
  return t;
}

std::optional<std::string> read_email(const json& body) {
  auto email = read_optional(body, "email", kMaxEmailChars);
  // The format is checked only when a non-blank value is given.
  if (email && !looks_like_email(*email)) throw bad_request("Email must be an email address.");
  return email;
}

// Applies the members present in `body` to c; absent members leave c as it is,
// null or empty ones clear the field.
void apply(const json& body, Client& c) {
  // contains is true for a member set to null as well, so null reaches the reader and clears an
  // optional field.
  if (body.contains("full_name")) c.full_name = required_name(body, "full_name", kMaxNameChars);
  if (body.contains("email")) c.email = read_email(body);
  if (body.contains("phone")) c.phone = read_optional(body, "phone", kMaxPhoneChars);
  if (body.contains("address")) c.address = read_optional(body, "address", kMaxAddressChars);
  if (body.contains("notes")) c.notes = read_optional(body, "notes", kMaxNotesChars);
  if (body.contains("active")) c.active = required_bool(body, "active");
}

}  // namespace

void register_routes(Router& router, Database& db, const AccessControl& access,
                     const Clock& clock) {
  // Each handler captures the shared_ptr, keeping the repository alive as long as the router holds
  // the handlers.
  auto repo = std::make_shared<ClientsRepository>(db);

  router.add("GET", "/api/clients", Access::org_user, [repo](RequestContext& ctx) {
    return json_text::reply(repo->list_json(ctx.user().org_id));
  });

  router.add("GET", "/api/clients/{id}", Access::org_user, [repo](RequestContext& ctx) {
    const auto c = repo->find(ctx.user().org_id, ctx.params.at("id"));
    if (!c) throw not_found("That client was not found.");
    return json_text::reply(to_json_text(*c));
  });

  router.add("POST", "/api/clients", Access::org_user, [repo, &access, &clock](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto& org = ctx.user().org_id;
    // A body org_id never chooses the organisation. A different one is refused with 403, while a
    // matching or absent one is ignored.
    if (const auto claimed = optional_text(b, "org_id", 64); claimed && *claimed != org) {
      throw forbidden("You can only add clients to your own organisation.");
    }
    Client c;
    // Read here because apply only reads full_name when the member is present. A body without it
    // must fail rather than create a nameless client.
    c.full_name = required_name(b, "full_name", kMaxNameChars);
    apply(b, c);
    const auto created = repo->create(org, std::move(c), clock.now_ms());
    spdlog::info("clients: user {} added client {}", ctx.user().user_id, created.id);
    return json_text::reply(to_json_text(created), 201);
  });

  router.add("PUT", "/api/clients/{id}", Access::org_user, [repo, &access, &clock](RequestContext& ctx) {
    const auto& b = ctx.json();
    const auto& org = ctx.user().org_id;
    const auto& id = ctx.params.at("id");
    // Loaded first because update writes every field; members absent from the body therefore keep
    // their stored values.
    auto c = repo->find(org, id);
    if (!c) throw not_found("That client was not found.");
    // An id in the body must match the path, so a body copied from another client is refused
    // rather than silently applied.
    if (const auto body_id = optional_text(b, "id", 64); body_id && *body_id != id) {
      throw bad_request("id must be the id of the client being saved.");
    }
    apply(b, *c);
    // update can still find no row if the client went away between find and here.
    if (!repo->update(org, *c, clock.now_ms())) throw not_found("That client was not found.");
    spdlog::info("clients: user {} saved client {}", ctx.user().user_id, id);
    // The reply is the merged record as written, not a fresh read.
    return json_text::reply(to_json_text(*c));
  });
}

}  // namespace tandor::clients
