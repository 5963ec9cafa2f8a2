#pragma once
// The settings file a first run writes (first_run_settings.ini beside this header, which the
// package test compares with as well), so that every test expects the same bytes.
#include <string>

namespace testing_support {

const std::string& FirstRunSettings();

} // namespace testing_support
