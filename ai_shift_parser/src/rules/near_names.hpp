// Near names: request words that name a listed person, place or service
// loosely, tried only where no exact reading of the words exists.
//
// Every listed name is scored against the words at one token; the words
// resolve to a name only when exactly one name has the best score. A tie, or
// no name scoring at all, resolves to nothing, so a loose reading never picks
// between two people or invents one. Scores, best first:
//
//   joined     90  the whole name with spacing, hyphens, accents or case aside
//                  ("Marylou" for "Mary-Lou", "rene dubois" for "René
//                  Dubois"), a place also with its usual abbreviations
//                  ("Main St" for "Main Street")
//   words      87  several words that start or end a longer staff name: two
//                  given names ("Rosa Maria" for "Rosa María Delgado"), a
//                  surname with its particles ("de la Cruz")
//   initial    85  a staff first name and the surname's initial ("Sara K")
//   part       80  a staff first name or surname, accents aside ("Rene")
//   form       75  another form of a service's word, written with an ending
//                  ("cooks" for "Cook", "gardening" for "Garden", "patrolling"
//                  for "Patrol"; not the bare "clean" for "Cleaning")
//   name part  70  a run of the words of a place's or a service's name
//                  ("westfield" for "Westfield Depot", "gym" for "Gym
//                  Instructor"); after "the" only the run that ends the name
//                  ("the yard" for "Harbour Yard") or a first word of four
//                  letters or more ("the marina" for "Marina Point"); after
//                  "the", "at" or "in", the start of a one-word place typed
//                  as a word of four letters or more ("the quay" for
//                  "Quayside"); a service by the initials of its words
//                  ("KP", "kp" for "Kitchen Porter"); of two such runs the
//                  one that takes more words wins ("Fernhill Tennis" for
//                  "Fernhill Tennis Centre" beside "Fernhill Pool")
//   word form  65  one word in another form of one word of a service's name,
//                  the job for the work ("waitress" or "waiter" for "Waiting
//                  Staff", "cooking" for "Line Cook")
//   spelling   60  minus 10 per edit: a misspelling of the whole name, of a
//                  staff first name or surname, or of one word of a place's
//                  or service's name, within allowed_edits() of the shorter
//                  word and with the same first letter ("recepton"); a
//                  four-letter first name or surname takes one edit when the
//                  slip is a doubled letter ("Hanna" for "Hana") or the word
//                  is capitalised inside the sentence; a first name spelt
//                  with another ending or sound ("Hollie" for "Holly",
//                  "Steven" for "Stephen", name_matching's same_name_sound)
//                  counts as one edit
//
// A place read without "at", "in" or "@", and part of a service, must stand as
// a name would: not after an article ("the main entrance" is not the place
// "Main") and not before an ordinary lower-case word ("the pool water"); a
// word that starts another listed name is not ordinary ("KP canal st").
//
// The same name listed in two lists (a place and a service both called
// "Reception") is one name; it reads as staff, then service, then place, as
// the exact matches do.
//
// Every reading above begins the request's first word with the first letter
// of one of the name's words (an abbreviation with its word's), which lets
// the stage pass over the other names (name_list::part_initials); a new
// reading must keep to that.
//
// A word the vocabulary knows (a weekday, "night", "please"…) is never a near
// name alone, only the first word of a longer one ("night suport"). Bounded
// work: contexts of more than max_near_names names get exact matching only.
#pragma once

#include <cstddef>
#include <vector>

#include "mention.hpp"

namespace ai_shift_parser::rules {

inline constexpr std::size_t max_near_names = 4000;

enum near_score : int {
  score_joined = 90,
  score_words = 87,
  score_initial = 85,
  score_part = 80,
  score_form = 75,
  score_name_part = 70,
  score_word_form = 65,
  score_spelling = 60,  // minus 10 per edit
};

// Where the words stand, which decides what a place may match.
enum class near_place {
  not_allowed,        // only people and services
  plain,              // standing alone (see above)
  after_preposition,  // "at", "in", "@"
  after_article,      // "the": a run of a place's words must end its name
};

struct near_match {
  enum class outcome { none, one, tie };
  outcome result = outcome::none;
  mention_kind kind = mention_kind::staff;  // of the name, or of every tied name
  bool same_kind = false;                   // a tie: all tied names are of `kind`
  int entry = ambiguous_entry;              // outcome::one only
  int score = 0;
  std::size_t next = 0;  // first token after the words read
};

// Scores the listed names against the words at token i. `places` says how
// places take part; `people_and_services` false leaves only places.
near_match find_near_name(const scan_input& in, std::size_t i, near_place places,
                          bool people_and_services = true);

}  // namespace ai_shift_parser::rules
