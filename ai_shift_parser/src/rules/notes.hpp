// Notes: the request's free text that no recogniser took, such as
// "bring the keys", plus anything marked as a note ("(…)", "note: …").
//
// Leftover tokens form runs between mentions; each run loses grammar and
// politeness words and punctuation at its edges ("please put … on" leaves
// nothing), and a fragment cut off by a comma that carries nothing ("days,
// check the fire doors"), and is copied from the request as written. A filler
// verb that opens an instruction stays ("do the stock count before close"). A
// day part with the kind of shift ("supper service", "early doors") describes
// the shift and is no note. A run belongs to the
// clause it follows. A run that holds only shorthand, politeness, pieces of
// dates and times or names (unlisted, or misspelled listed ones) is no note. Text before the first clause, or after the last clause of
// a request with several clauses once a separator (",", "and"…) has closed it,
// belongs to every draft. Several runs of one draft are joined with "; ".
#pragma once

#include <string>
#include <vector>

#include "clauses.hpp"
#include "scanner.hpp"

namespace ai_shift_parser::rules {

struct collected_notes {
  std::vector<std::string> per_clause;  // one text per clause, "" when none
  std::string shared;                   // for every draft, "" when none
};

collected_notes collect_notes(const scan_input& in, const scan_result& scanned,
                              const std::vector<clause>& clauses);

}  // namespace ai_shift_parser::rules
