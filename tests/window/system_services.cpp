// The window tests run on the services the program runs on (the SDL window drawn with OpenGL,
// the SDL event pump, the sound card), installed once for the whole process as the program
// entry installs them.
#include "platform/services.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class SystemServicesEnvironment : public testing::Environment {
  public:
    void SetUp() override { services.emplace(); }
    void TearDown() override { services.reset(); }

  private:
    std::optional<platform::SystemServices> services;
};

[[maybe_unused]] const testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new SystemServicesEnvironment);

} // namespace
