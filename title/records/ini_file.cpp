#include "title/records/ini_file.h"

#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include "engine/runtime/io/file_system.h"

namespace vardo {

namespace {

constexpr char kLiveTerminator = ']';
constexpr char kSupersededTerminator = '\x01';
// Marks a copy already moved by a compaction that was cut short; such a copy
// is dropped. This program never writes it.
constexpr char kMovedTerminator = '\x02';

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view TrimStart(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    return text;
}

bool HoldsLineBreaker(std::string_view text) {
    for (const char c : text) {
        if ((c >= 0 && c <= 3) || c == '\r' || c == '\n') return true;
    }
    return false;
}

// One line of the file, without its line feed.
struct Line {
    std::string_view text;  // trailing white space removed
    int64_t offset = 0;     // of the line's first byte in the file
    bool is_header = false;  // starts with "[" once trimmed
    char terminator = 0;     // the header's last byte
    std::string_view name;   // between "[" and the terminator
    int64_t terminator_offset = 0;
    size_t body_end = 0;  // of a header: the index of the next header line, or the line count
};

std::vector<Line> SplitLines(std::string_view content) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) end = content.size();
        Line line;
        line.text = TrimEnd(content.substr(start, end - start));
        line.offset = static_cast<int64_t>(start);
        const std::string_view head = TrimStart(line.text);
        if (!head.empty() && head.front() == '[') {
            line.is_header = true;
            if (head.size() >= 2) {
                line.terminator = head.back();
                line.name = head.substr(1, head.size() - 2);
            }
            line.terminator_offset = line.offset + static_cast<int64_t>(line.text.size()) - 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    size_t next_header = lines.size();
    for (size_t i = lines.size(); i-- > 0;) {
        lines[i].body_end = next_header;
        if (lines[i].is_header) next_header = i;
    }
    return lines;
}

bool IsLiveHeader(const Line& line) { return line.is_header && line.terminator == kLiveTerminator; }

// The compacted text: every line copied with its trailing white space
// removed, except that a superseded copy takes, at its own place, the
// content of the first later live copy of its section, which is then left
// out. A superseded copy with no later live copy keeps its own content as a
// live section, unless its section has already been written.
std::string Compact(std::string_view content) {
    const std::vector<Line> lines = SplitLines(content);
    std::string out;
    std::set<size_t> moved;  // live headers written at an earlier place
    std::set<std::string_view> written;
    const auto emit_body = [&](size_t header) {
        for (size_t i = header + 1; i < lines[header].body_end; ++i) {
            out.append(lines[i].text);
            out += '\n';
        }
    };
    // The live headers of each name in file order, and the first of them
    // that is neither behind the reading nor moved yet.
    struct LiveCopies {
        std::vector<size_t> headers;
        size_t next = 0;
    };
    std::map<std::string_view, LiveCopies> live_copies;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsLiveHeader(lines[i])) live_copies[lines[i].name].headers.push_back(i);
    }
    const auto next_live_copy = [&](size_t after, std::string_view name) -> std::optional<size_t> {
        const auto found = live_copies.find(name);
        if (found == live_copies.end()) return std::nullopt;
        LiveCopies& copies = found->second;
        while (copies.next < copies.headers.size() && copies.headers[copies.next] <= after) ++copies.next;
        if (copies.next == copies.headers.size()) return std::nullopt;
        return copies.headers[copies.next++];
    };

    size_t i = 0;
    while (i < lines.size()) {
        const Line& line = lines[i];
        if (line.is_header && line.terminator == kSupersededTerminator) {
            if (const std::optional<size_t> live = next_live_copy(i, line.name)) {
                moved.insert(*live);
                out.append(lines[*live].text);
                out += '\n';
                emit_body(*live);
                written.insert(line.name);
            } else if (written.count(line.name) == 0) {
                out.append(line.text.substr(0, line.text.size() - 1));
                out += kLiveTerminator;
                out += '\n';
                emit_body(i);
                written.insert(line.name);
            }
            i = line.body_end;
            continue;
        }
        if (line.is_header && (line.terminator == kMovedTerminator || moved.count(i) != 0)) {
            i = line.body_end;
            continue;
        }
        if (IsLiveHeader(line)) written.insert(line.name);
        out.append(line.text);
        out += '\n';
        ++i;
    }
    return out;
}

