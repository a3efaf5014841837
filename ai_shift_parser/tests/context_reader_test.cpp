// The hand-written context reader: which texts are JSON objects, which
// strings are names, and how escapes decode. Rows were checked against a
// general-purpose JSON library's streaming reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/context_reader.hpp"
#include "rules/name_index.hpp"
#include "rules/name_matching.hpp"

namespace ai_shift_parser {
namespace {

using names = std::vector<std::string_view>;

// Pairs the reader's success flag with the name lists it filled, so each row can check both.
struct read_result {
  bool ok;
  rules::context_names lists;
};

// The per-list cap defaults to 100, which no accepting row reaches. Each test creates its arena
// just before calling and reads the lists while that arena is still in scope.
read_result read(std::string_view json, rules::text_arena& arena, std::size_t max = 100) {
  read_result r;
  r.ok = rules::read_context_names(json, max, arena, r.lists);
  return r;
}

// Key names must match exactly, but "Staff" and "services" are ignored. Escapes in keys are
// decoded. A repeated key adds to the same list. Values that are not strings are skipped, and an
// object nested elsewhere is not searched. Numbers are accepted up to double range: 1e-400
// underflows and is fine, and so are 308 nines. A zero byte after the object ends the input, so
// the "trailing" text after it is never read.
TEST(context_reader, accepts_json_objects_and_collects_names) {
  struct row {
    std::string json;
    names staff;
    names locations;
    names services;
  };
  const row rows[] = {
      {R"({"locations":["Downtown"],"serviceTypes":["Cleaning"],"staff":["Jane Smith","Sam"]})",
       {"Jane Smith", "Sam"}, {"Downtown"}, {"Cleaning"}},
      {"\xEF\xBB\xBF { \"staff\" :\t[ \"Jane\" ]\r\n}\n", {"Jane"}, {}, {}},
      {R"({"staff":["J\u0061ne","Zo\u00eb","\ud83d\ude00","a\"b\\c\/d","\u0000x"]})",
       {"Jane", "Zoë", "😀", "a\"b\\c/d", std::string_view("\0x", 2)}, {}, {}},
      {R"({"st\u0061ff":["Jane"]})", {"Jane"}, {}, {}},
      {std::string("{\"staff\":[\"A\"]} \0 trailing", 26), {"A"}, {}, {}},
      {R"({"staff":["A"],"staff":["B"]})", {"A", "B"}, {}, {}},
      {R"({"staff":[1,-0.5e-3,true,false,null,{"name":"X"},"Jane"]})", {"Jane"}, {}, {}},
      // An array inside the list stops the collecting for the rest of it.
      {R"({"staff":["A",["B"],"C"],"locations":["D"]})", {"A"}, {"D"}, {}},
      {R"({"staff":{"a":"Jane"},"Staff":["Sam"],"services":["Cleaning"],"locations":["L"]})", {},
       {"L"}, {}},
      {R"({"other":{"staff":["Jane"]},"locations":["L"]})", {}, {"L"}, {}},
      {R"({"staff":[1e-400, 123456789012345678901234567890, "A"]})", {"A"}, {}, {}},
      {"{\"staff\":[\"A\",1e308,-1.7976931348623157e308," + std::string(308, '9') + "]}", {"A"}, {},
       {}},
      {"{\"staff\":[\"" + std::string(300, 'x') + "\"]," + std::string(200, ' ') + "\"x\":" +
           std::string(100, '[') + std::string(100, ']') + "}",
       {std::string_view{}}, {}, {}},
  };
  for (const auto& r : rows) {
    rules::text_arena arena;
    const auto got = read(r.json, arena);
    ASSERT_TRUE(got.ok) << r.json;
    // A single empty expected name marks the 300-character row. Its name cannot be kept as a view
    // into a temporary string, so it is compared against a freshly built one.
    if (r.staff.size() == 1 && r.staff[0].empty()) {
      ASSERT_EQ(got.lists.staff.size(), 1u) << r.json;
      EXPECT_EQ(got.lists.staff[0], std::string(300, 'x'));
      continue;
    }
    EXPECT_EQ(got.lists.staff, r.staff) << r.json;
    EXPECT_EQ(got.lists.locations, r.locations) << r.json;
    EXPECT_EQ(got.lists.services, r.services) << r.json;
  }
}

