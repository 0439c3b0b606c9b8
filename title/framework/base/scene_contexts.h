#pragma once
// What the title document tells the current scene (the scene layer of the
// screen shown) when a context held by one of the scene's holders is
// released: the scene forgets it before the engine unloads it. The scene
// layer sets itself as the current scene while it lives.

namespace vardo {

class ContextHolder;

class SceneContexts {
public:
    virtual ~SceneContexts() = default;
    virtual bool ForgetContext(const ContextHolder& holder) = 0;
};

// None while no scene lives.
SceneContexts* CurrentScene();
// The caller keeps the scene alive while it is current; none clears it.
void SetCurrentScene(SceneContexts* scene);

}  // namespace vardo
