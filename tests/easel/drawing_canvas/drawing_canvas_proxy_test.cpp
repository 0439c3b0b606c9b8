// The drawing-canvas proxy against a recording entry: what each operation
// sends (the colours of EaselInit swapped into the call's order, the sweep
// over the canvas's size, the five arguments of a copy, the colour's 16-bit
// entry and flag byte), what the getters make of the answers, the two
// flags, and the mouse hooks, each of which lets the screen have the event.
#include "easel/drawing_canvas/drawing_canvas_proxy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/events/events.h"
#include "tests/support/title_test_host.h"
#include "title/framework/base/method_ids.h"

namespace vardo {
namespace {

using test_support::HostActor;
using test_support::Lines;
using test_support::RecordingTarget;
using test_support::TitleTestHost;

constexpr uint16_t kScreen = 30;

// The recording entry: each call one line of the host's log, answered from
// the test's value.
TitleTestHost* recording_host = nullptr;
// The entry is a plain function and cannot carry the fixture, so the host and the answer are kept
// outside it. World sets both again for each test.
ScriptValue recorded_answer;
void RecordingDispatch(ScriptValue& result, uint16_t count, const ScriptValue* arguments) {
    recording_host->Note("easel " + test_support::ArgumentsText(count, arguments));
    result = recorded_answer;
}

class DrawingCanvasProxyTest : public ::testing::Test {
protected:
    // The actors, there before the proxies bind to them.
    struct World {
        // This runs as a member's constructor, between the host and the proxy, because the actors
        // must be declared before a proxy looks them up by name.
        explicit World(TitleTestHost& host) {
            recording_host = &host;
            recorded_answer = ScriptValue();
            host.DeclareScreen(kScreen, "scr_8x13");
            for (const char* name : {"cvs_draw", "cvs_clip", "cvs_source", "cvs_other"}) host.AddActor(name, kScreen);
            host.Answer("cvs_draw", method_ids::kGetWidth, ScriptValue::OfFloat(200));
            host.Answer("cvs_draw", method_ids::kGetHeight, ScriptValue::OfFloat(150));
            // The cursor has fractions on both sides of 0 to show how positions are cut: 12.9
            // becomes 12 and -7.9 becomes -7, toward zero and not down to -8.
            host.Answer("cvs_draw", method_ids::kGetCursorX, ScriptValue::OfFloat(12.9));
            host.Answer("cvs_draw", method_ids::kGetCursorY, ScriptValue::OfFloat(-7.9));
        }
    };

    // The ids are given by the host at run time, so the expected texts are built from them and not
    // written out.
    std::string Aid(const char* name) { return "aid " + std::to_string(host_.FindActor(name)->Id()); }
    // The calls of the entry since the last look.
    Lines Sent() {
        // Taking the log empties it, so each look sees only the calls since the last one. Lines of
        // other kinds are dropped with it.
        Lines sent;
        for (const std::string& line : host_.TakeLog()) {
            if (line.rfind("easel ", 0) == 0) sent.push_back(line);
        }
        return sent;
    }

