// Which addresses the updater will read from. Manifests and archives travel
// over HTTPS with certificate and host checks. Plain HTTP is accepted only to a
// loopback host (localhost, 127.0.0.0/8, [::1]): tests and local release
// servers use it, and nothing on the network can see or alter such traffic.
// Everything else (other schemes, plain HTTP to any other host) is refused
// before a connection is made.
#pragma once

#include <string>

namespace tandor::updater {

// Throws UpdateError naming the address when it is not allowed.
void require_allowed_url(const std::string& url);

}  // namespace tandor::updater
