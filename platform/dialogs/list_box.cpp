/*
 * Holds a list of strings with at most one selected index, and turns clicks, keys and the wheel
 * into selection and scrolling. The scroll position is kept in the scroll bar alone, so the bar is
 * given the current item count and rows in view before its position or need is relied on for
 * layout and input. Keys pass through Choose and clicks go straight to SetSelection; both scroll
 * the item into view, and only the user's routes answer a command code.
 */
#include "platform/dialogs/list_box.h"

#include <algorithm>

#include "platform/dialogs/picture_text.h"

namespace vardo::platform {
namespace {

constexpr int32_t kBorder = 2;
constexpr uint32_t kSelectionFace = Rgb(0x00, 0x00, 0x80);

// Before, without regard to ASCII case; equal ones by their bytes.
bool SortsBefore(const std::string& a, const std::string& b) {
    // Only A to Z are folded, so 'A' (0x41) compares as 'a' (0x61), while bytes of multi-byte
    // UTF-8 characters compare as they are.
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; };
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int left = lower(static_cast<unsigned char>(a[i]));
        const int right = lower(static_cast<unsigned char>(b[i]));
        if (left != right) return left < right;
    }
    // With an equal common part the shorter goes first: "Abc" before "abcd".
    if (a.size() != b.size()) return a.size() < b.size();
    // Items that differ in case alone still get a fixed order: "ABC" before "abc".
    return a < b;
}

}  // namespace

int32_t ListBox::ItemHeight() const {
    const DialogFont* font = FontOfDialog();
    // At least 1, because ItemsInView and OnMouseDown divide by it.
    return font != nullptr ? std::max(font->TextHeight(), 1) : 1;
}

PixelRect ListBox::ItemsArea() const {
    const PixelRect inside = InsetRect(Rect(), kBorder);
    UpdateBar();
    const int32_t bar = bar_.Needed() ? VerticalScrollBar::kWidth : 0;
    return PixelRect{inside.x, inside.y, inside.width - bar, inside.height};
}

// Counts whole rows: an inside height of 100 with items 16 high gives 6, and the 4 pixels left
// stay blank. It is 1 even when no whole row fits, so paging and scrolling always have a step.
int32_t ListBox::ItemsInView() const { return std::max(InsetRect(Rect(), kBorder).height / ItemHeight(), 1); }

// Const so that Paint and ItemsArea can call it; bar_ is mutable for this. SetRange also pulls the
// position back when the list or the view has changed so that it lies past the end.
void ListBox::UpdateBar() const {
    const PixelRect inside = InsetRect(Rect(), kBorder);
    bar_.SetRange(static_cast<int32_t>(items_.size()), ItemsInView());
    bar_.Place(PixelRect{inside.x + inside.width - VerticalScrollBar::kWidth, inside.y, VerticalScrollBar::kWidth,
                         inside.height});
}

int32_t ListBox::AddItem(std::string item) {
    auto place = items_.end();
    // upper_bound puts a duplicate after the ones already there. The search relies on the items
    // being in SortsBefore order.
    if (sorted_) place = std::upper_bound(items_.begin(), items_.end(), item, SortsBefore);
    return InsertItem(static_cast<int32_t>(place - items_.begin()), std::move(item));
}

int32_t ListBox::InsertItem(int32_t index, std::string item) {
    index = std::clamp(index, 0, static_cast<int32_t>(items_.size()));
    items_.insert(items_.begin() + index, std::move(item));
    // The selection stays with its item, not its index: with 2 selected, an insert at 2 or before
    // makes it 3, and one at 3 leaves it.
    if (selection_ != kNoSelection && selection_ >= index) ++selection_;
    UpdateBar();
    Changed();
    return index;
}

void ListBox::Clear() {
    items_.clear();
    selection_ = kNoSelection;
    bar_.SetPosition(0);
    UpdateBar();
    Changed();
}

int32_t ListBox::Find(const std::string& item) const {
    const auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? kNoSelection : static_cast<int32_t>(found - items_.begin());
}

void ListBox::SetSelection(int32_t index) {
    const int32_t kept = index >= 0 && index < static_cast<int32_t>(items_.size()) ? index : kNoSelection;
    // Done before the early return, so selecting the current item again still brings it back into
    // view.
    if (kept != kNoSelection) ScrollIntoView(kept);
    if (kept == selection_) return;
    selection_ = kept;
    Changed();
}