// The whole file from its start; nothing when reading fails before its end.
std::optional<std::string> ReadAll(FileIO& file) {
    if (!file.IsOpen()) return std::nullopt;
    file.Seek(0, FileIO::kFromStart);
    if (file.SeekFailed()) {
        file.ClearSeekFailure();
        return std::nullopt;
    }
    std::string content;
    char block[4096];
    for (;;) {
        const int32_t got = file.Read(block, 1, sizeof block);
        content.append(block, static_cast<size_t>(got > 0 ? got : 0));
        if (got < static_cast<int32_t>(sizeof block)) break;
    }
    if (!file.IsAtEnd()) return std::nullopt;
    return content;
}

bool WriteText(FileIO& file, std::string_view text) {
    return text.empty() || file.Write(text.data(), 1, static_cast<int32_t>(text.size())) ==
                               static_cast<int32_t>(text.size());
}

}  // namespace

IniFile::IniFile(std::string_view path) : path_(path) {
    const bool existed = FileIO::FileOpensAs(path_, FileIO::kReadWrite) == 1;
    created_ = file_.Open(path_, FileIO::kReadWrite) == 0 && !existed;
}

IniFile::~IniFile() { Close(); }

bool IniFile::IsStorablePair(std::string_view key, std::string_view value) {
    if (HoldsLineBreaker(key) || HoldsLineBreaker(value)) return false;
    if (key.find('=') != std::string_view::npos) return false;
    const std::string_view head = TrimStart(key);
    return head.empty() || head.front() != '[';
}

bool IniFile::SelectSection(std::string_view name) {
    pairs_.clear();
    changed_ = false;
    found_ = false;
    terminator_offsets_.clear();
    selected_ = false;
    section_.clear();
    if (name.size() > kMaxSectionNameLength || HoldsLineBreaker(name)) return false;
    section_ = name;
    selected_ = !name.empty();

    const std::optional<std::string> content = ReadAll(file_);
    if (!content) return false;
    const std::vector<Line> lines = SplitLines(*content);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsLiveHeader(lines[i]) || lines[i].name != name) continue;
        // A hand-edited file may hold the section twice: the first copy is
        // the one read, and a save supersedes every copy.
        terminator_offsets_.push_back(lines[i].terminator_offset);
        if (found_) continue;
        found_ = true;
        std::unordered_set<std::string> keys;
        for (size_t j = i + 1; j < lines[i].body_end; ++j) {
            const std::string_view text = lines[j].text;
            const size_t equals = text.find('=');
            if (equals == std::string_view::npos) continue;
            std::string key(TrimEnd(text.substr(0, equals)));
            // Of a key given twice the first value is the one read; the
            // later ones go with the next save.
            const PairState state = keys.insert(key).second ? PairState::kLive : PairState::kDeleted;
            pairs_.push_back({std::move(key), std::string(TrimStart(text.substr(equals + 1))), state});
        }
    }
    return found_;
}

const IniFile::Pair* IniFile::FindLive(std::string_view key) const {
    for (const Pair& pair : pairs_) {
        if (pair.state == PairState::kLive && pair.key == key) return &pair;
    }
    return nullptr;
}

IniFile::Pair* IniFile::FindLive(std::string_view key) {
    return const_cast<Pair*>(static_cast<const IniFile*>(this)->FindLive(key));
}

size_t IniFile::LiveSectionBytes() const {
    size_t bytes = 1;
    for (const Pair& pair : pairs_) {
        if (pair.state == PairState::kLive) bytes += pair.key.size() + pair.value.size() + 2;
    }
    return bytes;
}

bool IniFile::GetValue(std::string_view key, std::string& text, std::string_view default_text) const {
    const Pair* pair = FindLive(key);
    if (pair == nullptr) {
        text = default_text;
        return false;
    }
    const std::string_view value = pair->value;
    text = value.substr(0, value.find_first_of("\r\n"));
    return true;
}

