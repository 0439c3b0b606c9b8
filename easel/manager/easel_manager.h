#pragma once
// The easel's single live object while a drawing module is in use: it owns
// every drawing tool and knows the current one, owns the current drawing,
// holds the catalogue of the easel's users and drawings (read from the
// easel's data root when the manager is made), and keeps one idea index an
// easel class. The drawing reaches the tools through it.
//
// There is at most one manager, made and ended through CreateEaselManager
// and DestroyEaselManager and reached through CurrentEaselManager.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "easel/catalogue/easel_catalogue.h"
#include "easel/document/easel_document.h"
#include "easel/folders/easel_folders.h"
#include "easel/surface/easel_document_base.h"
#include "easel/surface/easel_tool.h"
#include "easel/surface/easel_tool_host.h"
#include "easel/text/text_tool.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/geometry.h"

namespace vardo {

class ClipArtTool;
class SelectionTool;
class StampTool;

class EaselManager final : public EaselToolHost {
public:
    // Tools answer the codes 0 to 15.
    static constexpr int32_t kToolCount = 16;
    // Selecting this code finishes the current tool's pending work (a text
    // being typed, a floating selection) and keeps the tool.
    static constexpr int32_t kFinishPendingWork = 16;
    static constexpr int32_t kEaselClassCount = 8;

    // Every tool, the disc brush current; no drawing, the idea indexes 0.
    EaselManager();
    // The drawing first, while the tools it reaches are still there.
    ~EaselManager() override;
    EaselManager(const EaselManager&) = delete;
    EaselManager& operator=(const EaselManager&) = delete;

    // ---- Tools ----
    EaselTool& CurrentTool() override { return *current_; }
    int32_t CurrentToolCode() const { return static_cast<int32_t>(current_->Code()); }
    // A code other than the current tool's first finishes the current tool;
    // a code of 0 to 15 then makes its tool current, any other keeps the
    // tool. The area the finish answered is rendered into the target.
    Rect SelectTool(const ToolContext& context, int32_t tool_code) override;
    // Puts the tool in the place of the one that answers its code, which
    // goes (a current tool is replaced as the current one): for tools that
    // stand in for a test.
    void ReplaceTool(std::unique_ptr<EaselTool> tool);
    // While the crazy-line pen is current it takes the shape; otherwise nothing.
    void SetCrazyLine(int32_t code);

    // Copy, paste, flip, mirror and scale act only while the selection tool
    // is current (SelectionTool); otherwise, or without the drawing's
    // images, they answer an empty rectangle. Each answers in target
    // coordinates, as the canvas's events do.
    Rect CopySelection(EaselDocumentBase& document, Bitmap& target, Bitmap& clipboard, const Bitmap* whole_source);
    Rect PasteSelection(EaselDocumentBase& document, Bitmap& target);
    Rect FlipSelection(EaselDocumentBase& document, Bitmap& target);
    Rect MirrorSelection(EaselDocumentBase& document, Bitmap& target);
    Rect ScaleSelection(EaselDocumentBase& document, Bitmap& target, int32_t factor);

    // ---- Stamps ----
    // Each acts only while the stamp tool is current; otherwise it does
    // nothing and answers 0, a size of (0, 0) or an empty rectangle.
    // Loads the stamps when none are loaded.
    void LoadStamps();
    int32_t StampCount() const;
    // The largest width and height of the stamps.
    Size StampSize() const;
    void SelectStamp(int32_t index);
    // The list goes; the current stamp stays.
    void ReleaseStamps();
    // The stamp of the index into any canvas's picture, centred on the point.
    Rect DrawStamp(int32_t index, Bitmap& canvas, Point point) const;

    // ---- Clip art ----
    // Each acts only while the clip-art tool is current, in the same way.
    // The category and how many of its pictures stay loaded at a time.
    void SetClipArtCache(int32_t category, int32_t cache_count);
    int32_t ClipArtCount() const;
    Size ClipArtSize() const;
    void SetClipArtCategory(int32_t category);
    // Places the picture of the index on the drawing, floating under the
    // selection tool, which becomes current; answers in target coordinates.
    // Nothing without the drawing's images or a picture for the index.
    Rect SelectClipArt(int32_t index, EaselDocumentBase& document, Bitmap& target);
    void ReleaseClipArt();
    // The picture of the index into any canvas's picture at the point, by
    // the factor (-4, -2, 1, 2 or 4).
    Rect DrawClipArt(int32_t index, Bitmap& canvas, Point point, int32_t factor);

