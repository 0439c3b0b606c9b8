/*
 * Holds the palette in memory and sends it to the screen, if there is one. A change first narrows
 * its range to the title's entries, then writes the palette, and only then sends colours read back
 * from it, so the screen gets what the palette holds. Keeping aside and putting back share one
 * saved copy, which serves once.
 */
#include "engine/devices/display/palette_manager.h"

#include <algorithm>
#include <vector>

#include "engine/devices/display/display.h"
#include "platform/stage_screen.h"

namespace vardo {

namespace {

PaletteManager* the_manager = nullptr;

void PutEntry(PaletteBytes& palette, int entry, const platform::DeviceColour& colour) {
    palette[3 * static_cast<size_t>(entry)] = colour.red;
    palette[3 * static_cast<size_t>(entry) + 1] = colour.green;
    palette[3 * static_cast<size_t>(entry) + 2] = colour.blue;
}

}  // namespace

PaletteManager::PaletteManager(platform::StageScreen* screen) : screen_(screen) {
    the_manager = this;
    // The title's entries start as a dark blue no image uses, the system's
    // entries as the system's colours.
    for (int entry = 0; entry < kPaletteEntries - 1; ++entry) PutEntry(palette_, entry, {0, 0, 4});
    PutEntry(palette_, 0, kSystemBlack);
    PutEntry(palette_, kPaletteEntries - 1, kSystemWhite);
    ShowEntries(0, kPaletteEntries);
}

PaletteManager::~PaletteManager() {
    // A manager made later has taken over the pointer, and the end of an earlier one must not
    // clear it.
    if (the_manager == this) the_manager = nullptr;
}

PaletteManager* PaletteManager::Instance() { return the_manager; }

PaletteManager::Entries PaletteManager::TitleEntries(int first, int count) {
    // The end comes from the first as given, before 0 becomes 1.
    const int end = static_cast<int>(std::min<int64_t>(int64_t{first} + count, kPaletteEntries - 1));
    // First 0 with count 10 gives [1, 10), nine entries and not ten. The end is exclusive, so its
    // limit of 255 keeps entry 255 out.
    return {std::max(first, kFirstTitleEntry), end};
}

void PaletteManager::ChangeEntries(const Entries& entries, const PaletteBytes& rgb) {
    // First 300 comes out as [300, 255); without this test the copy would get a reversed range
    // outside the palette.
    if (entries.first >= entries.end) return;
    std::copy(rgb.begin() + 3 * entries.first, rgb.begin() + 3 * entries.end, palette_.begin() + 3 * entries.first);
}

void PaletteManager::ShowEntries(int first, int end) {
    if (screen_ == nullptr || first >= end) return;
    std::vector<platform::DeviceColour> colours;
    colours.reserve(static_cast<size_t>(end - first));
    for (int entry = first; entry < end; ++entry) colours.push_back(EntryOf(palette_, entry));
    screen_->SetPaletteEntries(first, colours);
}

int PaletteManager::AnimateEntries(int first, int count, const PaletteBytes& rgb) {
    const Entries entries = TitleEntries(first, count);
    ChangeEntries(entries, rgb);
    ShowEntries(entries.first, entries.end);
    return 0;
}

void PaletteManager::SetEntries(int first, int count, const PaletteBytes& rgb) {
    ChangeEntries(TitleEntries(first, count), rgb);
    PutEntry(palette_, 0, kSystemBlack);
    PutEntry(palette_, kPaletteEntries - 1, kSystemWhite);
    ShowEntries(0, kPaletteEntries);
    // The colours are already on the screen when the frame is copied to it.
    if (Display::DeviceReady()) Display::Instance()->Present();
}

// A second call before the return replaces the copy kept.
void PaletteManager::Deactivate() { saved_ = palette_; }

void PaletteManager::Reactivate() {
    if (!saved_.has_value()) return;
    const PaletteBytes saved = *saved_;
    // Emptied even when the display is not ready, so a later call without a new Deactivate does
    // nothing.
    saved_.reset();
    if (Display::DeviceReady()) SetEntries(0, kPaletteEntries, saved);
}

int NearestColour(const PaletteBytes& palette, int red, int green, int blue, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, kPaletteEntries - 1);
    int best = -1;
    int64_t best_distance = 0;
    for (int entry = first; entry <= last; ++entry) {
        const platform::DeviceColour colour = EntryOf(palette, entry);
        const int64_t dr = int64_t{red} - colour.red;
        const int64_t dg = int64_t{green} - colour.green;
        const int64_t db = int64_t{blue} - colour.blue;
        const int64_t distance = dr * dr + dg * dg + db * db;
        // The first entry is taken whatever its distance, since best_distance holds no real value
        // until then; the strict comparison keeps the lower of two equals.
        if (best < 0 || distance < best_distance) {
            best = entry;
            best_distance = distance;
        }
        if (distance == 0) return entry;
    }
    return best;
}

}  // namespace vardo
