#pragma once
// A virtual X display of the test's own: an Xvfb server on a free display number, 1280 x 1024
// at 24 bits, ended with the test. Other suites open their windows at the same screen centre on
// the shared display of the test command and run in parallel with these tests; on a display of
// its own the game's window is never covered, and keys typed go to it alone.
#include <memory>
#include <string>

namespace e2e {

class ChildProcess;

class PrivateDisplay {
  public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N", or empty when the server did not come up.
    const std::string& Name() const { return name_; }

  private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

} // namespace e2e
