/*
 * Ties a named title context to a holder object that owns a chain of children. The holder looks up
 * its declaration by name and registers itself there; children add themselves on construction and
 * remove themselves on destruction through the older_ chain. Since the holder deletes its
 * remaining children, they must be heap-allocated or destroyed before it.
 */
#include "title/framework/base/context_holder.h"

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

ContextChild::ContextChild(ContextHolder* holder) : holder_(holder) {
    if (holder_ != nullptr) holder_->Adopt(*this);
}

ContextChild::~ContextChild() {
    if (holder_ != nullptr) holder_->Unlink(*this);
}

ContextHolder::ContextHolder(std::string_view context_name) : name_(context_name) {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    if (dictionary == nullptr) return;
    if (const ContextDeclaration* declaration = dictionary->FindContextDeclaration(String(context_name))) {
        // Without a declaration the id keeps its initial value and nothing is registered.
        context_id_ = declaration->context_id;
        dictionary->SetContextHolder(context_id_, this);
    }
}

ContextHolder::~ContextHolder() {
    // Each child unlinks itself as it goes, so the newest is always first.
    while (newest_ != nullptr) delete newest_;
    TitleDictionary* dictionary = TitleDictionary::Instance();
    if (dictionary == nullptr || context_id_ == 0) return;
    const ContextDeclaration* declaration = dictionary->GetContextDeclaration(context_id_);
    // Another holder may have registered for this context since; its entry is left alone.
    if (declaration != nullptr && declaration->holder == this) dictionary->SetContextHolder(context_id_, nullptr);
}

LoadedContext* ContextHolder::LoadedContextNow() const {
    TitleDictionary* dictionary = TitleDictionary::Instance();
    // Looked up on each call, so the pointer is not kept across an unload.
    return dictionary != nullptr && context_id_ != 0 ? dictionary->GetLoadedContext(context_id_) : nullptr;
}

size_t ContextHolder::ChildCount() const {
    size_t count = 0;
    for (const ContextChild* child = newest_; child != nullptr; child = child->older_) ++count;
    return count;
}

std::vector<ContextChild*> ContextHolder::Children() const {
    std::vector<ContextChild*> children;
    for (ContextChild* child = newest_; child != nullptr; child = child->older_) children.push_back(child);
    // The chain runs newest to oldest; reversing it gives creation order.
    return {children.rbegin(), children.rend()};
}

void ContextHolder::Adopt(ContextChild& child) {
    child.older_ = newest_;
    newest_ = &child;
}

void ContextHolder::Unlink(const ContextChild& child) {
    // Walking the links themselves treats head and middle alike: removing b from c, b, a leaves c,
    // a.
    for (ContextChild** link = &newest_; *link != nullptr; link = &(*link)->older_) {
        if (*link == &child) {
            *link = child.older_;
            return;
        }
    }
}

}  // namespace vardo
