/*
 * Reads a settings file, whose path is set at build time, once and gives every caller the same
 * text.
 */
#include "support/first_run_settings.h"

#include <fstream>
#include <iterator>

namespace testing_support {

const std::string& FirstRunSettings() {
    static const std::string text = [] {
        std::ifstream file(CADEXA_FIRST_RUN_SETTINGS, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }();
    return text;
}

} // namespace testing_support
