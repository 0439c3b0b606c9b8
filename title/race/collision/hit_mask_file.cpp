/*
 * Turns a mask record into stored bytes and back. Reading goes through three layers: a byte
 * source, in memory or from a file, offers Next and a one-byte Peek; TextFormReader undoes the
 * text form and assembles little-endian fields; ParseStored checks the header before it allocates
 * the words. The parser is one template, so bytes in memory and bytes from a file meet the same
 * checks. Writing builds the whole record in memory with TextFormWriter before the file is
 * touched.
 */
#include "title/race/collision/hit_mask_file.h"

#include <algorithm>
#include <memory>

#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_system.h"
#include "engine/runtime/io/record_bytes.h"

namespace vardo {
namespace {

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kReturn = 0x0D;

// Stored bytes from memory.
class MemoryBytes {
public:
    explicit MemoryBytes(std::span<const uint8_t> stored) : stored_(stored) {}
    uint64_t Left() const { return stored_.size() - at_; }
    bool Next(uint8_t& value) {
        if (at_ >= stored_.size()) return false;
        value = stored_[at_++];
        return true;
    }
    bool Peek(uint8_t& value) const {
        if (at_ >= stored_.size()) return false;
        value = stored_[at_];
        return true;
    }

private:
    std::span<const uint8_t> stored_;
    size_t at_ = 0;
};

// Stored bytes from a file, a block at a time.
class FileBytes {
public:
    // left_ is initialised from in_, so in_ has to stay declared before it: members are built in
    // the order of their declaration.
    explicit FileBytes(BinaryFile& file) : in_(file), left_(in_.Remaining()) {}
    uint64_t Left() const { return left_; }
    bool Next(uint8_t& value) {
        if (!Peek(value)) return false;
        ++at_;
        --left_;
        return true;
    }
    bool Peek(uint8_t& value) {
        // A refill happens only when the block is used up. At that moment left_ counts just the
        // bytes still in the file, since Next takes one off for each byte handed out: 5000 bytes
        // come as blocks of 4096 and 904.
        if (at_ == size_) {
            size_ = static_cast<size_t>(std::min<uint64_t>(left_, sizeof block_));
            at_ = 0;
            if (size_ == 0 || !in_.Bytes(block_, size_)) {
                // With both counts at zero, at_ and size_ stay equal and left_ gives nothing to
                // fetch, so after a failed read every later call fails too.
                size_ = 0;
                left_ = 0;
                return false;
            }
        }
        value = block_[at_];
        return true;
    }

private:
    RecordReader in_;
    uint64_t left_;
    uint8_t block_[4096];
    size_t size_ = 0;
    size_t at_ = 0;
};

// The record's bytes out of their text form: 0x0D 0x0A reads as 0x0A.
template <typename Source>
class TextFormReader {
public:
    explicit TextFormReader(Source& stored) : stored_(stored) {}

    // The stored bytes not read yet; the record's bytes are at most as many.
    uint64_t StoredLeft() const { return stored_.Left(); }

