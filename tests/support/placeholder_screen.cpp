/*
 * Turns a table of asset rows into a context stream, drawing the pictures, glyphs and movie frames
 * and synthesising the tones as it goes. The constructor of the builder checks that the probe
 * stays clear and numbers the actors; the build then fixes the order of declaration and writes
 * each actor through one callback. While an actor's parameters are written, its pictures, cels,
 * glyphs or sound blocks are added to two shared lists that go into the same context stream; a
 * movie's frames go into a stream of their own instead. Colours and pitches are derived from a
 * hash of the row's name, so the same table gives the same media on each build.
 */
#include "tests/support/placeholder_screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "engine/actors/media/cue_handlers.h"
#include "engine/actors/media/sound_actor.h"
#include "engine/actors/media/sprite_movie_actor.h"
#include "engine/actors/media/stream_movie_actor.h"
#include "engine/actors/media/timer_actor.h"
#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/pictures/palette_actor.h"
#include "engine/actors/pictures/screen_actor.h"
#include "engine/actors/scrolling/camera_actor.h"
#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/actors/text/font_actor.h"
#include "engine/actors/text/printer_actor.h"
#include "engine/actors/text/text_actor.h"
#include "sample/lettering.h"
#include "sample/title_builder.h"
#include "tests/support/bytecode_builder.h"
#include "tests/support/movie_builder.h"
#include "tests/support/screen_probe.h"
#include "tests/support/sound_builder.h"
#include "tests/support/title_records.h"