    // ---- Text ----
    // The lists, the font name and the size answer from the text tool
    // whichever tool is current.
    std::vector<std::string> ListFonts() const;
    String TextFontName() const;
    std::vector<int16_t> ListFontSizes() const;
    int16_t TextFontSize() const;
    TextStyle ListTextStyles() const;
    // The font, size and style change, the style read back and text drawn
    // into a canvas act only while the text tool is current: otherwise they
    // answer an empty rectangle and the style all off.
    Rect SetTextFont(const ToolContext& context, const String& name) override;
    Rect SetTextSize(const ToolContext& context, int16_t size) override;
    Rect SetTextStyle(const ToolContext& context, bool underline, bool italic, bool bold) override;
    TextStyle GetTextStyle() const;
    // In the canvas picture's coordinates, the point the bottom of the
    // first line.
    Rect DrawText(Bitmap& canvas, Point point, std::string_view text, const TextFont& font) const;

    // ---- The drawing ----
    // None while no drawing is open.
    EaselDocument* Document() const { return document_.get(); }
    // Ends the current drawing, takes the colours into the drawing settings
    // and opens a new drawing as the current one; answers its easel code.
    int32_t OpenNewDocument(uint8_t background, uint8_t foreground, Size page_size, int32_t easel_class,
                            int32_t easel_code, int32_t face_count, Ruling ruling);
    void DeleteDocument() { document_.reset(); }

    // ---- Drawings on disk ----
    // The users, their drawings and the quick-start drawings.
    EaselCatalogue& Catalogue() { return catalogue_; }
    const EaselCatalogue& Catalogue() const { return catalogue_; }
    // Ends the current drawing and opens the drawing file as the current
    // one, its faces of the page size (the canvas's), with the colours in
    // the drawing settings. False, with no drawing and the settings as they
    // were, when the file does not open, is refused, or is of another size.
    bool OpenDocumentFile(uint8_t background, uint8_t foreground, Size page_size, std::string_view path);
    // The same for the user's drawing of the art name and for the
    // quick-start drawing of the class's display name; when the catalogue
    // knows no such drawing, nothing happens at all.
    bool OpenUserArt(uint8_t background, uint8_t foreground, Size page_size, std::string_view user,
                     std::string_view art_name);
    bool OpenQuickStart(uint8_t background, uint8_t foreground, Size page_size, int32_t easel_class,
                        std::string_view name);
    // The current drawing saved as the user's (EaselCatalogue::SaveUserArt);
    // 0 without a drawing.
    int32_t SaveUserArt(std::string_view user, std::string_view art_name);

    // ---- Ideas ----
    // 0 for a class outside 0..7.
    uint16_t GetIdeaIndex(int32_t easel_class) const;
    // A class outside 0..7 is ignored.
    void SetIdeaIndex(int32_t easel_class, uint16_t index);
    // The entries of the class's idea folder; 0 for a class outside 0..7.
    int32_t IdeaCount(int32_t easel_class) const;
    // Draws the class's idea of its index at the point, pixels of colour 0
    // left out, and moves the index on. An index past the last idea draws
    // the first. Answers the whole canvas, whatever was drawn.
    Rect DrawIdea(int32_t easel_class, Bitmap& canvas, Point point);

private:
    template <typename Call>
    Rect WithSelection(EaselDocumentBase& document, Bitmap& target, Call&& call);
    // The text tool while it is current, or none.
    TextTool* CurrentText() const { return text_ != nullptr && current_ == text_ ? text_ : nullptr; }
    StampTool* CurrentStamp() const;
    ClipArtTool* CurrentClipArt() const;

    // In the order they are built.
    std::vector<std::unique_ptr<EaselTool>> tools_;
    std::array<EaselTool*, kToolCount> by_code_{};
    SelectionTool* selection_ = nullptr;
    TextTool* text_ = nullptr;
    StampTool* stamp_ = nullptr;
    ClipArtTool* clip_art_ = nullptr;
    EaselTool* current_ = nullptr;
    std::unique_ptr<EaselDocument> document_;
    EaselCatalogue catalogue_{EaselDataRoot()};
    std::array<uint16_t, kEaselClassCount> idea_indexes_{};
};

// The manager, or none.
EaselManager* CurrentEaselManager();
// Makes the manager when there is none; while one exists nothing happens,
// so that its drawing is not lost.
void CreateEaselManager();
// Ends the manager with whatever drawing it has.
void DestroyEaselManager();

}  // namespace vardo
