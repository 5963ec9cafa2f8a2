// LoadSound: whole Ogg Vorbis files decoded once into the mixer's format.
#include "platform/audio/audio.h"
#include "platform/audio/sdl/sdl_resampler.h"
#include "platform/files/files.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vorbis/vorbisfile.h>

namespace platform {
namespace {

// Rates outside this range are taken for damaged headers.
constexpr long MIN_RATE = 1000;
constexpr long MAX_RATE = 384000;
// A sound is a spoken word: anything longer is a wrong file, and decoding it whole could take
// minutes and gigabytes.
constexpr uint64_t MAX_SECONDS = 10;

struct MemorySource {
    const Bytes& bytes;
    size_t position = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* memory = static_cast<MemorySource*>(source);
    if (size == 0) return 0;
    size_t items = std::min(count, (memory->bytes.size() - memory->position) / size);
    std::memcpy(out, memory->bytes.data() + memory->position, items * size);
    memory->position += items * size;
    return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* memory = static_cast<MemorySource*>(source);
    ogg_int64_t size = static_cast<ogg_int64_t>(memory->bytes.size());
    ogg_int64_t base = whence == SEEK_CUR   ? static_cast<ogg_int64_t>(memory->position)
                       : whence == SEEK_END ? size
                                            : 0;
    if (offset < -base || offset > size - base) return -1;
    memory->position = static_cast<size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

// True when the data is a run of whole Ogg pages, the last of which ends the stream. A file cut
// short anywhere fails this, even where the decoder would stop quietly at a page boundary.
bool IsCompleteOggStream(const Bytes& bytes) {
    size_t position = 0;
    uint8_t lastFlags = 0;
    while (position < bytes.size()) {
        const size_t headerSize = 27;
        if (bytes.size() - position < headerSize ||
            std::memcmp(bytes.data() + position, "OggS", 4) != 0) {
            return false;
        }
        size_t segments = bytes[position + 26];
        if (bytes.size() - position < headerSize + segments) return false;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += bytes[position + headerSize + i];
        size_t pageSize = headerSize + segments + body;
        if (bytes.size() - position < pageSize) return false;
        lastFlags = bytes[position + 5];
        position += pageSize;
    }
    const uint8_t endOfStream = 4;
    return position > 0 && (lastFlags & endOfStream) != 0;
}

// True once the frames decoded so far, `out` at AUDIO_RATE and `run` at `rate`, last longer than
// MAX_SECONDS.
bool TooLong(const std::vector<int16_t>& out, const std::vector<int16_t>& run, long rate) {
    const uint64_t sourceRate = static_cast<uint64_t>(rate);
    return (out.size() / 2) * sourceRate + (run.size() / 2) * AUDIO_RATE >
           MAX_SECONDS * AUDIO_RATE * sourceRate;
}

// Decodes every logical stream in turn; nullopt with the cause on any decoding error, and as
// soon as the sound passes MAX_SECONDS.
std::optional<std::vector<int16_t>> Decode(OggVorbis_File& file, std::string& problem) {
    std::vector<int16_t> out;
    std::vector<int16_t> run; // stereo frames of the current stream, at its rate
    long runRate = 0;
    char buffer[8192];
    int section = 0;
    for (;;) {
        long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got < 0) {
            problem = "cannot be decoded as Ogg Vorbis";
            return std::nullopt;
        }
        if (got == 0) break;
        vorbis_info* info = ov_info(&file, section);
        if (!info || info->channels < 1 || info->rate < MIN_RATE || info->rate > MAX_RATE) {
            problem = "has a damaged Vorbis header";
            return std::nullopt;
        }
        if (info->rate != runRate) {
            if (!AppendResampled(run, runRate, out)) {
                problem = "cannot be converted to " + std::to_string(AUDIO_RATE) + " Hz";
                return std::nullopt;
            }
            run.clear();
            runRate = info->rate;
        }
        size_t channels = static_cast<size_t>(info->channels);
        // Vorbis puts the centre second in 3- and 5-or-more-channel streams.
        size_t right = channels == 1 ? 0 : (channels == 3 || channels >= 5) ? 2 : 1;
        size_t samples = static_cast<size_t>(got) / 2;
        for (size_t frame = 0; frame + channels <= samples; frame += channels) {
            int16_t left;
            int16_t other;
            std::memcpy(&left, buffer + frame * 2, 2);
            std::memcpy(&other, buffer + (frame + right) * 2, 2);
            run.push_back(left);
            run.push_back(other);
        }
        if (TooLong(out, run, runRate)) {
            problem = "is longer than " + std::to_string(MAX_SECONDS) + " seconds";
            return std::nullopt;
        }
    }
    if (!AppendResampled(run, runRate, out)) {
        problem = "cannot be converted to " + std::to_string(AUDIO_RATE) + " Hz";
        return std::nullopt;
    }
    return out;
}

} // namespace

std::shared_ptr<Sound> LoadSound(const std::string& path, int) {
    const FileRead read = ReadWholeFile(path);
    // A missing file is a silent key by design; anything else that gives no sound is said.
    if (read.absent) return nullptr;
    auto refuse = [&](const std::string& problem) {
        ReportFileProblem(path, problem + "; it is not played");
        return nullptr;
    };
    if (!read.bytes) return refuse(read.problem);
    const Bytes& bytes = *read.bytes;
    if (!IsCompleteOggStream(bytes)) return refuse("is no complete Ogg stream");
    MemorySource source{bytes};
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File file;
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
        return refuse("cannot be decoded as Ogg Vorbis");
    std::string problem;
    auto samples = Decode(file, problem);
    ov_clear(&file);
    if (!samples) return refuse(problem);
    if (samples->empty()) return refuse("holds no sound");
    return std::make_shared<Sound>(path, std::move(*samples));
}

} // namespace platform
