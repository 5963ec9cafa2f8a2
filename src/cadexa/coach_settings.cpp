/*
 * Turns the optional [Coach] values into a CoachSettings, looking each one up by section and key,
 * then settles the two that depend on something else: Review on Records, and From on the
 * sequence's length.
 */
#include "cadexa/coach_settings.h"

namespace cadexa {

CoachSettings ReadCoachSettings(const OptionalValues& values, size_t sequenceLength,
                                std::vector<std::string>& refusals) {
    CoachSettings coach;
    coach.showMiss = values.Number(OptionalSettingIndex(u"Coach", u"Show Miss")) == 1;
    coach.previewTail = values.Number(OptionalSettingIndex(u"Coach", u"Preview Tail"));
    coach.group = values.Number(OptionalSettingIndex(u"Coach", u"Group"));
    coach.records = values.Number(OptionalSettingIndex(u"Coach", u"Records")) == 1;
    coach.review = values.Number(OptionalSettingIndex(u"Coach", u"Review")) == 1;
    // Needs records to be read already, so this check must stay below that line.
    if (coach.review && !coach.records) {
        coach.review = false;
        refusals.push_back("[Coach] Review=1 chooses from the records, which only Records=1 "
                           "keeps; no stretch is chosen");
    }
    coach.listen = values.Number(OptionalSettingIndex(u"Coach", u"Listen")) == 1;
    const int32_t from = values.Number(OptionalSettingIndex(u"Coach", u"From"));
    // A From equal to the length is still accepted. A negative one becomes a huge size_t and is
    // refused; coach.from then keeps its initial 1.
    if (static_cast<size_t>(from) <= sequenceLength)
        coach.from = from;
    else
        refusals.push_back("[Coach] From=" + std::to_string(from) + " is beyond the end of the " +
                           std::to_string(sequenceLength) +
                           " characters of the sequence; the default 1 is used");
    return coach;
}

} // namespace cadexa
