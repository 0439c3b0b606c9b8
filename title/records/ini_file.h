#pragma once
// The title's own ini files (the awards records, player settings), read and
// written a section at a time without the platform's profile functions.
//
// File format, lines ending in a single line feed:
//   [name]          a section header; the section runs to the next line
//   key=value       that starts with "[" (white space around a line is
//   ...             ignored for that test)
// A key is the text before the first "=" less its trailing white space (its
// leading white space stays part of it); the value is the rest of the line
// less the white space around it. Lines without "=" are ignored.
//
// Saving a section never rewrites the file: the old copy's "]" is overwritten
// with 0x01 in place (a superseded copy) and the whole section is appended at
// the end. Closing the file compacts it, so that each section ends up once,
// at the place of its first copy, with the content of its last one; the
// compacted file replaces the old one in a single rename.
//
// Everything read here may have been edited by hand: lines and sections of
// any length are taken whole, and nothing read can make a write go wrong.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/io/file_io.h"

namespace vardo {

class IniFile {
public:
    // What SetValue will add: a pair's line ("key=value") of up to 255
    // characters, and a section of up to 4096 bytes in the section buffer's
    // measure (one byte, then key, separator, value and a zero for each pair).
    static constexpr size_t kMaxLineLength = 255;
    static constexpr size_t kMaxSectionBytes = 4096;
    static constexpr size_t kMaxSectionNameLength = 66;

    // Opens the file for reading and writing, creating it when it is missing.
    explicit IniFile(std::string_view path);
    // Closes the file as Close does.
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }
    // True when the file did not exist and was created by the constructor.
    bool WasCreated() const { return created_; }

    // Forgets the selected section (unsaved changes are lost) and loads the
    // first live section of that name (case matters). The name stays selected
    // whether or not the section exists, so a new one can be filled. Answers
    // whether it exists. A name of more than 66 characters, or one holding a
    // byte 0 to 3, a carriage return or a line feed, selects nothing.
    bool SelectSection(std::string_view name);
    bool IsFound() const { return found_; }

    // The live value of the key, up to its first carriage return or line
    // feed, and true; the default and false when the key has none.
    bool GetValue(std::string_view key, std::string& text, std::string_view default_text) const;

    // Sets the key in the selected section, in memory. True when the key now
    // holds the value (an equal value changes nothing); false, with nothing
    // changed, without a selected section or for a pair that could break
    // the file (see IsStorablePair) or would pass the sizes above.
    bool SetValue(std::string_view key, std::string_view value);
    // Removes the key from the selected section, in memory.
    void DeleteKey(std::string_view key);

    // Saves the selected section when it changed. False when a write failed;
    // the section then stays changed, nothing of the new copy stays in the
    // file, and the file holds at worst a copy marked superseded whose
    // content compaction keeps.
    bool FlushSection();

    // Forgets the section (unsaved changes are lost), compacts the file when
    // a section was saved over an older copy, and closes it. A compaction
    // that fails at any step leaves the file as it was.
    void Close();

    // False for a key or value holding a byte 0 to 3, a carriage return or a
    // line feed, a key holding "=", and a key whose first character after
    // its leading white space is "[": such a pair would split a line, make a
    // header, or not read back as written.
    static bool IsStorablePair(std::string_view key, std::string_view value);

private:
    enum class PairState : uint8_t { kLive = 1, kSuperseded = 2, kDeleted = 3 };
    struct Pair {
        std::string key;
        std::string value;
        PairState state;
    };

    const Pair* FindLive(std::string_view key) const;
    Pair* FindLive(std::string_view key);
    size_t LiveSectionBytes() const;
    // Appends the section at the end of the file; false when a write failed.
    bool AppendSection();

    std::string path_;
    FileIO file_;
    bool created_ = false;
    std::string section_;
    bool selected_ = false;
    std::vector<int64_t> terminator_offsets_;  // the "]" of each live copy of the section
    bool found_ = false;
    bool changed_ = false;
    bool compaction_needed_ = false;
    std::vector<Pair> pairs_;
};

}  // namespace vardo