namespace vardo::test_support {
namespace {

namespace bc = bytecode;
using titles::kStageRect;
using titles::kTitleOrder;

// The last two of the 256 entries. PlaceholderColours fills them after the hues and the probes,
// and names never hash to them.
constexpr uint8_t kFrameEntry = 254;
constexpr uint8_t kLetteringEntry = 255;
constexpr int32_t kFrameWidth = 3;
// The hues: entries 1 up to the first probe's.
constexpr int kHueCount = kFirstProbeEntry - 1;
// A whole number of milliseconds (100), so that the frame times in MovieStream add up without
// rounding drift.
constexpr double kMovieFrameSeconds = 0.1;
constexpr double kSpriteFrameRate = 10.0;
constexpr int kGlyphPixelSize = 20;
constexpr char kFirstGlyph = ' ';
constexpr char kLastGlyph = '~';

// 32-bit FNV-1a: xor a byte in, then multiply, wrapping modulo 2^32. Unlike std::hash its result
// is fixed by the algorithm, so a name keeps its colour and pitch on every platform. Changing it
// recolours the placeholders.
uint32_t NameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

// An HSV colour, each part 0 to 1.
void Hsv(double hue, double saturation, double value, uint8_t* rgb) {
    // The hue is cut into six sectors and f is the place within one; it must not be negative, or
    // the sector would index before the table. Hue 0.381966, saturation 0.55, value 0.65 gives h =
    // 2.29, sector 2, f = 0.29, so the row {p, value, t}, which rounds to 75, 166, 101.
    const double h = std::fmod(hue, 1.0) * 6.0;
    const int sector = static_cast<int>(h);
    const double f = h - sector;
    const double p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    const double parts[6][3] = {{value, t, p}, {q, value, p}, {p, value, t}, {p, q, value}, {t, p, value}, {value, p, q}};
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(std::lround(parts[sector % 6][c] * 255.0));
}

// A row inside a stage never counts, even with the same rectangle, because its rectangle is
// relative to that stage.
bool IsFullStage(const AssetRow& row) { return row.stage.empty() && row.rect == kStageRect; }

// The kinds whose pixels could hide the probe. A probe row is left out because it is the probe
// itself.
bool Draws(AssetKind kind) {
    using enum AssetKind;
    return kind == kPicture || kind == kSprite || kind == kMovie || kind == kText || kind == kCanvas;
}

// Only these are drawn with the probe in them.
bool CarriesProbe(const AssetRow& row) {
    // A sprite, text or canvas over the full stage is still refused by CheckProbeIsClear, since
    // Picture is not what draws it.
    return IsFullStage(row) && (row.kind == AssetKind::kPicture || row.kind == AssetKind::kMovie);
}

// A framed rectangle in the name's colour, lettered in the middle.
PixelGrid FramedRectangle(int32_t width, int32_t height, std::string_view name, std::string_view lettering) {
    // At least one pixel each way, so that At(0, y) below has a pixel to point to even for a row
    // without a size.
    PixelGrid grid(std::max(1, width), std::max(1, height), PlaceholderColourEntry(name));
    // Row by row: every frame of every movie is drawn so.
    for (int y = 0; y < grid.height; ++y) {
        uint8_t* row = &grid.At(0, y);
        // A grid of six rows or fewer is all frame, as each of its rows lies within three of an
        // edge.
        if (y < kFrameWidth || y >= grid.height - kFrameWidth) {
            std::fill(row, row + grid.width, kFrameEntry);
            continue;
        }
        // The clamps keep both fills inside the row when the grid is narrower than the frame.
        std::fill(row, row + std::min(kFrameWidth, grid.width), kFrameEntry);
        std::fill(row + std::max(0, grid.width - kFrameWidth), row + grid.width, kFrameEntry);
    }
    if (!lettering.empty() && grid.width > 2 * kFrameWidth && grid.height > 2 * kFrameWidth) {
        // A third of the height, held to 8 to 40, then lowered by twos until the text leaves a
        // frame's width free inside each side. A 320 by 240 rectangle starts at 40 and has 308
        // pixels for its text. At the smallest size the text may still be wider than that.
        int size = std::clamp(grid.height / 3, 8, 40);
        while (size > 8 && sample::LetteringWidth(lettering, size) > grid.width - 4 * kFrameWidth) size -= 2;
        sample::DrawLettering(grid, lettering, size, Point(grid.width / 2, grid.height / 2), kLetteringEntry);
    }
    return grid;
}

void DrawProbe(PixelGrid& grid, std::string_view screen) {
    // A name with no probe entry, or a grid too small to hold the whole square, is left as it was
    // drawn.
    const std::optional<uint8_t> entry = ProbeEntry(screen);
    if (!entry || grid.width < kProbeRect.x + kProbeRect.width || grid.height < kProbeRect.y + kProbeRect.height) return;
    for (int y = kProbeRect.y; y < kProbeRect.y + kProbeRect.height; ++y) {
        for (int x = kProbeRect.x; x < kProbeRect.x + kProbeRect.width; ++x) grid.At(x, y) = *entry;
    }
}

// A picture row's or a movie frame's picture: the probe when it covers the
// stage.
PixelGrid Picture(std::string_view screen, const AssetRow& row, std::string_view lettering) {
    // A row's own picture is taken as it is: neither the lettering nor the hole applies to it,
    // only the probe below.
    PixelGrid grid = row.picture ? *row.picture : FramedRectangle(row.rect.width, row.rect.height, row.name, lettering);
    if (row.hole && !row.picture) {
        const Rect& hole = *row.hole;
        // Clipped to the grid, so a hole may reach past the picture's edges.
        for (int y = std::max(0, hole.y); y < std::min(grid.height, hole.y + hole.height); ++y) {
            for (int x = std::max(0, hole.x); x < std::min(grid.width, hole.x + hole.width); ++x) grid.At(x, y) = 0;
        }
    }
    // Last, so that neither a hole nor the row's own picture can wipe out the probe.
    if (IsFullStage(row)) DrawProbe(grid, screen);
    return grid;
}

// The probe alone: the screen's probe entry over the probe's square.
PixelGrid ProbePicture(std::string_view screen) {
    // A screen without a probe entry gets a square of colour 0.
    PixelGrid grid(kProbeRect.width, kProbeRect.height, ProbeEntry(screen).value_or(0));
    return grid;
}

// The number a context's chunk ids carry: the one the screen's description
// gives, else the screen's place among the screen names, else 35.
size_t ChunkNumber(const PlaceholderScreenSpec& spec) {
    if (spec.chunk_number >= 0) return static_cast<size_t>(spec.chunk_number);
    // FindName gives a pointer into kScreenNames itself, so its distance from the start of the
    // array is the screen's place.
    const std::string_view* found = ScreenFactory::FindName(spec.name);
    return found != nullptr ? static_cast<size_t>(found - ScreenFactory::kScreenNames.data()) : 35;
}

// Four characters: the kind's letter, the context's and the row's number in
// base 36, so no two actors of the title share a chunk id. Rows from 1296
// on (a terrain of the track editor has some 1,500) take the kind's letter
// in lower case.
std::string ChunkId(char kind, const PlaceholderScreenSpec& spec, size_t row) {
    // With context number 35, row 40 of kind P gives "Pz14" (40 = 1 * 36 + 4), and row 1300 gives
    // "pz04" (1300 - 1296 = 4). The number is reduced modulo 36, so contexts stay apart only if
    // their numbers differ modulo 36. The kinds must be passed in capitals, or the two ranges of
    // rows would collide.
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    constexpr size_t kRowsALetter = 36 * 36;
    const size_t screen_index = ChunkNumber(spec);
    // Two letter cases of 1296 rows each are all that the four characters can tell apart. The font
    // counts too: WriteFont passes the number of rows as its row.
    if (row >= 2 * kRowsALetter) throw std::logic_error("a placeholder screen has at most 2592 rows");
    const char letter = row < kRowsALetter ? kind : static_cast<char>(std::tolower(static_cast<unsigned char>(kind)));
    row %= kRowsALetter;
    return {letter, kDigits[screen_index % 36], kDigits[row / 36], kDigits[row % 36]};
}

// Builds one screen, once: chunks_ and sounds_ grow while the actors are written and are not
// cleared, so a second Build would repeat them. The spec is held by reference and must outlive the
// builder.
class Builder {
public:
    // Ids follow the table, not the order of writing: context 200 with three rows gives them 201,
    // 202 and 203, and the font 204. The font's id is set aside even when no row is a text, and is
    // then not used.
    explicit Builder(const PlaceholderScreenSpec& spec) : spec_(spec), sounds_(kTitleOrder) {
        CheckProbeIsClear();
        int16_t id = spec.context_id;
        for (size_t i = 0; i < spec.rows.size(); ++i) ids_.push_back(++id);
        font_id_ = ++id;
    }

