// The staff list: every staff member of an organisation with the skills each
// holds, written as JSON text. It is read by the staff page and by every
// screen that picks a person, so it is the heaviest read of the workforce
// section (thousands of records in a large organisation).
#include <soci/soci.h>

#include <algorithm>
#include <cstdint>

#include "http/json_text.hpp"
#include "modules/staff/repository.hpp"
#include "util/ascii_order.hpp"

namespace tandor::staff {

namespace {

// Name order of the workforce lists (see catalog/name_order.hpp): ASCII case
// folded, then the exact text; 0 only for equal names.
int compare_names(const std::string& a, const std::string& b) {
  if (const int c = compare_ascii_folded(a, b)) return c;
  return a.compare(b);
}

}  // namespace

// Two statements prepared once per pooled session: the staff records, then
// every skill the organisation's staff hold, with its name. Rows are read into
// buffers the session keeps (swapped, not copied, out of the fetch targets),
// so after the first call a list allocates little but its reply. Skills are
// attached to their holders and everything is sorted here, not by the
// database, so both engines answer in the same order.
struct StaffRepository::ListQueries {
  struct Member {
    std::string id, full_name, email, phone, employment_type, user_id;
    bool has_email = false, has_phone = false, has_type = false, has_user = false;
    bool active = true;
    uint32_t first_skill = 0;  // into held_order
    uint32_t skill_count = 0;
  };
  struct Held {
    std::string staff_id, skill_id, name;
    uint32_t holder = 0;  // into members
  };

  std::string org_id;
  Member fetched;
  soci::indicator email_ind{}, phone_ind{}, type_ind{}, user_ind{};
  int active = 1;
  Held fetched_held;

  // [0..member_count) and [0..held_count) hold this call's rows; the rest are
  // buffers kept for the next call.
  std::vector<Member> members;
  std::vector<Held> held;
  size_t member_count = 0, held_count = 0;
  std::vector<uint32_t> by_id, by_name, held_order;
  size_t last_size = 0;

  soci::statement staff_st;
  soci::statement skills_st;

  explicit ListQueries(soci::session& sql)
      : staff_st((sql.prepare << "SELECT id, full_name, email, phone, employment_type, active, "
                                 "user_id FROM staff WHERE org_id = :org",
                  soci::into(fetched.id), soci::into(fetched.full_name),
                  soci::into(fetched.email, email_ind), soci::into(fetched.phone, phone_ind),
                  soci::into(fetched.employment_type, type_ind), soci::into(active),
                  soci::into(fetched.user_id, user_ind), soci::use(org_id))),
        skills_st((sql.prepare << "SELECT ss.staff_id, s.id, s.name FROM staff_skills ss "
                                  "JOIN skills s ON s.id = ss.skill_id WHERE s.org_id = :org",
                   soci::into(fetched_held.staff_id), soci::into(fetched_held.skill_id),
                   soci::into(fetched_held.name), soci::use(org_id))) {}

  void read_members() {
    member_count = 0;
    staff_st.execute();
    while (staff_st.fetch()) {
      if (member_count == members.size()) members.emplace_back();
      Member& m = members[member_count++];
      m.id.swap(fetched.id);
      m.full_name.swap(fetched.full_name);
      m.has_email = email_ind == soci::i_ok;
      m.has_phone = phone_ind == soci::i_ok;
      m.has_type = type_ind == soci::i_ok;
      m.has_user = user_ind == soci::i_ok;
      if (m.has_email) m.email.swap(fetched.email);
      if (m.has_phone) m.phone.swap(fetched.phone);
      if (m.has_type) m.employment_type.swap(fetched.employment_type);
      if (m.has_user) m.user_id.swap(fetched.user_id);
      m.active = active != 0;
      m.first_skill = 0;
      m.skill_count = 0;
    }
  }

