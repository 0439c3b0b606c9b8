/*
 * Holds the one pointer through which callers reach the bound service, without owning it.
 */
#include "engine/runtime/streams/stream_copy_service.h"

namespace vardo {

namespace {
StreamCopyService* bound_service = nullptr;
}

StreamCopyService* CurrentStreamCopyService() { return bound_service; }

void BindStreamCopyService(StreamCopyService* service) { bound_service = service; }

}  // namespace vardo
