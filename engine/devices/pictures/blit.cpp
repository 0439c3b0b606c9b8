/*
 * Works out where a picture lands, picks one pixel routine for it and runs that routine over the
 * clip rectangles. DrawBitmap resolves its context or bitmap into a DrawTarget and passes it to
 * DrawPicture, which folds coding and opacity into one flag word and switches on it.
 * DrawBitmapMasked resolves its target the same way but chooses a merge routine by the base's
 * coding alone. The pixel work itself is left to the routines called.
 */
#include "engine/devices/pictures/blit.h"

#include "engine/devices/pictures/draw_context.h"
#include "engine/devices/pictures/picture_area.h"
#include "engine/devices/pictures/run_length.h"

namespace vardo {
namespace {

// Where a draw goes: the destination's rows, its clip list and the position
// the picture lands at. Empty when nothing can be drawn.
struct DrawTarget {
    PixelTarget pixels;
    std::span<const Rect> clips;
    Point position;
    Rect whole;  // the clip list of a draw straight into a bitmap

    bool IsEmpty() const { return pixels.IsEmpty() || clips.empty(); }
};

// With a context: its target, its current clip level and its origin; a
// context without an open level draws nothing. Without one: the whole
// destination bitmap.
void ResolveTarget(Point position, DrawContext* context, Bitmap* destination, DrawTarget& out) {
    // A context takes precedence: when it has no open level, the destination is not used instead,
    // and `out` stays empty.
    if (context != nullptr) {
        DirtyRegion* const clip = context->GetClip();
        if (clip == nullptr) return;
        out.pixels = PixelTarget::Of(*context->Target());
        out.clips = std::span<const Rect>(clip->Rects().begin(), clip->Rects().end());
        out.position = Point(position.x + context->Origin().x, position.y + context->Origin().y);
        return;
    }
    if (destination == nullptr) return;
    out.pixels = PixelTarget::Of(*destination);
    out.whole = out.pixels.Bounds();
    // The span points at `whole` inside this same object, which is why the caller's DrawTarget is
    // filled in place: a copy's clips would still refer to the original.
    out.clips = std::span<const Rect>(&out.whole, 1);
    out.position = position;
}

}  // namespace

uint32_t CodingFlags(BitmapType type) {
    switch (type) {
    case BitmapType::kRunLength: return draw_flags::kRunLength;
    case BitmapType::kBlocks: return draw_flags::kBlocks;
    case BitmapType::kSparseBlocks: return draw_flags::kSparseBlocks;
    case BitmapType::kKeyed: return draw_flags::kKeyed;
    case BitmapType::kAddRaw: return draw_flags::kAddRaw;
    // This value is kAddRaw and kRunLength together (1024 + 1), so testing the kRunLength bit
    // alone would also catch additive pictures. DrawPicture compares the whole word instead.
    case BitmapType::kAddRunLength: return draw_flags::kAddRunLength;
    default: return 0;  // raw, and every code not listed
    }
}

// A run-length picture at 50 percent gives 1 + 4 + 16 = 21; at 100 percent no opacity bit is set
// and it gives 5. The percentage is compared after OpacityPercent has made it an integer, so an
// opacity that comes out as 100 takes the opaque path.
uint32_t DrawFlagsFor(BitmapType type, double opacity) {
    uint32_t flags = CodingFlags(type) | draw_flags::kClipList;
    const int16_t percent = OpacityPercent(opacity);
    if (percent == 0) {
        flags |= draw_flags::kZero;
    } else if (percent != 100) {
        flags |= draw_flags::kPartial;
    }
    return flags;
}

void DrawPicture(Point position, const PictureSource& source, double opacity, const PixelTarget& target,
                 std::span<const Rect> clips) {
    if (target.IsEmpty()) return;
    using namespace draw_flags;
    const Rect picture = PictureRect(position, source.info.width, source.info.height);
    const bool remapped = source.info.remap != nullptr;
    auto each_clip = [&](auto&& routine) {
        ForEachClip(picture, clips, [&](const Rect& clip) { routine(target, position, source, clip); });
    };
    // Each case is an exact combination, so a new coding or flag draws nothing until it has a case
    // here. The remap table counts only for raw, run-length and keyed pictures at full opacity;
    // the other cases do not look at it.
    switch (DrawFlagsFor(source.info.type, opacity)) {
    case kClipList: return remapped ? each_clip(CopyRawRemapped) : each_clip(CopyRaw);
    case kClipList | kRunLength:
        return remapped ? each_clip(DecodeRunLengthRemapped) : each_clip(DecodeRunLength);
    case kClipList | kKeyed:
        if (remapped) return each_clip(CopyKeyedRemapped);
        // CopyKeyed takes the key as an extra argument, so the lambda fixes it at 0 to fit the
        // four arguments each_clip passes.
        return each_clip([](const PixelTarget& t, Point p, const PictureSource& s, const Rect& c) {
            CopyKeyed(t, p, s, c, 0);
        });
    case kClipList | kPartial:
    // Raw and keyed pictures share a routine here because DitherRaw skips colour 0 for both: a raw
    // picture, opaque at full opacity, lets the destination show through its 0 pixels at a partial
    // one.
    case kClipList | kKeyed | kPartial: {
        const DitherEntry& entry = GetDitherEntry(DitherEntryNumber(OpacityPercent(opacity)));
        return each_clip([&entry](const PixelTarget& t, Point p, const PictureSource& s, const Rect& c) {
            DitherRaw(t, p, s, c, entry);
        });
    }
    case kClipList | kRunLength | kPartial: {
        // Looked up once for the whole draw; the lambda may hold it by reference because each_clip
        // runs it before this block ends.
        const DitherEntry& entry = GetDitherEntry(DitherEntryNumber(OpacityPercent(opacity)));
        return each_clip([&entry](const PixelTarget& t, Point p, const PictureSource& s, const Rect& c) {
            DitherRunLength(t, p, s, c, entry);
        });
    }
    case kClipList | kBlocks: return each_clip(DrawBlocks);
    case kClipList | kSparseBlocks: return each_clip(DrawSparseBlocks);
    case kClipList | kAddRaw: return each_clip(AddRawPixels);
    case kClipList | kAddRunLength: return each_clip(AddRunLengthPixels);
    default: return;  // zero opacity; blocks and additive pictures at a partial opacity
    }
}

void DrawBitmap(Point position, const Bitmap& source, double opacity, DrawContext* context, Bitmap* destination) {
    DrawTarget target;
    ResolveTarget(position, context, destination, target);
    if (target.IsEmpty()) return;
    DrawPicture(target.position, PictureSource::Of(source), opacity, target.pixels, target.clips);
}

void DrawBitmapMasked(Point position, Point offset, const Bitmap& base, const Bitmap& overlay, double,
                      DrawContext* context, Bitmap* destination) {
    if (overlay.Type() != BitmapType::kRunLength) return;
    const BitmapType base_type = base.Type();
    if (base_type != BitmapType::kRunLength && base_type != BitmapType::kRaw && base_type != BitmapType::kKeyed) {
        return;
    }
    DrawTarget target;
    ResolveTarget(position, context, destination, target);
    if (target.IsEmpty()) return;
    const PictureSource base_source = PictureSource::Of(base);
    const PictureSource overlay_source = PictureSource::Of(overlay);
    const Point at = target.position;
    // The clip rule gets the rectangle of both pictures, not the overlay's alone, because it clips
    // to that rectangle when one clip holds it, and base pixels beyond the overlay would be lost.
    const Rect both = MaskedPictureRect(at, offset, base_source.info, overlay_source.info);
    if (base_type == BitmapType::kRunLength) {
        ForEachClip(both, target.clips, [&](const Rect& clip) {
            MergeRunLength(target.pixels, at, offset, base_source, overlay_source, clip);
        });
        return;
    }
    // Only raw and keyed bases get this far, so one flag is enough to choose between the two
    // merges.
    const bool keyed = base_type == BitmapType::kKeyed;
    ForEachClip(both, target.clips, [&](const Rect& clip) {
        if (keyed) {
            MergeKeyed(target.pixels, at, offset, base_source, overlay_source, clip);
        } else {
            MergeRaw(target.pixels, at, offset, base_source, overlay_source, clip);
        }
    });
}

}  // namespace vardo
