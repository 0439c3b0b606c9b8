/*
 * Follows a title from Init through Run to the tear-down of the engine. The title and the engine
 * services write their steps into one shared list, so the order across both objects can be
 * compared as a whole. The host's window answer decides whether Init goes on, and the message
 * pump, or the lack of one, decides how Run ends.
 */
#include "engine/runtime/shell/title_app.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/events/headless_pump.h"
#include "engine/runtime/shell/stage_size.h"

namespace vardo {
namespace {

using Steps = std::vector<std::string>;

// Counts the tear-downs (each unloads the contexts once) and records the
// start of the context manager.
class CountingServices final : public EngineServices {
public:
    explicit CountingServices(Steps& steps) : steps_(steps) {}
    void UnloadAllContexts() override { steps_.push_back("tear-down"); }
    void StartContextManager(uint16_t boot_stream_id) override {
        steps_.push_back("context manager on " + std::to_string(boot_stream_id));
    }

private:
    Steps& steps_;
};

class TestHost final : public PlatformServices {
public:
    explicit TestHost(EngineServices& services) : PlatformServices(services) {}
    int PrepareWindow() override { return window_answer; }
    double CurrentTime() override { return 0.0; }
    // Zero lets Init go on; the value 1 makes it fail.
    int window_answer = 0;
};

// Records its own steps; with a pump the loop quits at once, without one
// the loop throws.
class RecordingTitle final : public TitleApp {
public:
    explicit RecordingTitle(Steps& steps) : steps_(steps) {}
    bool AfterInit() override {
        steps_.push_back("after init");
        // Answering false does not make Init fail: the tests below still get true from it.
        return false;
    }
    bool CreateDocument() override {
        steps_.push_back("document");
        return true;
    }
    bool BeforeTearDown() override {
        steps_.push_back("before tear-down");
        return true;
    }

private:
    void InstallHooks() override { steps_.push_back("hooks"); }
    Steps& steps_;
};

class TitleAppTest : public ::testing::Test {
protected:
    // The stage size is global, so a test that changed it must not leave it to the next.
    ~TitleAppTest() override { SetStageSize(kTitleStageSize); }

    // The services and the title keep references to this list, so it is declared before them and
    // outlives them.
    Steps steps_;
    CountingServices services_{steps_};
    TestHost host_{services_};
    RecordingTitle title_{steps_};
};

TEST_F(TitleAppTest, IsTheOneCurrentTitle) {
    EXPECT_EQ(TitleApp::Instance(), &title_);
    {
        RecordingTitle second(steps_);
        EXPECT_EQ(TitleApp::Instance(), &second);
    }
    // The first title does not become current again, although it still lives.
    EXPECT_EQ(TitleApp::Instance(), nullptr);
}

TEST_F(TitleAppTest, AWindowThatIsNotReadyEndsInitWithNoHookAndRunDoesNothing) {
    // A size unlike the title's shows that Init sets the stage even when the window then fails.
    SetStageSize(Size(320, 200));
    host_.window_answer = 1;
    EXPECT_FALSE(title_.Init(host_));
    EXPECT_EQ(StageSize(), kTitleStageSize) << "the stage is fixed first";
    EXPECT_EQ(host_.IsEngineUp(), 0);
    EXPECT_EQ(title_.Host(), nullptr);
    title_.Run();
    EXPECT_TRUE(steps_.empty()) << steps_.front();
}

TEST_F(TitleAppTest, InitAndRunTakeTheirStepsInOrderAndTearTheEngineDownOnce) {
    ASSERT_TRUE(title_.Init(host_));
    EXPECT_EQ(host_.IsEngineUp(), 1);
    EXPECT_EQ(title_.Host(), &host_);
    HeadlessPump pump;
    // Without this scripted quit the loop would have no reason to end.
    pump.ScriptQuit();
    title_.Run();
    EXPECT_EQ(title_.Host(), nullptr);
    EXPECT_EQ(EventLoop::Instance(), nullptr);
    host_.TearDownEngine();  // as the host does at its end: nothing is left
    EXPECT_EQ(steps_, (Steps{"hooks", "context manager on 1", "after init", "document", "before tear-down",
                             "tear-down"}));
}

TEST_F(TitleAppTest, ALoopThatThrowsTearsTheEngineDownOnceAndThrowsOn) {
    ASSERT_TRUE(title_.Init(host_));
    // Drops the steps of Init, so that the list below holds only those of Run.
    steps_.clear();
    // Without a message pump the loop cannot run: it throws.
    EXPECT_THROW(title_.Run(), EX_EventLoopStateCantHappen);
    EXPECT_EQ(host_.IsEngineUp(), 0);
    EXPECT_EQ(title_.Host(), nullptr);
    host_.TearDownEngine();
    title_.Run();
    // The throwing path skips the "before tear-down" step, and the later Run adds no second
    // "document".
    EXPECT_EQ(steps_, (Steps{"document", "tear-down"})) << "no second tear-down, no run after it";
}

}  // namespace
}  // namespace vardo
