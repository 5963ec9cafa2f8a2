#include "cadexa/section_values.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace cadexa {

std::optional<std::u16string_view> SectionValues::Find(std::u16string_view key) const {
    const size_t index = IndexOf(key);
    if (index == _entries.size() || KeyOf(_entries[index]) != key) return std::nullopt;
    return ItemAt(index).second;
}

void SectionValues::Set(const Text& key, const Text& value) {
    const size_t index = IndexOf(key);
    const bool present = index < _entries.size() && KeyOf(_entries[index]) == key;
    if (present && value.size() <= _entries[index].valueLength) {
        Entry& entry = _entries[index];
        std::copy(value.begin(), value.end(), _text.begin() + entry.at + entry.keyLength);
        entry.valueLength = static_cast<uint32_t>(value.size());
        return;
    }
    // A value that outgrows its place is stored anew with its key; what it leaves behind is
    // dropped when the buffer next grows.
    const Entry entry{MakeRoom(key.size() + value.size()), static_cast<uint32_t>(key.size()),
                      static_cast<uint32_t>(value.size())};
    _text.append(key).append(value);
    if (present)
        _entries[index] = entry;
    else
        _entries.Insert(index, entry);
}

void SectionValues::Erase(std::u16string_view key) {
    const size_t index = IndexOf(key);
    if (index < _entries.size() && KeyOf(_entries[index]) == key) _entries.Erase(index);
}

void SectionValues::Append(std::string_view key, std::string_view value) {
    const uint32_t at = MakeRoom(key.size() + value.size());
    _text.resize(at + key.size() + value.size());
    char16_t* out = _text.data() + at;
    for (const char c : key)
        *out++ = static_cast<unsigned char>(c);
    for (const char c : value)
        *out++ = static_cast<unsigned char>(c);
    _entries.Insert(_entries.size(),
                    {at, static_cast<uint32_t>(key.size()), static_cast<uint32_t>(value.size())});
}

void SectionValues::Take(SectionValues& other) {
    for (const Entry& entry : other._entries) {
        const uint32_t at = MakeRoom(size_t{entry.keyLength} + entry.valueLength);
        _text.append(other._text, entry.at, size_t{entry.keyLength} + entry.valueLength);
        _entries.Insert(_entries.size(), {at, entry.keyLength, entry.valueLength});
    }
    other = SectionValues();
}

void SectionValues::Arrange() {
    if (_entries.size() < 2) return;
    const auto appended =
        std::is_sorted_until(_entries.begin(), _entries.end(), [&](const Entry& a, const Entry& b) {
            return KeyThenAgeFrom(0, a, b);
        });
    // A few keys added to many in order are sorted apart and merged in, stably, so that of
    // equal keys those added before stay first; more are sorted with the rest.
    const std::span<Entry> all(_entries.begin(), _entries.end());
    const auto sorted = static_cast<size_t>(appended - _entries.begin());
    if (sorted > all.size() - sorted) {
        SortFrom(0, all.subspan(sorted), SortBudget(all.size() - sorted));
        std::inplace_merge(_entries.begin(), appended, _entries.end(),
                           [&](const Entry& a, const Entry& b) { return KeyOf(a) < KeyOf(b); });
    } else {
        SortFrom(0, all, SortBudget(all.size()));
    }
    auto kept = _entries.begin();
    for (auto entry = _entries.begin(); entry != _entries.end(); ++entry)
        if (entry + 1 == _entries.end() || KeyOf(*entry) != KeyOf(entry[1])) *kept++ = *entry;
    _entries.Truncate(static_cast<size_t>(kept - _entries.begin()));
    if (LiveUnits() < _text.size() / 2) MoveText(0);
}

size_t SectionValues::IndexOf(std::u16string_view key) const {
    const auto found = std::lower_bound(
        _entries.begin(), _entries.end(), key,
        [&](const Entry& entry, std::u16string_view k) { return KeyOf(entry) < k; });
    return static_cast<size_t>(found - _entries.begin());
}

std::u16string_view SectionValues::KeyOf(const Entry& entry) const {
    return std::u16string_view(_text).substr(entry.at, entry.keyLength);
}

bool SectionValues::KeyThenAgeFrom(size_t depth, const Entry& a, const Entry& b) const {
    const int order = KeyOf(a).substr(depth).compare(KeyOf(b).substr(depth));
    return order != 0 ? order < 0 : IsOlder(a, b);
}

// Text is only ever added at the end of the buffer, and moving the buffer keeps the order of the
// entries, so of two entries with equal keys the later lies further on; or at the same place,
// when the earlier takes no room at all.
bool SectionValues::IsOlder(const Entry& a, const Entry& b) {
    return a.at != b.at ? a.at < b.at : a.valueLength < b.valueLength;
}

size_t SectionValues::SortBudget(size_t count) {
    return 2 * static_cast<size_t>(std::bit_width(count));
}

