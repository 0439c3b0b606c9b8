#pragma once
// The placeholder screen builder: from a table of asset rows it declares a
// screen's context with every actor the screen binds, in media of the
// project's own, so a screen's code runs over real engine actors before the
// title's own pictures exist. The sample title's contexts are built with it,
// and any test may build a context of its own.
//
//   const std::vector<AssetRow> rows = {
//       {.kind = AssetKind::kPicture, .name = "img_8xb1_Background", .rect = kStageRect, .layer = 100},
//       {.kind = AssetKind::kMovie, .name = "mov_8xb1_PellamBumper", .rect = {160, 120, 320, 240},
//        .visible = false, .seconds = 2.0},
//       {.kind = AssetKind::kHotspot, .name = "hsp_8xb1_exitScreen", .rect = {160, 120, 320, 240}},
//   };
//   PlaceholderScreen screen = BuildPlaceholderScreen({"scr_8xb1", 200, 20, rows});
//   // screen.context: the context's stream; screen.own_streams: the movies'.
//
// The media:
// - a picture is a framed rectangle in a colour derived from its name, its
//   short name (the part after the screen code) lettered in Liberation
//   Sans; a hole given to it is left transparent, as is colour 0 of a
//   picture of the row's own unless the row is opaque;
// - a sprite's cels and a movie's frames are such rectangles, numbered from
//   1; a movie plays ten frames a second from a stream of its own;
// - a sound is a tone of the row's length at a pitch derived from its name,
//   with the row's cues;
// - a timer ticks once a period, as many times as its row says; a movie
//   cues at the times its row gives;
// - text actors share a font whose glyphs are rendered from Liberation Sans
//   as the context is built, a bar its caret;
// - canvases, hotspots, stages and cameras are as the row places them; a
//   printer is its name alone;
// - a picture row may bring a picture of its own, which takes the framed
//   rectangle's place; a palette row brings its colours.
//
// The probe (screen_probe.h): every picture or movie that covers the whole
// stage carries the screen's probe, and a row that would cover the probe
// without being such a picture is refused (std::logic_error); a row in a
// stage counts as covering wherever its stage lies. A screen whose stage is
// covered by stages of its own (the race's views) shows its probe as a
// picture of its own: a probe row, at the probe's place.
//
// Actors: the screen actor has the context's id; the rows' actors take the
// ids after it in the order of the table, and the font the id after the
// last row's. Stages are declared first, so the actors they hold find them.
// A context that is no screen's (one a screen loads beside its own) has no
// screen actor.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/core/geometry.h"
#include "tests/support/picture_builder.h"
#include "tests/support/stream_file_builder.h"

namespace vardo::test_support {

enum class AssetKind {
    kPicture,
    kSprite,
    kMovie,
    kSound,
    kTimer,
    kText,
    kCanvas,
    kHotspot,
    kStage,
    kCamera,
    kPalette,
    // The screen's probe as a picture of its own, at the probe's place (its
    // rectangle is not read).
    kProbe,
    // A printer; only its name is read.
    kPrinter,
};

// A sprite's sequence: its segment id and its number of cels.
struct SpriteSequence {
    uint16_t id = 0;
    int16_t frames = 0;
};

struct AssetRow {
    AssetKind kind = AssetKind::kPicture;
    std::string name{};
    // Where it lies in its stage and, for what has one, its size: a
    // picture's, a sprite's cels', a movie's frames', a text's box, a
    // canvas's, a hotspot's, a stage's, a camera's window.
    Rect rect{};
    // Its z: smaller is in front.
    int16_t layer = 0;
    // As authored: shown, and taking the mouse.
    bool visible = true;
    bool takes_mouse = false;
    // The stage row it lies in; empty for the root stage.
    std::string stage{};

    // A picture whose colour 0 is drawn (black in the placeholder colours)
    // rather than left see-through.
    bool opaque = false;
    // A picture's transparent hole, in the picture's own coordinates.
    std::optional<Rect> hole{};
    // A picture of the row's own, in place of the framed rectangle; the
    // rectangle's size should be its size.
    std::optional<PixelGrid> picture{};
    // A palette's 768 bytes of red, green and blue.
    std::vector<uint8_t> colours{};
    // A sprite's sequences; with none, the sprite has `frames` cels, which
    // its segments 1200 (forward) and 1201 (backward) run through.
    std::vector<SpriteSequence> sequences{};
    int16_t frames = 4;
    // A movie's or a sound's length, in seconds.
    double seconds = 1.0;
    // A sound's or a movie's cues, in seconds from its start (the media
    // clock reports each as it passes).
    std::vector<double> cues{};
    // A timer's period, in seconds, and how many times it ticks, once a
    // period.
    double period = 1.0;
    int16_t ticks = 1;
    // A text's alignment (the text actor's codes), its longest text and its
    // first text.
    int16_t horizontal = 0;
    int16_t vertical = 0;
    uint16_t max_length = 0;
    std::string text{};
    // The keys a text takes besides its font's characters (such as the
    // backspace, which has no glyph).
    std::vector<uint16_t> keys{};
    // A stage's wrap size; none takes its rectangle's size.
    std::optional<Size> wrap{};
    // A camera's view origin, attached to its stage as it is activated.
    Point view{};
};

struct PlaceholderScreenSpec {
    std::string name;
    // The context's id, which its screen actor carries.
    int16_t context_id = 0;
    // The first stream id of the movies' own streams.
    int16_t first_stream_id = 0;
    std::vector<AssetRow> rows;
    // The colours the context gives the display; empty: the placeholder
    // colours.
    std::vector<uint8_t> colours{};
    // A screen's context, with its screen actor; or a context loaded beside
    // a screen's.
    bool screen = true;
    // The number its chunk ids carry, unique in the title: by default its
    // place among the screen names (35 for a name of no screen).
    int chunk_number = -1;
};

struct PlaceholderScreen {
    // A movie's stream: its id, a file name made from the movie's name, and
    // the stream.
    struct OwnStream {
        int16_t stream_id = 0;
        std::string file_name;
        StreamFileBuilder stream{ByteOrder::LittleEndian};
    };
    StreamFileBuilder context{ByteOrder::LittleEndian};
    std::vector<OwnStream> own_streams;
};

PlaceholderScreen BuildPlaceholderScreen(const PlaceholderScreenSpec& spec);

// The colours every placeholder screen's context gives the display: entry 0
// black, then colours of many hues, the probes' colours, a dark grey for
// the frames and white for the lettering.
std::vector<uint8_t> PlaceholderColours();
// The entry of a placeholder's colour, derived from its name: one of the
// hues, never a probe's.
uint8_t PlaceholderColourEntry(std::string_view name);
// The picture of a picture row, as the builder draws it (for tests that
// compare pixels).
PixelGrid PlaceholderPicture(std::string_view screen, const AssetRow& row);
// The part of an asset name after its kind and screen code
// ("img_8xb1_Background" gives "Background"); the whole name when it has no
// such parts.
std::string ShortAssetName(std::string_view name);

}  // namespace vardo::test_support
