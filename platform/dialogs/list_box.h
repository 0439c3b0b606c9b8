#pragma once
// A list box with a border: its items one a line, kept sorted (without
// regard to case) when it is told to, at most one selected, and a vertical
// scroll bar while they do not fit. A click on an item, or Up, Down, Page
// Up, Page Down, Home and End, select one; each selection the user makes
// sends the command code kSelectionChanged. The wheel scrolls three items
// a notch.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/dialog_controls.h"
#include "platform/dialogs/scroll_bar.h"

namespace vardo::platform {

class ListBox final : public Control {
public:
    static constexpr int32_t kNoSelection = -1;
    static constexpr int32_t kItemsPerNotch = 3;

    ListBox(int32_t id, const PixelRect& rect, bool sorted) : Control(id, rect), sorted_(sorted) {}

    // UTF-8. Answers where the item went.
    int32_t AddItem(std::string item);
    // At the index given (held to the list), whether the list is sorted or
    // not, as the system's insert does; answers where it went.
    int32_t InsertItem(int32_t index, std::string item);
    void Clear();
    const std::vector<std::string>& Items() const { return items_; }
    // The index of the item equal to the text, or kNoSelection.
    int32_t Find(const std::string& item) const;

    int32_t Selection() const { return selection_; }
    // kNoSelection, or an index (others leave no selection); the list
    // scrolls to show it. Sends nothing.
    void SetSelection(int32_t index);

    int32_t FirstShown() const { return bar_.Position(); }
    int32_t ItemsInView() const;
    // Scrolls so that the item is in view.
    void ScrollIntoView(int32_t index);
    // Where an item in view lies; empty for one out of view.
    PixelRect ItemRect(int32_t index) const;

    bool TakesFocus() const override { return true; }
    std::optional<int32_t> OnMouseDown(int32_t x, int32_t y) override;
    std::optional<int32_t> OnMouseDrag(int32_t x, int32_t y) override;
    std::optional<int32_t> OnMouseUp(int32_t x, int32_t y) override;
    std::optional<int32_t> OnWheel(int32_t notches) override;
    std::optional<int32_t> OnKey(const DialogInput& input) override;
    void CancelPress() override { bar_.Release(); }
    void Paint(TrueColourPicture& picture, const ControlPaint& paint) const override;

private:
    int32_t ItemHeight() const;
    PixelRect ItemsArea() const;
    void UpdateBar() const;
    std::optional<int32_t> Choose(int32_t index);

    bool sorted_;
    std::vector<std::string> items_;
    int32_t selection_ = kNoSelection;
    mutable VerticalScrollBar bar_;
};

}  // namespace vardo::platform
