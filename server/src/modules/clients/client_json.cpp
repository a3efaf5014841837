/*
 * Writes client records as JSON objects straight into a caller's string using the json_text
 * helpers. The Client overload turns its optionals into pointers and forwards them to the
 * column-value overload. to_json_text wraps the Client overload for a single record.
 */
#include "modules/clients/client_json.hpp"

#include "http/json_text.hpp"

namespace tandor::clients {

namespace {

using json_text::append_nullable;
using json_text::append_string;

// The pointer refers into v itself, so it is valid only while the Client it came from lives.
const std::string* pointer(const std::optional<std::string>& v) { return v ? &*v : nullptr; }

}  // namespace

void append_json(std::string& out, const std::string& id, const std::string& full_name,
                 const std::string* email, const std::string* phone, const std::string* address,
                 const std::string* notes, bool active) {
  out.append("{\"id\":");
  append_string(out, id);
  out.append(",\"full_name\":");
  append_string(out, full_name);
  out.append(",\"email\":");
  append_nullable(out, email);
  out.append(",\"phone\":");
  append_nullable(out, phone);
  out.append(",\"address\":");
  append_nullable(out, address);
  out.append(",\"notes\":");
  append_nullable(out, notes);
  out.append(",\"active\":");
  json_text::append_bool(out, active);
  out.push_back('}');
}

void append_json(std::string& out, const Client& c) {
  append_json(out, c.id, c.full_name, pointer(c.email), pointer(c.phone), pointer(c.address),
              pointer(c.notes), c.active);
}

std::string to_json_text(const Client& c) {
  std::string out;
  // A guess at one record's size; longer text just grows the string.
  out.reserve(256);
  append_json(out, c);
  return out;
}

}  // namespace tandor::clients
