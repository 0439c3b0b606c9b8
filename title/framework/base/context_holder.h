#pragma once
// The ownership scheme of the title layer. A ContextHolder stands for one
// named context of the title (a screen's, or a context a screen loads for
// itself); every proxy, button, group and timer a screen makes is a
// ContextChild of the screen's holder and is deleted with it, the newest
// first.
//
// The holder writes itself into its context declaration's back-pointer, so
// the title's context events can name it; of two holders of one name the
// pointer names the later, and each clears it only while it is its own. A
// holder whose name no context declares has context id 0 and touches no
// declaration. A child deleted before its holder unlinks itself, so no order
// of deletion frees a child twice.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "title/framework/base/proxy_kind.h"

namespace vardo {

class ContextHolder;
class LoadedContext;

class ContextChild {
public:
    // With a holder, the child becomes the newest of the holder's children
    // and is deleted by it (so it must be made with new); without one it
    // belongs to whoever made it.
    explicit ContextChild(ContextHolder* holder);
    // Unlinks itself from its holder.
    virtual ~ContextChild();
    ContextChild(const ContextChild&) = delete;
    ContextChild& operator=(const ContextChild&) = delete;

    ContextHolder* Holder() const { return holder_; }

private:
    friend class ContextHolder;

    ContextHolder* holder_;
    ContextChild* older_ = nullptr;  // the child added to the holder before this one
};

class ContextHolder {
public:
    explicit ContextHolder(std::string_view context_name);
    // Deletes the children, the newest first; then clears the declaration's
    // back-pointer while it is this holder.
    virtual ~ContextHolder();
    ContextHolder(const ContextHolder&) = delete;
    ContextHolder& operator=(const ContextHolder&) = delete;

    static constexpr ProxyKind Kind() { return ProxyKind::kContextHolder; }
    const std::string& ContextName() const { return name_; }
    // The id of the context declaration of the name; 0 when none.
    uint16_t ContextId() const { return context_id_; }
    // The engine's loaded context of this holder, asked for at each call:
    // none while it is not loaded.
    LoadedContext* LoadedContextNow() const;
    size_t ChildCount() const;
    // The children, the oldest first.
    std::vector<ContextChild*> Children() const;

private:
    friend class ContextChild;
    void Adopt(ContextChild& child);
    void Unlink(const ContextChild& child);

    std::string name_;
    uint16_t context_id_ = 0;
    ContextChild* newest_ = nullptr;
};

}  // namespace vardo
