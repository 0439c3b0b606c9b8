#pragma once
// Turns raw pixels into the devices' run-length stream (the coding of
// engine/devices/pictures/run_length.h), in one pass over the picture into a
// buffer given once. Colour 0 is transparent: its pixels become code-3 skips,
// which run on across row ends. Colour 255 is written as 254 wherever it is
// drawn, as the format has it.
//
// Three settings: the one in use writes runs only. With literals, runs
// shorter than 8 pixels gather into literal codes (three bytes or fewer go
// as runs of 1). With the 255-skip, pixels of colour 255 become code-2 skips,
// which show what lies underneath when the stream is drawn as an overlay.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vardo {

class RunLengthEncoder {
public:
    enum class Mode { kRuns = 0, kRunsAndLiterals = 1 };

    explicit RunLengthEncoder(std::span<uint8_t> output, Mode mode = Mode::kRuns, bool skip_255 = false);

    // The stream of a picture whose rows, `stride` bytes apart and `width`
    // bytes each, lie in `pixels`. The bytes written; 0 when a code does not
    // fit in the output (or the rows do not lie in `pixels`). A picture of
    // width or height 0 is the end code alone.
    size_t Encode(std::span<const uint8_t> pixels, int32_t width, int32_t height, int32_t stride);

private:
    uint8_t At(int32_t column, int32_t row) const;
    void Put(uint8_t first, uint8_t second);
    void Run(int32_t count, uint8_t colour);
    void EndOfRow();
    // Skips by (dx, dy) in codes of at most 255 each way.
    void Skip(uint8_t code, int32_t dx, int32_t dy);
    // Passes over the stretch of `key` pixels that starts at the position,
    // across row ends, and leaves the position on the pixel after it (or at
    // the end of the picture).
    void SkipStretch(uint8_t key, uint8_t code, int32_t& column, int32_t& row);
    void AddLiteralByte(uint8_t pixel);
    void FlushLiterals();

    std::span<uint8_t> output_;
    int32_t shortest_run_;
    bool skip_255_;

    // The picture of the current Encode.
    std::span<const uint8_t> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t stride_ = 0;

    size_t written_ = 0;
    bool failed_ = false;
    std::array<uint8_t, 255> pending_{};
    size_t pending_count_ = 0;
};

}  // namespace vardo
