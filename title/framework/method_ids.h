#pragma once
// The engine method ids the title's proxies send, in one place so that the
// proxies and the tests that watch them agree on every number.

#include <cstdint>

namespace vardo::method_ids {

// --- Shared by every actor proxy, media control and the document ---

// --- Sound, sprite, movie, timer, canvas, image, hotspot and palette proxies ---

// --- Text, printer, camera and viewer proxies ---

}  // namespace vardo::method_ids
