/*
 * Turns calls on canvas, image, hotspot and palette proxies into messages for the engine actors
 * behind them. Drawing, filling and pixel reads go through Send with a method id and number
 * values. Saving, loading and making a picture take another path: they cast the bound actor to
 * CanvasActor and work on its bitmap directly, so they answer false when no canvas is bound. A
 * call that replaces the picture then sets the proxy's rectangle to the new size, which keeps the
 * two in step.
 */
#include "title/framework/proxies/visual_proxies.h"

#include <memory>
#include <utility>

#include "engine/actors/text/canvas_actor.h"
#include "engine/devices/pictures/bitmap.h"
#include "title/framework/base/method_ids.h"
#include "title/framework/proxies/picture_files.h"
#include "title/framework/base/script_call.h"

namespace vardo {
namespace {

ScriptValue Number(int32_t value) { return NumberValue(value); }
// The mask brings any value into 0..255: 256 becomes 0 and -1 becomes 255.
ScriptValue Colour(int32_t colour) { return NumberValue(colour & 0xFF); }

int16_t PixelAnswer(const ScriptValue& answer) { return static_cast<int16_t>(IntegerAnswer(answer)); }

}  // namespace

// ---- CanvasProxy ----

CanvasProxy::CanvasProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorProxy(name, owner) {}

void CanvasProxy::DrawActor(int32_t x, int32_t y, const ActorLink* proxy) {
    if (proxy == nullptr) return;
    Send(method_ids::kDrawActor, {Number(x), Number(y), ActorIdValue(proxy->GetActorId())});
}

int16_t CanvasProxy::GetPixel(int32_t x, int32_t y) {
    return PixelAnswer(Send(method_ids::kGetPixel, {Number(x), Number(y)}));
}

void CanvasProxy::GrabScreen(int32_t x, int32_t y) { Send(method_ids::kGrabScreen, {Number(x), Number(y)}); }
void CanvasProxy::Fill(int32_t colour) { Send(method_ids::kFillCanvas, {Colour(colour)}); }
void CanvasProxy::Clear() { Send(method_ids::kClearCanvas); }

void CanvasProxy::FloodFill(int32_t x, int32_t y, int32_t colour) {
    Send(method_ids::kFloodFill, {Number(x), Number(y), Colour(colour)});
}

void CanvasProxy::SetOpacity(double opacity) { Send(method_ids::kSetOpacity, {NumberValue(opacity)}); }

bool CanvasProxy::SavePicture(const std::string& path) {
    // The cast gives null both when nothing is bound and when the bound actor is not a canvas, so
    // one test below covers both.
    const auto* canvas = dynamic_cast<const CanvasActor*>(BoundActor());
    PictureFiles* files = PictureFiles::Instance();
    if (canvas == nullptr || canvas->Picture() == nullptr || files == nullptr) return false;
    return files->WritePictureFile(path, *canvas->Picture());
}

bool CanvasProxy::LoadPicture(const std::string& path) {
    auto* canvas = dynamic_cast<CanvasActor*>(BoundActor());
    PictureFiles* files = PictureFiles::Instance();
    if (canvas == nullptr || files == nullptr) return false;
    // Read before the canvas is touched, so a failed read leaves its picture and rectangle alone.
    std::unique_ptr<MemoryBitmap> picture = files->ReadPictureFile(path);
    if (picture == nullptr) return false;
    // The size is taken now because the bitmap is moved into the canvas before SetRect needs it.
    const int32_t width = picture->Width();
    const int32_t height = picture->Height();
    canvas->SetPicture(std::move(picture));
    SetRect(0, 0, width, height);
    return true;
}

bool CanvasProxy::NewPicture(int32_t width, int32_t height, int32_t colour) {
    auto* canvas = dynamic_cast<CanvasActor*>(BoundActor());
    if (canvas == nullptr || width <= 0 || height <= 0 || width > kMaxBitmapWidth) return false;
    // The stride is kept in 64 bits so that the product with the height cannot wrap: 32000 bytes
    // by 100000 rows is 3200000000, too much for an int32_t.
    const int64_t stride = RowStride(width);
    if (stride * height > static_cast<int64_t>(kMaxRawCopyBytes)) return false;
    BitmapInfo info;
    info.width = width;
    info.height = height;
    // A canvas without a picture has no kind to carry over and gets a raw one.
    info.type = canvas->Picture() != nullptr ? canvas->Picture()->Type() : BitmapType::kRaw;
    info.stride = static_cast<int16_t>(stride);
    // The buffer covers whole rows of stride bytes, so any bytes of a row beyond the width get the
    // colour too.
    canvas->SetPicture(std::make_unique<MemoryBitmap>(
        info, std::make_unique<PixelBuffer>(static_cast<size_t>(stride * height), static_cast<uint8_t>(colour))));
    SetRect(0, 0, width, height);
    return true;
}

// ---- ImageProxy ----

ImageProxy::ImageProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorProxy(name, owner) {}

int16_t ImageProxy::GetPixel(int32_t x, int32_t y) {
    return PixelAnswer(Send(method_ids::kGetPixel, {Number(x), Number(y)}));
}

void ImageProxy::SetOpacity(double opacity) { Send(method_ids::kSetOpacity, {NumberValue(opacity)}); }

// ---- HotspotProxy and PaletteProxy ----

HotspotProxy::HotspotProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorProxy(name, owner) {}

PaletteProxy::PaletteProxy(std::string_view name, EventTarget* owner, ContextHolder* holder)
    : ContextChild(holder), ActorLink(name, owner) {}

}  // namespace vardo
