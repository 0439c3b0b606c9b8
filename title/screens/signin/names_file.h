#pragma once
// The ten player names of the installation, "NAMES" in the title's user-data
// folder: a text file of one line a player slot, line i holding the name of
// slot i; an empty line is a free slot.
//
// Reading takes lines ended by CR LF or by LF alone (the last one may lack
// its line end); of each line at most 98 bytes are taken and the rest of the
// line is dropped, a zero byte ends the name, and lines after the tenth are
// ignored. A missing file, or a missing line, gives free slots. A file that
// is there but cannot be read (a folder, a FIFO, a read error) gives ten
// free slots too, and says so: it must not be written over, or the names it
// may still hold would be lost.
//
// Writing puts each name on its line with a CR LF, the names cleaned first
// (StorableName), and replaces the file whole or not at all.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vardo {

class NamesFile {
public:
    static constexpr int kSlots = 10;
    // The longest name a line gives.
    static constexpr size_t kLongestName = 98;
    static constexpr std::string_view kFileName = "NAMES";
    static constexpr std::string_view kLineEnd = "\r\n";

    using Names = std::array<std::string, kSlots>;

    // Ten free slots.
    NamesFile() = default;

    // Reads the file at the path.
    static NamesFile Read(std::string_view path);
    // Reads the bytes of a file.
    static NamesFile FromContents(std::string_view contents);

    const Names& AllNames() const { return names_; }
    const std::string& Name(int slot) const;
    // The slot's line held a name.
    bool IsUsed(int slot) const { return !Name(slot).empty(); }
    int NameCount() const;
    // The first free slot; -1 when all ten are used.
    int FirstFreeSlot() const;
    // The file was there but could not be read.
    bool IsUnreadable() const { return unreadable_; }

    // What a name becomes in the file: its bytes below 32 removed (a line
    // end would move every later player down a slot), cut to 98 bytes.
    static std::string StorableName(std::string_view name);
    // The file's bytes for the names, each made storable.
    static std::string Contents(const Names& names);
    // Replaces the file at the path with the names; false when it could not
    // be written (the old file then stays as it was).
    static bool Write(std::string_view path, const Names& names);

private:
    Names names_;
    bool unreadable_ = false;
};

}  // namespace vardo
