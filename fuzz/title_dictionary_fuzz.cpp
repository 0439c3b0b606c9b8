// The title dictionary's chunk bodies over untrusted bytes. The first control
// byte picks whether the body is the boot header itself or a body that comes
// after a boot header (contexts, actor table, function table and globals
// declared), with the engine's function table bound.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/streams/chunk_handler.h"
#include "engine/runtime/title/engine_script_services.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/title/function_table.h"
#include "engine/runtime/script/script_services.h"
#include "engine/runtime/title/title_dictionary.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/fake_stream_copy_service.h"
#include "tests/support/field_writer.h"
#include "tests/support/recording_actor.h"
#include "tests/support/title_records.h"

using namespace vardo;

namespace {

constexpr uint16_t kClass = 13;

// Hands a body to the dictionary as the chunk parser does.
void Deliver(TitleDictionary& dictionary, const uint8_t* bytes, uint32_t size, uint16_t order) {
    uint8_t* buffer = nullptr;
    dictionary.BeginChunk(buffer, size);
    std::copy(bytes, bytes + size, buffer);
    dictionary.ChunkComplete(buffer, size, ChunkInfo{order, 0, size + 8});
    dictionary.EndChunk(buffer, size);
}

void Boot(TitleDictionary& dictionary, ByteOrder order) {
    FieldWriter header(order);
    BeginTitleHeader(header);
    WriteTitleRecord(header, "Vardo Speedline", 3, 7, 0);
    const std::vector<ContextDeclarationEntry> contexts = {
        {5, 105, "scr_8xn1", {}}, {6, 106, "", {}}, {7, 107, "shared", {5}}};
    WriteContextDeclarations(header, contexts);
    WriteActorTableSize(header, 100);
    WriteFunctionTableSize(header, 40);
    WriteGlobalCount(header, 10);
    EndRecords(header);
    const std::vector<uint8_t> bytes = header.Bytes();
    Deliver(dictionary, bytes.data(), static_cast<uint32_t>(bytes.size()), OrderCode(order));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const uint8_t mode = input.TakeByte();
    const ByteOrder order = (mode & 1) != 0 ? ByteOrder::BigEndian : ByteOrder::LittleEndian;

    ScopedScriptServices restore{ScriptServices{}};
    std::vector<std::string> log;  // outlives the actors
    test_support::FakeStreamCopyService cache;
    TitleDictionary dictionary;
    FunctionTable functions;
    dictionary.RegisterActorClass(kClass, test_support::RecordingActor::Factory(log, kClass));
    BindEngineScriptServices(functions, dictionary);
    try {
        if ((mode & 2) != 0) Boot(dictionary, order);
        Deliver(dictionary, input.Rest(), input.RestSize(), OrderCode(order));
    } catch (const YL_Exception&) {
        // Refused titles and bad actor data end the chunk by design.
    } catch (const EX_Script_BadScript&) {
    }
    return 0;
}
