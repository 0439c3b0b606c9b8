// The sample's sign-in played end to end through the end-to-end kit: a
// first start greets and prompts, a name typed and Enter sign the player in
// on the way to the hub, with NAMES and the player folders written; the
// erase and quit panels; the credits and back. Its frames have their golden
// hashes, and no proxy of the screen is unbound.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/io/file_system.h"
#include "engine/runtime/shell/player_app.h"
#include "platform/paths.h"
#include "sample/sample_title.h"
#include "tests/support/golden_frames.h"
#include "tests/support/held_sound_channel.h"
#include "tests/support/title_run.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/screens/root_document.h"

namespace vardo {
namespace {

using platform::RecordedFrame;
using test_support::GoldenFrame;
using test_support::Step;
using Names = std::vector<std::string>;

constexpr const char* kSignIn = "scr_8xp1";

// The host path of a file in the title's user-data folder.
std::filesystem::path UserFile(std::string_view name) {
    return *platform::Paths().ToHost(TitleFolderPath(name).View());
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SignInPlayTest : public test_support::TitleRun {
protected:
    // The actor's answer to a query without arguments, as a truth value.
    static bool Asks(std::string_view actor_name, uint16_t method) {
        Actor* actor = ActorNamed(actor_name);
        if (actor == nullptr) return false;
        ScriptValue answer;
        actor->HandleMethod(method, answer, 0, nullptr);
        return answer.IsTrue();
    }
    static bool CaretShown(std::string_view text) { return Asks(text, method_ids::kTextGetFlag610); }
    static bool Visible(std::string_view actor) { return Asks(actor, method_ids::kIsVisible); }
    // The caret of the text has been off for a tenth of a second, so a
    // frame shows it off whatever the blink's phase when the step began.
    std::function<bool()> CaretOffAWhile(std::string_view text) {
        return [this, text = std::string(text), since = std::make_shared<std::optional<double>>()] {
            if (CaretShown(text)) {
                since->reset();
                return false;
            }
            if (!*since) *since = ClockSeconds();
            return ClockSeconds() - **since >= 0.1;
        };
    }
};

TEST_F(SignInPlayTest, AFirstPlayerTypesANameAndSignsInOnTheWayToTheHub) {
    BootAt(kSignIn);
    std::string probe;
    Names unbound{"not looked at"};
    RecordedFrame faded_in, caret_on;
    bool caret_was_on = false;
    std::vector<Step> steps;
    steps.push_back({"the sign-in", Displayed(kSignIn), [&] {
                         probe = std::string(ProbedScreen().value_or("none"));
                         unbound = UnboundProxies();
                         faded_in = Snapshot();
                     }});
    steps.push_back({"the greeting", ClipEnded("snd_8xp1_Hello"), [] {}});
    steps.push_back({"the first prompt", ClipEnded("snd_8xp1_JustTypeInYourName"), [] {}});
    steps.push_back({"the caret on", [] { return CaretShown("text_8xp1_Name0"); }, [] {}});
    steps.push_back({"the caret drawn", SecondsLater(0.1), [&] {
                         caret_was_on = CaretShown("text_8xp1_Name0");
                         caret_on = Snapshot();
                         Type("Ana");
                         Key('\r');
                     }});
    steps.push_back({"the hub", Displayed("scr_8xn1"), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_TRUE(boxes_.Shown().empty());
    EXPECT_EQ(ScreensShown(), (Names{kSignIn, "scr_8xn1"}));
    EXPECT_EQ(probe, kSignIn);
    EXPECT_EQ(unbound, Names{});
    EXPECT_TRUE(caret_was_on);

    EXPECT_EQ(ReadAll(UserFile("NAMES")), "Ana\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    for (int slot = 0; slot < 10; ++slot) {
        EXPECT_TRUE(std::filesystem::is_directory(UserFile("USER" + std::to_string(slot)))) << slot;
    }
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->current_player_slot, 0);
    EXPECT_EQ(Document()->current_player_name, "Ana");
    EXPECT_TRUE(Document()->name_typed) << "the text took the letters";
    EXPECT_EQ(Document()->player_files.PlayerFolder(), "C:\\WINDOWS\\Pellam\\Vardo Speedline\\USER0\\");

    const GoldenFrame golden[] = {
        {"sign-in faded in", 0x01a02f0beeb778f7ull},
        {"sign-in with the caret on", 0x3da539ad6131c41dull},
    };
    test_support::ExpectGoldenFrame(faded_in, golden[0]);
    test_support::ExpectGoldenFrame(caret_on, golden[1]);
}

// No sound can have the sound channel from the bumper on: the greeting,
// the prompt and the flag's sound fail to start, and the player still
// types a name and signs in on the way to the hub.
TEST_F(SignInPlayTest, SoundsThatCannotPlayDoNotHoldTheSignInUp) {
    BootAt("scr_8xb1");
    test_support::HeldSoundChannel channel;
    std::vector<Step> steps;
    steps.push_back({"the bumper", Displayed("scr_8xb1"), [&] {
                         ASSERT_TRUE(channel.Take());
                         Key(' ');
                     }});
    steps.push_back({"the caret on", [] { return CaretShown("text_8xp1_Name0"); }, [&] {
                         Type("Ana");
                         Key('\r');
                     }});
    steps.push_back({"the hub", Displayed("scr_8xn1"), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->current_player_name, "Ana");
}

// What the name text makes of the keys: a space never goes in, and the
// backspace takes back the last letter.
TEST_F(SignInPlayTest, ANameHoldsNoSpaceAndTheBackspaceMendsIt) {
    BootAt(kSignIn);
    std::vector<Step> steps;
    steps.push_back({"the sign-in", Displayed(kSignIn), [] {}});
    steps.push_back({"the greeting", ClipEnded("snd_8xp1_Hello"), [] {}});
    steps.push_back({"the first prompt", ClipEnded("snd_8xp1_JustTypeInYourName"), [&] {
                         Type("Anx");
                         Key('\b');
                         Type(" a");
                         Key('\r');
                     }});
    steps.push_back({"the hub", Displayed("scr_8xn1"), [&] { Quit(); }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(ReadAll(UserFile("NAMES")), "Ana\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->current_player_name, "Ana");
}

// A saved player is erased after the question is answered no, then the
// quit panel's yes says goodbye and ends the title.
TEST_F(SignInPlayTest, TheEraseAndQuitPanels) {
    sample::SampleTitleOptions options;
    options.user_files = {{"NAMES", "Ana\r\n"}};
    BootAt(kSignIn, options);
    std::optional<RecordedFrame> erase_panel, quit_panel;
    bool panel_gone = false;
    std::vector<Step> steps;
    steps.push_back({"the sign-in", Displayed(kSignIn), [] {}});
    steps.push_back({"the prompt", ClipEnded("snd_8xp1_ToggleThe"), [&] { Click("hsp_8xp1_Name0"); }});
    steps.push_back({"Ana selected", After(2), [&] { Click("hsp_8xp1_Delete"); }});
    steps.push_back({"the erase question", ClipEnded("mov_8xp1_delete"), [] {}});
    steps.push_back({"the erase panel drawn", CaretOffAWhile("text_8xp1_Name0"), [&] {
                         erase_panel = Snapshot();
                         Click("img_8xp1_noWay");
                     }});
    steps.push_back({"no", ClipEnded("mov_8xp1_noWay"), [] {}});
    steps.push_back({"the panel gone", After(2), [&] {
                         panel_gone = !Visible("img_8xp1_confirmBackground");
                         Click("hsp_8xp1_quit");
                     }});
    steps.push_back({"the quit question", ClipEnded("mov_8xp1_quit"), [] {}});
    steps.push_back({"the quit panel drawn", CaretOffAWhile("text_8xp1_Name0"), [&] {
                         quit_panel = Snapshot();
                         Click("img_8xp1_ok");
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(ScreensShown(), (Names{kSignIn}));
    EXPECT_TRUE(panel_gone);
    EXPECT_EQ(ReadAll(UserFile("NAMES")), "Ana\r\n") << "no is no";
    const GoldenFrame golden[] = {
        {"sign-in erase panel", 0x7dc1fd752547a347ull},
        {"sign-in quit panel", 0x42ca1ba7b9014ac2ull},
    };
    ASSERT_TRUE(erase_panel.has_value());
    ASSERT_TRUE(quit_panel.has_value());
    test_support::ExpectGoldenFrame(*erase_panel, golden[0]);
    test_support::ExpectGoldenFrame(*quit_panel, golden[1]);
}

// The quit panel's credits button; a key at the credits comes back, where
// the caret blinks at once and no greeting plays.
TEST_F(SignInPlayTest, TheCreditsAndBack) {
    BootAt(kSignIn);
    bool caret_timer_at_once = false;
    bool greeted_again = true;
    Names unbound{"not looked at"};
    int16_t slot_at_the_credits = -1;
    std::vector<Step> steps;
    steps.push_back({"the sign-in", Displayed(kSignIn), [] {}});
    steps.push_back({"the prompt", ClipEnded("snd_8xp1_JustTypeInYourName"), [&] { Click("hsp_8xp1_quit"); }});
    steps.push_back({"the quit panel", ClipEnded("mov_8xp1_quit"), [&] { Click("hsp_8xp1_credits"); }});
    steps.push_back({"the credits", Displayed("scr_8xc1"), [&] {
                         slot_at_the_credits = Document()->current_player_slot;
                         Key('a');
                     }});
    steps.push_back({"the sign-in again", Displayed(kSignIn), [&] {
                         caret_timer_at_once = IsPlaying("tmr_8xp1_Cursor");
                         greeted_again = IsPlaying("snd_8xp1_Hello");
                         unbound = UnboundProxies();
                         Quit();
                     }});
    EXPECT_EQ(Play(std::move(steps)), PlayerApp::kNormalExit);
    EXPECT_EQ(ScreensShown(), (Names{kSignIn, "scr_8xc1", kSignIn}));
    EXPECT_TRUE(caret_timer_at_once);
    EXPECT_FALSE(greeted_again);
    EXPECT_EQ(unbound, Names{});
    EXPECT_EQ(slot_at_the_credits, 0) << "the credits sign in the selected slot, empty or not";
}

}  // namespace
}  // namespace vardo
