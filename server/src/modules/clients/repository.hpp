// Client records: the customers shifts are worked for. Every call is scoped to
// one organisation; another organisation's ids read as absent.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "db/per_session.hpp"
#include "time/clock.hpp"

namespace tandor::clients {

struct Client {
  std::string id;
  std::string full_name;
  std::optional<std::string> email;
  std::optional<std::string> phone;
  std::optional<std::string> address;
  std::optional<std::string> notes;
  bool active = true;
};

class ClientsRepository {
 public:
  explicit ClientsRepository(Database& db);
  ~ClientsRepository();

  // The organisation's clients as a JSON array (see client_json.hpp), ordered
  // by name ignoring the case of ASCII letters, then by id, comparing bytes:
  // the same order on both databases.
  std::string list_json(const std::string& org_id) const;
  std::optional<Client> find(const std::string& org_id, const std::string& id) const;
  // Stores c with a new id (set on c) and returns it.
  Client create(const std::string& org_id, Client c, EpochMs now) const;
  // Writes every field of c; false when no client of the organisation has c.id.
  bool update(const std::string& org_id, const Client& c, EpochMs now) const;

 private:
  struct ListQuery;
  Database& db_;
  mutable PerSession<ListQuery> list_query_;
};

}  // namespace tandor::clients
