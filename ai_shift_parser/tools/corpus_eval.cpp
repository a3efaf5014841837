/*
 * Scores the parser against JSON Lines corpus files, where each line is a case holding a request
 * and optionally "expect" and "absent". evaluate_corpus_file reads each case and has answer_line
 * produce the parser's answer from the same raw line. Both sides are normalised into draft lists,
 * and compare counts fields and builds a diff. The counts accumulate into the caller's
 * corpus_figures, which evaluate_corpus_files prints per file and then as a summary. Blank lines
 * are passed over, and lines that are not a case are reported and skipped without being counted.
 */
#include "corpus_eval.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "parse_line.hpp"

namespace ai_shift_parser::cli {

namespace {

using json = nlohmann::json;

// Only these keys are counted and diffed per field. A difference in any other key still makes a
// request wrong, but it shows only through compare's catch-all diff line.
constexpr std::array<const char*, 8> draft_keys{"staffName", "locationName", "serviceTypeName",
                                                "startTime", "endTime",      "rrule",
                                                "date",      "notes"};

// Schedule answers hold "shifts"; a shift-mode answer or expectation is one
// draft, an empty object being none.
json as_draft_list(const json& value, bool shift_mode) {
  if (value.is_null()) return json::array();
  if (!shift_mode) {
    // In schedule mode a bare array is the draft list itself; anything that is neither an array
    // nor an object with "shifts" counts as no drafts.
    if (value.is_array()) return value;
    if (value.is_object() && value.contains("shifts")) return value["shifts"];
    return json::array();
  }
  if (value.is_object() && !value.empty()) return json::array({value});
  return json::array();
}

// An index past the list, a non-object draft, an absent key and an explicit null all read as
// unset. A null and a missing key therefore agree, and neither is counted as a field.
const json* field_of(const json& list, std::size_t index, const char* key) {
  if (index >= list.size() || !list[index].is_object()) return nullptr;
  const auto found = list[index].find(key);
  if (found == list[index].end() || found->is_null()) return nullptr;
  return &*found;
}

std::string shown(const json* value) { return value == nullptr ? "(none)" : value->dump(); }

// A zero whole prints "n/a" rather than dividing; otherwise the result has one decimal, so 7 of 8
// gives "87.5%".
std::string percent(int part, int whole) {
  if (whole == 0) return "n/a";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * part / whole);
  return text;
}

// right starts true and only a mismatch clears it. fields counts keys set on either side, and
// fields_right counts those that are equal on both sides.
struct case_result {
  bool right = true;
  int fields = 0;
  int fields_right = 0;
  std::vector<std::string> diff;
};

// The mode defaults to schedule when the case names none. The answer is normalised even when the
// case has no "expect", so the "absent" check can still look through its drafts.
case_result compare(const json& c, const json& answer) {
  case_result r;
  const bool shift_mode = c.value("mode", "schedule") == "shift";
  const json got = as_draft_list(answer, shift_mode);
  if (c.contains("expect")) {
    const json expected = as_draft_list(c["expect"], shift_mode);
    // The loop runs to the longer list so that missing and extra drafts are reported. Each key of
    // an unpartnered draft counts as a field that is never right, and it gets no per-key diff line
    // because the whole draft is already printed.
    const std::size_t n = std::max(expected.size(), got.size());
    for (std::size_t i = 0; i < n; ++i) {
      const std::string where = "draft " + std::to_string(i + 1) + " ";
      if (i >= got.size()) {
        r.diff.push_back(where + "missing: " + expected[i].dump());
      } else if (i >= expected.size()) {
        r.diff.push_back(where + "unexpected: " + got[i].dump());
      }
      for (const char* key : draft_keys) {
        const json* want = field_of(expected, i, key);
        const json* have = field_of(got, i, key);
        if (want == nullptr && have == nullptr) continue;
        ++r.fields;
        if (want != nullptr && have != nullptr && *want == *have) {
          ++r.fields_right;
        } else if (i < got.size() && i < expected.size()) {
          r.diff.push_back(where + key + ": expected " + shown(want) + ", got " + shown(have));
        }
      }
    }
    // The verdict compares whole lists, including order and keys outside draft_keys, so a request
    // can be wrong while every counted field is right. The next line then supplies a diff so that
    // such a miss is never printed bare.
    if (expected != got) r.right = false;
    if (!r.right && r.diff.empty()) r.diff.push_back("drafts differ in a key outside the draft's");
  }
  // Checked against every parsed draft even when "expect" is missing. Non-string entries are
  // ignored, and a listed key that is present, even with a null value, fails the request.
  if (c.contains("absent") && c["absent"].is_array()) {
    for (std::size_t i = 0; i < got.size(); ++i) {
      for (const auto& key : c["absent"]) {
        if (!key.is_string() || !got[i].contains(key.get<std::string>())) continue;
        r.right = false;
        r.diff.push_back("draft " + std::to_string(i + 1) + " " + key.get<std::string>() +
                         ": should be absent, got " + got[i][key.get<std::string>()].dump());
      }
    }
  }
  return r;
}

std::string file_name(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool evaluate_corpus_file(const std::string& path, bool list_misses, std::ostream& out,
                          corpus_figures& figures) {
  std::ifstream file(path);
  if (!file) {
    out << "== " << path << ": cannot be read\n";
    return false;
  }
  out << "== " << file_name(path) << '\n';
  std::string line;
  int line_number = 0;
  while (std::getline(file, line)) {
    ++line_number;
    // Lines holding only spaces, tabs or CR are skipped without touching the figures, but they
    // still advance the line number used in messages.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Parsing with exceptions off yields a discarded value on bad JSON. That value is not an
    // object, so malformed lines fall into the skip branch.
    const json c = json::parse(line, nullptr, false);
    if (!c.is_object() || !c.contains("request")) {
      out << "line " << line_number << ": not a corpus case, skipped\n";
      continue;
    }
    // answer_line re-reads the same raw line. An answer that cannot be parsed is compared as null,
    // which means no drafts.
    const json answer = json::parse(answer_line(line), nullptr, false);
    const case_result r = compare(c, answer.is_discarded() ? json{} : answer);
    ++figures.requests;
    figures.requests_right += r.right ? 1 : 0;
    figures.fields += r.fields;
    figures.fields_right += r.fields_right;
    if (r.right || !list_misses) continue;
    out << "MISS " << c.value("id", "line " + std::to_string(line_number)) << ": "
        << json(c.value("request", "")).dump() << '\n';
    for (const auto& d : r.diff) out << "    " << d << '\n';
  }
  out << file_name(path) << ": requests exactly right " << figures.requests_right << "/"
      << figures.requests << " (" << percent(figures.requests_right, figures.requests)
      << "), fields right " << figures.fields_right << "/" << figures.fields << " ("
      << percent(figures.fields_right, figures.fields) << ")\n";
  // A readable file with no counted case also returns false. The figures add onto whatever the
  // caller passed in, so per-file numbers need a fresh struct for each file.
  return figures.requests > 0;
}

// A file that fails sets status 1, but the remaining files are still evaluated and listed in the
// summary.
int evaluate_corpus_files(const std::vector<std::string>& paths, bool list_misses,
                          std::ostream& out) {
  int status = 0;
  std::vector<std::pair<std::string, corpus_figures>> all;
  for (const auto& path : paths) {
    // Fresh figures for each file, so each summary line reflects that file alone.
    corpus_figures figures;
    if (!evaluate_corpus_file(path, list_misses, out, figures)) status = 1;
    all.emplace_back(file_name(path), figures);
    out << '\n';
  }
  out << "== summary\n";
  for (const auto& [name, f] : all) {
    out << "  " << name << ": " << f.requests << " requests, exactly right "
        << percent(f.requests_right, f.requests) << ", fields right "
        << percent(f.fields_right, f.fields) << '\n';
  }
  return status;
}

}  // namespace ai_shift_parser::cli
