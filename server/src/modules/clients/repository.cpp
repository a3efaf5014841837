/*
 * Reads and writes client rows through SOCI, with every query filtered by org_id. The list path
 * keeps one ListQuery per pooled session through PerSession. Its prepared statement fills fixed
 * buffers, rows are copied into reused slots and sorted by index, and the result is written as
 * JSON with append_json. find, create and update each take a session per call. NullableText turns
 * an optional field into a value plus a SOCI indicator, so an absent text is stored as NULL.
 */
#include "modules/clients/repository.hpp"

#include <soci/soci.h>

#include <algorithm>

#include "modules/clients/client_json.hpp"
#include "util/ids.hpp"

namespace tandor::clients {

namespace {

// The trailing space lets a WHERE clause be appended directly.
constexpr const char* kColumns =
    "SELECT id, full_name, email, phone, address, notes, active FROM clients ";

// Bound values and indicators of an optional text.
struct NullableText {
  // Empty when the text is absent. The i_null indicator makes the database store NULL instead of
  // this value.
  std::string value;
  soci::indicator ind;
  explicit NullableText(const std::optional<std::string>& v)
      : value(v.value_or("")), ind(v ? soci::i_ok : soci::i_null) {}
};

}  // namespace

// The list runs on every visit of the Clients page and of every page that
// picks a client: one prepared statement per pooled session. Rows are read
// into buffers the session keeps, so after the first call a list allocates
// nothing but its reply; they are sorted here rather than by the database,
// which would carry every column through its sorter and collate differently
// on each engine.
struct ClientsRepository::ListQuery {
  // Presence flags are used instead of optional so a reused slot keeps its string buffers. A slot
  // may still hold text from an earlier call, but that text is never written out while its flag is
  // false.
  struct Row {
    std::string id, full_name, email, phone, address, notes;
    bool has_email = false, has_phone = false, has_address = false, has_notes = false;
    bool active = true;
  };

  std::string org_id;
  Row fetched;
  // Set by each fetch; anything other than i_ok means the column was NULL.
  soci::indicator email_ind{}, phone_ind{}, address_ind{}, notes_ind{};
  // Read as an int and turned into a bool for each row.
  int active = 1;
  std::vector<Row> rows;  // rows[0..count) hold this call's clients
  // Indexes into rows, so sorting swaps numbers rather than whole rows of strings.
  std::vector<size_t> order;
  // The size of the previous reply, used to reserve the next one.
  size_t last_size = 0;
  soci::statement st;

  // The statement is prepared once and binds org_id by reference, so run only has to assign org_id
  // before executing.
  explicit ListQuery(soci::session& sql)
      : st((sql.prepare << std::string(kColumns) + "WHERE org_id = :org",
            soci::into(fetched.id), soci::into(fetched.full_name),
            soci::into(fetched.email, email_ind), soci::into(fetched.phone, phone_ind),
            soci::into(fetched.address, address_ind), soci::into(fetched.notes, notes_ind),
            soci::into(active), soci::use(org_id))) {}

  // Name without regard to the case of ASCII letters, then id, byte by byte.
  static bool before(const Row& a, const Row& b) {
    // Example: "adams" against "Adamson" matches for five bytes after folding, so the shorter name
    // sorts first. "Bob" against "bob" ties completely and falls back to id.
    const size_t n = std::min(a.full_name.size(), b.full_name.size());
    for (size_t i = 0; i < n; ++i) {
      const auto x = static_cast<unsigned char>(a.full_name[i]);
      const auto y = static_cast<unsigned char>(b.full_name[i]);
      // Only ASCII A to Z are folded (adding 32 maps 'A' to 'a'). Every other byte, including
      // those of non-ASCII letters, is compared as it is.
      const int lx = (x >= 'A' && x <= 'Z') ? x + 32 : x;
      const int ly = (y >= 'A' && y <= 'Z') ? y + 32 : y;
      if (lx != ly) return lx < ly;
    }
    if (a.full_name.size() != b.full_name.size()) return a.full_name.size() < b.full_name.size();
    return a.id < b.id;
  }

  std::string run(const std::string& org) {
    org_id = org;
    size_t count = 0;
    st.execute();
    while (st.fetch()) {
      // A slot is added only when this call has more rows than any earlier call. Slots from count
      // onwards keep stale data and are ignored.
      if (count == rows.size()) rows.emplace_back();
      Row& r = rows[count++];
      r.id.assign(fetched.id);
      r.full_name.assign(fetched.full_name);
      r.has_email = email_ind == soci::i_ok;
      r.has_phone = phone_ind == soci::i_ok;
      r.has_address = address_ind == soci::i_ok;
      r.has_notes = notes_ind == soci::i_ok;
      // Each text is copied only when present, so an absent column costs no copy.
      if (r.has_email) r.email.assign(fetched.email);
      if (r.has_phone) r.phone.assign(fetched.phone);
      if (r.has_address) r.address.assign(fetched.address);
      if (r.has_notes) r.notes.assign(fetched.notes);
      r.active = active != 0;
    }
    order.resize(count);
    for (size_t i = 0; i < count; ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [this](size_t a, size_t b) { return before(rows[a], rows[b]); });

    std::string out;
    // Reserving the last reply's size plus some room usually avoids regrowing the string for a
    // similar list.
    out.reserve(last_size + 1024);
    out.push_back('[');
    for (size_t i = 0; i < count; ++i) {
      // A comma goes before every element but the first.
      if (i) out.push_back(',');
      const Row& r = rows[order[i]];
      append_json(out, r.id, r.full_name, r.has_email ? &r.email : nullptr,
                  r.has_phone ? &r.phone : nullptr, r.has_address ? &r.address : nullptr,
                  r.has_notes ? &r.notes : nullptr, r.active);
    }
    out.push_back(']');
    last_size = out.size();
    return out;
  }
};

ClientsRepository::ClientsRepository(Database& db) : db_(db), list_query_(db) {}
ClientsRepository::~ClientsRepository() = default;

std::string ClientsRepository::list_json(const std::string& org_id) const {
  // Runs the ListQuery kept for the session that with hands out, so its statement and buffers are
  // reused.
  return list_query_.with(db_, [&](ListQuery& q) { return q.run(org_id); });
}

std::optional<Client> ClientsRepository::find(const std::string& org_id,
                                              const std::string& id) const {
  std::optional<Client> out;
  db_.with_session([&](soci::session& sql) {
    // The loop keeps the last matching row; no row leaves out empty.
    soci::rowset<soci::row> rows =
        (sql.prepare << std::string(kColumns) + "WHERE org_id = :org AND id = :id",
         soci::use(org_id), soci::use(id));
    for (const auto& r : rows) {
      auto text = [&](size_t i) -> std::optional<std::string> {
        // A NULL column becomes nullopt rather than an empty string.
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
  // Any id already in c is replaced; the caller gets the new one back through the returned copy.
  c.id = new_uuid();
  NullableText email(c.email), phone(c.phone), address(c.address), notes(c.notes);
  const int active = c.active ? 1 : 0;
  // The same time is bound twice, as both created_at and updated_at.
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
  // created_at is not in the SET list, so it keeps the value it got at creation.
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
    // 0 when no row matched both org_id and id, which the caller reports as not found.
    return st.get_affected_rows() > 0;
  });
}

}  // namespace tandor::clients
