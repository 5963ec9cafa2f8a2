#pragma once
// The coach's settings, as the [Coach] section of settings.ini gives them: marking a miss,
// practising a stretch of the sequence, shaping the preview, and answering aloud. Every one is off
// by default, which is the game as it always was.
#include "cadexa/optional_settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cadexa {

struct CoachSettings {
    bool showMiss = false;
    int32_t from = 1;        // the sequence's character the game starts at, 1 the first
    int32_t previewTail = 0; // keys a preview shows at most, 0 all of them
    int32_t group = 0;       // keys after which the preview pauses once more, 0 never
    bool records = false;    // keep the sequence's records (record_keeper.h)
    bool review = false;     // with records: start at the stretch most missed (review_stretch.h)
    bool listen = false;     // spoken digits press keys
};

// The values read, with From checked against the sequence: beyond its end it gets 1 and a line
// in `refusals`, for the caller to report with the file's name; so does Review without Records,
// which is then off.
CoachSettings ReadCoachSettings(const OptionalValues& values, size_t sequenceLength,
                                std::vector<std::string>& refusals);

} // namespace cadexa