    PlaceholderScreen Build() {
        PlaceholderScreen screen;
        // One text row is enough to bring in the font, which is declared and activated before any
        // row that refers to it.
        const bool has_text = std::any_of(spec_.rows.begin(), spec_.rows.end(),
                                          [](const AssetRow& row) { return row.kind == AssetKind::kText; });
        // Activation runs in the order of declaration: screen actor, font, stages, the rest. A
        // picture, a stage and a text in context 200 (ids 201 to 203, font 204) give 200, 204,
        // 202, 201, 203.
        std::vector<int16_t> activated;
        if (spec_.screen) activated.push_back(spec_.context_id);
        if (has_text) activated.push_back(font_id_);
        // Stages first: the actors they hold find them by id as they are read.
        std::vector<size_t> order;
        // Two passes keep the table's order within each group, so a stage that lies in another
        // stage should come after it in the table.
        for (size_t i = 0; i < spec_.rows.size(); ++i) {
            if (spec_.rows[i].kind == AssetKind::kStage) order.push_back(i);
        }
        for (size_t i = 0; i < spec_.rows.size(); ++i) {
            if (spec_.rows[i].kind != AssetKind::kStage) order.push_back(i);
        }
        for (const size_t i : order) activated.push_back(ids_[i]);

        // Movies take consecutive stream ids in table order, counted inside the callback.
        int16_t stream_id = spec_.first_stream_id;
        // Must run exactly once: each run adds to the chunks, the sounds and the own streams, and
        // moves the stream id on.
        const auto write_actors = [&](FieldWriter& out) {
            if (spec_.screen) {
                WriteCreateActor(out, spec_.context_id, ScreenActor::kTypeId, spec_.context_id);
                out.Int16(ScreenActor::kCursorParameter).Int16(titles::kArrowCursorId);
                WriteNameParameter(out, spec_.name);
                WriteEndOfParameters(out);
            }
            if (has_text) WriteFont(out);
            for (const size_t i : order) {
                const AssetRow& row = spec_.rows[i];
                if (row.kind == AssetKind::kMovie) {
                    // The stream and the actor must carry the same id, so it is moved on only
                    // after both have used it.
                    screen.own_streams.push_back(MovieStream(row, i, stream_id));
                    WriteMovie(out, row, i, stream_id++);
                } else {
                    WriteRow(out, row, i);
                }
            }
        };
        // The chunk and sound lists are still empty when they are passed here; the callback fills
        // them, so ContextStream has to call it before it reads them.
        screen.context = titles::ContextStream(spec_.context_id, spec_.name, write_actors,
                                               spec_.colours.empty() ? PlaceholderColours() : spec_.colours, chunks_,
                                               sounds_, activated);
        return screen;
    }

private:
    // Rows that draw over the probe: only the pictures that carry it may. A
    // row in a stage shows wherever its stage lies on the root stage, its
    // view moving over what the stage holds, so it is the stage's place
    // that counts.
    void CheckProbeIsClear() const {
        // Hidden rows are checked as well, since a screen's code may show them later. The check
        // also runs for contexts that have no screen actor.
        for (const AssetRow& row : spec_.rows) {
            if (!Draws(row.kind) || CarriesProbe(row)) continue;
            if (PlaceOnStage(row).Intersects(kProbeRect)) {
                throw std::logic_error("placeholder " + row.name + " of " + spec_.name + " covers the screen's probe");
            }
        }
    }

