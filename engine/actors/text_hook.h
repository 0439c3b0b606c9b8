#pragma once
// The title's hook for typing into text actors: a text actor calls it with
// itself, the key (after its key map) and a kind, 1 when it refused the key
// and 0 when the key changed its text. Nothing happens while no hook is
// installed.

#include <cstdint>
#include <functional>

namespace vardo {

class Actor;

inline constexpr int32_t kTextKeyAccepted = 0;
inline constexpr int32_t kTextKeyRefused = 1;

using TextHook = std::function<void(Actor& actor, uint16_t key, int32_t kind)>;

// An empty hook uninstalls.
void SetTextHook(TextHook hook);
void CallTextHook(Actor& actor, uint16_t key, int32_t kind);

}  // namespace vardo
