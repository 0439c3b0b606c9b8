/*
 * Turns text into a fixed row of names, one line to a slot, and back again. Blocks from a file and
 * text already in memory go through the same line reader, which fills the slots in order and must
 * be finished after the last bytes. A missing file gives empty names, while one that is present
 * but can't be opened or read to its end is marked unreadable, so the two can be told apart.
 */
#include "title/screens/signin/names_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "engine/runtime/io/file_io.h"
#include "engine/runtime/io/file_system.h"
#include "platform/paths.h"

namespace vardo {
namespace {

constexpr size_t kReadBlock = 4096;

// Something is at the path, whether or not it opens.
bool SomethingIsAt(std::string_view path) {
    const std::optional<std::string> host = platform::Paths().ToHost(path);
    struct stat status {};
    // lstat doesn't follow links, so a link whose target is gone still counts as something there.
    return host.has_value() && lstat(host->c_str(), &status) == 0;
}

// Gathers the names line by line from the bytes as they come.
class LineReader {
public:
    explicit LineReader(NamesFile::Names& names) : names_(names) {}

    bool Done() const { return slot_ >= NamesFile::kSlots; }

    void Take(std::string_view bytes) {
        for (const char byte : bytes) {
            if (Done()) return;
            if (byte == '\n') {
                EndLine(true);
                continue;
            }
            // One byte past the longest name, to see a CR just before the LF.
            if (line_.size() <= NamesFile::kLongestName) line_.push_back(byte);
            // Counts dropped bytes too, so EndLine can tell whether line_ holds the whole line.
            ++line_length_;
        }
    }

    // The last line may lack its line end.
    void Finish() {
        if (!Done() && line_length_ > 0) EndLine(false);
    }

private:
    void EndLine(bool at_line_feed) {
        // A CR goes only when it came right before the LF: "Ann\r\n" gives "Ann", but a CR ending
        // an unfinished last line stays.
        if (at_line_feed && line_length_ == line_.size() && !line_.empty() && line_.back() == '\r') line_.pop_back();
        line_.resize(std::min(line_.find('\0'), line_.size()));
        if (line_.size() > NamesFile::kLongestName) line_.resize(NamesFile::kLongestName);
        names_[static_cast<size_t>(slot_++)] = std::move(line_);
        line_.clear();
        line_length_ = 0;
    }

    NamesFile::Names& names_;
    int slot_ = 0;
    std::string line_;
    size_t line_length_ = 0;
};

}  // namespace

NamesFile NamesFile::Read(std::string_view path) {
    NamesFile file;
    FileIO in;
    if (in.Open(path, FileIO::kRead) != 0) {
        file.unreadable_ = SomethingIsAt(path);
        return file;
    }
    LineReader lines(file.names_);
    char block[kReadBlock];
    while (!lines.Done()) {
        const int32_t got = in.Read(block, 1, static_cast<int32_t>(sizeof block));
        lines.Take(std::string_view(block, static_cast<size_t>(std::max(got, 0))));
        // A short count means the end or a failure, and IsAtEnd tells which. A file of exactly
        // 4096 bytes takes a second read, which gets 0.
        if (got < static_cast<int32_t>(sizeof block)) {
            if (!in.IsAtEnd()) {
                // A read that failed part way: none of it counts.
                file = NamesFile();
                file.unreadable_ = true;
                return file;
            }
            break;
        }
    }
    lines.Finish();
    return file;
}

NamesFile NamesFile::FromContents(std::string_view contents) {
    NamesFile file;
    LineReader lines(file.names_);
    lines.Take(contents);
    lines.Finish();
    return file;
}

const std::string& NamesFile::Name(int slot) const {
    static const std::string kNone;
    return slot >= 0 && slot < kSlots ? names_[static_cast<size_t>(slot)] : kNone;
}

int NamesFile::NameCount() const {
    return static_cast<int>(std::count_if(names_.begin(), names_.end(), [](const std::string& name) { return !name.empty(); }));
}

int NamesFile::FirstFreeSlot() const {
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!IsUsed(slot)) return slot;
    }
    return -1;
}

std::string NamesFile::StorableName(std::string_view name) {
    std::string storable;
    for (const char byte : name) {
        if (storable.size() == kLongestName) break;
        // The unsigned cast keeps bytes from 128 up, which would be negative where char is signed.
        // Dropped control bytes don't count towards the length.
        if (static_cast<unsigned char>(byte) >= 32) storable.push_back(byte);
    }
    return storable;
}

std::string NamesFile::Contents(const Names& names) {
    std::string contents;
    for (const std::string& name : names) {
        contents += StorableName(name);
        // Empty names get a line end too, so later names keep their slots: "Ann", "", "Bo" puts Bo
        // on the third line.
        contents += kLineEnd;
    }
    return contents;
}

bool NamesFile::Write(std::string_view path, const Names& names) {
    const std::string contents = Contents(names);
    return ReplaceFileContents(path, contents.data(), contents.size());
}

}  // namespace vardo
