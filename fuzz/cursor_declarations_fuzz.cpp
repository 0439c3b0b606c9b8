// Cursor declarations (tags 12, 21 and 22) over untrusted bytes, read as the
// title dictionary reads a declaration list, with the cursor manager as one
// of its declaration handlers over recorded cursors; then the cursor
// operations on ids the input picks.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/devices/display/cursor_manager.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/title/title_dictionary.h"
#include "fuzz/fuzz_input.h"
#include "platform/headless_cursors.h"

using namespace vardo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint16_t order = input.TakeOrderCode();
    uint16_t ids[4];
    for (uint16_t& id : ids) id = static_cast<uint16_t>(input.TakeByte() % 16);

    TitleDictionary dictionary;
    platform::HeadlessCursorDevice device;
    CursorManager manager(&device);
    uint8_t* buffer = nullptr;
    dictionary.BeginChunk(buffer, input.RestSize());
    std::copy(input.Rest(), input.Rest() + input.RestSize(), buffer);
    try {
        dictionary.ChunkComplete(buffer, input.RestSize(), ChunkInfo{order, 0, input.RestSize() + 8});
    } catch (const EX_MemMngr_UnableToAlloc&) {
        // A cursor that cannot be made ends the title by design.
    } catch (const YL_Exception&) {
    }
    dictionary.EndChunk(buffer, input.RestSize());

    manager.SetCursor(ids[0]);
    manager.SetCurrent(ids[1]);
    manager.SetDefault(ids[2]);
    manager.RestoreDefault();
    manager.SetCurrent(ids[3]);
    manager.ApplyCursor();
    return 0;
}
