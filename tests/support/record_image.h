#pragma once
// Expected byte images of the title's little-endian binary records (car
// files, upgrade records, INFO), written field by field from the record
// layouts, never from the program's own writer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vardo::test_support {

class RecordImage {
public:
    RecordImage& U8(uint8_t value);
    RecordImage& I16(int16_t value);
    RecordImage& I32(int32_t value);
    RecordImage& U32(uint32_t value);
    RecordImage& F32(float value);
    RecordImage& Text(std::string_view text);
    RecordImage& Zeros(size_t count);
    RecordImage& Append(const RecordImage& other);

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }
    std::string AsString() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace vardo::test_support