bool IniFile::SetValue(std::string_view key, std::string_view value) {
    if (!selected_ || !IsStorablePair(key, value)) return false;
    Pair* old = FindLive(key);
    if (old != nullptr && old->value == value) return true;
    if (key.size() + 1 + value.size() > kMaxLineLength) return false;

    const size_t before = LiveSectionBytes();
    size_t after = before + value.size();
    if (old != nullptr) {
        after -= old->value.size();
    } else {
        after += key.size() + 2;
    }
    if (after > kMaxSectionBytes && after > before) return false;

    if (old != nullptr) old->state = PairState::kSuperseded;
    pairs_.push_back({std::string(key), std::string(value), PairState::kLive});
    changed_ = true;
    return true;
}

void IniFile::DeleteKey(std::string_view key) {
    if (!selected_) return;
    if (Pair* pair = FindLive(key)) pair->state = PairState::kDeleted;
    changed_ = true;
}

bool IniFile::FlushSection() {
    if (!changed_) return true;
    if (!file_.IsOpen() && file_.Open(path_, FileIO::kReadWrite) != 0) return false;
    if (!AppendSection()) return false;
    changed_ = false;
    found_ = true;
    return true;
}

bool IniFile::AppendSection() {
    for (const int64_t offset : terminator_offsets_) {
        file_.Seek(offset, FileIO::kFromStart);
        if (file_.SeekFailed() || !WriteText(file_, std::string_view(&kSupersededTerminator, 1))) {
            file_.ClearSeekFailure();
            return false;
        }
        compaction_needed_ = true;
    }

    file_.Seek(0, FileIO::kFromEnd);
    const int64_t size = file_.SeekFailed() ? -1 : file_.Tell();
    file_.ClearSeekFailure();
    if (size < 0) return false;
    std::string text;
    if (size > 0) {
        // A last line without its line feed must not run into the header.
        char last = '\n';
        file_.Seek(size - 1, FileIO::kFromStart);
        if (file_.SeekFailed() || file_.Read(&last, 1, 1) != 1) {
            file_.ClearSeekFailure();
            return false;
        }
        if (last != '\n') text += '\n';
        file_.Seek(0, FileIO::kFromEnd);
    }
    const int64_t terminator_offset = size + static_cast<int64_t>(text.size() + 1 + section_.size());
    text += '[';
    text += section_;
    text += kLiveTerminator;

    // A superseded pair is written at its own place with the key's current
    // value, and that later live pair is then not written again.
    std::vector<Pair> pending = pairs_;
    std::vector<Pair> written;
    for (Pair& pair : pending) {
        const Pair* source = nullptr;
        if (pair.state == PairState::kLive) {
            source = &pair;
        } else if (pair.state == PairState::kSuperseded) {
            for (Pair& later : pending) {
                if (later.state == PairState::kLive && later.key == pair.key) {
                    later.state = PairState::kDeleted;
                    written.push_back({pair.key, later.value, PairState::kLive});
                    break;
                }
            }
        }
        if (source != nullptr) written.push_back(*source);
    }
    for (const Pair& pair : written) {
        text += '\n';
        text += pair.key;
        text += '=';
        text += pair.value;
    }
    if (!written.empty()) text += '\n';
    text += '\n';

    if (!WriteText(file_, text) || file_.Flush() != 0) {
        // Part of a live copy at the end would hide the superseded one, so
        // the file is cut back to where the new copy began. The stream is
        // closed first: its buffer may still hold bytes it failed to write.
        file_.Close();
        if (file_.Open(path_, FileIO::kReadWrite) == 0) file_.Truncate(size);
        return false;
    }
    terminator_offsets_ = {terminator_offset};
    // The section in memory is now the one on disk: each key once, live.
    pairs_ = std::move(written);
    return true;
}

void IniFile::Close() {
    pairs_.clear();
    changed_ = false;
    found_ = false;
    terminator_offsets_.clear();
    selected_ = false;
    section_.clear();
    if (compaction_needed_) {
        compaction_needed_ = false;
        const std::optional<std::string> content = ReadAll(file_);
        file_.Close();
        if (content) {
            const std::string compacted = Compact(*content);
            ReplaceFileContents(path_, compacted.data(), compacted.size());
        }
    }
    file_.Close();
}

}  // namespace vardo