    // The row's rectangle, or for a row in a stage that stage's own place.
    Rect PlaceOnStage(const AssetRow& row) const {
        const AssetRow* at = &row;
        // Climbs from stage to stage until one lies on the root stage. Stages that name each other
        // would never get there, so after more steps than there are rows the climb is given up as
        // an error.
        for (size_t depth = 0; !at->stage.empty(); ++depth) {
            const AssetRow* stage = StageRow(at->stage);
            if (stage == nullptr || depth > spec_.rows.size()) {
                throw std::logic_error("placeholder " + row.name + " of " + spec_.name +
                                       " lies in no stage placed on the root stage");
            }
            at = stage;
        }
        return at->rect;
    }

    // The first stage of that name wins, so stage names should be unique in a table. A row of
    // another kind with the same name is passed over.
    const AssetRow* StageRow(const std::string& name) const {
        for (const AssetRow& row : spec_.rows) {
            if (row.kind == AssetKind::kStage && row.name == name) return &row;
        }
        return nullptr;
    }

    // Hotspots, cameras and stages are not covered by the probe check, so a wrong stage name in
    // one of them is first caught here.
    int16_t IdOfStage(const std::string& name) const {
        if (name.empty()) return titles::kRootStage;
        for (size_t i = 0; i < spec_.rows.size(); ++i) {
            if (spec_.rows[i].kind == AssetKind::kStage && spec_.rows[i].name == name) return ids_[i];
        }
        throw std::logic_error("placeholder stage " + name + " of " + spec_.name + " is not in its table");
    }

    void Place(FieldWriter& out, const AssetRow& row) const {
        out.Int16(VisualActor::kStageParameter).Int16(IdOfStage(row.stage));
        out.Int16(SpatialActor::kRectParameter).Rect(row.rect);
        out.Int16(SpatialActor::kZParameter).Coordinate(row.layer);
    }

