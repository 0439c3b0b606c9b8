#pragma once
// A reader of declaration or title-header tags that the title dictionary
// does not read itself (script functions, context completion, display and
// cursor records, device channel switches). The dictionary offers such a tag
// to its handlers in the order they were added, until one takes it.

#include <cstdint>

namespace vardo {

class DataReader;

class DeclarationHandler {
public:
    virtual ~DeclarationHandler() = default;

    // 0 when the handler took the tag and read its fields (a field that was
    // damaged shows in the reader's error flag); non-zero, with nothing
    // read, for a tag it does not take. Records carry no length, so a
    // handler that takes a tag reads all of it, even when it then ignores
    // what it read.
    virtual int ReadDeclaration(DataReader& reader, uint16_t tag) = 0;
};

}  // namespace vardo
