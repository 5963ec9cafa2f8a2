#pragma once
// The common base of every reference-counted object that travels through the platform:
// events, hook contexts, gadgets. Holding one needs only a std::shared_ptr<Object>.
#include <cstdint>
#include <memory>

namespace platform {

class Object {
  public:
    virtual ~Object() = default;
};

using ObjectPtr = std::shared_ptr<Object>;

// A number never handed out before in this run, from 1 up: it tells apart objects that may come
// to lie where a freed one lay.
uint64_t NewSerial();

} // namespace platform
