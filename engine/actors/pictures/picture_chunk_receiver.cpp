/*
 * Carries a picture from an incoming chunk into a holder that several actors may show. Begin hands
 * out the body's buffer, then Complete turns the filled buffer into the holder's picture. A
 * holder, made by ReceiveChunks or taken by Share, must be there by then, or Complete gives up.
 * Holders change only through Hold, so the viewer lists stay in step.
 */
#include "engine/actors/pictures/picture_chunk_receiver.h"

#include <new>

#include "engine/devices/pictures/picture_header.h"
#include "engine/runtime/io/typed_stream.h"
#include "engine/runtime/streams/stream_registry.h"
#include "engine/runtime/title/title_dictionary.h"

namespace vardo {

void PictureChunkReceiver::ReceiveChunks(ChunkHandler& handler, FourCC id) {
    handler.SetChunkId(id);
    if (!registered_) {
        RegisterChunkHandler(&handler);
        registered_ = true;
    }
    // A holder this replaces (an earlier 27 or 1915) is let go.
    Hold(std::make_shared<SharedBitmap>());
}

void PictureChunkReceiver::Share(const PictureChunkReceiver& other) {
    // An empty holder is shared as well, but no holder leaves this one unchanged, so the other's
    // must exist first.
    if (other.holder_ != nullptr) Hold(other.holder_);
}

void PictureChunkReceiver::Hold(SharedBitmapRef holder) {
    if (holder_ != nullptr) holder_->RemoveViewer(viewer_);
    holder_ = std::move(holder);
    if (holder_ != nullptr) holder_->AddViewer(viewer_);
}

Actor* PictureChunkReceiver::ReadSharer(DataReader& reader) {
    int16_t actor_id = 0;
    reader.ReadInt16(actor_id);
    if (reader.HasError()) return nullptr;
    TitleDictionary* dictionary = TitleDictionary::Instance();
    // The cast keeps the bits: a stored -1 looks up id 65535.
    return dictionary != nullptr ? dictionary->GetActor(static_cast<uint16_t>(actor_id)) : nullptr;
}

int PictureChunkReceiver::Begin(uint8_t*& body, uint32_t size) {
    pending_ = AllocateChunkBody(size);
    if (pending_ == nullptr) return 1;
    pending_size_ = size;
    body = pending_->Data();
    return 0;
}

bool PictureChunkReceiver::Complete(uint16_t order_code, bool decompress_now) {
    if (pending_ == nullptr || holder_ == nullptr) return false;
    // The record is read within the body, not the buffer (which has a byte at least).
    DataReader reader(pending_->Data(), pending_size_, order_code);
    PictureHeader header;
    if (!ReadPictureHeader(reader, header)) return false;
    std::unique_ptr<MemoryBitmap> picture;
    try {
        picture = MakePictureBitmap(header, std::move(pending_), decompress_now);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (picture == nullptr) return false;
    // The picture goes in before the viewers are told, as they redraw from the holder.
    holder_->Set(std::move(picture));
    holder_->TellViewers();
    return true;
}

void PictureChunkReceiver::Unregister(ChunkHandler& handler) {
    if (!registered_) return;
    UnregisterChunkHandler(&handler);
    registered_ = false;
}

}  // namespace vardo
