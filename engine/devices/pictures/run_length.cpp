#include "engine/devices/pictures/run_length.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/devices/pictures/picture_area.h"

namespace vardo {
namespace {

// One code of a stream.
struct Code {
    enum class Kind { kRun, kLiteral, kEndOfRow, kSkip };

    Kind kind = Kind::kEndOfRow;
    uint8_t value = 0;                // a run's colour, a skip's code (2 or 3)
    int64_t count = 0;                // pixels of a run or literal
    int64_t dx = 0;                   // a skip's move
    int64_t dy = 0;
    const uint8_t* pixels = nullptr;  // a literal's bytes
};

// Reads a stream's codes, never past its bytes: where the data runs out the
// picture ends, and a literal cut short is handed over with the bytes it has.
class CodeReader {
public:
    explicit CodeReader(const PictureSource& source) : at_(source.data), end_(source.data + source.size) {}

    // False at the end of the picture.
    bool Next(Code& code) {
        if (ended_ || at_ == nullptr || end_ - at_ < 2) return false;
        const uint8_t first = at_[0];
        const uint8_t second = at_[1];
        at_ += 2;
        if (first != 0) {
            code.kind = Code::Kind::kRun;
            code.count = first;
            code.value = second;
            return true;
        }
        switch (second) {
        case run_length::kEndOfRow: code.kind = Code::Kind::kEndOfRow; return true;
        case run_length::kEndOfPicture: return false;
        case run_length::kSkip:
        case run_length::kSkipKeepingDestination:
            if (end_ - at_ < 2) return false;
            code.kind = Code::Kind::kSkip;
            code.value = second;
            code.dx = at_[0];
            code.dy = at_[1];
            at_ += 2;
            return true;
        default: {
            const int64_t held = std::min<int64_t>(second, end_ - at_);
            code.kind = Code::Kind::kLiteral;
            code.count = held;
            code.pixels = at_;
            ended_ = held < second;
            at_ += std::min<int64_t>(second + (second & 1), end_ - at_);  // and the pad byte of an odd count
            return true;
        }
        }
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
    bool ended_ = false;
};

// Walks a stream over the destination and hands each stretch of a run or
// literal that falls inside the clip to `pixels`:
//   pixels.Run(to, count, colour, x, y) and pixels.Literal(to, from, count, x, y).
// The walk ends at the bottom of the clip. It reads the codes as CodeReader
// does, in one loop of its own: every picture drawn goes through here.
template <typename Pixels>
void Decode(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip,
            Pixels& pixels) {
    if (target.IsEmpty() || source.data == nullptr) return;
    const Rect area = ClipInTarget(clip, target);
    if (area.IsEmpty()) return;
    const int64_t left = area.x;
    const int64_t right = area.Right();
    const int64_t top = area.y;
    const int64_t bottom = area.Bottom();
    const uint8_t* at = source.data;
    const uint8_t* const end = source.data + source.size;
    int64_t column = position.x;
    int64_t row = position.y;
    while (row < bottom && end - at >= 2) {
        const uint8_t first = at[0];
        const uint8_t second = at[1];
        at += 2;
        if (first != 0) {
            // A run, the commonest code.
            const int64_t from = std::max(column, left);
            const int64_t to = std::min(column + first, right);
            if (row >= top && from < to) {
                pixels.Run(target.Row(static_cast<int32_t>(row)) + from, static_cast<int32_t>(to - from), second,
                           static_cast<int32_t>(from), static_cast<int32_t>(row));
            }
            column += first;
            continue;
        }
        if (second == run_length::kEndOfRow) {
            column = position.x;
            ++row;
            continue;
        }
        if (second == run_length::kEndOfPicture) return;
        if (second == run_length::kSkip || second == run_length::kSkipKeepingDestination) {
            if (end - at < 2) return;
            column += at[0];
            row += at[1];
            at += 2;
            continue;
        }
        // A literal; where the data runs out the picture ends, with the
        // bytes it has.
        const uint8_t* const literal = at;
        int64_t count = second;
        bool cut_short = false;
        const int64_t padded = second + (second & 1);  // and the pad byte of an odd count
        if (end - at >= padded) {
            at += padded;
        } else {
            count = std::min<int64_t>(second, end - at);
            cut_short = count < second;
            at = end;
        }
        const int64_t from = std::max(column, left);
        const int64_t to = std::min(column + count, right);
        if (row >= top && from < to) {
            pixels.Literal(target.Row(static_cast<int32_t>(row)) + from, literal + (from - column),
                           static_cast<int32_t>(to - from), static_cast<int32_t>(from), static_cast<int32_t>(row));
        }
        column += count;
        if (cut_short) return;
    }
}

// Runs and literals are short (a code holds at most 255 pixels), where a
// call into the library's memcpy and memset costs more than the copy: these
// copy in 16-byte pieces, the last one overlapping the one before.
void CopyShort(uint8_t* to, const uint8_t* from, size_t count) {
    if (count >= 16) {
        for (size_t done = 0; done + 16 < count; done += 16) std::memcpy(to + done, from + done, 16);
        std::memcpy(to + count - 16, from + count - 16, 16);
    } else if (count >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + count - 4, from + count - 4, 4);
    } else {
        for (size_t i = 0; i < count; ++i) to[i] = from[i];
    }
}

void FillShort(uint8_t* to, uint8_t colour, size_t count) {
    uint8_t piece[16];
    std::memset(piece, colour, sizeof piece);
    if (count >= 16) {
        for (size_t done = 0; done + 16 < count; done += 16) std::memcpy(to + done, piece, 16);
        std::memcpy(to + count - 16, piece, 16);
    } else if (count >= 8) {
        std::memcpy(to, piece, 8);
        std::memcpy(to + count - 8, piece, 8);
    } else if (count >= 4) {
        std::memcpy(to, piece, 4);
        std::memcpy(to + count - 4, piece, 4);
    } else {
        for (size_t i = 0; i < count; ++i) to[i] = colour;
    }
}

struct CopyPixels {
    void Run(uint8_t* to, int32_t count, uint8_t colour, int32_t, int32_t) {
        FillShort(to, colour, static_cast<size_t>(count));
    }
    void Literal(uint8_t* to, const uint8_t* from, int32_t count, int32_t, int32_t) {
        CopyShort(to, from, static_cast<size_t>(count));
    }
};

struct RemapPixels {
    const uint16_t* remap;