    // The order of the members is needed: the host, then the actors, then what binds to them. They
    // go in reverse, so the host can still record what a proxy that is active at the end sends as
    // it goes.
    TitleTestHost host_;
    World world_{host_};
    RecordingTarget owner_{host_, "screen"};
    DrawingCanvasProxy proxy_{"cvs_draw", &owner_, nullptr, RecordingDispatch};
    ActorLink clip_{"cvs_clip", nullptr};
    ActorLink source_{"cvs_source", nullptr};
    ActorLink other_{"cvs_other", nullptr};
};

TEST_F(DrawingCanvasProxyTest, EachOperationSendsItsCallAndTheGettersReadTheAnswer) {
    EXPECT_EQ(DrawingCanvasProxy::Kind(), ProxyKind::kDrawingCanvas);
    EXPECT_FALSE(proxy_.IsEaselActive());
    EXPECT_TRUE(proxy_.IsDrawingEnabled());
    const std::string draw = Aid("cvs_draw");
    struct Case {
        const char* what;
        std::function<double()> call;
        Lines sent;
        ScriptValue answer = ScriptValue();
        double expected = 0;
    };
    // This wraps an operation without a result as one that returns 0, which matches the default of
    // expected, so operations and getters share one table.
    auto done = [](auto operation) {
        return [operation] {
            operation();
            return 0.0;
        };
    };
    // The cases are one sequence on one proxy, and their order matters. The second init sends
    // nothing because the first is still active, and the last terminate sends nothing because the
    // one before it ended the easel. Numbers are narrowed on the way: colour 0x1FFFE keeps its low
    // 16 bits, 0xFFFE, sent as -2; flag 0x101 has the low byte 1 and is true, while 0x100 has 0
    // and is false. An answer of 65537 reads as tool 1, and -1 as colour 65535.
    const Case cases[] = {
        {"terminate while inactive", done([&] { proxy_.EaselTerminate(); }), {}},
        {"init: background first", done([&] { proxy_.EaselInit(254, 255); }),
         {"easel (float 1, float 1)", "easel (float 2, float 1, " + draw + ", float 255, float 254, float 0)"}},
        {"a second init", done([&] { proxy_.EaselInit(1, 2); }), {}},
        {"tool", done([&] { proxy_.SetTool(14); }), {"easel (float 3, float 23, " + draw + ", float 14)"}},
        {"tool asked", [&] { return proxy_.GetTool(); }, {"easel (float 3, float 24)"}, ScriptValue::OfFloat(14.9), 14},
        {"tool as 16 bits", [&] { return proxy_.GetTool(); }, {"easel (float 3, float 24)"},
         ScriptValue::OfFloat(65537), 1},
        {"colour: 16-bit entry, the flag's low byte", done([&] { proxy_.SetColor(0x1FFFE, 0x101); }),
         {"easel (float 3, float 25, " + draw + ", float -2, bool 1)"}},
        {"colour without glitter", done([&] { proxy_.SetColor(254, 0x100); }),
         {"easel (float 3, float 25, " + draw + ", float 254, bool 0)"}},
        {"colour asked, unsigned", [&] { return proxy_.GetColor(); }, {"easel (float 3, float 26)"},
         ScriptValue::OfFloat(-1), 65535},
        {"size", done([&] { proxy_.SetSize(2); }), {"easel (float 3, float 45, float 2)"}},
        {"size asked", [&] { return proxy_.GetSize(); }, {"easel (float 3, float 46)"}, ScriptValue::OfFloat(-2.5), -2},
        {"no answer", [&] { return proxy_.GetSize(); }, {"easel (float 3, float 46)"}, ScriptValue(), 0},
        {"undo", done([&] { proxy_.Undo(); }), {"easel (float 2, float 20, " + draw + ")"}},
        {"clear", done([&] { proxy_.Clear(); }), {"easel (float 2, float 9, " + draw + ")"}},
        {"update", done([&] { proxy_.Update(); }), {"easel (float 2, float 10, " + draw + ")"}},
        {"sweep over 200 x 150", done([&] { proxy_.SweepWholeCanvas(); }),
         {"easel (float 2, float 4, " + draw + ", float 0, float 0)",
          "easel (float 2, float 5, " + draw + ", float 200, float 150)"}},
        {"copy", done([&] { proxy_.CopyTo(&clip_, &source_); }),
         {"easel (float 2, float 15, " + draw + ", " + Aid("cvs_clip") + ", " + Aid("cvs_source") + ")"}},
        {"copy without a source: still five", done([&] { proxy_.CopyTo(&clip_, nullptr); }),
         {"easel (float 2, float 15, " + draw + ", " + Aid("cvs_clip") + ", aid 0)"}},
        {"paste into the given canvas", done([&] { proxy_.PasteInto(&other_); }),
         {"easel (float 2, float 16, " + Aid("cvs_other") + ")"}},
        {"scale", done([&] { proxy_.Scale(-4); }), {"easel (float 2, float 17, " + draw + ", float -4)"}},
        {"terminate: the drawing, then the manager", done([&] { proxy_.EaselTerminate(); }),
         {"easel (float 2, float 2)", "easel (float 1, float 2)"}},
        {"terminate again", done([&] { proxy_.EaselTerminate(); }), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer has to be in place before the call, since a getter reads it during the call.
        // Cases without one reset it to an empty value, so no answer leaks into the next case.
        recorded_answer = c.answer;
        EXPECT_EQ(c.call(), c.expected);
        // The calls are compared as a whole list, so an extra call or a changed order fails as
        // well as a missing one.
        EXPECT_EQ(Sent(), c.sent);
    }
    EXPECT_FALSE(proxy_.IsEaselActive());
}

TEST_F(DrawingCanvasProxyTest, TheMouseHooksSendWhileActiveAndEveryEventReachesTheScreen) {
    HostActor& canvas = *host_.FindActor("cvs_draw");
    const std::string draw = Aid("cvs_draw");
    // This is the tail shared by the five hooks: the canvas's id, the cursor cut to whole numbers,
    // and the closing bracket.
    const std::string at = draw + ", float 12, float -7)";
    // The event is the number in the line the screen logs, and op is the second number of the call
    // sent to the easel. They are kept as text because both are matched against log lines.
    struct Step {
        uint32_t subtype;
        const char* event;
        const char* op;
    };
    const Step steps[] = {{kMouseDown, "21", "4"},
                          {kMouseUp, "22", "5"},
                          {kMouseEnteredActor, "23", "7"},
                          {kMouseLeftActor, "24", "8"},
                          {kMouseMove, "25", "6"}};
    // Inactive: nothing is sent; enabled and active: everything; disabled: moves only.
    for (const int phase : {0, 1, 2}) {
        // The phases build on each other: phase 2 only switches drawing off, and the easel stays
        // active from phase 1.
        if (phase == 1) proxy_.EaselInit(254, 254);
        if (phase == 2) proxy_.SetDrawingEnabled(false);
        // The calls made by the init itself are dropped here, so that the first step sees nothing
        // but its own event.
        host_.ClearLog();
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string("phase ") + std::to_string(phase) + ", event " + step.event);
            host_.Mouse(step.subtype, &canvas);
            Lines sent;
            bool reached_screen = false;
            for (const std::string& line : host_.TakeLog()) {
                if (line.rfind("easel ", 0) == 0) sent.push_back(line);
                // The proxy's owner stands for the screen and logs what reaches it. Only the start
                // of the line is compared, so whatever follows the actor's name does not matter.
                if (line.rfind(std::string("screen <- ") + step.event + " from cvs_draw", 0) == 0) {
                    reached_screen = true;
                }
            }
            // With drawing disabled a press, release, enter or leave is held back, but a move, op
            // 6, still goes out.
            const bool sends = phase == 1 || (phase == 2 && std::string(step.op) == "6");
            EXPECT_EQ(sent, sends ? Lines{std::string("easel (float 2, float ") + step.op + ", " + at} : Lines{});
            // This holds in each phase, whether or not something was sent: the hook must pass the
            // event on even when it has handled it.
            EXPECT_TRUE(reached_screen);
        }
    }
    EXPECT_FALSE(proxy_.IsDrawingEnabled());
}

}  // namespace
}  // namespace vardo
