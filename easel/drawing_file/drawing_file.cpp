/*
 * Converts drawings to and from their file form. ReadFields pulls the fields through a
 * DrawingReader, and DrawingFileBytes pushes the same fields in the same order through a
 * DrawingWriter, so a change to one needs the matching change in the other. Both sides keep a
 * running total of image bytes against the same limit. A failed step is passed straight up, and
 * the partly filled result is dropped. Saving builds all the bytes in memory before the file on
 * disk is touched.
 */
#include "easel/drawing_file/drawing_file.h"

#include <limits>
#include <memory>
#include <utility>

#include "easel/picture_files/image_record.h"
#include "engine/devices/pictures/picture_header.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/io/binary_file.h"
#include "engine/runtime/io/file_io.h"
#include "engine/runtime/io/file_system.h"

namespace vardo {
namespace {

constexpr uint16_t kCountTopBit = 0x8000;
// 32767, the largest count with its top bit clear; the reader would take anything larger as an
// empty list.
constexpr size_t kLongestList = kCountTopBit - 1;
constexpr size_t kLongestText = std::numeric_limits<uint16_t>::max();
// The smallest image record: the old form's four words and no rows.
constexpr size_t kSmallestRecord = PictureRecord::kOldFormSize;
// A placed picture's record and its point.
constexpr size_t kSmallestPlacedPicture = kSmallestRecord + 4;

// Rows count at their padded stride: an image 5 wide and 3 high has rows of 8 bytes and takes 24.
size_t RawBytes(int32_t width, int32_t height) {
    return static_cast<size_t>(RowStride(width)) * static_cast<size_t>(height);
}

// How an image of the file is held once read.
enum class ImageUse {
    kFace,        // a raw image of the page size
    kPicture,     // a picture as the record gives it (kept images, placed art)
    kSecondPage,  // a raw image of the record's own size
};

class DrawingReader {
public:
    DrawingReader(BinaryFile& file, std::optional<Size> page_size) : file_(file), page_size_(page_size) {}

    bool Word(uint16_t& value) {
        uint8_t bytes[2];
        if (file_.Read(bytes, 1, 2) != 2) return false;
        // The high byte comes first: 0x01 0x2C gives 300.
        value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
        return true;
    }

    // A length word and that many bytes; the text stays as it was for a
    // length of 0.
    bool Text(String& text) {
        uint16_t length = 0;
        // The length is held against what is left of the file before the buffer is allocated.
        if (!Word(length) || length > BytesLeft()) return false;
        if (length == 0) return true;
        std::string bytes(length, '\0');
        if (file_.Read(bytes.data(), 1, length) != length) return false;
        text = String(std::string_view(bytes));
        return true;
    }

    // A count of records of at least `smallest` bytes each.
    bool Count(size_t smallest, size_t& count) {
        uint16_t word = 0;
        if (!Word(word)) return false;
        count = (word & kCountTopBit) != 0 ? 0 : word;
        // Bounds the caller's loop before any record is read: with 100 bytes left and records of
        // at least 8, a count of 12 passes and 13 is refused.
        return count <= BytesLeft() / smallest;
    }

    std::unique_ptr<MemoryBitmap> Image(ImageUse use) {
        Size size;
        if (!CheckNextRecord(use, size)) return nullptr;
        if (use == ImageUse::kSecondPage) {
            auto image = std::make_unique<MemoryBitmap>();
            return ReadImageRecordInto(file_, *image) ? std::move(image) : nullptr;
        }
        std::unique_ptr<MemoryBitmap> image = ReadImageRecord(file_);
        // The decoded image must have the size that CheckNextRecord tested and counted, or the
        // running total would no longer match what is held.
        if (image == nullptr || Size(image->Width(), image->Height()) != size) return nullptr;
        return image;
    }

private:
    uint64_t BytesLeft() { return BytesLeftIn(file_); }

