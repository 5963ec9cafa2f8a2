#pragma once
// The INI document: an ordered list of named sections, each a map from key to value sorted by
// code unit, read from a file line by line and written back whole in one normalised form. Also
// the quote-aware field splitter and the comment stripper the reader is built on.
// Files are read and written one byte per character through platform/files.h; saving goes
// through an atomic replace, so a failed write leaves the old file as it was. A file is never
// lost: one that is not read to its end, or holds what the document cannot keep, is copied to
// "<file>.bak" (or the next free "<file>.bak.N") before a save replaces it; one that cannot be
// read, or that is not the player's own, is never written; nor is a file that would grow past
// what is read at a start. Each such case is said in one line on stderr.
// Left out on purpose: escapes, line continuation. Values are kept as text, since the document
// never stores anything else.
#include "platform/files/files.h"
#include "platform/object.h"
#include "platform/text.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cadexa {

using platform::Text;

// Without the characters of code 32 or less at either end.
Text Trim(const Text& text);

// The trimmed text cut at every character equal to the one-character separator, fields left
// untrimmed; nullopt for an empty separator. A longer separator never matches a character.
std::optional<std::vector<Text>> SplitString(const Text& text, const Text& separator);

// The line without its comment (from the first unquoted ';') and surrounding blanks; empty when
// a double quote opened before that point is never closed.
Text cleanVal(const Text& line);

// Trimmed fields ended by the separator or the last character; quotes shield separators and stay
// in the fields; an unclosed quote drops what follows it. Never empty. With a separator of
// several characters, field n ends at its n-th character and the last one ends all later fields.
std::vector<Text> SmartSplit(const Text& text, const Text& separator, char16_t quote);

// Held by value in its list, so without the root object's virtual destructor.
class TIniSection {
  public:
    Text Name;
    // std::less on the text orders keys by unsigned code unit, as the file wants them.
    std::map<Text, Text> Values;

    int32_t SetValue(const Text& key, const Text& value);
    // Empty for an absent key as for an empty value.
    Text GetValue(const Text& key) const;
    // The key's value where it is kept, or nullptr; for a value too long to copy.
    Text* FindValue(const Text& key);
    int32_t DeleteValue(const Text& key);
    // "[Name]", then "key=value" per key in order, then an empty line; every line ends in CR LF.
    // A key line that would read back as a header ("[a" and "b]" make "[a=b]") gets a closing
    // "=", which keeps it a key line without changing the key or the value read back.
    Text GetSectionText() const;

    static TIniSection Create(const Text& name);
};

// A section of a list, which owns it.
using SectionPtr = TIniSection*;

class TSectionList : public platform::Object {
  public:
    // In order of addition; names may repeat. Held by value, as a file may hold a million of
    // them; adding one moves none of the others.
    std::deque<TIniSection> _sections;

    // The first section of exactly that name, or nullptr.
    SectionPtr GetSection(const Text& name);
    // Always appends, even when the name is taken.
    SectionPtr AddSection(const Text& name);
    // 1 when the first section of that name was removed, 0 when there was none. The sections
    // close up, so a pointer to any of them may now point to another.
    int32_t RemoveSection(const Text& name);

    static std::shared_ptr<TSectionList> Create();
};

class TTarnIni : public platform::Object {
  public:
    Text Filename;
    int32_t Loaded = 0; // flags for the document's owner; the document never touches them
    int32_t Saved = 0;
    std::shared_ptr<TSectionList> Sections;

    // Settings files are small; a larger one is taken for a mistake and left alone.
    static constexpr uint64_t MAX_FILE_SIZE = uint64_t{16} << 20;

    // Adds the file's sections and keys to what the document holds. A missing file adds
    // nothing; one that cannot be read, is no regular file, is larger than MAX_FILE_SIZE or is
    // not the player's own (platform::ReadOwnFile) adds nothing and is never written by Save.
    // Leftover temporary files of a save that was killed are removed. A UTF-8 byte-order mark at
    // the start is skipped.
    int32_t Load();
    // The same rules for bytes in memory. Returns what of them the document does not hold (the
    // first such line and why), empty when nothing was lost.
    std::string LoadBytes(std::span<const uint8_t> bytes);
    // Writes the whole document when the path is free, or is a regular file and replace is 1,
    // into the folder that Load found (or, without a Load, that Save finds), as it was found;
    // never over a file that Load left alone, and never when the text would pass MAX_FILE_SIZE.
    // A file Load did not take in whole is first kept by platform::WriteBackupFile as
    // "<file>.bak" or the next free "<file>.bak.N"; without that backup it is not replaced.
    int32_t Save(int32_t replace);
    SectionPtr AddSection(const Text& name);
    SectionPtr GetSection(const Text& name) const;
    // Only into an existing section: a missing section is not created.
    int32_t SetSectionValue(const Text& section, const Text& key, const Text& value);
    int32_t DeleteSectionValue(const Text& section, const Text& key);
    Text GetSectionValue(const Text& section, const Text& key) const;
    Text GetIniText() const;
    // GetIniText as the bytes Save writes, one per character: whole, or handed to a sink in
    // pieces (false when the sink refused one).
    platform::Bytes GetIniBytes() const;
    bool WriteIniBytes(const platform::ByteSink& sink) const;

    // Does not touch the file.
    static std::shared_ptr<TTarnIni> Create(const Text& filename);

  private:
    enum class FileState { Free, Whole, Partial, LeftAlone };
    FileState _filestate = FileState::Free;    // what the last Load found
    std::string _loss;                         // for Partial: what was lost
    platform::Bytes _original;                 // for Partial: the file as read, for the backup
    uint32_t _mode = 0;                        // for Partial: its permission bits, for the backup
    std::optional<platform::FilePlace> _place; // where the file was found, by Load or Save
};

} // namespace cadexa
