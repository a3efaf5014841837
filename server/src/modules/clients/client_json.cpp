#include "modules/clients/client_json.hpp"

namespace tandor::clients {

namespace {

// A JSON string literal. Text reaches the database only through the JSON
// reader or seed-demo, so it is valid UTF-8 and passes through unchanged;
// quotes, backslashes and control characters are escaped.
void append_string(std::string& out, const std::string& s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  size_t plain_from = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s, plain_from, i - plain_from);
    plain_from = i + 1;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      default:
        out.append("\\u00");
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xf]);
    }
  }
  out.append(s, plain_from, std::string::npos);
  out.push_back('"');
}

void append_nullable(std::string& out, const std::string* v) {
  if (v) {
    append_string(out, *v);
  } else {
    out.append("null");
  }
}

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
  out.append(active ? "true}" : "false}");
}

void append_json(std::string& out, const Client& c) {
  append_json(out, c.id, c.full_name, pointer(c.email), pointer(c.phone), pointer(c.address),
              pointer(c.notes), c.active);
}

std::string to_json_text(const Client& c) {
  std::string out;
  out.reserve(256);
  append_json(out, c);
  return out;
}

}  // namespace tandor::clients
