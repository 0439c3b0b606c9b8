#pragma once
// The player's one palette on the device: entries 1 to 254 belong to the
// title, 0 and 255 stay the system's black and white. The display animates
// and sets its entries; the screen shows them. Our screen behaves as the
// 256-colour palette device the title was made for: animating entries
// recolours what the screen shows, and setting entries also copies the
// display's whole frame to the screen.
//
// While the program is away (lost the focus or minimised) the palette is
// kept aside and put back when it returns. One object, reached through
// Instance(), which the constructor sets and the destructor clears.

#include <cstdint>
#include <optional>

#include "engine/devices/display/palette.h"

namespace vardo::platform {
class StageScreen;
}

namespace vardo {

class PaletteManager {
public:
    // `screen` (which may be null: nothing is shown) must outlive the manager.
    explicit PaletteManager(platform::StageScreen* screen);
    ~PaletteManager();
    PaletteManager(const PaletteManager&) = delete;
    PaletteManager& operator=(const PaletteManager&) = delete;

    static PaletteManager* Instance();

    // Always: the screen shows palette indices.
    bool IsPaletteDevice() const { return true; }

    // Entries from `first` (0 taken as 1) up to first + count (at most 255,
    // from the first as given) take the colours of `rgb` (indexed by entry,
    // 3 bytes each). AnimateEntries answers 0; SetEntries also gives entries
    // 0 and 255 their system colours again and has the display copy its
    // whole frame to the screen.
    int AnimateEntries(int first, int count, const PaletteBytes& rgb);
    void SetEntries(int first, int count, const PaletteBytes& rgb);
    const PaletteBytes& ReadPalette() const { return palette_; }

    // Keeps the palette aside (the program went away).
    void Deactivate();
    // Puts the palette kept aside back when the display exists, and forgets it.
    void Reactivate();

private:
    // The entries the title may change: [first, end).
    struct Entries {
        int first;
        int end;
    };
    static Entries TitleEntries(int first, int count);
    void ChangeEntries(const Entries& entries, const PaletteBytes& rgb);
    void ShowEntries(int first, int end);

    platform::StageScreen* screen_;
    PaletteBytes palette_{};
    std::optional<PaletteBytes> saved_;
};

// The entry of palette[first..last] nearest to the colour (squared distance
// over the three channels): the lower of equally near entries, the first
// exact match at once; first is at least 0 and last at most 255; −1 for an
// empty range.
int NearestColour(const PaletteBytes& palette, int red, int green, int blue, int first, int last);

}  // namespace vardo
