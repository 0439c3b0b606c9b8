#include "engine/actors/text/text_hook.h"

#include <utility>

namespace vardo {

namespace {

TextHook& Hook() {
    static TextHook hook;
    return hook;
}

}  // namespace

void SetTextHook(TextHook hook) { Hook() = std::move(hook); }

void CallTextHook(Actor& actor, int32_t key_code, int32_t kind) {
    // A copy: the hook may install another while it runs.
    const TextHook hook = Hook();
    if (hook) hook(0, actor, key_code, kind);
}

}  // namespace vardo
