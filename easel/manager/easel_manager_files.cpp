// The manager's drawings on disk: opening drawing files as the current
// drawing, and the catalogue's drawings it opens and saves.
#include <optional>
#include <utility>

#include "easel/drawing_file/drawing_file.h"
#include "easel/manager/easel_manager.h"
#include "easel/surface/easel_settings.h"

namespace vardo {

bool EaselManager::OpenDocumentFile(uint8_t background, uint8_t foreground, Size page_size, std::string_view path) {
    document_.reset();
    // A drawing the tools would draw past is no drawing for this canvas.
    std::optional<DrawingContents> contents = ReadDrawingFile(path, page_size);
    if (!contents) return false;
    EaselSettings& settings = CurrentEaselSettings();
    settings.background_colour = background;
    settings.foreground_colour = foreground;
    document_ = std::make_unique<EaselDocument>(*this, std::move(*contents));
    return true;
}

bool EaselManager::OpenUserArt(uint8_t background, uint8_t foreground, Size page_size, std::string_view user,
                               std::string_view art_name) {
    const std::string path = catalogue_.UserArtPath(user, art_name);
    return !path.empty() && OpenDocumentFile(background, foreground, page_size, path);
}

bool EaselManager::OpenQuickStart(uint8_t background, uint8_t foreground, Size page_size, int32_t easel_class,
                                  std::string_view name) {
    const std::string path = catalogue_.QuickStartPath(easel_class, name);
    return !path.empty() && OpenDocumentFile(background, foreground, page_size, path);
}

int32_t EaselManager::SaveUserArt(std::string_view user, std::string_view art_name) {
    return document_ == nullptr ? 0 : catalogue_.SaveUserArt(user, art_name, *document_);
}

}  // namespace vardo
