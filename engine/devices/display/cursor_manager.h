#pragma once
// The mouse cursors the title declares in its streams. Declaration 12 gives
// the range of cursor ids, 21 declares one cursor (a system cursor by number
// or a cursor the program carries by name), 22 deletes one. The manager
// keeps them in a table of one slot per id, knows the current cursor and the
// default cursor, and shows the current one. The cursor actor, the screen
// actor, the hotspots and the root stage switch cursors by id; ids outside
// the range are ignored everywhere.
//
// One manager, made by the bring-up after the document actor; reached
// through Instance(), which the constructor sets and the destructor clears.
// It reads its declarations through the title dictionary.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/runtime/title/declaration_handler.h"
#include "platform/cursors.h"

namespace vardo {

class Cursor {
public:
    Cursor() = default;
    virtual ~Cursor() = default;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    virtual void Show() = 0;
    // Each load answers 0 on success and 1 on failure.
    virtual int LoadSystem(uint16_t system_id) = 0;
    virtual int LoadResource(std::string_view name) = 0;
    virtual int LoadFromData(const void* data) = 0;
};

// The one concrete cursor, over a cursor of the platform's (none until it is
// loaded). A system number always loads (an unknown one shows the arrow); a
// name loads when the program carries a cursor of that name. Without a
// cursor device it loads all the same and shows nothing.
class WindowsCursor final : public Cursor {
public:
    explicit WindowsCursor(platform::CursorDevice* device) : device_(device) {}

    void Show() override;
    int LoadSystem(uint16_t system_id) override;
    int LoadResource(std::string_view name) override;
    // Not supported: always 1.
    int LoadFromData(const void* data) override;

private:
    void Make(platform::CursorShape shape);

    platform::CursorDevice* device_;
    std::unique_ptr<platform::PlatformCursor> handle_;
};

class CursorManager final : public DeclarationHandler {
public:
    static constexpr uint16_t kRangeTag = 12;
    static constexpr uint16_t kCursorTag = 21;
    static constexpr uint16_t kDeleteTag = 22;

    // Kinds of declaration 21.
    static constexpr int16_t kSystemCursor = 0;
    static constexpr int16_t kProgramCursor = 1;

    // `device` (none: cursors show nothing) must outlive the manager.
    // Registered with the title dictionary when there is one.
    explicit CursorManager(platform::CursorDevice* device);
    // Frees the table with its cursors; leaves the title dictionary.
    ~CursorManager() override;
    CursorManager(const CursorManager&) = delete;
    CursorManager& operator=(const CursorManager&) = delete;

    static CursorManager* Instance();

    // 12: int16 first id, int16 last id: a new, empty table for the ids
    // (the old one goes with its cursors; the current and default ids stay,
    // showing nothing until their cursors are declared again).
    // 21: int16 kind, int16 id, then kind 0: int16 system number; kind 1:
    // int16 size n and the name as a text field, of which the first n
    // characters are kept; any other kind reads nothing more and does
    // nothing. An id outside the range, a slot in use or a name the program
    // does not carry throws EX_MemMngr_UnableToAlloc.
    // 22: int16 id: its cursor is deleted unless it is the current or the
    // default one.
    // Each answers 0; any other tag 1.
    int ReadDeclaration(DataReader& reader, uint16_t tag) override;

    // Ignored outside the range and when the id is already current and
    // default; otherwise current = default = id, and it shows.
    void SetCursor(uint16_t id);
    // Inside the range: default = id.
    void SetDefault(uint16_t id);
    // A different id inside the range: current = id, and it shows.
    void SetCurrent(uint16_t id);
    // When the default differs from the current: current = default, shown.
    void RestoreDefault();
    // Shows the current cursor, when it is not 0 and has a cursor.
    void ApplyCursor();

    uint16_t CurrentId() const { return current_; }
    uint16_t DefaultId() const { return default_; }
    uint16_t FirstId() const { return first_; }
    uint16_t LastId() const { return last_; }
    bool HasTable() const { return !table_.empty(); }
    bool InRange(uint16_t id) const;
    // The cursor of the id, or none.
    const Cursor* CursorOf(uint16_t id) const;

private:
    void ReadRange(DataReader& reader);
    void ReadCursor(DataReader& reader);
    void ReadDelete(DataReader& reader);
    std::unique_ptr<Cursor>* SlotOf(uint16_t id);

    uint16_t current_ = 0;
    uint16_t default_ = 0;
    std::vector<std::unique_ptr<Cursor>> table_;
    uint16_t first_ = 0;
    uint16_t last_ = 0;
    platform::CursorDevice* device_;
};

}  // namespace vardo
