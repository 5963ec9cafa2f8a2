#pragma once
// A wait on the 32-bit millisecond clock: a number of milliseconds from the reading it was set
// at, or none. Time gone by is the unsigned difference from that reading, so it holds for 49
// days between looks; and a look that finds the wait over forgets it, so a deadline that has
// passed stays passed however often the clock wraps afterwards. "None" is a state of its own,
// never a magic reading: nothing is waited for, and it counts as passed.
// Relies on readings of platform::Millisecs() passed in; reads no clock itself.
#include <cstdint>
#include <optional>

namespace platform {

class Deadline {
  public:
    // None.
    Deadline() = default;
    // Passes once more than `ms` milliseconds have gone by since `now`; a negative wait is 0.
    Deadline(int32_t now, int32_t ms);

    bool IsSet() const { return wait_.has_value(); }
    // The reading at which the wait is over; nullopt for none.
    std::optional<int32_t> At() const;

    // More than the wait has gone by, or there is none.
    bool Passed(int32_t now);
    // Less than the wait has gone by: the clock is still below At().
    bool Pending(int32_t now);

  private:
    struct Wait {
        int32_t from;
        uint32_t ms;
    };
    std::optional<Wait> wait_;
};

} // namespace platform
