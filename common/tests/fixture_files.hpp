// The table generated from common/tests/fixture_dist by tandor_embed_files.
#pragma once

#include <span>

#include "tandor/embedded_files.hpp"

namespace tandor::fixture {

std::span<const EmbeddedFile> files();

}  // namespace tandor::fixture