    // Writes one whole actor: its creation, its parameters and the end mark shared by all cases.
    // Media data is not written here but queued in chunks_ or sounds_, tied to the actor by a
    // chunk id that must be the same in both places.
    void WriteRow(FieldWriter& out, const AssetRow& row, size_t i) {
        const int16_t context = spec_.context_id;
        const int16_t id = ids_[i];
        switch (row.kind) {
            case AssetKind::kPicture:
            case AssetKind::kProbe: {
                const std::string chunk = ChunkId('P', spec_, i);
                const bool probe = row.kind == AssetKind::kProbe;
                // Unless the row is opaque, colour 0 is left see-through, which is what makes the
                // hole cut by Picture a hole. In an opaque row the hole is drawn in colour 0.
                chunks_.push_back({chunk, RunLengthPictureChunk(kTitleOrder,
                                                                probe ? ProbePicture(spec_.name)
                                                                      : PlaceholderPicture(spec_.name, row),
                                                                {.zero_is_colour = row.opaque})});
                WriteCreateActor(out, context, ImageActor::kTypeId, id);
                WriteNameParameter(out, row.name);
                if (probe) {
                    // A copy with the probe's rectangle on the root stage, so the row's own
                    // rectangle and stage have no effect; its layer still counts.
                    AssetRow placed = row;
                    placed.rect = kProbeRect;
                    placed.stage.clear();
                    Place(out, placed);
                } else {
                    Place(out, row);
                }
                out.Int16(ImageActor::kChunkIdParameter).FourCC(chunk);
                out.Int16(ImageActor::kVisibleParameter).Byte(row.visible ? 1 : 0);
                out.Int16(ImageActor::kMouseEnabledParameter).Byte(row.takes_mouse ? 1 : 0);
                break;
            }
            case AssetKind::kSprite: {
                const std::string chunk = ChunkId('C', spec_, i);
                // Runs on through all sequences, as the cels share one chunk id and are told apart
                // by this number.
                int16_t cel = 0;
                // Without sequences, one run of `frames` cels with id 0, which is written as no
                // segment.
                const std::vector<SpriteSequence> sequences =
                    row.sequences.empty() ? std::vector<SpriteSequence>{{0, row.frames}} : row.sequences;
                WriteCreateActor(out, context, SpriteMovieActor::kClassId, id);
                WriteNameParameter(out, row.name);
                Place(out, row);
                for (const SpriteSequence& sequence : sequences) {
                    const int16_t first = cel;
                    for (int16_t frame = 0; frame < sequence.frames; ++frame, ++cel) {
                        const PixelGrid grid = FramedRectangle(row.rect.width, row.rect.height, row.name,
                                                               std::to_string(cel + 1));
                        chunks_.push_back({chunk, CelChunk(kTitleOrder, cel, Point(0, 0), 7, grid.width, grid.height,
                                                           grid.width, grid.pixels)});
                    }
                    // Sequences {5, 3} and {6, 2} give segment 5 cels 0 to 2 and segment 6 cels 3
                    // to 4, lettered 1 to 5. An empty sequence is skipped, as its last cel would
                    // come before its first.
                    if (sequence.id != 0 && sequence.frames > 0) {
                        out.Int16(SpriteMovieActor::kSegmentParameter).Int16(static_cast<int16_t>(sequence.id));
                        out.Int16(first).Int16(static_cast<int16_t>(cel - 1));
                    }
                }
                out.Int16(SpriteMovieActor::kChunkIdParameter).FourCC(chunk);
                // Written after the loop, when cel has become the total.
                out.Int16(SpriteMovieActor::kCelCountParameter).Int16(cel);
                out.Int16(SpriteMovieActor::kFrameRateParameter).Double(kSpriteFrameRate);
                out.Int16(SpriteMovieActor::kShownParameter).Byte(row.visible ? 1 : 0);
                out.Int16(SpriteMovieActor::kMouseParameter).Byte(row.takes_mouse ? 1 : 0);
                break;
            }
            case AssetKind::kSound: {
                const std::string chunk = ChunkId('S', spec_, i);
                const SoundData sound = Tone(row);
                // Sound blocks go to a sequence of their own, not among the picture chunks.
                sounds_.Chunks(SoundChunks(kTitleOrder, chunk, sound));
                WriteCreateActor(out, context, SoundActor::kClassId, id);
                WriteNameParameter(out, row.name);
                // The blocks come in the context's stream and are kept, so
                // the sound plays again.
                WriteKeepDataParameter(out, 0);
                WriteSoundChunkIdParameter(out, chunk);
                WriteSoundFormatParameter(out, sound);
                // The blocks are empty: a cue needs only its time to be reported, not any code to
                // run.
                for (const double cue : row.cues) {
                    WriteHandlerParameter(out, kCueEvent, bc::ValueForm::Time(cue), bc::Block{});
                }
                break;
            }
            case AssetKind::kTimer:
                WriteCreateActor(out, context, TimerActor::kClassId, id);
                WriteNameParameter(out, row.name);
                // A period of 0.5 with three ticks gives handlers at 0.5, 1.0 and 1.5 seconds;
                // zero ticks gives none.
                for (int16_t tick = 1; tick <= row.ticks; ++tick) {
                    WriteHandlerParameter(out, kCueEvent, bc::ValueForm::Time(row.period * tick), bc::Block{});
                }
                break;
            case AssetKind::kText:
                WriteCreateActor(out, context, TextActor::kTypeId, id);
                WriteNameParameter(out, row.name);
                Place(out, row);
                out.Int16(TextActor::kFontParameter).Int16(font_id_);
                out.Int16(TextActor::kTextParameter).String(row.text);
                out.Int16(TextActor::kMaxLengthParameter).Int16(static_cast<int16_t>(row.max_length));
                out.Int16(TextActor::kHorizontalParameter).Int16(row.horizontal);
                out.Int16(TextActor::kVerticalParameter).Int16(row.vertical);
                out.Int16(TextActor::kVisibleParameter).Byte(row.visible ? 1 : 0);
                // For a text, taking the mouse stands for taking input as a whole.
                out.Int16(TextActor::kInputEnabledParameter).Byte(row.takes_mouse ? 1 : 0);
                // Each key is written as a range whose first and last are the same.
                for (const uint16_t key : row.keys) {
                    out.Int16(TextActor::kKeyRangeParameter).Int16(static_cast<int16_t>(key)).Int16(
                        static_cast<int16_t>(key));
                }
                break;
            case AssetKind::kCanvas:
                WriteCreateActor(out, context, CanvasActor::kTypeId, id);
                WriteNameParameter(out, row.name);
                Place(out, row);
                out.Int16(CanvasActor::kVisibleParameter).Byte(row.visible ? 1 : 0);
                out.Int16(CanvasActor::kMouseEnabledParameter).Byte(row.takes_mouse ? 1 : 0);
                break;
            case AssetKind::kHotspot:
                WriteCreateActor(out, context, HotspotActor::kTypeId, id);
                WriteNameParameter(out, row.name);
                Place(out, row);
                out.Int16(HotspotActor::kMouseEnabledParameter).Byte(row.takes_mouse ? 1 : 0);
                out.Int16(HotspotActor::kCursorParameter).Int16(titles::kHandCursorId);
                break;
            case AssetKind::kStage:
                WriteCreateActor(out, context, StageActor::kTypeId, id);
                WriteNameParameter(out, row.name);
                Place(out, row);
                // Left out when the row gives none, so that the stage falls back on its own size.
                if (row.wrap) out.Int16(StageActor::kWrapSizeParameter).Size(*row.wrap);
                break;
            case AssetKind::kCamera:
                WriteCreateActor(out, context, CameraActor::kClassId, id);
                WriteNameParameter(out, row.name);
                Place(out, row);
                out.Int16(CameraActor::kViewOriginParameter).Point(row.view);
                out.Int16(CameraActor::kAttachAtActivationParameter).Byte(1);
                break;
            case AssetKind::kPalette:
                WriteCreateActor(out, context, PaletteActor::kTypeId, id);
                WriteNameParameter(out, row.name);
                // Copied without a check or padding, so the row must bring all 768 bytes.
                out.Int16(PaletteActor::kColoursParameter).Raw(row.colours);
                break;
            case AssetKind::kPrinter:
                WriteCreateActor(out, context, PrinterActor::kTypeId, id);
                WriteNameParameter(out, row.name);
                break;
            // Build sends movies to WriteMovie. The case is here so that the switch names every
            // kind.
            case AssetKind::kMovie: break;
        }
        WriteEndOfParameters(out);
    }

