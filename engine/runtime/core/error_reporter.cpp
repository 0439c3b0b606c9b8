/*
 * Turns message codes into error boxes and passes them to the platform's message boxes. Three
 * shared texts sit in one process-wide cache, filled from the language block by LoadTexts, while a
 * reporter's own text is looked up anew each time it is needed. Each box exists in two forms: as
 * data that owns copies of its strings, and as a direct display that only views the cache.
 * LoadTexts must run first, or the shared texts come out empty.
 */
#include "engine/runtime/core/error_reporter.h"

#include <cstring>
#include <optional>
#include <string_view>

#include "engine/runtime/core/string_resources.h"

namespace vardo {
namespace {

constexpr size_t kMaxCachedText = 255;
constexpr size_t kShowBufferSize = 256;

struct CachedTexts {
    std::optional<std::string> caption;
    std::optional<std::string> out_of_memory;
    std::optional<std::string> generic;
};

CachedTexts& Cache() {
    static CachedTexts cache;
    return cache;
}

// A text of 300 characters is cut to its first 255, whereas a reporter's own text that is too long
// for its buffer is dropped whole.
std::string LoadCached(uint16_t code) {
    const auto text = BlockString(code);
    if (!text) {
        return std::string();
    }
    return std::string(text->substr(0, kMaxCachedText));
}

std::string CachedOrEmpty(const std::optional<std::string>& text) { return text.value_or(std::string()); }

// Views the cached string in place instead of copying it, so the view is good only until the cache
// is next loaded or freed.
std::string_view CachedView(const std::optional<std::string>& text) {
    return text ? std::string_view(*text) : std::string_view();
}

void ShowBox(bool system_modal, std::string_view caption, std::string_view text) {
    platform::SystemMessageBoxes().Show(platform::MessageBoxKind::kError, system_modal, caption, text);
}

}  // namespace

void ErrorReporter::LoadTexts(uint16_t caption_code, uint16_t out_of_memory_code, uint16_t generic_code) {
    FreeTexts();
    CachedTexts& cache = Cache();
    cache.caption = LoadCached(caption_code);
    cache.out_of_memory = LoadCached(out_of_memory_code);
    cache.generic = LoadCached(generic_code);
}

void ErrorReporter::FreeTexts() {
    CachedTexts& cache = Cache();
    cache.caption.reset();
    cache.out_of_memory.reset();
    cache.generic.reset();
}

int ErrorReporter::Text(char* buffer, size_t size) const {
    if (buffer == nullptr || size == 0) {
        return 1;
    }
    // Written before the lookup so that each failure below leaves a terminated, empty text.
    buffer[0] = '\0';
    const auto text = BlockString(code_);
    // Equal sizes fail too, since the terminating zero needs a byte: a 5-character text needs a
    // size of at least 6.
    if (!text || text->size() >= size) {
        return 1;
    }
    std::memcpy(buffer, text->data(), text->size());
    buffer[text->size()] = '\0';
    return 0;
}

ErrorMessage ErrorReporter::Message() const {
    char text[kShowBufferSize];
    Text(text, sizeof text);  // on failure the buffer holds an empty text
    return ErrorMessage{platform::MessageBoxKind::kError, false, CachedOrEmpty(Cache().caption), text};
}

// Copies the cached texts into new strings and so may allocate, unlike ShowOutOfMemory.
ErrorMessage ErrorReporter::OutOfMemoryMessage() {
    return ErrorMessage{platform::MessageBoxKind::kError, true, CachedOrEmpty(Cache().caption),
                        CachedOrEmpty(Cache().out_of_memory)};
}

ErrorMessage ErrorReporter::GenericMessage() {
    return ErrorMessage{platform::MessageBoxKind::kError, false, CachedOrEmpty(Cache().caption),
                        CachedOrEmpty(Cache().generic)};
}

// The boxes are shown from the cache and the stack without allocating, so the
// out-of-memory box still appears when memory is short.
void ErrorReporter::Show() const {
    char text[kShowBufferSize];
    // The result can be ignored: a failed lookup still shows the box, with the caption and an
    // empty text.
    Text(text, sizeof text);
    ShowBox(false, CachedView(Cache().caption), text);
}

void ErrorReporter::ShowOutOfMemory() {
    ShowBox(true, CachedView(Cache().caption), CachedView(Cache().out_of_memory));
}

void ErrorReporter::ShowGeneric() { ShowBox(false, CachedView(Cache().caption), CachedView(Cache().generic)); }

void ErrorReporter::ReportCode(uint16_t code) { ErrorReporter(code).Show(); }

void ErrorReporter::ShowMessage(const ErrorMessage& message) {
    platform::SystemMessageBoxes().Show(message.kind, message.system_modal, message.caption, message.text);
}

}  // namespace vardo
