#pragma once
// The busy cursor shown while the engine does something long on the user's
// behalf (a page being printed). The cursor manager binds itself here: it
// keeps the cursor in force and shows the wait cursor, then puts the kept
// one back. Until something is bound nothing shows.

namespace vardo {

class WaitCursor {
public:
    virtual ~WaitCursor() = default;
    virtual void Show() = 0;
    virtual void Restore() = 0;

    // The bound cursor, or none. The caller keeps it alive while bound.
    static WaitCursor* Instance();
    static void Bind(WaitCursor* cursor);
};

// The wait cursor for as long as the object lives.
class ScopedWaitCursor {
public:
    ScopedWaitCursor();
    ~ScopedWaitCursor();
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    WaitCursor* cursor_;
};

}  // namespace vardo
