#pragma once
// The title's hook for typed keys: a text actor calls it with the key it was
// given and whether it refused the key (1) or the key changed its text (0),
// after the actor's own handlers ran. Nothing happens while no hook is
// installed.

#include <cstdint>
#include <functional>

namespace vardo {

class Actor;

inline constexpr int32_t kTextKeyChanged = 0;
inline constexpr int32_t kTextKeyRefused = 1;

// The first value is always 0; the key code is the translated code.
using TextHook = std::function<void(int32_t unused, Actor& actor, int32_t key_code, int32_t kind)>;

// An empty hook uninstalls.
void SetTextHook(TextHook hook);
void CallTextHook(Actor& actor, int32_t key_code, int32_t kind);

}  // namespace vardo
