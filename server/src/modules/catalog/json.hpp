// Wire forms of the catalogue records. Rates go out as dollars (cents / 100).
#pragma once

#include <nlohmann/json.hpp>

#include "modules/catalog/model.hpp"

namespace tandor::catalog {

nlohmann::json to_json(const Skill& s);
nlohmann::json to_json(const ServiceType& t);
nlohmann::json to_json(const PayRate& r);
nlohmann::json to_json(const BillingRate& r);

template <class T>
nlohmann::json to_json_array(const std::vector<T>& items) {
  auto out = nlohmann::json::array();
  for (const auto& item : items) out.push_back(to_json(item));
  return out;
}

}  // namespace tandor::catalog
