#pragma once
// The proxies of the still engine actors: canvases, images, hotspots and
// palettes. Each is a child of a screen's holder (without one it belongs to
// whoever made it); an event no hook takes reaches the owner once.

#include <cstdint>
#include <string>
#include <string_view>

#include "title/framework/base/actor_link.h"
#include "title/framework/base/actor_proxy.h"
#include "title/framework/base/context_holder.h"

namespace vardo {

// A canvas actor ("cvs_" names). Colours are palette indices, of which the
// low 8 bits are sent. Its picture is saved and loaded through the picture
// files service (picture_files.h).
class CanvasProxy : public ContextChild, public ActorProxy {
public:
    CanvasProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kCanvas; }

    // The proxy's actor drawn into the canvas at (x, y); nothing is sent
    // without a proxy.
    virtual void DrawActor(int32_t x, int32_t y, const ActorLink* proxy);
    virtual int16_t GetPixel(int32_t x, int32_t y);
    // The display's frame copied into the canvas at (x, y).
    virtual void GrabScreen(int32_t x, int32_t y);
    virtual void Fill(int32_t colour);
    // Fills with colour 0.
    virtual void Clear();
    virtual void FloodFill(int32_t x, int32_t y, int32_t colour);
    virtual void SetOpacity(double opacity);
    // False when the canvas has no picture, no service is there, or the file
    // was not written whole.
    virtual bool SavePicture(const std::string& path);
    // The file's picture takes the place of the canvas's and the canvas's
    // rectangle becomes (0, 0, its width, its height). False, the canvas as
    // it was, when no picture was read.
    virtual bool LoadPicture(const std::string& path);
    // A picture of the size, all one colour and of the kind of the canvas's
    // own, takes the place of the canvas's, and the canvas's rectangle
    // becomes (0, 0, width, height). False, the canvas as it was, without a
    // canvas or for a size no picture can have.
    virtual bool NewPicture(int32_t width, int32_t height, int32_t colour);
};

// An image actor ("img_" names).
class ImageProxy : public ContextChild, public ActorProxy {
public:
    ImageProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kImage; }
    virtual int16_t GetPixel(int32_t x, int32_t y);
    virtual void SetOpacity(double opacity);
};

// A hotspot actor ("hsp_" names); buttons and screens build on it.
class HotspotProxy : public ContextChild, public ActorProxy {
public:
    HotspotProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kHotspot; }
};

// A palette actor ("pal_" names), passed where a palette actor's id is
// needed.
class PaletteProxy : public ContextChild, public ActorLink {
public:
    PaletteProxy(std::string_view name, EventTarget* owner, ContextHolder* holder);

    static constexpr ProxyKind Kind() { return ProxyKind::kPalette; }
};

}  // namespace vardo