void ListBox::ScrollIntoView(int32_t index) {
    UpdateBar();
    const int32_t first = bar_.Position();
    const int32_t shown = ItemsInView();
    bool moved = false;
    if (index < first) moved = bar_.SetPosition(index);
    // Scrolls just far enough to make the item the last row: first 5, 6 shown and index 12 give
    // position 7, which shows 7 to 12.
    if (index >= first + shown) moved = bar_.SetPosition(index - shown + 1);
    if (moved) Changed();
}

PixelRect ListBox::ItemRect(int32_t index) const {
    const int32_t row = index - FirstShown();
    if (index < 0 || index >= static_cast<int32_t>(items_.size()) || row < 0 || row >= ItemsInView()) return {};
    const PixelRect area = ItemsArea();
    return PixelRect{area.x, area.y + row * ItemHeight(), area.width, ItemHeight()}.Intersection(area);
}

std::optional<int32_t> ListBox::Choose(int32_t index) {
    if (items_.empty()) return std::nullopt;
    const int32_t kept = std::clamp(index, 0, static_cast<int32_t>(items_.size()) - 1);
    // Compared before SetSelection overwrites selection_. A key that is held at either end of the
    // list scrolls to the item but sends no command.
    const bool changed = kept != selection_;
    SetSelection(kept);
    if (!changed) return std::nullopt;
    return kSelectionChanged;
}

std::optional<int32_t> ListBox::OnMouseDown(int32_t x, int32_t y) {
    UpdateBar();
    // The bar is asked first, and a press on it never reaches the items.
    if (bar_.Needed() && bar_.Bar().Contains(x, y)) {
        if (bar_.Press(x, y)) Changed();
        return std::nullopt;
    }
    const PixelRect area = ItemsArea();
    if (!area.Contains(x, y)) return std::nullopt;
    const int32_t index = FirstShown() + (y - area.y) / ItemHeight();
    if (index >= static_cast<int32_t>(items_.size())) return std::nullopt;
    // A click tells even when the item was selected already.
    SetSelection(index);
    return kSelectionChanged;
}

std::optional<int32_t> ListBox::OnMouseDrag(int32_t, int32_t y) {
    if (bar_.Drag(y)) Changed();
    return std::nullopt;
}

std::optional<int32_t> ListBox::OnMouseUp(int32_t, int32_t) {
    bar_.Release();
    return std::nullopt;
}

std::optional<int32_t> ListBox::OnWheel(int32_t notches) {
    UpdateBar();
    // Positive notches go towards the start: from position 10, two notches lead to 4. The bar
    // holds the result to its range.
    if (bar_.SetPosition(bar_.Position() - notches * kItemsPerNotch)) Changed();
    return std::nullopt;
}

std::optional<int32_t> ListBox::OnKey(const DialogInput& input) {
    if (input.kind != DialogInput::Kind::kKeyDown) return std::nullopt;
    const int32_t last = static_cast<int32_t>(items_.size()) - 1;
    // A page is one item less than the view, so one item of the old view stays in sight: 6 rows
    // move by 5.
    const int32_t page = std::max(ItemsInView() - 1, 1);
    const int32_t at = selection_;
    switch (input.key) {
        case DialogKey::kUp: return Choose(at == kNoSelection ? 0 : at - 1);
        case DialogKey::kDown: return Choose(at == kNoSelection ? 0 : at + 1);
        case DialogKey::kPageUp: return Choose(at == kNoSelection ? 0 : at - page);
        case DialogKey::kPageDown: return Choose(at == kNoSelection ? page : at + page);
        case DialogKey::kHome: return Choose(0);
        // For an empty list last is -1, but Choose returns before it clamps.
        case DialogKey::kEnd: return Choose(last);
        default: return std::nullopt;
    }
}

void ListBox::Paint(TrueColourPicture& picture, const ControlPaint& paint) const {
    UpdateBar();
    DrawSunkenFrame(picture, Rect());
    picture.Fill(InsetRect(Rect(), kBorder), dialog_colour::kHighlight);
    if (bar_.Needed()) bar_.Paint(picture, Enabled());
    const Font* font = paint.font.Face();
    const uint32_t colour = Enabled() ? dialog_colour::kText : dialog_colour::kGreyText;
    for (int32_t row = 0; row < ItemsInView(); ++row) {
        const int32_t index = FirstShown() + row;
        if (index >= static_cast<int32_t>(items_.size())) break;
        const PixelRect item = ItemRect(index);
        const bool selected = index == selection_;
        if (selected) picture.Fill(item, kSelectionFace);
        if (font != nullptr) {
            DrawTextInBox(picture, *font, items_[index], PixelRect{item.x + 2, item.y, item.width - 2, item.height},
                          selected ? dialog_colour::kHighlight : colour, TextLayout::kLine);
        }
    }
}

}  // namespace vardo::platform
