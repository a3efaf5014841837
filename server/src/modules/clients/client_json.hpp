// Client records as JSON text, written straight into a string: for the list
// of hundreds of clients that is several times faster than building a
// document tree and dumping it.
#pragma once

#include <string>
#include <vector>

#include "modules/clients/repository.hpp"

namespace tandor::clients {

// {"id", "full_name", "email", "phone", "address", "notes", "active"}; absent
// optional texts are null.
void append_json(std::string& out, const Client& c);
// The same from column values; a null pointer writes null. For the list,
// which reads rows into reused buffers.
void append_json(std::string& out, const std::string& id, const std::string& full_name,
                 const std::string* email, const std::string* phone, const std::string* address,
                 const std::string* notes, bool active);
std::string to_json_text(const Client& c);

}  // namespace tandor::clients
