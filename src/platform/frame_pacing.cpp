/*
 * Spaces frames by whole-millisecond target times, carrying the division's remainder along.
 */
#include "platform/frame_pacing.h"

#include "platform/clock.h"

namespace platform {

void FramePacer::Start(int32_t now, int rate) {
    target_ = now;
    rate_ = rate > 0 ? rate : 0;
    step_ = rate_ > 0 ? 1000 / rate_ : 0;
    // At rate 60 the step is 16 with 40 over, so targets advance by 16, 17, 17.
    remainderPerFrame_ = 1000 - step_ * rate_;
    remainder_ = 0;
}

int32_t FramePacer::NextSleep(int32_t now) {
    if (rate_ == 0) return 0;
    target_ = TimeAdd(target_, step_);
    remainder_ += remainderPerFrame_;
    if (remainder_ >= rate_) {
        remainder_ -= rate_;
        target_ = TimeAdd(target_, 1);
    }
    int32_t ahead =
        static_cast<int32_t>(static_cast<uint32_t>(target_) - static_cast<uint32_t>(now));
    if (ahead > 0) return ahead;
    // Late: lost time is dropped, not caught up.
    target_ = now;
    return 0;
}

} // namespace platform