    bool Byte(uint8_t& value) {
        if (!stored_.Next(value)) return false;
        uint8_t next = 0;
        // The byte after 0x0D is only looked at, because it is data of its own unless it is 0x0A:
        // stored 0D 0D 0A reads as 0D, then 0A. The pair may straddle two blocks of a file; value
        // is already copied out when Peek refills.
        if (value == kReturn && stored_.Peek(next) && next == kLineFeed) {
            stored_.Next(value);
        }
        return true;
    }
    bool UInt32(uint32_t& value) {
        value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            uint8_t byte = 0;
            if (!Byte(byte)) return false;
            value |= uint32_t{byte} << shift;
        }
        return true;
    }
    bool Int32(int32_t& value) {
        uint32_t bits = 0;
        if (!UInt32(bits)) return false;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool Int16(int16_t& value) {
        uint8_t low = 0, high = 0;
        if (!Byte(low) || !Byte(high)) return false;
        value = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
        return true;
    }

private:
    Source& stored_;
};

class TextFormWriter {
public:
    void Byte(uint8_t value) {
        // The value 10 written by UInt32 therefore takes five stored bytes: 0D 0A 00 00 00.
        if (value == kLineFeed) bytes_.push_back(kReturn);
        bytes_.push_back(value);
    }
    void UInt32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(value >> shift));
    }
    void Int16(int16_t value) {
        const auto bits = static_cast<uint16_t>(value);
        Byte(static_cast<uint8_t>(bits));
        Byte(static_cast<uint8_t>(bits >> 8));
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

bool SideFits(int32_t side) { return side >= 0 && side <= kMaxHitMaskSide; }

template <typename Source>
std::optional<HitMask> ParseStored(Source& stored) {
    TextFormReader<Source> in(stored);
    HitMask mask;
    // Height comes before width in the record, and the first field that runs short ends the
    // reading.
    if (!in.Int32(mask.x) || !in.Int32(mask.y) || !in.Int32(mask.height) || !in.Int32(mask.width) ||
        !in.Int16(mask.words_per_row) || !in.Int16(mask.widest_word)) {
        return std::nullopt;
    }
    // The sides are bounded before the product below is formed; a negative height cast to size_t
    // would give an enormous count.
    if (!SideFits(mask.height) || !SideFits(mask.width) || mask.words_per_row != HitMask::WordsPerRow(mask.width)) {
        return std::nullopt;
    }
    const size_t count = static_cast<size_t>(mask.height) * static_cast<size_t>(mask.words_per_row);
    // The text form only ever shortens the bytes, so a file with fewer
    // stored bytes than the words take cannot hold them.
    if (in.StoredLeft() / 4 < count) return std::nullopt;
    auto words = std::make_shared<std::vector<uint32_t>>(count);
    for (uint32_t& word : *words) {
        // The size test above does not make this one needless: with exactly 4 x count stored bytes
        // and one 0D 0A pair among them, the last word comes up a byte short.
        if (!in.UInt32(word)) return std::nullopt;
    }
    mask.bits = std::move(words);
    return mask;
}

}  // namespace

std::optional<HitMask> ParseHitMaskFile(std::span<const uint8_t> stored) {
    MemoryBytes bytes(stored);
    return ParseStored(bytes);
}

std::vector<uint8_t> HitMaskFileBytes(const HitMask& mask) {
    if (!mask.HasBits()) return {};
    TextFormWriter out;
    out.UInt32(static_cast<uint32_t>(mask.x));
    out.UInt32(static_cast<uint32_t>(mask.y));
    out.UInt32(static_cast<uint32_t>(mask.height));
    out.UInt32(static_cast<uint32_t>(mask.width));
    out.Int16(mask.words_per_row);
    out.Int16(mask.widest_word);
    const size_t count = static_cast<size_t>(mask.height) * static_cast<size_t>(mask.words_per_row);
    // bits has to hold at least height x words_per_row words, row after row, as ParseStored lays
    // them out.
    for (size_t i = 0; i < count; ++i) out.UInt32((*mask.bits)[i]);
    // Bytes() returns a reference, so without the move the whole buffer would be copied.
    return std::move(out.Bytes());
}

std::optional<HitMask> ReadHitMaskFile(std::string_view path) {
    BinaryFile file;
    if (!file.Open(path, BinaryFile::kOpenRead)) return std::nullopt;
    FileBytes bytes(file);
    return ParseStored(bytes);
}

bool WriteHitMaskFile(std::string_view path, const HitMask& mask) {
    const std::vector<uint8_t> bytes = HitMaskFileBytes(mask);
    // A mask with bits gives at least its header, so an empty result can only mean a mask without
    // bits.
    if (bytes.empty()) return false;
    return ReplaceFileContents(path, bytes.data(), bytes.size());
}

}  // namespace vardo
