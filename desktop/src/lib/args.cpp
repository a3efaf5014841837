/*
 * Typed readers over a command's JSON argument object. A key that is absent or JSON null counts as
 * missing. A present value of the wrong type throws InvalidArgs instead of being converted. The
 * required readers wrap the optional ones and turn nullopt into a "missing <key>" error.
 */
#include "lib/args.hpp"

#include "lib/reply.hpp"

namespace tandor::desktop::args {

namespace {

// Returns null both for an absent key and for an explicit null, so {"x": null} reads the same as
// {}.
const nlohmann::json* find(const nlohmann::json& args, const char* key) {
  const auto it = args.find(key);
  if (it == args.end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace

std::string text(const nlohmann::json& args, const char* key) {
  auto value = optional_text(args, key);
  if (!value) throw InvalidArgs(std::string("missing ") + key);
  return *value;
}

std::optional<std::string> optional_text(const nlohmann::json& args, const char* key) {
  const auto* value = find(args, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) throw InvalidArgs(std::string(key) + " must be a string");
  return value->get<std::string>();
}

std::int64_t integer(const nlohmann::json& args, const char* key) {
  auto value = optional_integer(args, key);
  if (!value) throw InvalidArgs(std::string("missing ") + key);
  return *value;
}

std::optional<std::int64_t> optional_integer(const nlohmann::json& args, const char* key) {
  const auto* value = find(args, key);
  if (value == nullptr) return std::nullopt;
  // is_number_integer rejects floats, so 5.0 for an integer key throws "must be an integer".
  if (!value->is_number_integer()) throw InvalidArgs(std::string(key) + " must be an integer");
  return value->get<std::int64_t>();
}

const nlohmann::json& object(const nlohmann::json& args, const char* key) {
  const auto* value = find(args, key);
  if (value == nullptr) throw InvalidArgs(std::string("missing ") + key);
  if (!value->is_object()) throw InvalidArgs(std::string(key) + " must be an object");
  return *value;
}

// An absent or null label passes, and so does "main". Any other string, such as "settings", throws
// "no window labelled settings". A non-string label throws the type error.
void main_label(const nlohmann::json& args) {
  const auto label = optional_text(args, "label");
  if (label && *label != "main") throw InvalidArgs("no window labelled " + *label);
}

}  // namespace tandor::desktop::args
