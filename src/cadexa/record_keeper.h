#pragma once
// The coach's records while a game runs: the record of the sequence played, brought up to date as
// levels end and answers fail, with the time played, and the records file (records_file.h)
// written at each of these and when the game ends. The bytes are made at once, which takes well
// under a millisecond for ten thousand positions; the file is written away from the frames
// (platform/files/background_writer.h). Time comes from the clock readings handed in.
#include "cadexa/records_file.h"
#include "cadexa/sequence_record.h"
#include "platform/files/background_writer.h"
#include "platform/text.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cadexa {

class RecordKeeper {
  public:
    // Reads the file, finds the sequence's record or starts one, and ages its recent misses, as
    // this is a new start. Nothing is written yet.
    RecordKeeper(const std::string& path, platform::TextView sequence, int32_t now);

    const SequenceRecord& Record() const { return *record_; }

    // A level of that many characters completed.
    void LevelCompleted(int32_t level, int32_t now);
    // A wrong answer to the character at that position, 0 the sequence's first.
    void Missed(size_t position, int32_t now);
    // Adds the time played since the last save and writes the file.
    void Save(int32_t now);
    // Returns once what was saved is in the file.
    void Finish();
    // Called after each save has handed its bytes on: the browser keeps its storage then.
    void SetAfterSave(std::function<void()> afterSave) { afterSave_ = std::move(afterSave); }

  private:
    RecordsFile file_;
    SequenceRecord* record_; // in file_, whose records are not added to after the start
    int32_t since_ = 0;      // the clock reading the time played counts from
    uint32_t carriedMs_ = 0; // played but not yet a whole second
    std::unique_ptr<platform::BackgroundWriter> writer_; // none for a file left alone
    std::function<void()> afterSave_;
};

} // namespace cadexa