    // The record ahead, looked at before any of its pixels are allocated:
    // the size of the image it makes, within the faces' size and what is
    // left of the drawing's bytes.
    bool CheckNextRecord(ImageUse use, Size& size) {
        const int64_t at = file_.Tell();
        PictureRecord record;
        const bool read = ReadPictureRecord(file_, record);
        // Goes back to the start of the record, since the functions that read the image read its
        // header again.
        file_.Seek(at, BinaryFile::kSeekStart);
        if (!read || file_.SeekFailed()) return false;

        const bool run_length = record.Coding() == BitmapType::kRunLength;
        // Run-length records skip these tests, as their rows are decoded and not taken at a
        // stride; a face may therefore be run-length coded or raw, but of no other coding.
        if (!run_length) {
            if (!HasRawRows(record.Coding()) || record.stride != RowStride(record.width)) return false;
            if (use == ImageUse::kFace && record.Coding() != BitmapType::kRaw) return false;
        }
        // All four sides are tested, though only two of them make the size, so that the byte count
        // below is worked out from bounded numbers.
        for (const uint16_t side : {record.full_width, record.full_height, record.width, record.height}) {
            if (side > kLargestPictureSide) return false;
        }
        // Run-length data is decoded into the full size, but into the
        // record's own size for the second page.
        const bool full = run_length && use != ImageUse::kSecondPage;
        size = full ? Size(record.full_width, record.full_height) : Size(record.width, record.height);

        if (use == ImageUse::kFace) {
            // Without a page size the first face sets the size for the rest: after one of 640 by
            // 480, a face of 320 by 200 is refused.
            if (!face_size_) face_size_ = page_size_ ? *page_size_ : size;
            if (size != *face_size_) return false;
        }
        const size_t bytes = RawBytes(size.width, size.height);
        // Subtracting cannot wrap, because image_bytes_ grows only after this test and so never
        // passes the limit; adding first could overflow.
        if (bytes > kLargestDrawingData - image_bytes_) return false;
        image_bytes_ += bytes;
        return true;
    }