TEST(context_reader, rejects_anything_but_one_json_object) {
  const std::string rejected[] = {
      "",
      "   ",
      "[]",
      R"("staff")",
      "null",
      R"({"staff":["Jane"]} x)",
      R"({"staff":["Jane"]}{})",
      R"({"staff":["Jane",]})",
      R"({"staff":["Jane"],})",
      R"({"staff" ["Jane"]})",
      R"({staff:["Jane"]})",
      R"({"staff":["Jane"])",
      R"({"staff":["Jane)",
      R"({"staff":['Jane']})",
      R"({"staff":["Ja\xne"]})",
      R"({"staff":["\u12G4"]})",
      R"({"staff":["\ud800"]})",
      R"({"staff":["\ud800\u0041"]})",
      R"({"staff":["\udc00"]})",
      "{\"staff\":[\"tab\there\"]}",
      "{\"staff\":[\"bad \xC3\"]}",
      "{\"staff\":[\"\xED\xA0\x80\"]}",
      "\xEF\xBB{}",
      "{\"staff\":[]}\xEF\xBB\xBF",
      std::string("{\"staff\":[\"A\"]\0}", 16),
      std::string("\0{}", 3),
      R"({"staff":[01]})",
      R"({"staff":[1.]})",
      R"({"staff":[.5]})",
      R"({"staff":[-]})",
      R"({"staff":[+1]})",
      R"({"staff":[1e]})",
      R"({"staff":[1e400]})",
      R"({"staff":[-1E+309]})",
      "{\"staff\":[" + std::string(309, '9') + "]}",
      R"({"staff":[tru]})",
      R"({"staff":[nul]})",
      R"({"staff":["a"] /* note */})",
      std::string(100, '[') + std::string(99, ']'),
  };
  for (const auto& json : rejected) {
    rules::text_arena arena;
    EXPECT_FALSE(read(json, arena).ok) << json;
  }
}

// With a cap of 2, staff drops "C", while locations, exactly at the cap, keeps both. The call
// still succeeds, so the cap trims lists rather than rejecting the input.
TEST(context_reader, keeps_at_most_the_limit_per_list) {
  rules::text_arena arena;
  const auto got = read(R"({"staff":["A","B","C"],"locations":["D","E"]})", arena, 2);
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(got.lists.staff, (names{"A", "B"}));
  EXPECT_EQ(got.lists.locations, (names{"D", "E"}));
}

// The near-name stage visits only the names filed under the first letter of
// the request word, so every name must be filed under the first letter of
// each of its loose parts (accents dropped), in list order, and nowhere else.
TEST(name_index, files_names_under_their_parts_first_letters) {
  const auto index = rules::build_name_index(
      R"({"staff":["Łukasz Nowak","Sara Khan","Nadia Sahin","Élodie Roux"],)"
      R"("locations":["North Gate","Gate House"],"serviceTypes":["Night Support"]})");
  // Masking with 63 keeps the low six bits. These are distinct for 'a' to 'z'; for example, 'l' is
  // 108, and 108 & 63 = 44.
  const auto filed = [](const rules::name_list& list, char letter) {
    const auto entries = rules::entries_with_initial(list, static_cast<unsigned char>(letter) & 63u);
    return std::vector<std::uint32_t>(entries.begin(), entries.end());
  };
  using entries = std::vector<std::uint32_t>;
  // Łukasz is found under 'l' once the accent is gone. Nowak is filed under 'n' too.
  EXPECT_EQ(filed(index.staff, 'l'), (entries{0}));
  EXPECT_EQ(filed(index.staff, 'n'), (entries{0, 2}));
  // Nadia Sahin is filed under both 'n' and 's', once each, and the entries come in list order:
  // Sara (1) before Nadia (2).
  EXPECT_EQ(filed(index.staff, 's'), (entries{1, 2}));
  EXPECT_EQ(filed(index.staff, 'e'), (entries{3}));
  EXPECT_EQ(filed(index.staff, 'k'), (entries{1}));
  EXPECT_EQ(filed(index.staff, 'x'), (entries{}));
  // "Gate" files North Gate under 'g' even though it is not that name's first part.
  EXPECT_EQ(filed(index.locations, 'g'), (entries{0, 1}));
  EXPECT_EQ(filed(index.locations, 'h'), (entries{1}));
  EXPECT_EQ(filed(index.services, 's'), (entries{0}));
  // Each loose part carries its own stem and byte mask.
  ASSERT_EQ(index.loose_stems.size(), index.loose_parts.size());
  ASSERT_EQ(index.loose_masks.size(), index.loose_parts.size());
  // part_start[0] is the position in loose_parts of service 0's first part, so adding 1 gives its
  // second part. The expectation shows that parts are stored in lower case.
  const auto support = index.services.part_start[0] + 1;
  EXPECT_EQ(index.loose_parts[support], "support");
  EXPECT_EQ(index.loose_stems[support], rules::word_stem("support"));
  EXPECT_EQ(index.loose_masks[support], rules::byte_mask("support"));
}

// Trailing text makes the whole context invalid. Even the name read before the error is dropped,
// so both the lists and the keys stay empty.
TEST(name_index, invalid_context_gives_empty_lists) {
  const auto index = rules::build_name_index(R"({"staff":["Jane Smith"]} trailing)");
  EXPECT_TRUE(index.staff.names.empty());
  EXPECT_TRUE(index.keys.empty());
}

}  // namespace
}  // namespace ai_shift_parser
