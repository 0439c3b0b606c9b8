#pragma once
// The screen of a screen name whose subsystem registered no factory: a bare
// screen base named like its context, with no background, whose return
// button goes back to the hub. It shows its sprites and fades in as it is
// made (as the title's screens do, since
// nothing else would fade it in), fades out as it goes, and says on the
// standard output that it stands in.

#include <string>

#include "title/framework/screens/screen_base.h"

namespace vardo {

class StandInScreen final : public ScreenBase {
public:
    StandInScreen(RootDocument& document, std::string name);
    ~StandInScreen() override;
};

}  // namespace vardo
