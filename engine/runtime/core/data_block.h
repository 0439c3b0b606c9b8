#pragma once
// A plain descriptor of bytes in memory (script bytecode, chunk data). It does
// not own the bytes unless its holder says so; copies describe the same bytes.

#include <cstdint>

namespace vardo {

struct DataBlock {
    const uint8_t* data = nullptr;
    int32_t length = 0;

    void Set(const uint8_t* bytes, int32_t byte_count) {
        data = bytes;
        length = byte_count;
    }
};

}  // namespace vardo
