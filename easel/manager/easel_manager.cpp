/*
 * Builds the drawing tools, keeps one of them current and passes the selection and text calls on
 * to them. One list owns the tools; the code table, the typed pointers and the current pointer
 * only refer into it, and ReplaceTool keeps them in step. The selection commands share one guard
 * that checks the current tool and gathers the drawing's images. Opening a drawing replaces the
 * one before it, and the single manager lives behind a function that the free functions at the end
 * use.
 */
#include "easel/manager/easel_manager.h"

#include <utility>

#include "easel/clip_art/clip_art_tool.h"
#include "easel/clip_art/stamp_tool.h"
#include "easel/fill/fill_tool.h"
#include "easel/pens/pen_tool.h"
#include "easel/selection/selection_tool.h"
#include "easel/shapes/ellipse_tool.h"
#include "easel/shapes/rectangle_tool.h"
#include "easel/shapes/triangle_tool.h"
#include "easel/surface/easel_settings.h"

namespace vardo {
namespace {

// A function-local static, so the pointer is ready on first use, whatever the order in which other
// statics are set up.
std::unique_ptr<EaselManager>& TheManager() {
    static std::unique_ptr<EaselManager> manager;
    return manager;
}

}  // namespace

EaselManager::EaselManager() {
    // The pens, then the selection, fill, stamp and clip art, the shapes
    // (the ellipse built free before constrained), and the text.
    for (const ToolCode code : {ToolCode::kDiscBrush, ToolCode::kEraser, ToolCode::kSpray, ToolCode::kBar,
                                ToolCode::kCrazyLine}) {
        tools_.push_back(std::make_unique<PenTool>(code));
    }
    auto selection = std::make_unique<SelectionTool>();
    // The raw pointer is taken before the move, which empties the unique_ptr; the tool keeps its
    // address when the list takes it over. The stamp, clip-art and text tools below follow the
    // same order.
    selection_ = selection.get();
    tools_.push_back(std::move(selection));
    tools_.push_back(std::make_unique<FillTool>());
    // The catalogue has its own member initialiser, so it is complete before this body runs and
    // can be asked for its data root.
    auto stamp = std::make_unique<StampTool>(StampsFolder(catalogue_.DataRoot()));
    stamp_ = stamp.get();
    tools_.push_back(std::move(stamp));
    auto clip_art = std::make_unique<ClipArtTool>(catalogue_.DataRoot());
    clip_art_ = clip_art.get();
    tools_.push_back(std::move(clip_art));
    tools_.push_back(std::make_unique<RectangleTool>(true));
    tools_.push_back(std::make_unique<RectangleTool>(false));
    tools_.push_back(std::make_unique<TriangleTool>(true));
    tools_.push_back(std::make_unique<TriangleTool>(false));
    tools_.push_back(std::make_unique<EllipseTool>(false));
    tools_.push_back(std::make_unique<EllipseTool>(true));
    auto text = std::make_unique<TextTool>();
    text_ = text.get();
    tools_.push_back(std::move(text));
    // The list holds sixteen tools for the sixteen slots, so their codes must all differ. Two
    // tools with one code would leave another slot null, and SelectTool would then make that null
    // pointer current.
    for (const std::unique_ptr<EaselTool>& tool : tools_) by_code_[static_cast<size_t>(tool->Code())] = tool.get();
    current_ = by_code_[static_cast<size_t>(ToolCode::kDiscBrush)];
}

// The explicit reset ends the drawing while all members are alive, whatever order they are
// declared in.
EaselManager::~EaselManager() { document_.reset(); }

Rect EaselManager::SelectTool(const ToolContext& context, int32_t tool_code) {
    Rect area;
    // The old tool finishes while it is still the current one. Choosing its own code again skips
    // this and leaves its pending work alone, while kFinishPendingWork, 16, gets past this test
    // and fails the range check below: the work ends and the tool stays.
    if (tool_code != CurrentToolCode()) area = current_->Finish(context, FinishReason::kLeft);
    if (tool_code >= 0 && tool_code < kToolCount) current_ = by_code_[static_cast<size_t>(tool_code)];
    context.document.Render(area, context.target);
    return area;
}

void EaselManager::ReplaceTool(std::unique_ptr<EaselTool> tool) {
    const int32_t code = static_cast<int32_t>(tool->Code());
    if (code < 0 || code >= kToolCount) return;
    // A reference to the table entry: until it is assigned below, it still names the old tool for
    // the comparisons.
    EaselTool*& slot = by_code_[static_cast<size_t>(code)];
    for (std::unique_ptr<EaselTool>& owned : tools_) {
        if (owned.get() != slot) continue;
        if (current_ == slot) current_ = tool.get();
        // The cast gives null when the new tool is not a SelectionTool, and the selection commands
        // then answer an empty rectangle. The casts below work the same way for their tools.
        if (selection_ == slot) selection_ = dynamic_cast<SelectionTool*>(tool.get());
        if (text_ == slot) text_ = dynamic_cast<TextTool*>(tool.get());
        if (stamp_ == slot) stamp_ = dynamic_cast<StampTool*>(tool.get());
        if (clip_art_ == slot) clip_art_ = dynamic_cast<ClipArtTool*>(tool.get());
        // The slot changes only after the comparisons that need its old value. The move comes last
        // because it deletes the old tool, to which none of the manager's pointers then refers,
        // and because it leaves the parameter empty.
        slot = tool.get();
        owned = std::move(tool);
        return;
    }
}

void EaselManager::SetCrazyLine(int32_t code) {
    if (current_->Code() != ToolCode::kCrazyLine) return;
    // A stand-in put in its place takes no shape.
    if (auto* pen = dynamic_cast<PenTool*>(current_)) pen->SetCrazyLineShape(code);
}

// The guard and set-up shared by the selection commands. The call receives the selection tool and
// a context made of the drawing's images, and the rectangle it answers is converted to screen
// coordinates here, so the callers must not convert it again.
template <typename Call>
Rect EaselManager::WithSelection(EaselDocumentBase& document, Bitmap& target, Call&& call) {
    if (selection_ == nullptr || current_ != selection_) return Rect();
    Bitmap* working = document.WorkingImage();
    Bitmap* overlay = document.OverlayImage();
    if (working == nullptr || overlay == nullptr) return Rect();
    const ToolContext context{document, target, *working, *overlay};
    return document.RectToScreen(call(*selection_, context));
}

Rect EaselManager::CopySelection(EaselDocumentBase& document, Bitmap& target, Bitmap& clipboard,
                                 const Bitmap* whole_source) {
    // Capturing by reference is sound because WithSelection runs the call before it returns and
    // does not keep it.
    return WithSelection(document, target, [&](SelectionTool& tool, const ToolContext& context) {
        return tool.Copy(context, clipboard, whole_source);
    });
}

Rect EaselManager::PasteSelection(EaselDocumentBase& document, Bitmap& target) {
    return WithSelection(document, target,
                         [](SelectionTool& tool, const ToolContext& context) { return tool.Paste(context); });
}

Rect EaselManager::FlipSelection(EaselDocumentBase& document, Bitmap& target) {
    return WithSelection(document, target,
                         [](SelectionTool& tool, const ToolContext& context) { return tool.Flip(context); });
}

Rect EaselManager::MirrorSelection(EaselDocumentBase& document, Bitmap& target) {
    return WithSelection(document, target,
                         [](SelectionTool& tool, const ToolContext& context) { return tool.Mirror(context); });
}

Rect EaselManager::ScaleSelection(EaselDocumentBase& document, Bitmap& target, int32_t factor) {
    return WithSelection(document, target, [factor](SelectionTool& tool, const ToolContext& context) {
        return tool.Scale(context, factor);
    });
}

std::vector<std::string> EaselManager::ListFonts() const {
    // The constructor sets the pointer, so it is null only after ReplaceTool has put a tool of
    // another type in the text tool's place.
    return text_ != nullptr ? text_->ListFonts() : std::vector<std::string>();
}

String EaselManager::TextFontName() const { return text_ != nullptr ? text_->Font().name : String(); }

std::vector<int16_t> EaselManager::ListFontSizes() const {
    return text_ != nullptr ? text_->ListSizes() : std::vector<int16_t>();
}

int16_t EaselManager::TextFontSize() const { return text_ != nullptr ? text_->Font().size : int16_t{0}; }

TextStyle EaselManager::ListTextStyles() const { return TextTool::ListStyles(); }

Rect EaselManager::SetTextFont(const ToolContext& context, const String& name) {
    TextTool* text = CurrentText();
    return text != nullptr ? text->SetFont(context, name) : Rect();
}

Rect EaselManager::SetTextSize(const ToolContext& context, int16_t size) {
    TextTool* text = CurrentText();
    return text != nullptr ? text->SetSize(context, size) : Rect();
}

Rect EaselManager::SetTextStyle(const ToolContext& context, bool underline, bool italic, bool bold) {
    TextTool* text = CurrentText();
    return text != nullptr ? text->SetStyle(context, TextStyle{underline, italic, bold}) : Rect();
}

TextStyle EaselManager::GetTextStyle() const {
    const TextTool* text = CurrentText();
    return text != nullptr ? text->Font().style : TextStyle{};
}

Rect EaselManager::DrawText(Bitmap& canvas, Point point, std::string_view text, const TextFont& font) const {
    const TextTool* tool = CurrentText();
    return tool != nullptr ? tool->RenderText(canvas, point, text, font) : Rect();
}

int32_t EaselManager::OpenNewDocument(uint8_t background, uint8_t foreground, Size page_size, int32_t easel_class,
                                      int32_t easel_code, int32_t face_count, Ruling ruling) {
    // The old drawing ends before the colours change, and the new one is made after them, so its
    // constructor already finds the new colours in the settings.
    document_.reset();
    EaselSettings& settings = CurrentEaselSettings();
    settings.background_colour = background;
    settings.foreground_colour = foreground;
    document_ = std::make_unique<EaselDocument>(*this, easel_class, easel_code, page_size, face_count, ruling);
    return easel_code;
}

uint16_t EaselManager::GetIdeaIndex(int32_t easel_class) const {
    // Class 0 has a slot of its own here, although EaselClassFolder knows no folder for it.
    if (easel_class < 0 || easel_class >= kEaselClassCount) return 0;
    return idea_indexes_[static_cast<size_t>(easel_class)];
}

void EaselManager::SetIdeaIndex(int32_t easel_class, uint16_t index) {
    if (easel_class < 0 || easel_class >= kEaselClassCount) return;
    idea_indexes_[static_cast<size_t>(easel_class)] = index;
}

EaselManager* CurrentEaselManager() { return TheManager().get(); }

void CreateEaselManager() {
    // The pointer is assigned once the constructor is done, so CurrentEaselManager still answers
    // null while the tools are being built.
    if (TheManager() == nullptr) TheManager() = std::make_unique<EaselManager>();
}

// The reset clears the pointer before it deletes the manager, so CurrentEaselManager already
// answers null while the drawing and the tools are going.
void DestroyEaselManager() { TheManager().reset(); }

}  // namespace vardo
