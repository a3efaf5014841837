#include "sodium_init.hpp"

#include <sodium.h>

#include "updater.hpp"

namespace tandor::updater {

void ensure_sodium() {
  // sodium_init is itself safe to call from several threads and repeatedly.
  if (sodium_init() < 0) throw UpdateError("The signature checker could not start.");
}

}  // namespace tandor::updater
