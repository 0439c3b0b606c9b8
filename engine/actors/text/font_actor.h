#pragma once
// A font (type 27): the glyph pictures of one typeface, one per character
// code, read from the chunks of its stream before it is activated. Text
// actors look glyphs up in it and set their lines by its ascent and
// descent. It draws nothing and answers no script methods.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/title/actor.h"

namespace vardo {

struct Glyph {
    uint16_t code = 0;
    // Pixels added to the picture's width to advance the pen.
    int16_t spacing = 0;
    // Rows of the picture above the baseline; 0: the whole picture stands on it.
    int16_t baseline = 0;
    std::unique_ptr<Bitmap> bitmap;

    // The pen's advance over this glyph, in the 16 bits text layout sums in.
    uint16_t Advance() const;
    // Rows of the picture above the baseline as drawn: its height for baseline 0.
    int32_t RowsAboveBaseline() const;
};

class FontActor final : public Actor, public ChunkHandler {
public:
    static constexpr uint16_t kTypeId = 27;
    static constexpr uint16_t kChunkIdParameter = 27;
    // The picture text actors draw as their caret.
    static constexpr uint16_t kCaretCode = 260;

    FontActor(uint16_t id, LoadedContext* context);
    ~FontActor() override;

    void HandleMethod(uint16_t, ScriptValue&, uint16_t, const ScriptValue*) override {}
    uint16_t TypeId() const override { return kTypeId; }
    void ReadParameter(DataReader& reader, uint16_t parameter_id) override;
    // Stops taking glyph chunks and works out the averages.
    void Activate() override;

    // Glyph chunks: code, spacing and baseline (int16 each), then a picture
    // header. A chunk whose picture the check refuses adds no glyph.
    int BeginChunk(uint8_t*& body, uint32_t size) override;
    void ChunkComplete(uint8_t* body, uint32_t size, const ChunkInfo& info) override;
    void EndChunk(uint8_t* body, uint32_t size) override;

    // Appends a glyph and takes it into the sums and line metrics.
    void AddGlyph(uint16_t code, int16_t spacing, int16_t baseline, std::unique_ptr<Bitmap> bitmap);
    // The first glyph in arrival order with the code, or none.
    const Glyph* FindGlyph(uint16_t code) const;
    const std::vector<Glyph>& Glyphs() const { return glyphs_; }

    int16_t Ascent() const { return ascent_; }
    int16_t Descent() const { return descent_; }
    int16_t LineHeight() const { return static_cast<int16_t>(ascent_ + descent_); }
    // Set at activation; 0 without glyphs.
    uint16_t AverageWidth() const { return average_width_; }
    uint16_t AverageHeight() const { return average_height_; }

private:
    void StopTakingChunks();

    std::vector<Glyph> glyphs_;
    // The first glyph of each code, so lookups cost the same for every code.
    std::unordered_map<uint16_t, size_t> first_of_code_;
    std::unique_ptr<PixelBuffer> pending_;
    bool handler_registered_ = false;
    uint32_t sum_of_heights_ = 0;
    uint32_t sum_of_widths_ = 0;
    uint16_t average_height_ = 0;
    uint16_t average_width_ = 0;
    int16_t ascent_ = 0;
    int16_t descent_ = 0;
};

}  // namespace vardo
