#include "modules/demo/seed_demo.hpp"

#include <stdexcept>

namespace tandor::demo {

DemoLogin seed_demo(Database&, const Clock&, const DemoOptions&) {
  throw std::runtime_error("seed-demo is not available yet");
}

}  // namespace tandor::demo
