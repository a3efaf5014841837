/*
 * Holds the demo's fixed catalogue lists. Each is built once as a function-local static on first
 * call and returned by reference for the rest of the run. Planners in plan.cpp draw from these
 * lists with seeded Random picks and index some of them by position. The order and length of every
 * list is therefore part of the demo's output: inserting, removing or reordering an entry shifts
 * every value drawn after it.
 */
#include "modules/demo/catalogue.hpp"

namespace tandor::demo {

// Each site becomes one planned location, in this order. The second site has no coordinates, so
// its location carries none.
const std::vector<DemoSite>& sites() {
  static const std::vector<DemoSite> v = {
      {"Brooklyn Office", "345 Atlantic Avenue, Brooklyn, NY 11217, United States",
       "America/New_York", 40.68617, -73.98143},
      {"London Depot", "12 Tower Bridge Road, London SE1 2UP, United Kingdom", "Europe/London",
       std::nullopt, std::nullopt},
  };
  // The static is initialised once, even under concurrent first calls, by the C++ rules for local
  // statics.
  return v;
}

// plan_staff reads base_pay_cents at the same index as the planned skill built from this entry, so
// this list and plan_skills must keep one order.
const std::vector<DemoSkill>& skills() {
  static const std::vector<DemoSkill> v = {
      {"First Aid", 2100},         {"Manual Handling", 2000}, {"Medication Administration", 2400},
      {"Dementia Care", 2500},     {"Food Hygiene", 1850},    {"Driving Licence", 2200},
      {"Security Licence", 2300},  {"Cleaning Chemicals", 1900},
  };
  return v;
}

// Required skills are matched to planned skills by exact name; a name missing from skills()
// silently adds no requirement. plan_billing_rates reads default bill rates at the same index as
// the planned service type.
const std::vector<DemoServiceType>& service_types() {
  static const std::vector<DemoServiceType> v = {
      {"Personal Care", "#7367F0", {"Manual Handling", "First Aid"}, 3400},
      {"Medication Round", "#00BAD1", {"Medication Administration"}, 3800},
      {"Dementia Support", "#28C76F", {"Dementia Care", "First Aid"}, 4000},
      {"Meal Preparation", "#FF9F43", {"Food Hygiene"}, 2900},
      {"Domestic Cleaning", "#0D9394", {"Cleaning Chemicals"}, 2700},
      {"Transport Escort", "#EB3D63", {"Driving Licence"}, 3200},
  };
  return v;
}

// person_name pairs every first name with every last name, 80 × 78 = 6240 pairs, and shuffles them
// with a fixed seed. Changing either list renames everyone.
const std::vector<std::string>& first_names() {
  static const std::vector<std::string> v = {
      "Amelia",  "Oliver",   "Priya",   "Mateo",   "Grace",    "Kwame",   "Sofia",   "Liam",
      "Aisha",   "Noah",     "Chloe",   "Hiroshi", "Isabella", "Ethan",   "Fatima",  "Lucas",
      "Hannah",  "Diego",    "Mei",     "Samuel",  "Zara",     "Daniel",  "Nadia",   "Jack",
      "Leila",   "Owen",     "Elena",   "Tomasz",  "Ruby",     "Kofi",    "Maya",    "Rahul",
      "Olivia",  "Jamal",    "Freya",   "Andrei",  "Yasmin",   "Connor",  "Ana",     "Marcus",
      "Imogen",  "Sipho",    "Lucia",   "Ben",     "Aaliyah",  "Felix",   "Niamh",   "Arjun",
      "Harper",  "Mohammed", "Evie",    "Joon",    "Bianca",   "Patrick", "Ingrid",  "Emeka",
      "Rosa",    "Callum",   "Ayesha",  "Luca",    "Martha",   "Tariq",   "Sienna",  "Declan",
      "Keisha",  "Viktor",   "Layla",   "Gabriel", "Maeve",    "Chen",    "Tamsin",  "Ibrahim",
      "Esther",  "Rafael",   "Poppy",   "Dmitri",  "Amara",    "Henry",   "Carmen",  "Reuben",
  };
  return v;
}

// Accented letters here reach e-mail addresses only through fold_to_ascii's table, which lists
// lowercase forms only.
const std::vector<std::string>& last_names() {
  static const std::vector<std::string> v = {
      "Okafor",    "Patel",    "Nguyen",   "García",   "Smith",     "O'Brien",   "Kowalski",
      "Mensah",    "Johnson",  "Haddad",   "Tanaka",   "Williams",  "Rossi",     "Clarke",
      "Hernández", "Brown",    "Ahmed",    "Murphy",   "Kim",       "Jones",     "Novak",
      "Adeyemi",   "Taylor",   "Silva",    "Chen",     "Davies",    "Rahman",    "Walsh",
      "Müller",    "Evans",    "Mbeki",    "Thompson", "Ivanova",   "Wright",    "Santos",
      "Khan",      "Robinson", "Lindqvist","Walker",   "Osei",      "Hughes",    "Moreno",
      "Singh",     "Green",    "Kaur",     "Fitzgerald","Yamamoto", "Baker",     "Dubois",
      "Hall",      "Abubakar", "Lewis",    "Petrova",  "Edwards",   "Cohen",     "Wood",
      "Achebe",    "Turner",   "Ferreira", "Kelly",    "Nakamura",  "Harris",    "Schmidt",
      "Morgan",    "Asante",   "Bennett",  "Ricci",    "Cooper",    "Bakr",      "Foster",
      "Horvat",    "Reid",     "Sato",     "Gray",     "Nowak",     "Price",     "Jensen",
      "Campbell",
  };
  return v;
}

// Each client address is a random house number from 2 to 480, then the street and town of one
// entry. The town text already carries the postcode.
const std::vector<DemoStreet>& streets() {
  static const std::vector<DemoStreet> v = {
      {"Prospect Park West", "Brooklyn, NY 11215"}, {"Court Street", "Brooklyn, NY 11231"},
      {"Bedford Avenue", "Brooklyn, NY 11211"},     {"Atlantic Avenue", "Brooklyn, NY 11217"},
      {"Ocean Parkway", "Brooklyn, NY 11218"},      {"Fulton Street", "Brooklyn, NY 11238"},
      {"Flatbush Avenue", "Brooklyn, NY 11225"},    {"Smith Street", "Brooklyn, NY 11201"},
      {"Seventh Avenue", "Brooklyn, NY 11215"},     {"Nostrand Avenue", "Brooklyn, NY 11216"},
      {"Jamaica Road", "London SE16 4RS"},          {"Lower Road", "London SE16 2XB"},
      {"Long Lane", "London SE1 4PG"},              {"Old Kent Road", "London SE1 5AG"},
      {"Rotherhithe Street", "London SE16 5EX"},    {"Tower Bridge Road", "London SE1 4TR"},
  };
  return v;
}

// This list is drawn for about 70% of clients. It must stay non-empty because pick takes a random
// value modulo its size.
const std::vector<std::string>& client_notes() {
  static const std::vector<std::string> v = {
      "Prefers morning visits.",
      "Key safe by the front door; code held by the office.",
      "Uses a walking frame; two-person transfer from bed.",
      "Allergic to penicillin.",
      "Daughter is the main contact and visits on Sundays.",
      "Friendly dog in the house; keep the garden gate shut.",
      "Diabetic: check the blood sugar log at each visit.",
      "Hard of hearing; knock loudly and wait.",
      "Likes a chat about cricket.",
      "Vegetarian meals only.",
  };
  return v;
}

const std::vector<std::string>& shift_notes() {
  static const std::vector<std::string> v = {
      "Bring the spare key from the office.",
      "Shower day: allow extra time.",
      "Collect the prescription on the way.",
      "New client visit: read the care plan first.",
      "Family visiting today.",
      "Weekly shop: list is on the fridge.",
      "Check the smoke alarm battery.",
      "Handover call with the day team at the end.",
  };
  return v;
}

const std::vector<std::string>& cancellation_reasons() {
  static const std::vector<std::string> v = {
      "Client in hospital.",
      "Client away with family this week.",
      "Cancelled by the client at short notice.",
      "Covered by the family.",
  };
  return v;
}

}  // namespace tandor::demo
