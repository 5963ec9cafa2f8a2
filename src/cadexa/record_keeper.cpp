/*
 * Keeps one sequence's record current in memory and hands the whole records file to a background
 * writer at each save. A completed level or a miss changes the record first and then calls Save,
 * which adds the time played. For a file left alone there is no writer: the counting goes on, but
 * nothing is written.
 */
#include "cadexa/record_keeper.h"

#include "cadexa/review_stretch.h"
#include "platform/wrapping_int.h"

#include <algorithm>

namespace cadexa {

RecordKeeper::RecordKeeper(const std::string& path, platform::TextView sequence, int32_t now)
    : file_(path), since_(now) {
    file_.Load();
    record_ = &file_.RecordFor(sequence);
    AgeRecentMisses(*record_);
    if (!file_.LeftAlone()) writer_ = std::make_unique<platform::BackgroundWriter>(path);
}

void RecordKeeper::LevelCompleted(int32_t level, int32_t now) {
    if (level > 0) record_->best = std::max(record_->best, static_cast<uint32_t>(level));
    if (record_->levels < UINT32_MAX) ++record_->levels;
    Save(now);
}

void RecordKeeper::Missed(size_t position, int32_t now) {
    if (record_->fails < UINT32_MAX) ++record_->fails;
    // DecodeCounts refuses a longer list, so a miss further on counts only as a fail.
    if (position < MAX_POSITIONS) CountMiss(*record_, position);
    Save(now);
}

void RecordKeeper::Save(int32_t now) {
    // A clock that went back adds nothing.
    const int32_t elapsed = std::max(platform::WrappingSubtract(now, since_), 0);
    since_ = now;
    // With 700 ms carried and 1500 elapsed, ms is 2200: 2 seconds are added and 200 ms carried on.
    const uint64_t ms = uint64_t{carriedMs_} + static_cast<uint64_t>(elapsed);
    record_->secondsPlayed += ms / 1000;
    carriedMs_ = static_cast<uint32_t>(ms % 1000);
    if (!writer_) return;
    writer_->Write(file_.Bytes());
    if (afterSave_) afterSave_();
}

void RecordKeeper::Finish() {
    if (writer_) writer_->Finish();
}

} // namespace cadexa