    // The font the context's texts share: one glyph a printable character,
    // and a bar for the caret.
    void WriteFont(FieldWriter& out) {
        // The row number is one past the last row's, and the glyphs all share this one id, told
        // apart by their character codes.
        const std::string chunk = ChunkId('G', spec_, spec_.rows.size());
        WriteCreateActor(out, spec_.context_id, FontActor::kTypeId, font_id_);
        out.Int16(FontActor::kChunkIdParameter).FourCC(chunk);
        WriteEndOfParameters(out);
        // Space to tilde, 95 glyphs. The loop ends because the last is 126, below the largest
        // value a signed char can hold.
        for (char c = kFirstGlyph; c <= kLastGlyph; ++c) {
            const sample::LetteredGlyph glyph = sample::RenderGlyph(c, kGlyphPixelSize, kLetteringEntry);
            chunks_.push_back({chunk, GlyphChunkBody(kTitleOrder, static_cast<uint8_t>(c), 0, glyph.rows_above_baseline,
                                                     7, glyph.grid)});
        }
        // The bar is drawn a second time under the caret's code, so the caret and a typed bar are
        // separate glyphs.
        const sample::LetteredGlyph caret = sample::RenderGlyph('|', kGlyphPixelSize, kLetteringEntry);
        chunks_.push_back({chunk, GlyphChunkBody(kTitleOrder, static_cast<int16_t>(FontActor::kCaretCode), 0,
                                                 caret.rows_above_baseline, 7, caret.grid)});
    }

