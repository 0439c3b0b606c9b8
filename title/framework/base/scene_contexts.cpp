/*
 * Keeps the one current scene pointer without owning it; setting replaces the last.
 */
#include "title/framework/base/scene_contexts.h"

namespace vardo {
namespace {

SceneContexts* the_scene = nullptr;

}  // namespace

SceneContexts* CurrentScene() { return the_scene; }
void SetCurrentScene(SceneContexts* scene) { the_scene = scene; }

}  // namespace vardo
