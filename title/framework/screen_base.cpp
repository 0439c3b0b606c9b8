/*
 * Keeps a screen's document and context name, makes the document its event owner, and by default
 * leaves the cover's input untaken.
 */
#include "title/framework/screen_base.h"

#include <utility>

#include "title/framework/root_document.h"

namespace vardo {

ScreenBase::ScreenBase(RootDocument& document, std::string name)
    : EventTarget(&document), document_(document), name_(std::move(name)) {}

ScreenBase::~ScreenBase() = default;

bool ScreenBase::FilterInput(TitleEvent /*event*/, const NameRecord* /*source*/, const EventArgument& /*argument*/) {
    return false;
}

}  // namespace vardo
