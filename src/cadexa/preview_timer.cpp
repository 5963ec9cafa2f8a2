#include "cadexa/preview_timer.h"

#include "cadexa/int_math.h"
#include "platform/wrapping_int.h"

#include <algorithm>

namespace cadexa {

void TPreviewTimer::Start(int32_t keys, platform::Deadline start) {
    _previewto = keys;
    _previewindex = _tail > 0 && keys > _tail ? keys - _tail : 0;
    _previewtime = start;
}

void TPreviewTimer::Shape(int32_t tail, int32_t group) {
    _tail = tail;
    _group = group;
}

void TPreviewTimer::Hold(int32_t now) {
    _held.reset();
    if (!_previewtime.Passed(now)) _held = platform::WrappingSubtract(*_previewtime.At(), now);
}

void TPreviewTimer::Resume(int32_t now) {
    if (_held) _previewtime = platform::Deadline(now, *_held);
    _held.reset();
}

std::optional<int32_t> TPreviewTimer::KeyDue(int32_t now, platform::TextView sequence) {
    if (_previewto < 0 || !_previewtime.Passed(now) ||
        static_cast<uint64_t>(_previewindex) >= sequence.size())
        return std::nullopt;
    const char16_t c = sequence[static_cast<size_t>(_previewindex)];
    if (c == u'.') return cxNumpad::POINT_KEY;
    return platform::TextToInt(platform::Text(1, c));
}

void TPreviewTimer::Pressed(int32_t now, float paceMultiplier) {
    if (!Running()) return;
    const int32_t i = _previewindex;
    _currentlevel = std::max(_currentlevel, i);
    // With a target of 0 the preview ends with this key and no wait is needed, so the division
    // by the target is never made.
    if (_previewto > 0) {
        const double n = _previewto;
        const double wait = 200.0 * (1.0 - (n - i) / n) + 150.0 * paceMultiplier;
        const bool groupEnds = _group > 0 && (int64_t{i} + 1) % _group == 0;
        _previewtime = platform::Deadline(now, TruncToInt(groupEnds ? 2.0 * wait : wait));
    }
    _previewindex = i + 1;
    if (_previewindex >= _previewto) _previewto = -1;
}

} // namespace cadexa
