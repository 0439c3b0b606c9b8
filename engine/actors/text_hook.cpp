#include "engine/actors/text_hook.h"

#include <utility>

namespace vardo {

namespace {

TextHook& Hook() {
    static TextHook hook;
    return hook;
}

}  // namespace

void SetTextHook(TextHook hook) { Hook() = std::move(hook); }

void CallTextHook(Actor& actor, uint16_t key, int32_t kind) {
    // A copy: the hook may install another while it runs.
    const TextHook hook = Hook();
    if (hook) hook(actor, key, kind);
}

}  // namespace vardo
