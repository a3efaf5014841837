#include "http/static_files.hpp"

#include "http/api_error.hpp"

namespace tandor {

FallbackHandler make_static_file_handler() {
  return [](const RequestContext&) -> Reply { throw not_found(); };
}

}  // namespace tandor
