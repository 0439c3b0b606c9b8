#pragma once
// Values that scripts keep across runs of the player, in small named files of
// the title folder. Each file is a ValueDictionary with a name. A file that
// has been used once stays in memory, in one process-wide list, until a
// script clears the list: later reads and writes of that name use the object
// in memory, not the file.
//
// File layout, little-endian, every item a typed field:
//   string (tag 18)   the file's name
//   int32 (tag 4)     P, the number of pairs
//   P pairs           key, then value, each a script value in stream form
//
// A file that is missing, unreadable, truncated or stored under another name
// counts as absent. Saving writes the whole file beside the old one and
// renames it over the old one, so a failed save leaves the old file whole.

#include <cstdint>
#include <string_view>

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/script/script_value.h"
#include "engine/runtime/script/value_dictionary.h"

namespace vardo {

class FunctionSlots;

class PersistentValueFile {
public:
    explicit PersistentValueFile(const String& name) : name_(name) {}
    PersistentValueFile(const PersistentValueFile&) = delete;
    PersistentValueFile& operator=(const PersistentValueFile&) = delete;

    const String& Name() const { return name_; }
    ValueDictionary& Values() { return values_; }
    const ValueDictionary& Values() const { return values_; }

    // The file object of the name: the one in memory; else the file on disk,
    // loaded into a new object that joins the list; else, with `create`, a
    // new empty object that joins the list; else none. A name that may not
    // name a file of the title folder (IsStorableName) answers none.
    static PersistentValueFile* FindOrLoad(const String& name, bool create);
    // Deletes every file object in memory; the files on disk stay.
    static void ClearAll();
    // How many file objects are in memory.
    static int32_t LoadedCount();

    // Writes the file: 0 when the whole file was written and has replaced
    // the old one, 1 otherwise (the old file is then left as it was).
    int Save() const;
    // Reads the file's pairs into the dictionary: 0 when the whole file was
    // read, 1 when it cannot be opened, is damaged or holds another name.
    int Load();

    // True for a name that may name a file of the title folder: a plain file
    // name (no separator or drive, not empty) that holds no "..".
    static bool IsStorableName(std::string_view name);

private:
    String name_;
    ValueDictionary values_;
};

// ---- Built-in functions of scripts ----

// Built-in 26, store a value:
//   (bool false)                      drops every file object from memory;
//                                     result bool 0
//   (str name, key, value [, save])   sets key to value in the named file
//                                     and, unless save is given and is not
//                                     bool 1, saves the file; result bool 1
//                                     when a save succeeded, else bool 0
//   anything else                     result bool 0, nothing stored
void BuiltinStorePersistentValue(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments);

// Built-in 27, fetch a value: (str name, key, default) answers the stored
// value, or the default when the file or the key is absent. Any other
// argument count leaves the result as it was.
void BuiltinFetchPersistentValue(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments);

inline constexpr uint16_t kStorePersistentValueFunction = 26;
inline constexpr uint16_t kFetchPersistentValueFunction = 27;

// Registers built-ins 26 and 27 in the function table, each where its id is
// a free slot of the table.
void RegisterPersistentValueBuiltins(FunctionSlots& table);

}  // namespace vardo
