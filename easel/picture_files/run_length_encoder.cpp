/*
 * Walks a picture row by row and writes it as codes into the output span fixed at construction.
 * Transparent stretches go to SkipStretch; other pixels become runs or gather as pending literals,
 * which are flushed before any other code so that the stream keeps picture order. A code that does
 * not fit sets a flag that blocks further output, and Encode then returns 0. Encode resets this
 * state, so one encoder can serve several pictures.
 */
#include "easel/picture_files/run_length_encoder.h"

#include <algorithm>

#include "engine/devices/pictures/run_length.h"

namespace vardo {
namespace {

constexpr int32_t kLongestCode = 255;
constexpr int32_t kShortestRunWithLiterals = 8;

uint8_t Drawn(uint8_t colour) { return colour == 255 ? 254 : colour; }

}  // namespace

// With runs only, the shortest run is 1, so nothing ever reaches the literal buffer.
RunLengthEncoder::RunLengthEncoder(std::span<uint8_t> output, Mode mode, bool skip_255)
    : output_(output), shortest_run_(mode == Mode::kRunsAndLiterals ? kShortestRunWithLiterals : 1),
      skip_255_(skip_255) {}

size_t RunLengthEncoder::Encode(std::span<const uint8_t> pixels, int32_t width, int32_t height, int32_t stride) {
    written_ = 0;
    failed_ = false;
    pending_count_ = 0;
    if (width < 0 || height < 0) return 0;
    // The last row needs only its `width` bytes, not a full stride: width 10, height 3 and stride
    // 12 need 2 * 12 + 10 = 34. The 64-bit product keeps large sizes from overflowing.
    if (width > 0 && height > 0 &&
        (stride < width || (int64_t{height} - 1) * stride + width > static_cast<int64_t>(pixels.size()))) {
        return 0;
    }
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    stride_ = stride;

    int32_t column = 0;
    int32_t row = width > 0 ? 0 : height;
    while (row < height && !failed_) {
        const uint8_t pixel = At(column, row);
        if (pixel == 0 || (skip_255_ && pixel == 255)) {
            FlushLiterals();
            SkipStretch(pixel, pixel == 0 ? run_length::kSkipKeepingDestination : run_length::kSkip, column, row);
            continue;
        }
        int32_t end = column + 1;
        while (end < width && At(end, row) == pixel) ++end;
        const int32_t count = end - column;
        if (count >= shortest_run_) {
            FlushLiterals();
            Run(count, pixel);
        } else {
            for (int32_t i = 0; i < count; ++i) AddLiteralByte(pixel);
        }
        column = end;
        if (column == width) {
            FlushLiterals();
            EndOfRow();
            column = 0;
            ++row;
        }
    }
    Put(0, run_length::kEndOfPicture);
    return failed_ ? 0 : written_;
}

uint8_t RunLengthEncoder::At(int32_t column, int32_t row) const {
    return pixels_[static_cast<size_t>(row) * static_cast<size_t>(stride_) + static_cast<size_t>(column)];
}

void RunLengthEncoder::Put(uint8_t first, uint8_t second) {
    if (failed_ || output_.size() - written_ < 2) {
        failed_ = true;
        return;
    }
    output_[written_++] = first;
    output_[written_++] = second;
}

void RunLengthEncoder::Run(int32_t count, uint8_t colour) {
    // 600 pixels become runs of 255, 255 and 90; a count of exactly 255 stays out of the loop, so
    // the last code is never 0 long.
    for (; count > kLongestCode; count -= kLongestCode) Put(kLongestCode, Drawn(colour));
    Put(static_cast<uint8_t>(count), Drawn(colour));
}

void RunLengthEncoder::EndOfRow() { Put(0, run_length::kEndOfRow); }

void RunLengthEncoder::Skip(uint8_t code, int32_t dx, int32_t dy) {
    for (; dx > kLongestCode; dx -= kLongestCode) {
        Put(0, code);
        Put(kLongestCode, 0);
    }
    // The first code of this loop carries the remaining dx, then dx is 0 so that the column moves
    // only once: (5, 300) gives (5, 255) and (0, 45).
    for (; dy > kLongestCode; dy -= kLongestCode, dx = 0) {
        Put(0, code);
        Put(static_cast<uint8_t>(dx), kLongestCode);
    }
    if (dx > 0 || dy > 0) {
        Put(0, code);
        Put(static_cast<uint8_t>(dx), static_cast<uint8_t>(dy));
    }
}

void RunLengthEncoder::SkipStretch(uint8_t key, uint8_t code, int32_t& column, int32_t& row) {
    const int32_t start_column = column;
    const int32_t start_row = row;
    while (row < height_ && At(column, row) == key) {
        if (++column == width_) {
            column = 0;
            ++row;
        }
    }
    // dx can be negative: at width 10, a stretch from column 7 to column 2 of the next row gives
    // dx -5 and dy 1. The end-of-row code then reaches the next row's start, which leaves a skip
    // of (2, 0).
    int32_t dx = column - start_column;
    int32_t dy = row - start_row;
    if (code == run_length::kSkip && dy > 0) {
        // An overlay shows what lies underneath only where a code-2 skip
        // passes, so the rest of the first row is skipped, not ended.
        Skip(code, width_ - start_column, 0);
        EndOfRow();
        dx = column;
        --dy;
    } else if (dx < 0) {
        // Ended left of where it began, in a later row: a skip cannot move left.
        EndOfRow();
        dx = column;
        --dy;
    }
    Skip(code, dx, dy);
}

void RunLengthEncoder::AddLiteralByte(uint8_t pixel) {
    pending_[pending_count_++] = Drawn(pixel);
    if (pending_count_ == pending_.size()) FlushLiterals();
}

void RunLengthEncoder::FlushLiterals() {
    const size_t count = pending_count_;
    pending_count_ = 0;
    if (count == 0) return;
    // After a leading 0, a second byte of 2 or 3 would be read as a skip code, so short groups go
    // as runs of one pixel.
    if (count < run_length::kShortestLiteral) {
        for (size_t i = 0; i < count; ++i) Put(1, pending_[i]);
        return;
    }
    // An odd count gets a 0 after it that the count leaves out, which keeps the stream in pairs: 9
    // pixels take 2 + 9 + 1 = 12 bytes.
    const size_t pad = count & 1;
    if (failed_ || output_.size() - written_ < 2 + count + pad) {
        failed_ = true;
        return;
    }
    output_[written_++] = 0;
    output_[written_++] = static_cast<uint8_t>(count);
    std::copy_n(pending_.begin(), count, output_.begin() + static_cast<std::ptrdiff_t>(written_));
    written_ += count;
    if (pad != 0) output_[written_++] = 0;
}

}  // namespace vardo
