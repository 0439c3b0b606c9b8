/*
 * Keeps values for scripts in named dictionaries, held in one process-wide list and backed by
 * files of the title folder. Both built-ins go through FindOrLoad, which looks in memory before it
 * looks on disk, and then work on the dictionary of the object it returns. Changes reach the disk
 * only through Save, so values set without saving are lost once ClearAll empties the list. The
 * list owns the objects: a pointer from FindOrLoad must not be used after ClearAll.
 */
#include "engine/runtime/script/persistent_values.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/io/data_stream.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/file_system.h"
#include "engine/runtime/script/script_function.h"
#include "engine/runtime/io/typed_stream.h"
#include "platform/paths.h"

namespace vardo {

namespace {

// The file objects in use, in the order they were first found or created.
std::vector<std::unique_ptr<PersistentValueFile>>& LoadedFiles() {
    // The 64 reserved places are no limit. When the list grows past them, only the owning pointers
    // move, so object addresses already handed out stay valid.
    static std::vector<std::unique_ptr<PersistentValueFile>> files = [] {
        std::vector<std::unique_ptr<PersistentValueFile>> list;
        list.reserve(64);
        return list;
    }();
    return files;
}

PersistentValueFile* Keep(std::unique_ptr<PersistentValueFile> file) {
    LoadedFiles().push_back(std::move(file));
    return LoadedFiles().back().get();
}

String PathOf(const String& name) { return TitleFolderPath(name.View()); }

}  // namespace

// The ".." test refuses it anywhere in the name, so "a..b" fails too. The size comparison must
// come before the subtraction, which would wrap around for a name shorter than the suffix.
bool PersistentValueFile::IsStorableName(std::string_view name) {
    if (!platform::IsPlainFileName(name) || name.find("..") != std::string_view::npos) return false;
    // The name of a file being saved must never be a script's own file.
    return !(name.size() >= kReplacementSuffix.size() &&
             name.substr(name.size() - kReplacementSuffix.size()) == kReplacementSuffix);
}

PersistentValueFile* PersistentValueFile::FindOrLoad(const String& name, bool create) {
    if (!IsStorableName(name.View())) return nullptr;
    for (const std::unique_ptr<PersistentValueFile>& file : LoadedFiles()) {
        if (file->Name() == name) return file.get();
    }
    if (FileExists(PathOf(name).View(), 0)) {
        auto file = std::make_unique<PersistentValueFile>(name);
        // A failed load drops the object together with the pairs read before the failure. With
        // create, the name then starts empty, and the next successful save replaces the file on
        // disk.
        if (file->Load() == 0) return Keep(std::move(file));
    }
    // Absence is not remembered, so a fetch of a missing name looks at the disk again each time.
    if (!create) return nullptr;
    return Keep(std::make_unique<PersistentValueFile>(name));
}

void PersistentValueFile::ClearAll() {
    std::vector<std::unique_ptr<PersistentValueFile>>& files = LoadedFiles();
    while (!files.empty()) files.pop_back();
}

int32_t PersistentValueFile::LoadedCount() { return static_cast<int32_t>(LoadedFiles().size()); }

// Pairs go into the dictionary as they are read and it is not cleared first, so an answer of 1 can
// leave some of them behind. FindOrLoad therefore loads into a new object and keeps it only on 0.
int PersistentValueFile::Load() {
    if (!IsStorableName(name_.View())) return 1;
    const String path = PathOf(name_);
    if (!FileExists(path.View(), 0)) return 1;
    try {
        DataReader reader(path, kOrderLittleEndian);
        String stored_name;
        reader.ReadString(stored_name);
        if (reader.HasError() || stored_name != name_) return 1;
        int32_t pair_count = 0;
        reader.ReadInt32(pair_count);
        if (reader.HasError() || pair_count < 0) return 1;
        // No memory is set aside from pair_count. The checks after each key and value end the loop
        // at the first failed read, however large the stored count is.
        for (int32_t i = 0; i < pair_count; ++i) {
            ScriptValue key;
            ReadScriptValue(reader, key);
            if (reader.HasError()) return 1;
            ScriptValue value;
            ReadScriptValue(reader, value);
            if (reader.HasError()) return 1;
            values_.Set(key, value);
        }
    } catch (const EX_FileIOFailure&) {
        // File failures thrown while opening or reading become the same answer as damaged data;
        // other exceptions pass through to the caller.
        return 1;
    }
    return 0;
}

int PersistentValueFile::Save() const {
    if (!IsStorableName(name_.View())) return 1;
    // The whole file is made in memory first: nothing reaches the disk unless
    // every field could be written.
    auto buffer = std::make_unique<BufferStream>(kOrderLittleEndian);
    // Taken before the move, while buffer still points to the stream. The move hands over
    // ownership but leaves the object where it is, so the reference holds as long as writer lives.
    const BufferStream& contents = *buffer;
    TypedStream writer(std::move(buffer));
    // The order of fields must match Load: name, pair count, then each key before its value.
    writer.WriteString(name_);
    writer.WriteInt32(values_.Count());
    for (int32_t i = 0; i < values_.Count() && !writer.HasError(); ++i) {
        WriteScriptValue(writer, values_.KeyAt(i));
        WriteScriptValue(writer, values_.ValueAt(i));
    }
    if (writer.HasError()) return 1;
    const std::vector<uint8_t>& bytes = contents.Bytes();
    return ReplaceFileContents(PathOf(name_).View(), bytes.data(), bytes.size()) ? 0 : 1;
}

// ---- Built-in functions ----

void BuiltinStorePersistentValue(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments) {
    // The answer reports a successful save, not a successful store. With (name, key, value, false)
    // the value is set in memory and the result is still bool 0.
    bool answer = false;
    if (argument_count == 1) {
        if (arguments[0].GetType() == ScriptValueType::kBool && arguments[0].GetBool() == 0) {
            PersistentValueFile::ClearAll();
        }
    } else if ((argument_count == 3 || argument_count == 4) && arguments[0].GetType() == ScriptValueType::kStr) {
        if (PersistentValueFile* file = PersistentValueFile::FindOrLoad(arguments[0].GetString(), true)) {
            file->Values().Set(arguments[1], arguments[2]);
            const bool save = argument_count == 3 || arguments[3].IsTrue();
            answer = save && file->Save() == 0;
        }
    }
    result.SetBool(answer ? 1 : 0);
}

// Passes create as false, so asking for an unknown name adds no empty object to the list. A name
// that is not a str is answered with the default as well.
void BuiltinFetchPersistentValue(ScriptValue& result, uint16_t argument_count, const ScriptValue* arguments) {
    if (argument_count != 3) return;
    const ScriptValue* stored = nullptr;
    if (arguments[0].GetType() == ScriptValueType::kStr) {
        if (PersistentValueFile* file = PersistentValueFile::FindOrLoad(arguments[0].GetString(), false)) {
            stored = file->Values().Get(arguments[1]);
        }
    }
    result = stored != nullptr ? *stored : arguments[2];
}

void RegisterPersistentValueBuiltins(FunctionSlots& table) {
    const std::pair<uint16_t, BuiltinFunction> builtins[] = {
        {kStorePersistentValueFunction, &BuiltinStorePersistentValue},
        {kFetchPersistentValueFunction, &BuiltinFetchPersistentValue},
    };
    for (const auto& [id, builtin] : builtins) {
        if (table.IsFreeSlot(id)) table.Store(id, std::make_unique<NativeFunction>(id, builtin));
    }
}

}  // namespace vardo
