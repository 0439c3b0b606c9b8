#pragma once
// Mouse cursors of the stage window. The title names its cursors as the
// system it was made for knows them: a system cursor by number (32512 the
// arrow, 32649 the hand, ...) or one of three cursors the program carries by
// name ("QP_HANDOPEN_INA", "QP_HANDPOINT_INA", "NOCURSOR"). Here each becomes
// a shape: one of the host's own system cursors, one of our two hands, or no
// visible pointer at all. A system number the host has no cursor for shows
// the arrow.
//
// A cursor device makes cursors of shapes; each cursor is the caller's and is
// shown on request until another is shown.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace vardo::platform {

enum class CursorShape : uint8_t {
    kArrow,
    kIBeam,
    kWait,
    kCrosshair,
    kSizeNorthwestSoutheast,
    kSizeNortheastSouthwest,
    kSizeWestEast,
    kSizeNorthSouth,
    kMove,
    kNo,
    kHand,
    kArrowWait,
    kOpenHand,      // ours: "QP_HANDOPEN_INA"
    kPointingHand,  // ours: "QP_HANDPOINT_INA"
    kHidden,        // "NOCURSOR": the pointer is not shown
};

// The shape of a system cursor number (any unknown number: the arrow).
CursorShape SystemCursorShape(uint16_t system_id);
// The shape of a cursor the program carries by that name (in any case);
// none for a name it does not carry.
std::optional<CursorShape> ProgramCursorShape(std::string_view name);
// A short name of the shape, for logs and test output.
std::string_view CursorShapeName(CursorShape shape);

// The picture of one of our own cursors: rows of equal length, ' ' clear,
// '#' black and '.' white, and the pixel that is the pointer's point.
struct CursorPicture {
    std::span<const std::string_view> rows;
    int hot_x = 0;
    int hot_y = 0;

    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int Height() const { return static_cast<int>(rows.size()); }
};

// The picture of the two hands; none for the host's own cursors and for the
// hidden pointer.
const CursorPicture* OwnCursorPicture(CursorShape shape);

class PlatformCursor {
public:
    explicit PlatformCursor(CursorShape shape) : shape_(shape) {}
    virtual ~PlatformCursor() = default;
    PlatformCursor(const PlatformCursor&) = delete;
    PlatformCursor& operator=(const PlatformCursor&) = delete;

    // Becomes the pointer's cursor over the stage window.
    virtual void Show() = 0;
    CursorShape Shape() const { return shape_; }

private:
    CursorShape shape_;
};

class CursorDevice {
public:
    virtual ~CursorDevice() = default;
    // A cursor of the shape. Never fails: a cursor the host cannot make
    // shows nothing. The device outlives every cursor it made.
    virtual std::unique_ptr<PlatformCursor> MakeCursor(CursorShape shape) = 0;
};

}  // namespace vardo::platform
