#include "modules/clients/repository.hpp"

#include <soci/soci.h>

#include <algorithm>

#include "util/ids.hpp"
#include "util/text.hpp"

namespace tandor::clients {

namespace {

constexpr const char* kColumns =
    "SELECT id, full_name, email, phone, address, notes, active FROM clients ";

std::optional<std::string> nullable(const std::string& value, soci::indicator ind) {
  if (ind != soci::i_ok) return std::nullopt;
  return value;
}

// Bound values and indicators of an optional text.
struct NullableText {
  std::string value;
  soci::indicator ind;
  explicit NullableText(const std::optional<std::string>& v)
      : value(v.value_or("")), ind(v ? soci::i_ok : soci::i_null) {}
};

void sort_by_name(std::vector<Client>& out) {
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) keys.emplace_back(to_lower_ascii(out[i].full_name), i);
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return out[a.second].id < out[b.second].id;
  });
  std::vector<Client> sorted;
  sorted.reserve(out.size());
  for (const auto& k : keys) sorted.push_back(std::move(out[k.second]));
  out = std::move(sorted);
}

}  // namespace

// The list runs on every visit of the Clients page and of every page that
// picks a client: one prepared statement per pooled session.
struct ClientsRepository::ListQuery {
  std::string org_id;
  std::string id, full_name, email, phone, address, notes;
  soci::indicator email_ind{}, phone_ind{}, address_ind{}, notes_ind{};
  int active = 1;
  soci::statement st;

  explicit ListQuery(soci::session& sql)
      : st((sql.prepare << std::string(kColumns) + "WHERE org_id = :org",
            soci::into(id), soci::into(full_name), soci::into(email, email_ind),
            soci::into(phone, phone_ind), soci::into(address, address_ind),
            soci::into(notes, notes_ind), soci::into(active), soci::use(org_id))) {}

  std::vector<Client> run(const std::string& org) {
    org_id = org;
    std::vector<Client> out;
    st.execute();
    while (st.fetch()) {
      out.push_back(Client{id, full_name, nullable(email, email_ind), nullable(phone, phone_ind),
                           nullable(address, address_ind), nullable(notes, notes_ind),
                           active != 0});
    }
    return out;
  }
};

ClientsRepository::ClientsRepository(Database& db) : db_(db), list_query_(db) {}
ClientsRepository::~ClientsRepository() = default;

std::vector<Client> ClientsRepository::list(const std::string& org_id) const {
  auto out = list_query_.with(db_, [&](ListQuery& q) { return q.run(org_id); });
  sort_by_name(out);
  return out;
}

std::optional<Client> ClientsRepository::find(const std::string& org_id,
                                              const std::string& id) const {
  std::optional<Client> out;
  db_.with_session([&](soci::session& sql) {
    soci::rowset<soci::row> rows =
        (sql.prepare << std::string(kColumns) + "WHERE org_id = :org AND id = :id",
         soci::use(org_id), soci::use(id));
    for (const auto& r : rows) {
      auto text = [&](size_t i) -> std::optional<std::string> {
        if (r.get_indicator(i) != soci::i_ok) return std::nullopt;
        return r.get<std::string>(i);
      };
      out = Client{r.get<std::string>(0), r.get<std::string>(1), text(2), text(3), text(4),
                   text(5), r.get<int>(6) != 0};
    }
  });
  return out;
}

Client ClientsRepository::create(const std::string& org_id, Client c, EpochMs now) const {
  c.id = new_uuid();
  NullableText email(c.email), phone(c.phone), address(c.address), notes(c.notes);
  const int active = c.active ? 1 : 0;
  const long long t = now;
  db_.with_session([&](soci::session& sql) {
    sql << "INSERT INTO clients (id, org_id, full_name, email, phone, address, notes, active, "
           "created_at, updated_at) "
           "VALUES (:id, :org, :name, :email, :phone, :address, :notes, :active, :t, :t2)",
        soci::use(c.id), soci::use(org_id), soci::use(c.full_name),
        soci::use(email.value, email.ind), soci::use(phone.value, phone.ind),
        soci::use(address.value, address.ind), soci::use(notes.value, notes.ind),
        soci::use(active), soci::use(t), soci::use(t);
  });
  return c;
}

bool ClientsRepository::update(const std::string& org_id, const Client& c, EpochMs now) const {
  NullableText email(c.email), phone(c.phone), address(c.address), notes(c.notes);
  const int active = c.active ? 1 : 0;
  const long long t = now;
  return db_.with_session([&](soci::session& sql) {
    soci::statement st =
        (sql.prepare << "UPDATE clients SET full_name = :name, email = :email, phone = :phone, "
                        "address = :address, notes = :notes, active = :active, updated_at = :t "
                        "WHERE org_id = :org AND id = :id",
         soci::use(c.full_name), soci::use(email.value, email.ind),
         soci::use(phone.value, phone.ind), soci::use(address.value, address.ind),
         soci::use(notes.value, notes.ind), soci::use(active), soci::use(t), soci::use(org_id),
         soci::use(c.id));
    st.execute(true);
    return st.get_affected_rows() > 0;
  });
}

}  // namespace tandor::clients
