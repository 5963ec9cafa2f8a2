#include "platform/window/frame_pacing.h"

#include "platform/wrapping_int.h"

namespace platform {

void FramePacer::Start(int32_t now, int rate) {
    target_ = now;
    rate_ = rate > 0 ? rate : 0;
    step_ = rate_ > 0 ? 1000 / rate_ : 0;
    remainderPerFrame_ = 1000 - step_ * rate_;
    remainder_ = 0;
}

int32_t FramePacer::NextSleep(int32_t now) {
    if (rate_ == 0) return 0;
    target_ = WrappingAdd(target_, step_);
    remainder_ += remainderPerFrame_;
    if (remainder_ >= rate_) {
        remainder_ -= rate_;
        target_ = WrappingAdd(target_, 1);
    }
    // A target further ahead than one frame is not the schedule but a clock that ran on past
    // half a wrap while the program stood still; it is started afresh like a late frame.
    const int32_t ahead = WrappingSubtract(target_, now);
    if (ahead > 0 && ahead <= step_ + 1) return ahead;
    target_ = now;
    return 0;
}

} // namespace platform