    PlaceholderScreen::OwnStream MovieStream(const AssetRow& row, size_t i, int16_t stream_id) const {
        MovieStreamBuilder movie(kTitleOrder, MovieIds(i), kMovieFrameSeconds);
        // Two seconds give 20 frames; a length that rounds to none still gives one, so the stream
        // is never without a picture.
        const int frames = std::max(1, static_cast<int>(std::lround(row.seconds / kMovieFrameSeconds)));
        const int32_t frame_ms = static_cast<int32_t>(std::lround(kMovieFrameSeconds * 1000));
        for (int frame = 0; frame < frames; ++frame) {
            // Each frame is drawn anew for its number and carries the probe if it covers the
            // stage. A row's own picture is repeated unchanged.
            const PixelGrid grid = Picture(spec_.name, row, std::to_string(frame + 1));
            // Each frame ends where the next begins, with no gap: the second runs from 100 to 200
            // ms and shows image 2.
            const int32_t end = (frame + 1) * frame_ms;
            movie.Frame()
                .Image({frame + 1, end, 1, grid.width, grid.height, static_cast<int16_t>(grid.width),
                        EncodeRunLength(grid)})
                .Items({{.start = frame * frame_ms, .end = end, .image = frame + 1}});
        }
        PlaceholderScreen::OwnStream own;
        own.stream_id = stream_id;
        own.file_name = row.name + ".stm";
        own.stream.Chunks(movie.Chunks());
        return own;
    }

    // Used by both MovieStream and WriteMovie, so that the ids the actor looks for are the ones
    // its chunks carry. The three differ in their first letter.
    MovieChunkIds MovieIds(size_t i) const {
        return {ChunkId('M', spec_, i), ChunkId('F', spec_, i), ChunkId('W', spec_, i)};
    }

