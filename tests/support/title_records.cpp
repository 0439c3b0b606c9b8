/*
 * Composes title headers and declaration lists by appending to the caller's FieldWriter. No state
 * is kept between calls, so the order of calls is the order of the records, and nothing here
 * checks it: a Begin function first, then records, then EndRecords. Plain records are written
 * field by field; those that carry script values or code are built by the bytecode helpers and
 * pass through WriteCode.
 */
#include "tests/support/title_records.h"

namespace vardo {

namespace {

constexpr int16_t kContextDeclarationsTag = 2;
constexpr int16_t kScreenContextPairsTag = 7;
constexpr int16_t kFileTableTag = 10;
constexpr int16_t kStreamDirectoryTag = 11;
constexpr int16_t kTitleRecordTag = 400;
constexpr int16_t kActorTableTag = 401;
constexpr int16_t kFunctionTableTag = 402;
constexpr int16_t kGlobalsTag = 403;
constexpr int16_t kNamedNumberTag = 3002;

// These codes stand at the same place in a context's entry, so they must differ from each other
// and from the closing 0.
constexpr int16_t kNameItem = 3000;
constexpr int16_t kNeededItem = 6;
constexpr int16_t kNextContextItem = 1;

}  // namespace

void BeginTitleHeader(FieldWriter& out) { out.Int16(kTitleHeaderKind); }
void BeginDeclarationList(FieldWriter& out) { out.Int16(kDeclarationListKind); }
void EndRecords(FieldWriter& out) { out.Int16(0); }

void WriteTitleRecord(FieldWriter& out, std::string_view title, int16_t major, int16_t minor, int16_t patch) {
    out.Int16(kTitleRecordTag).String(title).Version(major, minor, patch).String("").String("");
}

void WriteContextDeclarations(FieldWriter& out, std::span<const ContextDeclarationEntry> contexts) {
    out.Int16(kContextDeclarationsTag);
    // A marker, not a count: three contexts still give 1. With no contexts the loop is skipped,
    // and this 0 is also the record's end.
    out.Int16(contexts.empty() ? 0 : 1);
    for (size_t i = 0; i < contexts.size(); ++i) {
        const ContextDeclarationEntry& context = contexts[i];
        out.Int16(kSkippedTableField).Int16(context.context_id).Int16(kSkippedTableField).Int16(context.stream_id);
        if (!context.name.empty()) out.Int16(kNameItem).String(context.name);
        for (const int16_t needed : context.needed) out.Int16(kNeededItem).Int16(needed);
        // With two contexts the first closes with 1 and the second with 0. The 1 already serves as
        // the next entry's marker, so the loop writes none at its top.
        out.Int16(i + 1 < contexts.size() ? kNextContextItem : 0);
    }
}

void WriteScreenContextPairs(FieldWriter& out, std::span<const std::pair<int16_t, int16_t>> pairs) {
    out.Int16(kScreenContextPairsTag);
    for (const auto& [screen, context] : pairs) {
        out.Int16(1).Int16(kSkippedTableField).Int16(screen).Int16(kSkippedTableField).Int16(context);
    }
    out.Int16(0);
}

void WriteFileTableRecord(FieldWriter& out, std::span<const FileTableEntry> entries) {
    out.Int16(kFileTableTag);
    WriteFileTable(out, entries);
}

void WriteStreamDirectoryRecord(FieldWriter& out, std::span<const StreamDirectoryEntry> entries) {
    out.Int16(kStreamDirectoryTag);
    WriteStreamDirectory(out, entries);
}

void WriteActorTableSize(FieldWriter& out, int16_t n) { out.Int16(kActorTableTag).Int16(n); }
void WriteFunctionTableSize(FieldWriter& out, int16_t n) { out.Int16(kFunctionTableTag).Int16(n); }
void WriteGlobalCount(FieldWriter& out, int16_t n) { out.Int16(kGlobalsTag).Int16(n); }

void WriteNamedNumber(FieldWriter& out, std::string_view name, std::string_view decimal) {
    out.Int16(kNamedNumberTag).String(name).Int16(kSkippedTableField).String(decimal);
}

void WriteLoadContext(FieldWriter& out, int16_t context_id) { out.Int16(14).Int16(context_id); }
void WriteUnloadContext(FieldWriter& out, int16_t context_id) { out.Int16(15).Int16(context_id); }

// Leaves the parameter list open: until WriteEndOfParameters is called, whatever is written next
// stands where a parameter would.
void WriteCreateActor(FieldWriter& out, int16_t context_id, int16_t class_id, int16_t actor_id) {
    out.Int16(17).Int16(context_id).Int16(class_id).Int16(actor_id);
}

void WriteScreenActor(FieldWriter& out, int16_t context_id, std::string_view context_name) {
    // The one id fills both the context and the actor field: context 5 gives 17, 5, 1, 5, then the
    // name parameter and the closing 0.
    WriteCreateActor(out, context_id, kScreenActorClass, context_id);
    WriteNameParameter(out, context_name);
    WriteEndOfParameters(out);
}

void WriteDestroyActor(FieldWriter& out, int16_t actor_id) { out.Int16(18).Int16(actor_id); }
void WriteActivateActor(FieldWriter& out, int16_t actor_id) { out.Int16(19).Int16(actor_id); }
void WriteContextComplete(FieldWriter& out, int16_t context_id) { out.Int16(16).Int16(context_id); }
void WriteFirstScreen(FieldWriter& out, int16_t screen_id) { out.Int16(46).Int16(0).Int16(screen_id); }

void WriteCursorRange(FieldWriter& out, int16_t first_id, int16_t last_id) {
    out.Int16(12).Int16(first_id).Int16(last_id);
}

void WriteSystemCursor(FieldWriter& out, int16_t cursor_id, uint16_t system_id) {
    // The cast keeps the bits: 40000 is written as -25536.
    out.Int16(21).Int16(0).Int16(cursor_id).Int16(static_cast<int16_t>(system_id));
}

void WriteProgramCursor(FieldWriter& out, int16_t cursor_id, std::string_view name, int16_t size) {
    // Any negative size means the name's own length, while 0 is announced as given. The text is
    // written whole either way, so "hand" with size 9 announces 9 and still writes four
    // characters.
    out.Int16(21).Int16(1).Int16(cursor_id).Int16(size >= 0 ? size : static_cast<int16_t>(name.size())).CString(name);
}

void WriteOtherCursor(FieldWriter& out, int16_t kind, int16_t cursor_id) { out.Int16(21).Int16(kind).Int16(cursor_id); }

void WriteDeleteCursor(FieldWriter& out, int16_t cursor_id) { out.Int16(22).Int16(cursor_id); }

void WriteGlobalValue(FieldWriter& out, int16_t index, int16_t owner_context_id, const bytecode::ValueForm& value) {
    // Only the index and owner are written as fields here; the value follows as encoded code.
    out.Int16(20).Int16(index).Int16(owner_context_id);
    WriteCode(out, value.code());
}

void WriteContextName(FieldWriter& out, int16_t context_id, std::string_view name) {
    out.Int16(3001).Int16(context_id).String(name);
}

void WriteFunctionDeclaration(FieldWriter& out, int context_id, int function_id, const bytecode::Code& body) {
    // No tag is written here, so the built code has to bring its own.
    WriteCode(out, bytecode::FunctionDeclaration(context_id, function_id, body));
}

void WriteNameParameter(FieldWriter& out, std::string_view name) { out.Int16(3000).String(name); }

void WriteHandlerParameter(FieldWriter& out, int event_id, const bytecode::ValueForm& match,
                           const bytecode::Code& bytecode) {
    WriteCode(out, bytecode::HandlerParameter(event_id, match, bytecode));
}

// Closes one actor's parameters only; the body still needs the 0 from EndRecords.
void WriteEndOfParameters(FieldWriter& out) { out.Int16(0); }

// Byte order is settled here, from the writer, so one Code can go into streams of either order.
void WriteCode(FieldWriter& out, const bytecode::Code& code) { out.Raw(code.Encode(out.Order())); }

}  // namespace vardo
