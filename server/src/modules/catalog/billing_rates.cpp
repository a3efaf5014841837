/*
 * Lists, saves and removes an organisation's billing rates: each is a rate in cents for a service
 * type, optionally tied to one client, from an effective date. list reads the rows with their type
 * and client names and sorts them in memory. save checks both references, upserts by type, client
 * and date in one transaction, and reads the row back through list. remove deletes by organisation
 * and id.
 */
#include "modules/catalog/billing_rates.hpp"

#include <soci/soci.h>

#include <algorithm>

#include "http/api_error.hpp"
#include "modules/catalog/name_order.hpp"
#include "util/ids.hpp"

namespace tandor::catalog {

namespace {

// The two values are bound by position, org_id then id, so each query passed in must name them in
// that order.
long long count(soci::session& sql, const char* query, const std::string& org_id,
                const std::string& id) {
  long long n = 0;
  sql << query, soci::into(n), soci::use(org_id), soci::use(id);
  return n;
}

}  // namespace

std::vector<BillingRate> BillingRatesRepository::list(const std::string& org_id) const {
  std::vector<BillingRate> out;
  db_.with_session([&](soci::session& sql) {
    // r is reused for every row. Its optional fields are set again from the indicators on each
    // fetch, so a client from an earlier row does not carry over.
    BillingRate r;
    std::string client_id, client_name;
    // A rate without a client has a NULL client_id, and the LEFT JOIN then leaves client_name NULL
    // too; the indicators record both.
    soci::indicator client_ind{}, name_ind{};
    long long cents = 0;
    soci::statement st =
        (sql.prepare << "SELECT b.id, b.service_type_id, t.name, b.client_id, c.full_name, "
                        "b.rate_cents, b.effective_date FROM billing_rates b "
                        "JOIN service_types t ON t.id = b.service_type_id "
                        "LEFT JOIN clients c ON c.id = b.client_id WHERE b.org_id = :org",
         soci::into(r.id), soci::into(r.service_type_id), soci::into(r.service_type_name),
         soci::into(client_id, client_ind), soci::into(client_name, name_ind), soci::into(cents),
         soci::into(r.effective_date), soci::use(org_id));
    st.execute();
    while (st.fetch()) {
      r.client_id = client_ind == soci::i_ok ? std::optional(client_id) : std::nullopt;
      r.client_name = name_ind == soci::i_ok ? std::optional(client_name) : std::nullopt;
      r.cents = cents;
      out.push_back(r);
    }
  });
  // The order is: service type name, then type id, then general rates before client rates, then
  // client name and client id, then the newest effective date first, with id as the final
  // tie-break.
  std::sort(out.begin(), out.end(), [](const BillingRate& a, const BillingRate& b) {
    if (const int c = name_compare(a.service_type_name, b.service_type_name)) return c < 0;
    if (a.service_type_id != b.service_type_id) return a.service_type_id < b.service_type_id;
    // Within one service type, a rate without a client sorts before any client-specific rate.
    if (a.client_id.has_value() != b.client_id.has_value()) return !a.client_id.has_value();
    if (a.client_id) {
      if (const int c = name_compare(a.client_name.value_or(""), b.client_name.value_or(""))) {
        return c < 0;
      }
      if (*a.client_id != *b.client_id) return *a.client_id < *b.client_id;
    }
    if (a.effective_date != b.effective_date) return a.effective_date > b.effective_date;
    return a.id < b.id;
  });
  return out;
}

SavedBillingRate BillingRatesRepository::save(const std::string& org_id, const NewBillingRate& in,
                                              EpochMs now) const {
  const auto new_id = new_uuid();
  // A general rate stores an empty client_key next to a NULL client_id. The conflict key can then
  // match repeated saves of the same general rate, which a NULL client_id alone would not, since
  // SQL does not treat two NULLs as equal.
  const std::string client_key = in.client_id.value_or("");
  soci::indicator client_ind = in.client_id ? soci::i_ok : soci::i_null;
  const long long cents = in.cents;
  const long long t = now;
  const auto id = db_.in_transaction([&](soci::session& sql) {
    if (!count(sql, "SELECT COUNT(*) FROM service_types WHERE org_id = :org AND id = :id", org_id,
               in.service_type_id)) {
      throw bad_request("service_type_id must be a service type of your organisation.");
    }
    if (in.client_id &&
        !count(sql, "SELECT COUNT(*) FROM clients WHERE org_id = :org AND id = :id", org_id,
               *in.client_id)) {
      throw bad_request("client_id must be a client of your organisation.");
    }
    // On conflict only rate_cents changes, so the existing row keeps its id and created_at.
    sql << "INSERT INTO billing_rates (id, org_id, service_type_id, client_id, client_key, "
           "rate_cents, effective_date, created_at) "
           "VALUES (:id, :org, :type, :client, :key, :cents, :date, :t) "
           "ON CONFLICT (service_type_id, client_key, effective_date) DO UPDATE SET "
           "rate_cents = excluded.rate_cents",
        soci::use(new_id), soci::use(org_id), soci::use(in.service_type_id),
        soci::use(client_key, client_ind), soci::use(client_key), soci::use(cents),
        soci::use(in.effective_date), soci::use(t);
    std::string saved;
    // The row is read back by the conflict key, because the upsert may have kept an older id
    // instead of new_id.
    sql << "SELECT id FROM billing_rates WHERE service_type_id = :type AND client_key = :key "
           "AND effective_date = :date",
        soci::into(saved), soci::use(in.service_type_id), soci::use(client_key),
        soci::use(in.effective_date);
    return saved;
  });
  for (auto& r : list(org_id)) {
    // The second value is true only when the stored id is new_id, meaning the insert made a new
    // row rather than updating an existing one.
    if (r.id == id) return {std::move(r), id == new_id};
  }
  throw std::runtime_error("a saved billing rate could not be read back");
}

bool BillingRatesRepository::remove(const std::string& org_id, const std::string& id) const {
  return db_.with_session([&](soci::session& sql) {
    soci::statement st =
        (sql.prepare << "DELETE FROM billing_rates WHERE org_id = :org AND id = :id",
         soci::use(org_id), soci::use(id));
    // execute(true) runs the delete at once. The affected-row count tells whether that id existed
    // within this organisation.
    st.execute(true);
    return st.get_affected_rows() > 0;
  });
}

}  // namespace tandor::catalog
