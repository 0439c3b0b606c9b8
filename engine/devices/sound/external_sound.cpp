/*
 * Keeps the state of one external sound player and carries out play, stop, pause, resume and
 * shutdown on it. The calls share the single Layer behind TheLayer, whose flags decide what is
 * accepted. Play and resume initialise on demand and end in StartFile; here
 * CreateExternalSoundDriver yields null, so XSoundInit throws and the layer does not become
 * initialised. Cues leave through XSoundStop or XSoundPollCues, which post an event to the cue's
 * actor.
 */
#include "engine/devices/sound/external_sound.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/events/event_loop.h"
#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/title/actor_event.h"

namespace vardo {

namespace {

constexpr int16_t kNoCueHandle = -1;
constexpr int kCuePlaying = 2;
constexpr uint32_t kCueStoppedEvent = 20;
constexpr uint32_t kCueEndedEvent = 15;
// Where the assertion says it was raised.
constexpr const char* kAssertFile = "src\\Sactors\\Actxsnd.cpp";
constexpr int kAssertLine = 835;

// The external engine's driver object, which would make the player.
class ExternalSoundDriver {
public:
    virtual ~ExternalSoundDriver() = default;
    virtual std::unique_ptr<ExternalSoundPlayer> CreatePlayer() = 0;
};

// This system has no external engine.
std::unique_ptr<ExternalSoundDriver> CreateExternalSoundDriver() { return nullptr; }

struct Cue {
    uint16_t actor_id = 0;
    uint32_t actor_serial = 0;
    int16_t handle = kNoCueHandle;
};

struct Layer {
    bool initialised = false;
    bool init_attempted = false;
    std::unique_ptr<ExternalSoundDriver> driver;
    std::unique_ptr<ExternalSoundPlayer> player;
    bool playing = false;
    bool paused = false;
    String last_file;
    // Nothing in this system adds a cue.
    std::vector<Cue> cues;
};

Layer& TheLayer() {
    static Layer layer;
    return layer;
}

void PostCueEvent(const Cue& cue, uint32_t event_id) {
    if (EventLoop* loop = EventLoop::Instance()) loop->PostEvent(ActorEvent(cue.actor_id, cue.actor_serial, event_id));
}

void StartFile(Layer& layer, const String& path) {
    layer.player->Open(path);
    layer.player->Start();
    layer.playing = true;
    layer.paused = false;
}

void ReleaseCue(Layer& layer, Cue& cue) {
    // A released cue holds kNoCueHandle, so releasing it again does nothing.
    if (cue.handle == kNoCueHandle) return;
    if (layer.player != nullptr && layer.initialised && layer.playing) layer.player->StopCue(cue.handle);
    cue.handle = kNoCueHandle;
}

}  // namespace

ExternalSoundPlayer* XSoundInit() {
    Layer& layer = TheLayer();
    // Set before the driver is asked for, so it stays true when this call throws.
    layer.init_attempted = true;
    layer.driver = CreateExternalSoundDriver();
    if (layer.driver == nullptr) {
        // The format's %f needs a double, hence the cast; 835 is written as 835.000000. The flush
        // below gets the text out before the throw.
        std::printf("XSOUND ASSERT: { %s:%f }", kAssertFile, static_cast<double>(kAssertLine));
        std::fflush(stdout);
        throw EX_InternalSoundError();
    }
    layer.player = layer.driver->CreatePlayer();
    layer.initialised = layer.player != nullptr;
    return layer.player.get();
}

int XSoundPlay(const String& file_name) {
    Layer& layer = TheLayer();
    // Comes before the other checks, so even an empty name brings on the initialisation and its
    // exception.
    if (!layer.initialised) XSoundInit();
    if (layer.playing) return 1;
    if (!file_name.HasText() || layer.player == nullptr) return 1;
    // The host's separator: the original's backslash names no folder here.
    String path = DataPathPrefix();
    path.Append(String("miles/"));
    path.Append(file_name);
    layer.last_file = path;
    StartFile(layer, layer.last_file);
    return 0;
}

int XSoundStop() {
    Layer& layer = TheLayer();
    if (layer.player == nullptr || !layer.playing || !layer.initialised) return 1;
    // The cues go while playing is still true, because ReleaseCue calls StopCue only then.
    while (!layer.cues.empty()) {
        Cue cue = layer.cues.back();
        ReleaseCue(layer, cue);
        PostCueEvent(cue, kCueStoppedEvent);
        layer.cues.pop_back();
    }
    layer.player->Stop();
    layer.playing = false;
    layer.paused = false;
    return 0;
}

int XSoundPause() {
    Layer& layer = TheLayer();
    if (layer.player == nullptr || !layer.playing || !layer.initialised || layer.paused) return 1;
    layer.player->Stop();
    layer.paused = true;
    layer.playing = false;
    // With playing already false the poll takes each remaining cue as finished: it posts event 15
    // rather than 20, and StopCue is not called.
    XSoundPollCues();
    return 0;
}

int XSoundResume() {
    Layer& layer = TheLayer();
    if (!layer.initialised) XSoundInit();
    if (layer.playing || !layer.paused || layer.last_file.Length() == 0 || layer.player == nullptr) return 1;
    // last_file already holds the full path XSoundPlay built, so no prefix is added again.
    StartFile(layer, layer.last_file);
    return 0;
}

void XSoundShutdown() {
    Layer& layer = TheLayer();
    // After a failed initialisation the call ends here, and init_attempted stays true.
    if (!layer.initialised) return;
    if (layer.playing) XSoundStop();
    layer.player.reset();
    layer.driver.reset();
    layer.initialised = false;
    layer.init_attempted = false;
}

void XSoundPollCues() {
    Layer& layer = TheLayer();
    if (layer.player == nullptr) return;
    // Walks from the back, so erasing entry i moves only entries already visited.
    for (size_t i = layer.cues.size(); i-- > 0;) {
        Cue& cue = layer.cues[i];
        if (layer.playing && layer.player->CueState(cue.handle) == kCuePlaying) continue;
        ReleaseCue(layer, cue);
        PostCueEvent(cue, kCueEndedEvent);
        layer.cues.erase(layer.cues.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool XSoundInitAttempted() { return TheLayer().init_attempted; }

bool XSoundIsInitialised() { return TheLayer().initialised; }

}  // namespace vardo