    BinaryFile& file_;
    std::optional<Size> page_size_;
    std::optional<Size> face_size_;
    size_t image_bytes_ = 0;
};

bool ReadImages(DrawingReader& in, ImageUse use, size_t count, std::vector<std::unique_ptr<MemoryBitmap>>& out) {
    for (size_t i = 0; i < count; ++i) {
        std::unique_ptr<MemoryBitmap> image = in.Image(use);
        // Images read before the failure stay in `out`; ReadDrawingFile discards the whole
        // drawing, so they are never seen.
        if (image == nullptr) return false;
        out.push_back(std::move(image));
    }
    return true;
}

bool ReadFields(DrawingReader& in, DrawingContents& drawing) {
    uint16_t easel_class = 0, easel_code = 0, ruling = 0;
    if (!in.Word(easel_class) || !in.Word(easel_code) || !in.Word(ruling)) return false;
    drawing.easel_class = easel_class;
    drawing.easel_code = easel_code;
    drawing.ruling = static_cast<Ruling>(ruling);
    BannerAttributes& banner = drawing.banner;
    if (!in.Text(drawing.banner_text) || !in.Text(banner.font_name)) return false;
    uint16_t size = 0, bold = 0, italic = 0, underline = 0, colour = 0, pages = 0;
    // The || operators run from left to right, so the words are taken in file order.
    if (!in.Word(size) || !in.Word(bold) || !in.Word(italic) || !in.Word(underline) || !in.Word(colour) ||
        !in.Word(pages)) {
        return false;
    }
    // Words are read as unsigned and cast back to the signed field, so 0xFFFF becomes -1.
    banner.font_size = static_cast<int16_t>(size);
    banner.bold = bold == 1;
    banner.italic = italic == 1;
    banner.underline = underline == 1;
    // Its low byte is the palette entry.
    banner.colour = static_cast<uint8_t>(colour);
    drawing.banner_page_count = static_cast<int16_t>(pages);

    size_t count = 0;
    // A count with its top bit set comes back as 0 and is refused here too, whereas for the two
    // lists below it only means an empty list.
    if (!in.Count(kSmallestRecord, count) || count == 0) return false;
    if (!ReadImages(in, ImageUse::kFace, count, drawing.faces)) return false;
    if (!in.Count(kSmallestRecord, count)) return false;
    if (!ReadImages(in, ImageUse::kPicture, count, drawing.kept_images)) return false;
    if (!in.Count(kSmallestPlacedPicture, count)) return false;
    for (size_t i = 0; i < count; ++i) {
        PlacedPicture placed;
        placed.picture = in.Image(ImageUse::kPicture);
        uint16_t x = 0, y = 0;
        if (placed.picture == nullptr || !in.Word(x) || !in.Word(y)) return false;
        // Written from points that may lie left of or above the page.
        placed.at = Point(static_cast<int16_t>(x), static_cast<int16_t>(y));
        drawing.placed_art.push_back(std::move(placed));
    }
    uint16_t second_page = 0;
    if (!in.Word(second_page)) return false;
    // Any other word means no second page. Bytes after the last field are not looked at.
    if (second_page == 1) {
        drawing.second_page = in.Image(ImageUse::kSecondPage);
        if (drawing.second_page == nullptr) return false;
    }
    return true;
}

class DrawingWriter {
public:
    // Keeps the low 16 bits: an x of -5 is written as 0xFF 0xFB, which the reader's cast to
    // int16_t turns back into -5.
    void Word(int32_t value) {
        bytes_.push_back(static_cast<uint8_t>(value >> 8));
        bytes_.push_back(static_cast<uint8_t>(value));
    }
    bool Text(const String& text) {
        const std::string_view bytes = text.View();
        if (bytes.size() > kLongestText) return false;
        Word(static_cast<int32_t>(bytes.size()));
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool Count(size_t count) {
        if (count > kLongestList) return false;
        Word(static_cast<int32_t>(count));
        return true;
    }
    // Within what a reader takes of all the drawing's images.
    bool Image(const Bitmap& image) {
        const size_t bytes = RawBytes(image.Width(), image.Height());
        // The same test as the reader's, so a drawing whose images add up to too much is refused
        // when saved and not when next opened.
        if (image.Width() < 0 || image.Height() < 0 || bytes > kLargestDrawingData - image_bytes_) return false;
        image_bytes_ += bytes;
        return AppendImageRecord(image, bytes_);
    }
    template <typename List>
    bool Images(const List& images) {
        if (!Count(images.size())) return false;
        for (const auto& image : images) {
            // The list holds pointers, and none of them may be null.
            if (!Image(*image)) return false;
        }
        return true;
    }

    // Not const, so that DrawingFileBytes can move the buffer out.
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t image_bytes_ = 0;
};

}  // namespace

std::optional<DrawingContents> ReadDrawingFile(std::string_view path, std::optional<Size> page_size) {
    BinaryFile file;
    if (!file.Open(path, BinaryFile::kOpenRead)) return std::nullopt;
    DrawingContents drawing;
    DrawingReader in(file, page_size);
    // Failures come in two ways, as false from a field or as an exception from the file, and both
    // end as no drawing.
    try {
        if (!ReadFields(in, drawing)) return std::nullopt;
    } catch (const EX_FileIOFailure&) {
        // A position that could not be had: the file is refused like any damage.
        return std::nullopt;
    }
    return drawing;
}

std::optional<std::vector<uint8_t>> DrawingFileBytes(const EaselDocument& drawing, const Bitmap* current_face) {
    DrawingWriter out;
    out.Word(drawing.EaselClass());
    out.Word(drawing.EaselCode());
    out.Word(static_cast<int32_t>(drawing.GetRuling()));
    const BannerAttributes& banner = drawing.GetBannerAttribs();
    if (!out.Text(drawing.BannerText()) || !out.Text(banner.font_name)) return std::nullopt;
    out.Word(banner.font_size);
    out.Word(banner.bold ? 1 : 0);
    out.Word(banner.italic ? 1 : 0);
    out.Word(banner.underline ? 1 : 0);
    out.Word(banner.colour);
    out.Word(drawing.BannerPageCount());

    if (!out.Count(static_cast<size_t>(drawing.FaceCount()))) return std::nullopt;
    for (int32_t face = 0; face < drawing.FaceCount(); ++face) {
        // Only the current face is replaced, and it is written at its own place in the list, so
        // the order of the faces does not change.
        const bool current = face == drawing.GetFace() && current_face != nullptr;
        if (!out.Image(current ? *current_face : drawing.Face(face))) return std::nullopt;
    }
    if (!out.Images(drawing.KeptImages())) return std::nullopt;
    if (!out.Count(drawing.PlacedArt().size())) return std::nullopt;
    for (const PlacedPicture& placed : drawing.PlacedArt()) {
        if (!out.Image(*placed.picture)) return std::nullopt;
        out.Word(placed.at.x);
        out.Word(placed.at.y);
    }
    const MemoryBitmap* second_page = drawing.SecondPagePicture();
    out.Word(second_page != nullptr ? 1 : 0);
    if (second_page != nullptr && !out.Image(*second_page)) return std::nullopt;
    // Bytes() answers a reference, so without the move the whole buffer would be copied.
    return std::move(out.Bytes());
}

bool SaveDrawingFile(const EaselDocument& drawing, std::string_view path) {
    MemoryBitmap merged;
    // The merge goes into a separate bitmap, which then stands in for the current face.
    drawing.CopyCurrentFaceWithPending(merged);
    const std::optional<std::vector<uint8_t>> bytes = DrawingFileBytes(drawing, &merged);
    // Without bytes the && stops here, so a drawing that cannot be written never reaches the old
    // file.
    return bytes.has_value() && ReplaceFileContents(path, bytes->data(), bytes->size());
}

int32_t EaselOfFile(std::string_view path) {
    FileIO file;
    // This Open answers 0 for success, unlike BinaryFile::Open above, which answers true.
    if (file.Open(path, FileIO::kRead) != 0) return 0;
    uint8_t bytes[4];
    if (file.Read(bytes, 1, sizeof bytes) != static_cast<int32_t>(sizeof bytes)) return 0;
    // Skips the class word: the bytes 00 01 00 03 give 3. Nothing after them is checked, so a code
    // does not mean that ReadDrawingFile would accept the file.
    return bytes[2] << 8 | bytes[3];
}

}  // namespace vardo
