// The sign-in played by the real player in a window on an X server of the
// test's own, twice on the same user's folders: a new player types a name
// and signs in, and the name is on disk; started again, the player finds
// the name in its slot and signs in with it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "sample/screen_assets.h"
#include "tests/support/player_route.h"

namespace vardo {
namespace {

using test_support::PlayerRun;
using test_support::XStage;

constexpr const char* kSignIn = test_support::kSignInScreen;
constexpr const char* kHub = test_support::kHubScreen;

class SignInRunTest : public test_support::PlayerBlackBox {
protected:
    std::filesystem::path UserData() const {
        return folders_.UserRoot() / "drive_c" / "WINDOWS" / "Pellam" / "Vardo Speedline";
    }
    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Space on the first bumper leads straight to the sign-in.
    static bool ReachSignIn(XStage& stage, PlayerRun& run) {
        return test_support::PassTheOpening(stage, run) && stage.WaitForProbe(kSignIn, run);
    }
    // Does `act` every half second until the hub shows; a spoken prompt
    // takes the first keys and clicks it meets.
    static bool UntilTheHub(XStage& stage, PlayerRun& run, const std::function<void()>& act) {
        return test_support::WaitUntil([&] {
            if (stage.ProbedScreen() == kHub || run.HasEnded()) return true;
            act();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return stage.ProbedScreen() == kHub;
        });
    }
};

TEST_F(SignInRunTest, ANameTypedAtTheFirstStartIsThereAtTheNext) {
    test_support::XvfbServer server(800, 600);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    WriteSampleTitle();
    SetWindowed();
    {
        PlayerRun run({BootStream()}, Environment(server.DisplayName()));
        ASSERT_TRUE(run.Started());
        XStage stage(server.DisplayName());
        ASSERT_TRUE(stage.IsOpen());
        ASSERT_TRUE(ReachSignIn(stage, run)) << "the player said:\n" << run.Output();
        // Keys wait for the screen's first frame; the letters go into the
        // name whatever is being said.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        stage.Type("Ana");
        ASSERT_TRUE(UntilTheHub(stage, run, [&] { stage.PressKey("Return"); })) << "the player said:\n" << run.Output();
        EXPECT_EQ(ReadAll(UserData() / "NAMES"), "Ana\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
        for (int slot = 0; slot < 10; ++slot) {
            EXPECT_TRUE(std::filesystem::is_directory(UserData() / ("USER" + std::to_string(slot)))) << slot;
        }
        ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
    }
    {
        PlayerRun run({BootStream()}, Environment(server.DisplayName()));
        ASSERT_TRUE(run.Started());
        XStage stage(server.DisplayName());
        ASSERT_TRUE(ReachSignIn(stage, run)) << "the player said:\n" << run.Output();
        // The first free slot, 1, is selected: slot 0 is chosen by its
        // hotspot, and Enter signs in with the name read back.
        const Rect slot0 = sample::SignInNameRect(0);
        const Point on_slot0(slot0.x + slot0.width / 2, slot0.y + slot0.height / 2);
        ASSERT_TRUE(UntilTheHub(stage, run, [&] {
            stage.ClickAt(on_slot0);
            stage.PressKey("Return");
        })) << "the player said:\n" << run.Output();
        ASSERT_TRUE(test_support::ClosingEndsThePlayer(stage, run));
    }
}

}  // namespace
}  // namespace vardo
