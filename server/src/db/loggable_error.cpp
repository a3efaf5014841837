#include "db/loggable_error.hpp"

#include <soci/error.h>

#include <string_view>

namespace tandor {

namespace {

constexpr size_t kMaxStatementChars = 200;

// The message up to the first line break or PostgreSQL's DETAIL part.
std::string first_line(std::string_view text) {
  auto end = text.find('\n');
  const auto detail = text.find("DETAIL:");
  if (detail < end) end = detail;
  auto line = std::string(text.substr(0, end == std::string_view::npos ? text.size() : end));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// The SQL of SOCI's context, `while executing "…" with :a=…` or
// `while preparing "…"`, with its whitespace folded; empty when absent.
std::string statement_text(std::string_view full) {
  for (const std::string_view lead : {"while executing \"", "while preparing \""}) {
    const auto start = full.find(lead);
    if (start == std::string_view::npos) continue;
    auto sql = full.substr(start + lead.size());
    const auto with = sql.find("\" with ");
    const auto close = sql.rfind('"');
    sql = sql.substr(0, with != std::string_view::npos ? with : close);
    std::string out;
    for (const char c : sql) {
      const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
      if (space && (out.empty() || out.back() == ' ')) continue;
      out.push_back(space ? ' ' : c);
      if (out.size() >= kMaxStatementChars) {
        out += "…";
        break;
      }
    }
    return out;
  }
  return {};
}

}  // namespace

std::string loggable_error(const std::exception& e) {
  const auto* db = dynamic_cast<const soci::soci_error*>(&e);
  if (!db) return e.what();
  auto text = first_line(db->get_error_message());
  const auto sql = statement_text(db->what());
  if (!sql.empty()) text += " [statement: " + sql + "]";
  return text;
}

}  // namespace tandor
