#pragma once
// What the four screens of the title's opening share: each plays one piece
// of media and hands over to the next screen, fading in as it is made and
// out as it goes, and has no help (the help toggle does nothing).
//
// A screen asks for its switch once: a second trigger (a held key's
// repeat, a movie that ends just after a click) asks for nothing, so a held
// key cannot queue a switch on every repeat.

#include <optional>
#include <string>
#include <string_view>

#include "title/framework/screens/screen_base.h"

namespace vardo {

class OpeningScreen : public ScreenBase {
public:
    static constexpr const char* kSignInScreenName = "scr_8xp1";
    static constexpr int32_t kSpaceKey = 32;

    OpeningScreen(RootDocument& document, std::string name, std::optional<std::string_view> background);
    // Fades out.
    ~OpeningScreen() override;

    void ToggleHelp() override {}

    // Whether the screen has asked for its switch.
    bool HasSwitched() const { return switched_; }

protected:
    // The switch to the screen, the stage frozen until it is entered; only
    // the first call asks for it.
    void SwitchOnce(std::string_view name);
    // The fade-in every one of these screens ends its construction with.
    void FadeInAsBuilt();

private:
    bool switched_ = false;
};

// A key as these screens take it: a press or a repeat, whatever its source.
inline bool IsKeyPress(TitleEvent event) {
    return event == TitleEvent::kKeyDown || event == TitleEvent::kKeyRepeat;
}

}  // namespace vardo
