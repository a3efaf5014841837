/*
 * Converts catalogue records into the JSON objects the endpoints send, writing an unset optional
 * text as JSON null and each rate in dollars through dollars_from_cents.
 */
#include "modules/catalog/json.hpp"

namespace tandor::catalog {

using nlohmann::json;

namespace {

json nullable(const std::optional<std::string>& v) { return v ? json(*v) : json(); }

}  // namespace

json to_json(const Skill& s) { return {{"id", s.id}, {"name", s.name}}; }

json to_json(const ServiceType& t) {
  auto names = json::array();
  auto ids = json::array();
  // Skill names and ids are sent as two parallel arrays, in the order required_skills already has.
  for (const auto& s : t.required_skills) {
    names.push_back(s.name);
    ids.push_back(s.id);
  }
  return {{"id", t.id},
          {"name", t.name},
          {"color", nullable(t.color)},
          {"active", t.active},
          {"required_skills", names},
          {"required_skill_ids", ids}};
}

json to_json(const PayRate& r) {
  return {{"id", r.id},
          {"staff_id", r.staff_id},
          {"staff_name", r.staff_name},
          {"skill_id", r.skill_id},
          {"skill_name", r.skill_name},
          {"rate", rates::dollars_from_cents(r.cents)},
          {"effective_date", r.effective_date}};
}

json to_json(const BillingRate& r) {
  return {{"id", r.id},
          {"service_type_id", r.service_type_id},
          {"service_type_name", r.service_type_name},
          {"client_id", nullable(r.client_id)},
          {"client_name", nullable(r.client_name)},
          {"rate", rates::dollars_from_cents(r.cents)},
          {"effective_date", r.effective_date}};
}

}  // namespace tandor::catalog
