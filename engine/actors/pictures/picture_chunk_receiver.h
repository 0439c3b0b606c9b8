#pragma once
// The picture of an actor that takes it from a chunk of its own (parameter
// 27) or shares another actor's (parameter 1915): images and cameras. It
// keeps the shared holder, the chunk handler's registration and the body
// of a chunk being received, whose buffer the picture takes over when the
// picture record passes the check.

#include <cstdint>
#include <memory>

#include "engine/actors/pictures/shared_bitmap.h"
#include "engine/devices/pictures/bitmap.h"
#include "engine/runtime/core/four_cc.h"
#include "engine/runtime/streams/chunk_handler.h"

namespace vardo {

class Actor;
class DataReader;

class PictureChunkReceiver {
public:
    // The viewer (the actor showing the picture, or none) is told whenever a
    // picture arrives in the holder it shares.
    explicit PictureChunkReceiver(SharedBitmapViewer* viewer = nullptr) : viewer_(viewer) {}
    ~PictureChunkReceiver() { Hold(nullptr); }
    PictureChunkReceiver(const PictureChunkReceiver&) = delete;
    PictureChunkReceiver& operator=(const PictureChunkReceiver&) = delete;

    // Parameter 27: the handler takes the chunks of the id (registered
    // once); a new empty holder replaces the one held.
    void ReceiveChunks(ChunkHandler& handler, FourCC id);
    // Parameter 1915: the other's holder, filled or not yet, when it has one.
    void Share(const PictureChunkReceiver& other);
    // Parameter 1915's actor id read, the actor of that id; none when the
    // field is wrong or no actor has the id.
    static Actor* ReadSharer(DataReader& reader);

    // BeginChunk's answer: 0 with a buffer for the body; 1 when no memory
    // can be had (the actor stays without a new picture).
    int Begin(uint8_t*& body, uint32_t size);
    // The body received becomes the holder's picture when its record
    // passes the check, and every viewer of the holder is told; false when
    // it does not (the holder stays as it was).
    bool Complete(uint16_t order_code, bool decompress_now);
    void DropPending() { pending_.reset(); }
    void Unregister(ChunkHandler& handler);
    void ReleaseHolder() { Hold(nullptr); }

    Bitmap* Picture() const { return holder_ != nullptr ? holder_->Get() : nullptr; }
    const SharedBitmapRef& Holder() const { return holder_; }
    bool IsRegistered() const { return registered_; }

private:
    // The holder this shows, the viewer moved from the one it replaces.
    void Hold(SharedBitmapRef holder);

    SharedBitmapViewer* viewer_;
    SharedBitmapRef holder_;
    std::unique_ptr<PixelBuffer> pending_;
    uint32_t pending_size_ = 0;
    bool registered_ = false;
};

}  // namespace vardo
