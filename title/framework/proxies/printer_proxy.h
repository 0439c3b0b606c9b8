#pragma once
// The proxy of a printer actor ("prt_" names): whether a printer is there,
// print jobs, printing one actor or the whole display, the orientation and
// the margins. Margins cross in whole points (72 to the inch); the actor
// keeps inches.

#include <cstdint>
#include <string_view>

#include "title/framework/base/actor_link.h"
#include "title/framework/base/context_holder.h"

namespace vardo {

class PrinterProxy : public ContextChild, public ActorLink {
public:
    PrinterProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kPrinter; }

    virtual bool IsPrinterAvailable();
    // True when a print job is open.
    virtual bool BeginDocument();
    virtual void EndDocument();
    // The actor of the link on a page of its own.
    virtual void PrintActor(const ActorLink& actor);
    virtual void PrintDisplay();
    // Portrait or landscape.
    virtual void SetPortrait(bool portrait);
    // Only the exact word "PORTRAIT" counts.
    virtual bool IsPortrait();

    // A setter sends points / 72 as inches; a getter answers the actor's
    // inches × 72 rounded to the nearest point, so that every value set
    // comes back as it was given.
    virtual void SetLeftMargin(int32_t points);
    virtual int32_t GetLeftMargin();
    virtual void SetRightMargin(int32_t points);
    virtual int32_t GetRightMargin();
    virtual void SetTopMargin(int32_t points);
    virtual int32_t GetTopMargin();
    virtual void SetBottomMargin(int32_t points);
    virtual int32_t GetBottomMargin();

private:
    void SetMargin(uint16_t method_id, int32_t points);
    int32_t GetMargin(uint16_t method_id);
};

}  // namespace vardo
