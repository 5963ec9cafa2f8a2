#pragma once
// The application shell: the program's folder as its working directory and the title its
// window shows. The close and quit requests of the window system reach the program as events
// (EVENT_WINDOWCLOSE, EVENT_APPTERMINATE) through the SDL event pump and are read with
// AppTerminate() of the polled input.
#include <string>

namespace platform {

// Makes the folder that holds the running executable the current directory, so files beside
// the program are found whatever directory it was started from. False if that fails.
bool EnterApplicationFolder();

// UTF-8. Shown by the window from when it opens; an open window is renamed at once.
void SetAppTitle(const std::string& title);
const std::string& AppTitle();

} // namespace platform