    void Run(uint8_t* to, int32_t count, uint8_t colour, int32_t, int32_t) {
        std::memset(to, static_cast<uint8_t>(remap[colour]), static_cast<size_t>(count));
    }
    void Literal(uint8_t* to, const uint8_t* from, int32_t count, int32_t, int32_t) {
        for (int32_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(remap[from[i]]);
    }
};

struct DitherPixels {
    const DitherEntry& entry;

    void Run(uint8_t* to, int32_t count, uint8_t colour, int32_t x, int32_t y) {
        const uint8_t* const cells = entry.mask + (y % entry.period) * entry.period;
        int32_t cell = x % entry.period;
        for (int32_t i = 0; i < count; ++i) {
            if (cells[cell] == entry.level) to[i] = colour;
            if (++cell == entry.period) cell = 0;
        }
    }
    void Literal(uint8_t* to, const uint8_t* from, int32_t count, int32_t x, int32_t y) {
        const uint8_t* const cells = entry.mask + (y % entry.period) * entry.period;
        int32_t cell = x % entry.period;
        for (int32_t i = 0; i < count; ++i) {
            if (cells[cell] == entry.level) to[i] = from[i];
            if (++cell == entry.period) cell = 0;
        }
    }
};

struct AddPixels {
    void Run(uint8_t* to, int32_t count, uint8_t colour, int32_t, int32_t) {
        for (int32_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(to[i] + colour);
    }
    void Literal(uint8_t* to, const uint8_t* from, int32_t count, int32_t, int32_t) {
        for (int32_t i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(to[i] + from[i]);
    }
};

// Walks an overlay stream over the area (inside the destination) and hands
// what it covers there to `visit`, row by row:
//   visit.Run(y, x0, x1, colour), visit.Literal(y, x0, x1, bytes at x0) and
//   visit.Skip(y, x0, x1, code) for the pixels a skip passes over.
// A skip that moves down passes over the rest of its row, the rows between
// and its last row up to where it lands; rows start at the position's column
// and end at the overlay's width, whatever the clip. Every read stays inside
// the overlay's bytes.
template <typename Visitor>
void WalkOverlay(Point position, const PictureSource& overlay, const Rect& area, Visitor& visit) {
    if (area.IsEmpty()) return;
    const int64_t left = area.x;
    const int64_t right = area.Right();
    const int64_t top = area.y;
    const int64_t bottom = area.Bottom();
    const int64_t row_start = position.x;
    const int64_t row_end = row_start + std::max(overlay.info.width, 0);
    // The part of [from, to) of the row inside the area, if any.
    auto clipped = [&](int64_t row, int64_t& from, int64_t& to) {
        from = std::max(from, left);
        to = std::min(to, right);
        return row >= top && row < bottom && from < to;
    };
    auto skip_span = [&](int64_t row, int64_t from, int64_t to, uint8_t code) {
        if (clipped(row, from, to)) {
            visit.Skip(static_cast<int32_t>(row), static_cast<int32_t>(from), static_cast<int32_t>(to), code);
        }
    };
    CodeReader reader(overlay);
    Code code;
    int64_t column = position.x;
    int64_t row = position.y;
    while (row < bottom && reader.Next(code)) {
        switch (code.kind) {
        case Code::Kind::kEndOfRow:
            column = row_start;
            ++row;
            break;
        case Code::Kind::kSkip:
            if (code.dy == 0) {
                skip_span(row, column, column + code.dx, code.value);
            } else {
                skip_span(row, column, row_end, code.value);
                const int64_t last_full = std::min(row + code.dy - 1, bottom - 1);
                for (int64_t passed = std::max(row + 1, top); passed <= last_full; ++passed) {
                    skip_span(passed, row_start, row_end, code.value);
                }
                skip_span(row + code.dy, row_start, column + code.dx, code.value);
            }
            column += code.dx;
            row += code.dy;
            break;
        case Code::Kind::kRun:
        case Code::Kind::kLiteral: {
            int64_t from = column;
            int64_t to = column + code.count;
            if (clipped(row, from, to)) {
                const auto y = static_cast<int32_t>(row);
                if (code.kind == Code::Kind::kRun) {
                    visit.Run(y, static_cast<int32_t>(from), static_cast<int32_t>(to), code.value);
                } else {
                    visit.Literal(y, static_cast<int32_t>(from), static_cast<int32_t>(to), code.pixels + (from - column));
                }
            }
            column += code.count;
            break;
        }
        }
    }
}

// The overlay's runs and literals go straight into the destination.
struct OverlayWriter {
    const PixelTarget& target;

    void Run(int32_t y, int32_t x0, int32_t x1, uint8_t colour) {
        std::memset(target.Row(y) + x0, colour, static_cast<size_t>(x1 - x0));
    }
    void Literal(int32_t y, int32_t x0, int32_t x1, const uint8_t* bytes) {
        std::memcpy(target.Row(y) + x0, bytes, static_cast<size_t>(x1 - x0));
    }
};

// A raw base shows through the overlay's code-2 skips; a pixel outside the
// base, or a keyed base's colour 0, keeps the destination.
struct RawBaseMerge : OverlayWriter {
    const PictureSource& base;
    int64_t base_x;  // the base's top-left pixel in the destination
    int64_t base_y;
    int32_t base_rows;
    bool keyed;

    void Skip(int32_t y, int32_t x0, int32_t x1, uint8_t code) {
        if (code != run_length::kSkip) return;
        const int64_t row = y - base_y;
        if (row < 0 || row >= base_rows) return;
        const int64_t from = std::max<int64_t>(x0, base_x);
        const int64_t to = std::min<int64_t>(x1, base_x + base.info.width);
        if (from >= to) return;
        const uint8_t* source = base.pixels + row * base.info.stride + (from - base_x);
        uint8_t* const destination = target.Row(y);
        if (!keyed) {
            std::memcpy(destination + from, source, static_cast<size_t>(to - from));
            return;
        }
        for (int64_t x = from; x < to; ++x, ++source) {
            if (*source != 0) destination[x] = *source;
        }
    }
};

void MergeRawBase(const PixelTarget& target, Point position, Point offset, const PictureSource& base,
                  const PictureSource& overlay, const Rect& clip, bool keyed) {
    if (target.IsEmpty()) return;
    RawBaseMerge merge{{target},
                       base,
                       int64_t{position.x} + offset.x,
                       int64_t{position.y} + offset.y,
                       base.RowsInData(),
                       keyed};
    WalkOverlay(position, overlay, ClipInTarget(clip, target), merge);
}

int32_t ToCoordinate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The base decoded over the area, with the pixels it covers marked.
class BaseLayer {
public:
    explicit BaseLayer(const Rect& area)
        : area_(area),
          colours_(static_cast<size_t>(area.width) * area.height, 0),
          covered_(colours_.size(), 0) {}

    void Decode(Point base_position, const PictureSource& base) {
        const PixelTarget layer = PixelTarget::Over(area_.width, area_.height, area_.width, colours_);
        const Point local(ToCoordinate(int64_t{base_position.x} - area_.x),
                          ToCoordinate(int64_t{base_position.y} - area_.y));
        vardo::Decode(layer, local, base, Rect(0, 0, area_.width, area_.height), *this);
    }

    // What the decoder covers.
    void Run(uint8_t* to, int32_t count, uint8_t colour, int32_t x, int32_t y) {
        std::memset(to, colour, static_cast<size_t>(count));
        std::memset(Covered(x, y), 1, static_cast<size_t>(count));
    }
    void Literal(uint8_t* to, const uint8_t* from, int32_t count, int32_t x, int32_t y) {
        std::memcpy(to, from, static_cast<size_t>(count));
        std::memset(Covered(x, y), 1, static_cast<size_t>(count));
    }

    // Destination pixels the base must leave alone.
    void Hide(int32_t y, int32_t x0, int32_t x1) {
        std::memset(Covered(x0 - area_.x, y - area_.y), 0, static_cast<size_t>(x1 - x0));
    }

    void DrawInto(const PixelTarget& target) const {
        for (int32_t y = 0; y < area_.height; ++y) {
            uint8_t* const row = target.Row(area_.y + y) + area_.x;
            const size_t first = static_cast<size_t>(y) * area_.width;
            for (int32_t x = 0; x < area_.width; ++x) {
                if (covered_[first + x] != 0) row[x] = colours_[first + x];
            }
        }
    }

private:
    uint8_t* Covered(int32_t x, int32_t y) { return covered_.data() + static_cast<size_t>(y) * area_.width + x; }

    Rect area_;
    std::vector<uint8_t> colours_;
    std::vector<uint8_t> covered_;
};

// The overlay's pixels and its code-3 skips hide the base.
struct RunLengthBaseMerge : OverlayWriter {
    BaseLayer& layer;

    void Run(int32_t y, int32_t x0, int32_t x1, uint8_t colour) {
        OverlayWriter::Run(y, x0, x1, colour);
        layer.Hide(y, x0, x1);
    }
    void Literal(int32_t y, int32_t x0, int32_t x1, const uint8_t* bytes) {
        OverlayWriter::Literal(y, x0, x1, bytes);
        layer.Hide(y, x0, x1);
    }
    void Skip(int32_t y, int32_t x0, int32_t x1, uint8_t code) {
        if (code == run_length::kSkipKeepingDestination) layer.Hide(y, x0, x1);
    }
};

}  // namespace

void DecodeRunLength(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip) {
    CopyPixels pixels;
    Decode(target, position, source, clip, pixels);
}

void DecodeRunLengthRemapped(const PixelTarget& target, Point position, const PictureSource& source,
                             const Rect& clip) {
    if (source.info.remap == nullptr) return;
    RemapPixels pixels{source.info.remap};
    Decode(target, position, source, clip, pixels);
}

void DitherRunLength(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip,
                     const DitherEntry& entry) {
    DitherPixels pixels{entry};
    Decode(target, position, source, clip, pixels);
}

void AddRunLengthPixels(const PixelTarget& target, Point position, const PictureSource& source, const Rect& clip) {
    AddPixels pixels;
    Decode(target, position, source, clip, pixels);
}

void MergeRunLength(const PixelTarget& target, Point position, Point offset, const PictureSource& base,
                    const PictureSource& overlay, const Rect& clip) {
    if (target.IsEmpty()) return;
    const Rect area = ClipInTarget(clip, target);
    if (area.IsEmpty()) return;
    BaseLayer layer(area);
    layer.Decode(Point(ToCoordinate(int64_t{position.x} + offset.x), ToCoordinate(int64_t{position.y} + offset.y)),
                 base);
    RunLengthBaseMerge merge{{target}, layer};
    WalkOverlay(position, overlay, area, merge);
    layer.DrawInto(target);
}

void MergeRaw(const PixelTarget& target, Point position, Point offset, const PictureSource& base,
              const PictureSource& overlay, const Rect& clip) {
    MergeRawBase(target, position, offset, base, overlay, clip, false);
}

void MergeKeyed(const PixelTarget& target, Point position, Point offset, const PictureSource& base,
                const PictureSource& overlay, const Rect& clip) {
    MergeRawBase(target, position, offset, base, overlay, clip, true);
}

}  // namespace vardo
