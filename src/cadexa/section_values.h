#pragma once
// The keys and values of one INI section: an ordered map from key to value, keys compared code
// unit by code unit as unsigned numbers. Built for files of a million keys: every key and value
// lives in one text buffer, and one sorted array of offsets orders them, so a key costs its
// text and twelve bytes. A reader appends a file's keys out of order and sorts them once.
// Relies only on the shared Text type. Left out: values that are not text, and more than 2^32
// code units of keys and values in one section.
#include "platform/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace cadexa {

using platform::Text;

class SectionValues {
    // A key and its value, stored one after the other in the buffer.
    struct Entry {
        uint32_t at;
        uint32_t keyLength;
        uint32_t valueLength;
    };

    // The entries, on the heap only from the second on, as most sections hold a single key.
    // Sixteen bytes, so that each of the million sections a file may hold stays small: the heap
    // pointer is kept in two 32-bit halves, and the entries are on the heap exactly while there
    // are two or more of them.
    class EntryArray {
      public:
        EntryArray() = default;
        EntryArray(const EntryArray& other);
        EntryArray(EntryArray&& other) noexcept { Swap(other); }
        EntryArray& operator=(EntryArray other) noexcept {
            Swap(other);
            return *this;
        }
        ~EntryArray() {
            if (size_ > 1) std::free(Heap());
        }

        Entry* begin() { return size_ > 1 ? Heap() : &storage_.one; }
        const Entry* begin() const { return size_ > 1 ? Heap() : &storage_.one; }
        Entry* end() { return begin() + size_; }
        const Entry* end() const { return begin() + size_; }
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        Entry& operator[](size_t index) { return begin()[index]; }
        const Entry& operator[](size_t index) const { return begin()[index]; }

        void Insert(size_t index, Entry entry);
        void Erase(size_t index);
        void Truncate(size_t size);

      private:
        struct HeapPlace {
            uint32_t halves[2]; // an Entry*, copied in and out
            uint32_t capacity;
        };

        Entry* Heap() const;
        void SetHeap(Entry* heap, uint32_t capacity);
        void Swap(EntryArray& other) noexcept;

        union Storage {
            Entry one;
            HeapPlace heap;
        };
        Storage storage_{.one = {}};
        uint32_t size_ = 0;
    };

  public:
    // A key and its value; the views hold until the values change.
    using Item = std::pair<std::u16string_view, std::u16string_view>;

    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Item;

        Iterator() = default;
        Iterator(const SectionValues* values, size_t index) : values_(values), index_(index) {}
        Item operator*() const { return values_->ItemAt(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

      private:
        const SectionValues* values_ = nullptr;
        size_t index_ = 0;
    };

    bool empty() const { return _entries.empty(); }
    size_t size() const { return _entries.size(); }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, _entries.size()}; }

    // The key's value, or nullopt when the key is absent.
    std::optional<std::u16string_view> Find(std::u16string_view key) const;
    // Inserts the key, or replaces its value.
    void Set(const Text& key, const Text& value);
    void Erase(std::u16string_view key);

    // Adds a key and value read from a file, one code unit per byte, without keeping the order:
    // until Arrange, nothing else may be asked of these values.
    void Append(std::string_view key, std::string_view value);
    // Moves the other's keys and values here as if Append had added them, in their order.
    void Take(SectionValues& other);
    // Puts what Append added in order among the rest; of equal keys, the one added last stays.
    void Arrange();

  private:
    // Where the key is or would go.
    size_t IndexOf(std::u16string_view key) const;
    Item ItemAt(size_t index) const {
        const Entry& entry = _entries[index];
        const std::u16string_view text(_text);
        return {text.substr(entry.at, entry.keyLength),
                text.substr(size_t{entry.at} + entry.keyLength, entry.valueLength)};
    }
    std::u16string_view KeyOf(const Entry& entry) const;
    // Orders by key, and of equal keys the one added first first; the keys' first `depth` code
    // units are known to be equal.
    bool KeyThenAgeFrom(size_t depth, const Entry& a, const Entry& b) const;
    // Of two entries with equal keys, whether `a` was added first.
    static bool IsOlder(const Entry& a, const Entry& b);
    // By key, and of equal keys the one added last last; the first `depth` code units are equal.
    void SortFrom(size_t depth, std::span<Entry> entries, size_t budget) const;
    // How many passes of SortFrom at one depth are fair for this many entries.
    static size_t SortBudget(size_t count);
    // The code units that keys and values in use take; the rest was replaced or erased.
    size_t LiveUnits() const;
    // Where `units` more code units go at the end of the buffer, moving it when it is full.
    uint32_t MakeRoom(size_t units);
    // Into a new buffer with room for `units` more, leaving behind what is not in use.
    void MoveText(size_t units);

    EntryArray _entries; // ordered by key, except what Append added since Arrange
    Text _text;
};

} // namespace cadexa
