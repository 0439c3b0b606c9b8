/*
 * Binds each actor class id to a function that creates the actor, and hands these pairs to the
 * title dictionary. One constant table feeds both ActorClassTable and RegisterActorClasses, so
 * what can be inspected and what is registered cannot differ. Adding a class means including its
 * header and giving it a row.
 */
#include "engine/actors/actor_classes.h"

#include <memory>

#include "engine/actors/scrolling/camera_actor.h"
#include "engine/actors/text/canvas_actor.h"
#include "engine/actors/pictures/cursor_actor.h"
#include "engine/actors/scrolling/disk_image_actor.h"
#include "engine/actors/text/font_actor.h"
#include "engine/actors/stage/hotspot_actor.h"
#include "engine/actors/pictures/image_actor.h"
#include "engine/actors/pictures/palette_actor.h"
#include "engine/actors/media/path_actor.h"
#include "engine/actors/text/printer_actor.h"
#include "engine/actors/pictures/screen_actor.h"
#include "engine/actors/media/sound_actor.h"
#include "engine/actors/media/sprite_movie_actor.h"
#include "engine/actors/stage/stage_actor.h"
#include "engine/actors/media/stream_movie_actor.h"
#include "engine/actors/text/text_actor.h"
#include "engine/actors/media/timer_actor.h"
#include "engine/actors/view3d/viewer_actor.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {

// Gives each class a plain function of one common signature, which a table row can hold. The class
// must derive from Actor and have a constructor taking the id and the context; SoundActor's row
// names its own Create instead.
template <class ActorClass>
std::unique_ptr<Actor> Make(uint16_t actor_id, LoadedContext* context) {
    // The caller owns the new actor.
    return std::make_unique<ActorClass>(actor_id, context);
}

// In registration order; each class takes its row here as it is built.
const ActorClassRow kActorClasses[] = {
    {StageActor::kTypeId, Make<StageActor>},
    {CameraActor::kClassId, Make<CameraActor>},
    {ImageActor::kTypeId, Make<ImageActor>},
    {DiskImageActor::kTypeId, Make<DiskImageActor>},
    {SoundActor::kClassId, SoundActor::Create},
    {CursorActor::kTypeId, Make<CursorActor>},
    {HotspotActor::kTypeId, Make<HotspotActor>},
    {TimerActor::kClassId, Make<TimerActor>},
    {ScreenActor::kTypeId, Make<ScreenActor>},
    {SpriteMovieActor::kClassId, Make<SpriteMovieActor>},
    {StreamMovieActor::kClassId, Make<StreamMovieActor>},
    {PathActor::kClassId, Make<PathActor>},
    {PaletteActor::kTypeId, Make<PaletteActor>},
    {PrinterActor::kTypeId, Make<PrinterActor>},
    {FontActor::kTypeId, Make<FontActor>},
    {TextActor::kTypeId, Make<TextActor>},
    {CanvasActor::kTypeId, Make<CanvasActor>},
    {ViewerActor::kClassId, Make<ViewerActor>},
};

}  // namespace

// The span views a constant array of static lifetime, so it may be kept without copying.
std::span<const ActorClassRow> ActorClassTable() { return kActorClasses; }

void RegisterActorClasses(TitleDictionary& dictionary) {
    for (const ActorClassRow& row : kActorClasses) dictionary.RegisterActorClass(row.class_id, row.factory);
}

}  // namespace vardo
