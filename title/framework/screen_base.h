#pragma once
// What every screen of the title shares, as the root document sees it: the
// screen of one `scr_` context, made by the screen factory when that context
// has been entered and deleted (through this virtual destructor) when it is
// left. Its owner is the document, so what a screen does not take goes there.
//
// The document hands a screen the input that reaches the interrupt cover
// (FilterInput) and tells it when it has been displayed (OnDisplayed).

#include <string>

#include "title/framework/event_target.h"

namespace vardo {

class RootDocument;

class ScreenBase : public EventTarget {
public:
    // `name` is the screen's context name.
    ScreenBase(RootDocument& document, std::string name);
    ~ScreenBase() override;

    RootDocument& Document() const { return document_; }
    const std::string& Name() const { return name_; }

    // Clicks on the interrupt cover, and keys while it takes the mouse;
    // true when the screen took them.
    virtual bool FilterInput(TitleEvent event, const NameRecord* source, const EventArgument& argument);
    // The first tick of the after-display timer after this screen came.
    virtual void OnDisplayed() {}

private:
    RootDocument& document_;
    std::string name_;
};

}  // namespace vardo
