/*
 * Fills a table of mouse cursors from stream declarations and switches between them by id. A range
 * declaration must come first, since it sizes the table that the cursor and delete declarations
 * index. The switching methods change the current and default ids, which are kept apart from the
 * table, and ApplyCursor looks the current id up and shows what its slot holds.
 */
#include "engine/devices/display/cursor_manager.h"

#include <algorithm>
#include <string>

#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

namespace {

CursorManager* the_manager = nullptr;

// A text field (tag 10) of which at most `size` characters are kept. A longer
// text than its record announced is cut, and the rest of it is read past so
// the declarations after it still read. False for a damaged field (the
// reader's error flag says so).
bool ReadTextCut(DataReader& reader, size_t size, std::string& text) {
    DataStream& stream = reader.Stream();
    stream.ExpectTag(static_cast<uint16_t>(FieldTag::kCString));
    int32_t length = 0;
    reader.ReadInt32(length);
    if (reader.HasError()) return false;
    // The announced length is checked against the stream before any memory is set aside, so a
    // damaged length cannot cause a huge allocation.
    if (length < 0 || !stream.CanRead(static_cast<uint64_t>(length))) {
        stream.SetError();
        return false;
    }
    // With a size of 8 and a text of 12, 8 characters are kept and 4 are skipped.
    const size_t kept = std::min(size, static_cast<size_t>(length));
    text.assign(kept, '\0');
    if (kept > 0 && !stream.Read(text.data(), static_cast<uint32_t>(kept))) return false;
    stream.Skip(static_cast<uint32_t>(static_cast<size_t>(length) - kept));
    return !reader.HasError();
}

}  // namespace

// ---- WindowsCursor ----

void WindowsCursor::Show() {
    if (handle_ != nullptr) handle_->Show();
}

void WindowsCursor::Make(platform::CursorShape shape) {
    // A cursor loaded earlier is replaced, and without a device the handle becomes none, which
    // Show accepts.
    handle_ = device_ != nullptr ? device_->MakeCursor(shape) : nullptr;
}

int WindowsCursor::LoadSystem(uint16_t system_id) {
    Make(platform::SystemCursorShape(system_id));
    return 0;
}

int WindowsCursor::LoadResource(std::string_view name) {
    const std::optional<platform::CursorShape> shape = platform::ProgramCursorShape(name);
    // An unknown name leaves the handle as it was.
    if (!shape.has_value()) return 1;
    Make(*shape);
    return 0;
}

int WindowsCursor::LoadFromData(const void*) { return 1; }

// ---- CursorManager ----

CursorManager::CursorManager(platform::CursorDevice* device) : device_(device) {
    the_manager = this;
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->AddDeclarationHandler(this);
}

CursorManager::~CursorManager() {
    if (TitleDictionary* dictionary = TitleDictionary::Instance()) dictionary->RemoveDeclarationHandler(this);
    table_.clear();
    // A manager made later may have taken the place, and then it must stay registered.
    if (the_manager == this) the_manager = nullptr;
}

CursorManager* CursorManager::Instance() { return the_manager; }

// An empty table has no valid id, even though first_ and last_ may still hold numbers. SlotOf and
// CursorOf rely on this check before they index.
bool CursorManager::InRange(uint16_t id) const { return !table_.empty() && id >= first_ && id <= last_; }

std::unique_ptr<Cursor>* CursorManager::SlotOf(uint16_t id) {
    return InRange(id) ? &table_[static_cast<size_t>(id - first_)] : nullptr;
}

const Cursor* CursorManager::CursorOf(uint16_t id) const {
    return InRange(id) ? table_[static_cast<size_t>(id - first_)].get() : nullptr;
}

// The answer only says whether the tag belongs here: a damaged field still gives 0, with the error
// left in the reader.
int CursorManager::ReadDeclaration(DataReader& reader, uint16_t tag) {
    switch (tag) {
        case kRangeTag: ReadRange(reader); return 0;
        case kCursorTag: ReadCursor(reader); return 0;
        case kDeleteTag: ReadDelete(reader); return 0;
        default: return 1;
    }
}

void CursorManager::ReadRange(DataReader& reader) {
    int16_t first = 0;
    int16_t last = 0;
    reader.ReadInt16(first).ReadInt16(last);
    if (reader.HasError()) return;
    // The old table goes with every cursor in it.
    table_.clear();
    // Ids are read signed and used unsigned, so -1 in the stream is id 65535.
    first_ = static_cast<uint16_t>(first);
    last_ = static_cast<uint16_t>(last);
    // Both ends count: 100 to 103 gives 4 slots, and id 102 uses slot 2. A reversed range leaves
    // the table empty.
    if (last_ >= first_) table_.resize(static_cast<size_t>(last_ - first_) + 1);
}

void CursorManager::ReadCursor(DataReader& reader) {
    int16_t kind = 0;
    int16_t id = 0;
    reader.ReadInt16(kind).ReadInt16(id);
    if (reader.HasError()) return;
    int16_t system_id = 0;
    std::string name;
    if (kind == kSystemCursor) {
        reader.ReadInt16(system_id);
    } else if (kind == kProgramCursor) {
        int16_t size = 0;
        reader.ReadInt16(size);
        if (!reader.HasError()) ReadTextCut(reader, size > 0 ? static_cast<size_t>(size) : 0, name);
    } else {
        return;
    }
    // Nothing has been changed up to here, so a damaged declaration leaves the table as it was.
    if (reader.HasError()) return;

    std::unique_ptr<Cursor>* slot = SlotOf(static_cast<uint16_t>(id));
    if (slot == nullptr || *slot != nullptr) throw EX_MemMngr_UnableToAlloc();
    auto cursor = std::make_unique<WindowsCursor>(device_);
    const int failed = kind == kSystemCursor ? cursor->LoadSystem(static_cast<uint16_t>(system_id))
                                             : cursor->LoadResource(name);
    // The slot is filled only after a successful load, so a failure leaves it empty and the id can
    // be declared again.
    if (failed != 0) throw EX_MemMngr_UnableToAlloc();
    *slot = std::move(cursor);
}

void CursorManager::ReadDelete(DataReader& reader) {
    int16_t value = 0;
    reader.ReadInt16(value);
    if (reader.HasError()) return;
    const auto id = static_cast<uint16_t>(value);
    // The current cursor is on show and RestoreDefault may return to the default one, so both keep
    // their slots.
    if (id == current_ || id == default_) return;
    if (std::unique_ptr<Cursor>* slot = SlotOf(id)) slot->reset();
}

void CursorManager::SetCursor(uint16_t id) {
    // Both ids must match to skip: with current 5 and default 3, SetCursor(5) still makes 5 the
    // default and shows it again.
    if (!InRange(id) || (id == current_ && id == default_)) return;
    current_ = default_ = id;
    ApplyCursor();
}

void CursorManager::SetDefault(uint16_t id) {
    if (InRange(id)) default_ = id;
}

void CursorManager::SetCurrent(uint16_t id) {
    // The default stays as it is, so RestoreDefault can undo this switch.
    if (id == current_ || !InRange(id)) return;
    current_ = id;
    ApplyCursor();
}

void CursorManager::RestoreDefault() {
    if (default_ == current_) return;
    current_ = default_;
    ApplyCursor();
}

void CursorManager::ApplyCursor() {
    // Id 0 stands for no cursor, even when the declared range includes it.
    if (current_ == 0) return;
    std::unique_ptr<Cursor>* slot = SlotOf(current_);
    if (slot != nullptr && *slot != nullptr) (*slot)->Show();
}

}  // namespace vardo
