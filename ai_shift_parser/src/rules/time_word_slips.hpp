// Slips in day words read as the day: "satrday 7-3", "weekdys 7-9",
// "weekdayz 5-8" (the table's "slip" lines and their rules, in
// vocabulary_table.inc). Runs once over the tokens before the recognisers;
// a token read this way keeps its span, so notes still copy what was
// written, and --explain shows it folded to the day word.
#pragma once

#include <vector>

#include "name_index.hpp"
#include "tokenizer.hpp"

namespace ai_shift_parser::rules {

// Only words the vocabulary does not know, that are no slip of a listed
// name's part, and that stand beside a time, a day or a time word (a lone
// number before one counts it: "make 40 sundaes"); a capitalised word
// opening the request may be an unlisted name and is left.
void read_slips_in_day_words(std::vector<token>& tokens, const name_index& names);

}  // namespace ai_shift_parser::rules
