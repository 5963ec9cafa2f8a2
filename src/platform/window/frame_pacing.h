#pragma once
// The schedule that paces a windowed flip to a refresh rate by the millisecond clock. Each frame
// is 1000 div rate ms and the remainder is carried, so 60 frames take exactly 1000 ms; a frame
// that comes too late resets the schedule to the present instead of being made up, and so does
// one that comes after a pause long enough for the 32-bit clock to have run half a wrap or more:
// a sleep is never longer than a frame. Pure: the caller passes the clock reading in and does the
// sleeping itself.
#include <cstdint>

namespace platform {

class FramePacer {
  public:
    // Starts the schedule at `now`. A rate of 0 or less turns pacing off.
    void Start(int32_t now, int rate);
    // Advances the schedule by one frame; the milliseconds to sleep before the next frame.
    int32_t NextSleep(int32_t now);

  private:
    int32_t target_ = 0;
    int rate_ = 0;
    int step_ = 0;
    int remainderPerFrame_ = 0;
    int remainder_ = 0;
};

} // namespace platform
