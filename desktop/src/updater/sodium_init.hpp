// libsodium must be initialised once before use; this does it on first call
// from any thread.
#pragma once

namespace tandor::updater {

void ensure_sodium();

}  // namespace tandor::updater
