// The player's main window on SDL's dummy video driver: it covers the desktop
// unless the player's settings file asks for a window of the stage's size.
// The one-copy lock: a copy that finds it held by one that does not answer
// says so.
#include "engine/runtime/shell/sdl/sdl_player_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/runtime/shell/engine_services.h"
#include "engine/runtime/shell/platform_services.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/temporary_folder.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

class IdleHost final : public PlatformServices {
public:
    explicit IdleHost(EngineServices& services) : PlatformServices(services) {}
    double CurrentTime() override { return 0.0; }
    int PrepareWindow() override { return 0; }
    void Pause() override {}
    void Resume() override {}
};

TEST(SdlPlayerHostTest, TheWindowedSettingOpensAWindowInsteadOfTheFullScreen) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    test_support::TempRoot root;
    std::filesystem::create_directories(root.Path() / "drive_c/WINDOWS");
    platform::PathMapper mapper(root.Path().string());
    platform::ScopedPaths paths(mapper);
    EngineServices services;
    IdleHost platform_services(services);

    for (const char* windowed : {"0", "1"}) {
        ASSERT_TRUE(platform::WriteProfileString(SdlPlayerHost::kSettingsFile, SdlPlayerHost::kSettingsSection,
                                                 SdlPlayerHost::kWindowedKey, windowed));
        SdlPlayerHost host;
        if (!host.OpenMainWindow("Vardo Speedline", platform_services)) GTEST_SKIP() << "SDL video cannot start";
        const Uint32 flags = SDL_GetWindowFlags(host.Screen()->Window());
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP, std::string(windowed) == "0")
            << "Windowed=" << windowed;
    }
}

TEST(SdlPlayerHostTest, ACopyWhoseRaiseRequestGoesUnansweredEndsSayingSo) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    test_support::TempRoot root;
    std::unique_ptr<platform::PosixTemporaryFolder> folder =
        platform::PosixTemporaryFolder::Open((root.Path() / "run").string());
    ASSERT_NE(folder, nullptr);
    platform::ScopedTemporaryFolder installed(*folder);
    // Held by a copy that takes no requests.
    const int lock = ::open((root.Path() / "run/player.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    SdlPlayerHost host;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host.ClaimSingleInstance());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("a running copy holds the lock but did not answer"), std::string::npos) << said;
    ::close(lock);
}

}  // namespace
}  // namespace vardo
