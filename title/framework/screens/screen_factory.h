#pragma once
// Which screen object each screen context of the title gets. The table holds
// the title's fourteen screen names; a context's name is compared with them
// exactly (case and all), in table order, and the first match's factory makes
// the screen. Each subsystem of screens (the race, the track screens, the
// title screens) registers the factories of its names; the framework links
// none of them, the player program registers them when it starts.
//
// A factory answers none when its screen cannot be made for want of memory:
// MakeScreen is the factory every screen registers, and it turns
// std::bad_alloc into none. A name that no factory was registered for gets
// a stand-in screen from the root document.

#include <array>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace vardo {

class RootDocument;
class ScreenBase;

class ScreenFactory {
public:
    using Factory = std::function<std::unique_ptr<ScreenBase>(RootDocument&)>;

    static constexpr std::array<std::string_view, 14> kScreenNames = {
        "scr_8xb1",  // publisher bumper
        "scr_8xb2",  // maker bumper
        "scr_8xc1",  // credits
        "scr_8xn1",  // hub
        "scr_8xt1",  // title movie
        "scr_8xp1",  // sign-in
        "scr_8x10",  // race
        "scr_8x11",  // track loading
        "scr_8x12",  // race setup
        "scr_8x13",  // track editor
        "scr_8x21",  // garage
        "scr_8x40",  // trophy room
        "scr_8x41",  // press room
        "scr_8x50",  // intermission
    };

    // The position of the name in the table; none when it is not a screen
    // name.
    static const std::string_view* FindName(std::string_view name);

    // Replaces the factory of a screen name; false, with nothing kept, for a
    // name that is not in the table.
    bool Register(std::string_view name, Factory factory);
    // The factory the name's subsystem registered; none when the name is not
    // in the table or none was registered.
    const Factory* Find(std::string_view name) const;

private:
    std::array<Factory, kScreenNames.size()> factories_;
};

// A new screen of the class made with the arguments; none when memory
// cannot be had.
template <typename Screen, typename... Arguments>
std::unique_ptr<ScreenBase> MakeScreenOrNone(RootDocument& document, Arguments&&... arguments) {
    try {
        return std::make_unique<Screen>(document, std::forward<Arguments>(arguments)...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The factory of one screen class.
template <typename Screen>
std::unique_ptr<ScreenBase> MakeScreen(RootDocument& document) {
    return MakeScreenOrNone<Screen>(document);
}

}  // namespace vardo