    // Writes its own end mark, as a movie does not pass through WriteRow.
    void WriteMovie(FieldWriter& out, const AssetRow& row, size_t i, int16_t stream_id) const {
        WriteCreateActor(out, spec_.context_id, StreamMovieActor::kClassId, ids_[i]);
        WriteNameParameter(out, row.name);
        WriteMovieStreamParameter(out, stream_id);
        WriteMovieChunkIdParameters(out, MovieIds(i));
        Place(out, row);
        out.Int16(StreamMovieActor::kShownParameter).Byte(row.visible ? 1 : 0);
        for (const double cue : row.cues) WriteHandlerParameter(out, kCueEvent, bc::ValueForm::Time(cue), bc::Block{});
        WriteEndOfParameters(out);
    }

    // A tone that rises and dies away over the row's length.
    static SoundData Tone(const AssetRow& row) {
        // From 220 up to 659 Hz, in whole steps.
        const double pitch = 220.0 + NameHash(row.name) % 440;
        std::vector<int16_t> samples = SineWave(pitch, 0.2, row.seconds);
        const size_t count = samples.size();
        // A twentieth of the sound, plus one so that the division below is never by zero.
        const size_t attack = count / 20 + 1;
        for (size_t s = 0; s < count; ++s) {
            const double rise = s < attack ? static_cast<double>(s) / attack : 1.0;
            // The rise is multiplied by a straight fall over the whole length. Of 2000 samples the
            // rise takes 101, so sample 50 is scaled by 50/101 * 1950/2000, about 0.48. The first
            // sample is silent, which avoids a click at the start.
            samples[s] = static_cast<int16_t>(samples[s] * rise * static_cast<double>(count - s) / count);
        }
        // Half-second blocks.
        return AdpcmSound(samples, kSoundRate / 2);
    }

    const PlaceholderScreenSpec& spec_;
    std::vector<int16_t> ids_;
    int16_t font_id_ = 0;
    titles::Pictures chunks_;
    ChunkSequence sounds_;
};

}  // namespace

std::vector<uint8_t> PlaceholderColours() {
    // Three bytes for each of 256 entries, all zero at first, so entry 0 stays black.
    std::vector<uint8_t> colours(768);
    for (int i = 1; i <= kHueCount; ++i) {
        // Hues a golden angle apart, in two lightnesses, none saturated.
        Hsv(i * 0.381966, 0.55, i % 2 == 0 ? 0.8 : 0.65, &colours[3 * i]);
    }
    for (size_t i = 0; i < kProbeCount; ++i) {
        const ProbeColour& probe = kProbeColours[i];
        // The probes start right after the last hue, so a change of kFirstProbeEntry moves both.
        uint8_t* entry = &colours[3 * (kFirstProbeEntry + i)];
        entry[0] = probe.red;
        entry[1] = probe.green;
        entry[2] = probe.blue;
    }
    for (int c = 0; c < 3; ++c) {
        colours[3 * kFrameEntry + c] = 40;
        colours[3 * kLetteringEntry + c] = 255;
    }
    return colours;
}

// From 1 to kHueCount, so never the see-through entry 0. Different names may share a colour.
uint8_t PlaceholderColourEntry(std::string_view name) { return static_cast<uint8_t>(1 + NameHash(name) % kHueCount); }

// WriteRow draws its pictures through this too, so a test compares with exactly what was put in
// the stream.
PixelGrid PlaceholderPicture(std::string_view screen, const AssetRow& row) {
    return Picture(screen, row, ShortAssetName(row.name));
}

std::string ShortAssetName(std::string_view name) {
    // kind_screen_rest
    const size_t first = name.find('_');
    // For "img_8xb1_Background" the underscores are at 3 and 8, and the rest starts at 9. A name
    // with a single underscore, or with nothing after the second, is returned whole.
    const size_t second = first == std::string_view::npos ? first : name.find('_', first + 1);
    if (second == std::string_view::npos || second + 1 >= name.size()) return std::string(name);
    return std::string(name.substr(second + 1));
}

// The builder lives only for this call, so a temporary spec is fine. A table that breaks the rules
// throws std::logic_error.
PlaceholderScreen BuildPlaceholderScreen(const PlaceholderScreenSpec& spec) { return Builder(spec).Build(); }

}  // namespace vardo::test_support