  // Reads the held skills and gives each its holder; skills of staff outside
  // the list are dropped.
  void read_skills() {
    held_count = 0;
    if (member_count == 0) return;
    by_id.resize(member_count);
    for (uint32_t i = 0; i < member_count; ++i) by_id[i] = i;
    std::sort(by_id.begin(), by_id.end(),
              [this](uint32_t a, uint32_t b) { return members[a].id < members[b].id; });

    skills_st.execute();
    while (skills_st.fetch()) {
      const auto it = std::lower_bound(
          by_id.begin(), by_id.end(), fetched_held.staff_id,
          [this](uint32_t i, const std::string& id) { return members[i].id < id; });
      if (it == by_id.end() || members[*it].id != fetched_held.staff_id) continue;
      if (held_count == held.size()) held.emplace_back();
      Held& h = held[held_count++];
      h.staff_id.swap(fetched_held.staff_id);
      h.skill_id.swap(fetched_held.skill_id);
      h.name.swap(fetched_held.name);
      h.holder = *it;
    }

    // Grouped by holder, each group by skill name, then id.
    held_order.resize(held_count);
    for (uint32_t i = 0; i < held_count; ++i) held_order[i] = i;
    std::sort(held_order.begin(), held_order.end(), [this](uint32_t a, uint32_t b) {
      const Held& x = held[a];
      const Held& y = held[b];
      if (x.holder != y.holder) return x.holder < y.holder;
      if (const int c = compare_names(x.name, y.name)) return c < 0;
      return x.skill_id < y.skill_id;
    });
    for (uint32_t i = 0; i < held_count;) {
      Member& m = members[held[held_order[i]].holder];
      m.first_skill = i;
      while (i < held_count && &members[held[held_order[i]].holder] == &m) ++i;
      m.skill_count = i - m.first_skill;
    }
  }

  // By full name, then id.
  void sort_members() {
    by_name.resize(member_count);
    for (uint32_t i = 0; i < member_count; ++i) by_name[i] = i;
    std::sort(by_name.begin(), by_name.end(), [this](uint32_t a, uint32_t b) {
      const Member& x = members[a];
      const Member& y = members[b];
      if (const int c = compare_names(x.full_name, y.full_name)) return c < 0;
      return x.id < y.id;
    });
  }

  // Members in the order of the single-record reply (see json.hpp).
  void append_member(std::string& out, const Member& m) const {
    using json_text::append_nullable;
    using json_text::append_string;
    out.append("{\"active\":");
    json_text::append_bool(out, m.active);
    out.append(",\"email\":");
    append_nullable(out, m.has_email ? &m.email : nullptr);
    out.append(",\"employment_type\":");
    append_nullable(out, m.has_type ? &m.employment_type : nullptr);
    out.append(",\"full_name\":");
    append_string(out, m.full_name);
    out.append(",\"id\":");
    append_string(out, m.id);
    out.append(",\"phone\":");
    append_nullable(out, m.has_phone ? &m.phone : nullptr);
    out.append(",\"skill_ids\":[");
    const uint32_t end = m.first_skill + m.skill_count;
    for (uint32_t i = m.first_skill; i < end; ++i) {
      if (i != m.first_skill) out.push_back(',');
      append_string(out, held[held_order[i]].skill_id);
    }
    out.append("],\"skills\":[");
    for (uint32_t i = m.first_skill; i < end; ++i) {
      if (i != m.first_skill) out.push_back(',');
      append_string(out, held[held_order[i]].name);
    }
    out.append("],\"user_id\":");
    append_nullable(out, m.has_user ? &m.user_id : nullptr);
    out.push_back('}');
  }

  std::string run(const std::string& org) {
    org_id = org;
    read_members();
    read_skills();
    sort_members();
    std::string out;
    out.reserve(last_size + 4096);
    out.push_back('[');
    for (uint32_t i = 0; i < member_count; ++i) {
      if (i) out.push_back(',');
      append_member(out, members[by_name[i]]);
    }
    out.push_back(']');
    last_size = out.size();
    return out;
  }
};

// Here, where ListQueries is complete.
StaffRepository::StaffRepository(Database& db) : db_(db), list_queries_(db) {}
StaffRepository::~StaffRepository() = default;

std::string StaffRepository::list_json(const std::string& org_id) const {
  return list_queries_.with(db_, [&](ListQueries& q) { return q.run(org_id); });
}

}  // namespace tandor::staff
