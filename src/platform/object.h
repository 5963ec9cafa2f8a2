#pragma once
// The common base of every reference-counted object that travels through the platform:
// events, hook contexts, gadgets. Holding one needs only a std::shared_ptr<Object>.
#include <memory>

namespace platform {

class Object {
  public:
    virtual ~Object() = default;
};

using ObjectPtr = std::shared_ptr<Object>;

} // namespace platform
