#pragma once
// The records of "igod" chunks, in which a title describes itself: the title
// header of the boot stream and the declaration lists of the context
// streams. A body is a typed int16 record kind (1 header, 13 declarations),
// then records, each opening with its int16 tag, up to the tag 0:
//
//   FieldWriter header(ByteOrder::BigEndian);
//   BeginTitleHeader(header);
//   WriteTitleRecord(header, "Vardo Speedline", 3, 7, 0);
//   WriteActorTableSize(header, 100);
//   EndRecords(header);
//
//   FieldWriter list(ByteOrder::BigEndian);
//   BeginDeclarationList(list);
//   WriteLoadContext(list, 5);
//   WriteCreateActor(list, 5, 13, 40);   // its parameters follow
//   WriteNameParameter(list, "hub_button");
//   WriteEndOfParameters(list);
//   EndRecords(list);

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/bytecode_builder.h"
#include "tests/support/field_writer.h"
#include "tests/support/stream_table_records.h"

namespace vardo {

// Record kinds.
inline constexpr int16_t kTitleHeaderKind = 1;
inline constexpr int16_t kDeclarationListKind = 13;

// One context of header record 2.
struct ContextDeclarationEntry {
    int16_t context_id = 0;
    int16_t stream_id = 0;
    std::string name;             // written (item 3000) when not empty
    std::vector<int16_t> needed;  // item 6 each, after the name
};

void BeginTitleHeader(FieldWriter& out);
void BeginDeclarationList(FieldWriter& out);
// The tag 0 that ends the records of a body.
void EndRecords(FieldWriter& out);

// ---- Header records, each with its tag ----
// 400: title name, version, two texts.
void WriteTitleRecord(FieldWriter& out, std::string_view title, int16_t major, int16_t minor, int16_t patch);
// 2: the count marker (1, or 0 for none); per context: skipped, context id,
// skipped, stream id, the item codes (3000 and the name, 6 and each needed
// id); between contexts the item code 1 stands for the next one's marker,
// and 0 ends the list.
void WriteContextDeclarations(FieldWriter& out, std::span<const ContextDeclarationEntry> contexts);
// 7: per pair: marker 1, skipped, screen, skipped, context; then 0.
void WriteScreenContextPairs(FieldWriter& out, std::span<const std::pair<int16_t, int16_t>> pairs);
// 10 and 11: WriteFileTable and WriteStreamDirectory under their tags.
void WriteFileTableRecord(FieldWriter& out, std::span<const FileTableEntry> entries);
void WriteStreamDirectoryRecord(FieldWriter& out, std::span<const StreamDirectoryEntry> entries);
// 401, 402, 403: the count n of declared actor ids, of function ids, of globals.
void WriteActorTableSize(FieldWriter& out, int16_t n);
void WriteFunctionTableSize(FieldWriter& out, int16_t n);
void WriteGlobalCount(FieldWriter& out, int16_t n);
// 3002: name, skipped, decimal text.
void WriteNamedNumber(FieldWriter& out, std::string_view name, std::string_view decimal);

// ---- Declarations, each with its tag ----
void WriteLoadContext(FieldWriter& out, int16_t context_id);    // 14
void WriteUnloadContext(FieldWriter& out, int16_t context_id);  // 15
// 17: context id, class id, actor id; the actor's parameters follow, ended
// by WriteEndOfParameters.
void WriteCreateActor(FieldWriter& out, int16_t context_id, int16_t class_id, int16_t actor_id);
void WriteDestroyActor(FieldWriter& out, int16_t actor_id);   // 18
void WriteActivateActor(FieldWriter& out, int16_t actor_id);  // 19
// 20: index, owner context id, the value in stream form.
void WriteGlobalValue(FieldWriter& out, int16_t index, int16_t owner_context_id, const bytecode::ValueForm& value);
void WriteContextName(FieldWriter& out, int16_t context_id, std::string_view name);  // 3001
// 49: a script function (bytecode::FunctionDeclaration).
void WriteFunctionDeclaration(FieldWriter& out, int context_id, int function_id, const bytecode::Code& body);
// 16: the context's declarations are complete.
void WriteContextComplete(FieldWriter& out, int16_t context_id);
// 46: (skipped, the first screen's actor id).
void WriteFirstScreen(FieldWriter& out, int16_t screen_id);

// ---- Cursor declarations ----
void WriteCursorRange(FieldWriter& out, int16_t first_id, int16_t last_id);  // 12
// 21, kind 0: a system cursor by number.
void WriteSystemCursor(FieldWriter& out, int16_t cursor_id, uint16_t system_id);
// 21, kind 1: a cursor of the program by name, announced as `size`
// characters (the name's own length unless given).
void WriteProgramCursor(FieldWriter& out, int16_t cursor_id, std::string_view name, int16_t size = -1);
// 21 of another kind: nothing follows the id.
void WriteOtherCursor(FieldWriter& out, int16_t kind, int16_t cursor_id);
void WriteDeleteCursor(FieldWriter& out, int16_t cursor_id);  // 22

// A screen as the title expects it: its screen actor (class 1) carries the id
// and the name of its own context (the title document reads the context of a
// screen entered or left from the screen actor's id), and the header's
// screen-to-context pair maps the id to itself (WriteScreenContextPairs with
// {id, id}). This is the actor's declaration, its parameters ended; further
// parameters go through WriteCreateActor instead.
inline constexpr int16_t kScreenActorClass = 1;
void WriteScreenActor(FieldWriter& out, int16_t context_id, std::string_view context_name);

// ---- Actor parameters ----
void WriteNameParameter(FieldWriter& out, std::string_view name);  // 3000
// 23: a script handler record (bytecode::HandlerParameter).
void WriteHandlerParameter(FieldWriter& out, int event_id, const bytecode::ValueForm& match,
                           const bytecode::Code& bytecode);
void WriteEndOfParameters(FieldWriter& out);  // 0

// Byte-order free code (bytecode builder output) in the writer's order.
void WriteCode(FieldWriter& out, const bytecode::Code& code);

}  // namespace vardo