// A string quicksort: each pass splits the entries by the code unit at `depth` of their keys,
// so that the common start of a million keys is read once per pass, not once per comparison.
// When splitting at one depth takes more passes than `budget`, a comparison sort finishes, which
// no order of keys can slow down.
void SectionValues::SortFrom(size_t depth, std::span<Entry> entries, size_t budget) const {
    const auto unitAt = [&](const Entry& entry) -> int32_t {
        return depth < entry.keyLength ? _text[entry.at + depth] : -1; // an ended key goes first
    };
    while (entries.size() > 1) {
        if (entries.size() < 16 || budget == 0) {
            std::sort(entries.begin(), entries.end(),
                      [&](const Entry& a, const Entry& b) { return KeyThenAgeFrom(depth, a, b); });
            return;
        }
        --budget;
        const int32_t first = unitAt(entries.front());
        const int32_t middle = unitAt(entries[entries.size() / 2]);
        const int32_t last = unitAt(entries.back());
        const int32_t pivot =
            std::max(std::min(first, middle), std::min(std::max(first, middle), last));
        size_t below = 0, at = 0, above = entries.size();
        while (at < above) {
            const int32_t unit = unitAt(entries[at]);
            if (unit < pivot)
                std::swap(entries[below++], entries[at++]);
            else if (unit > pivot)
                std::swap(entries[at], entries[--above]);
            else
                ++at;
        }
        const std::span<Entry> less = entries.first(below);
        const std::span<Entry> same = entries.subspan(below, above - below);
        const std::span<Entry> more = entries.subspan(above);
        if (pivot < 0) {
            // Equal keys, which have ended: only the one added last is kept, so it goes last.
            std::iter_swap(std::max_element(same.begin(), same.end(), IsOlder), same.end() - 1);
            entries = more;
            continue;
        }
        // The two smaller parts are sorted by calls of their own and the largest here, so that
        // the calls nest no deeper than the logarithm of the number of keys.
        if (same.size() >= less.size() && same.size() >= more.size()) {
            SortFrom(depth, less, budget);
            SortFrom(depth, more, budget);
            entries = same;
            budget = SortBudget(same.size());
            ++depth;
        } else {
            SortFrom(depth + 1, same, SortBudget(same.size()));
            SortFrom(depth, less.size() < more.size() ? less : more, budget);
            entries = less.size() < more.size() ? more : less;
        }
    }
}

size_t SectionValues::LiveUnits() const {
    size_t live = 0;
    for (const Entry& entry : _entries)
        live += size_t{entry.keyLength} + entry.valueLength;
    return live;
}

uint32_t SectionValues::MakeRoom(size_t units) {
    if (units > std::numeric_limits<uint32_t>::max() - _text.size())
        throw std::length_error("the keys and values of one section pass 2^32 code units");
    if (_text.size() + units > _text.capacity()) MoveText(units);
    return static_cast<uint32_t>(_text.size());
}

void SectionValues::MoveText(size_t units) {
    const size_t live = LiveUnits();
    // Twice the text, or an eighth more than it needs, so that a short key added beside a
    // value megabytes long finds room without another move.
    Text text;
    text.reserve(std::max(2 * live, live + units + (live + units) / 8));
    if (live == _text.size()) {
        text.append(_text);
    } else {
        for (const Entry& entry : _entries)
            text.append(_text, entry.at, size_t{entry.keyLength} + entry.valueLength);
        // Only now, when nothing can fail any more, do the entries move.
        uint32_t at = 0;
        for (Entry& entry : _entries) {
            entry.at = at;
            at += entry.keyLength + entry.valueLength;
        }
    }
    _text = std::move(text);
}

SectionValues::EntryArray::EntryArray(const EntryArray& other) {
    for (const Entry& entry : other)
        Insert(size_, entry);
}

void SectionValues::EntryArray::Insert(size_t index, Entry entry) {
    if (size_ == 0) {
        storage_.one = entry;
        size_ = 1;
        return;
    }
    Entry* entries = nullptr;
    if (size_ == 1) {
        entries = static_cast<Entry*>(std::malloc(2 * sizeof(Entry)));
        if (!entries) throw std::bad_alloc();
        entries[0] = storage_.one;
        SetHeap(entries, 2);
    } else if (size_ == storage_.heap.capacity) {
        if (size_ > std::numeric_limits<uint32_t>::max() / 2)
            throw std::length_error("a section holds 2^31 keys");
        // Grown in place where the allocator can, as a large array is moved without a copy.
        entries = static_cast<Entry*>(std::realloc(Heap(), 2 * size_t{size_} * sizeof(Entry)));
        if (!entries) throw std::bad_alloc();
        SetHeap(entries, 2 * size_);
    } else {
        entries = Heap();
    }
    std::copy_backward(entries + index, entries + size_, entries + size_ + 1);
    entries[index] = entry;
    ++size_;
}

void SectionValues::EntryArray::Erase(size_t index) {
    std::copy(begin() + index + 1, end(), begin() + index);
    Truncate(size_ - 1);
}

void SectionValues::EntryArray::Truncate(size_t size) {
    if (size_ > 1 && size <= 1) {
        Entry* const heap = Heap();
        const Entry first = heap[0];
        std::free(heap);
        storage_.one = first;
    }
    size_ = static_cast<uint32_t>(size);
}

SectionValues::Entry* SectionValues::EntryArray::Heap() const {
    Entry* heap = nullptr;
    std::memcpy(&heap, storage_.heap.halves, sizeof heap);
    return heap;
}

void SectionValues::EntryArray::SetHeap(Entry* heap, uint32_t capacity) {
    HeapPlace place{};
    std::memcpy(place.halves, &heap, sizeof heap);
    place.capacity = capacity;
    storage_.heap = place;
}

void SectionValues::EntryArray::Swap(EntryArray& other) noexcept {
    std::swap(storage_, other.storage_);
    std::swap(size_, other.size_);
}

} // namespace cadexa
