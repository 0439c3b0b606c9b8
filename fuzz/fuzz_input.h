#pragma once
// Splitting one fuzzer input into a few control bytes and the data a reader
// is given, so one input drives both the choices of a harness and its data.

#include <cstddef>
#include <cstdint>

#include "tests/support/byte_order.h"

namespace vardo::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The next control byte, 0 once the input is used up.
    uint8_t TakeByte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    // Either byte order of the title data, picked by one control byte.
    uint16_t TakeOrderCode() {
        return OrderCode((TakeByte() & 1) != 0 ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
    }
    // What is left, as the data of the reader.
    const uint8_t* Rest() const { return data_; }
    uint32_t RestSize() const { return static_cast<uint32_t>(size_); }

private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace vardo::fuzz
