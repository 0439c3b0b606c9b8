/*
 * Reads streams that lie at given offsets inside files, through a buffer whose size each test
 * chooses. A stream number leads through the directory to a file number and an offset, and the
 * file table turns that file number into a name. Position() counts from the stream's first byte
 * and FilePosition() from the file's. Read() takes a destination, an offset into it, a count and a
 * limit on what one refill may fetch. Failures are expected as EX_CdRomStreamFailure.
 */
#include "engine/runtime/streams/cd_rom_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/io/path_prefixes.h"
#include "engine/runtime/core/exceptions.h"
#include "engine/runtime/streams/file_name_table.h"
#include "engine/runtime/streams/stream_directory.h"
#include "tests/support/bounded_child.h"
#include "tests/support/multi_stream_file_builder.h"
#include "tests/support/stream_file_builder.h"
#include "tests/support/temp_root.h"

namespace vardo {
namespace {

using Bytes = std::vector<uint8_t>;

// Counts the files it opens.
class CountingCdRomStream final : public CdRomStream {
public:
    using CdRomStream::CdRomStream;
    void OpenFile(const std::string& name) override {
        // Counts before the real open, so an attempt that throws is counted too.
        ++opens;
        CdRomStream::OpenFile(name);
    }
    int opens = 0;
};

// Files in a private folder that is also the data folder.
class CdRomStreamTest : public ::testing::Test {
protected:
    // The slash is needed because the folder is used as a prefix. The setting is global, so the
    // destructor takes it back.
    CdRomStreamTest() { SetDataPathPrefix((root.Path().string() + "/").c_str()); }
    ~CdRomStreamTest() override { SetDataPathPrefix(nullptr); }

    std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path path = root.Path() / name;
        WriteBytesToFile(path, bytes);
        return path;
    }

    Bytes ReadAll(CdRomStreamBase& stream, uint32_t count, uint32_t limit) {
        Bytes out(count);
        stream.Read(out.data(), 0, count, limit);
        return out;
    }

    test_support::TempRoot root;
    FileNameTable files;
    // The directory is built on the table, which therefore stands before it.
    StreamDirectory directory{files};
};

TEST_F(CdRomStreamTest, TwoStreamsOfOneFileOpenItOnceAndCountFromTheirOwnStart) {
    MultiStreamFileBuilder file;
    // The filler moves the first stream to offset 10, so a mix-up of stream and file positions
    // would show.
    file.Filler(10, 0xAA);
    const uint32_t first = file.AddStream(StreamFileBuilder(ByteOrder::LittleEndian).Chunk("ONE1", {1, 2, 3}));
    file.Filler(5, 0xBB);
    const uint32_t second = file.AddStream(StreamFileBuilder(ByteOrder::BigEndian).Chunk("TWO2", {4, 5}));
    Write("pack.stm", file.Build());
    Write("solo.stm", StreamFileBuilder(ByteOrder::LittleEndian).Build());
    files.AddFile(7, "PACK.STM", true);  // resolved whatever the case on disk
    files.AddFile(8, "solo.stm", true);
    directory.AddStream(20, 7, first);
    directory.AddStream(21, 7, second);
    directory.AddStream(22, 8, 0);

    CountingCdRomStream stream(directory, 64);
    stream.OpenStream(20);
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_EQ(ReadAll(stream, 4, 64), (Bytes{'R', 'I', 'F', 'F'}));

    stream.OpenStream(21);
    // Streams 20 and 21 share file 7, so the second OpenStream only moves within the open file.
    EXPECT_EQ(stream.opens, 1);
    EXPECT_EQ(stream.Position(), 0u);
    EXPECT_EQ(stream.FilePosition(), second);
    EXPECT_EQ(ReadAll(stream, 4, 64), (Bytes{'R', 'I', 'F', 'X'}));
    // Four bytes are already read, so this skips the other 32 of the 36 bytes before the chunk and
    // the 8 of the chunk's tag and length. That leads to position 44, where the data 4, 5 begins.
    stream.Skip(36 - 4 + 8, 64);
    EXPECT_EQ(stream.Position(), 44u);
    EXPECT_EQ(ReadAll(stream, 2, 64), (Bytes{4, 5}));

    stream.OpenStream(22);  // another file
    EXPECT_EQ(stream.opens, 2);
    stream.OpenStream(20);
    // Only one file is open at a time: stream 22 replaced file 7, so going back to stream 20 opens
    // it again.
    EXPECT_EQ(stream.opens, 3);
}

TEST_F(CdRomStreamTest, FailuresThrow) {
    Write("short.stm", Bytes{1, 2, 3, 4, 5});
    files.AddFile(1, "short.stm", true);
    files.AddFile(2, "absent.stm", true);
    files.AddFile(3, "..\\outside.stm", true);
    directory.AddStream(1, 1, 0);
    directory.AddStream(2, 2, 0);
    directory.AddStream(3, 3, 0);
    directory.AddStream(4, 99, 0);
    directory.AddStream(5, 1, 3);

    CdRomStream stream(directory, 16);
    EXPECT_THROW(stream.OpenStream(9), EX_CdRomStreamFailure);  // not in the directory
    EXPECT_THROW(stream.OpenStream(4), EX_CdRomStreamFailure);  // its file is not in the table
    EXPECT_THROW(stream.OpenStream(2), EX_CdRomStreamFailure);  // the file does not exist
    EXPECT_THROW(stream.OpenStream(3), EX_CdRomStreamFailure);  // the name leaves the data folder
    EXPECT_THROW(stream.Position(), EX_CdRomStreamFailure);     // nothing open
    EXPECT_THROW(stream.Skip(1, 16), EX_CdRomStreamFailure);
    EXPECT_THROW(stream.CloseFile(), EX_CdRomStreamFailure);

    stream.OpenStream(1);
    Bytes five(5);
    // Reads all five bytes, which leaves the next Skip nothing to pass over.
    stream.Read(five.data(), 0, 5, 16);
    EXPECT_THROW(stream.Skip(1, 16), EX_CdRomStreamFailure);  // past the end of the file
    stream.Seek(0, CdRomStreamBase::kFromStart);
    EXPECT_EQ(stream.Position(), 0u);
    // The position is 0, so one byte back would lie before the start of the file.
    EXPECT_THROW(stream.Seek(-1, CdRomStreamBase::kFromCurrent), EX_CdRomStreamFailure);

    stream.OpenStream(5);  // same file, offset 3
    // Seek counts from the start of the file, not of the stream. Byte 2 lies before offset 3,
    // which the seek allows; it is Position() that throws, having no value below zero to give.
    stream.Seek(2, CdRomStreamBase::kFromStart);
    EXPECT_THROW(stream.Position(), EX_CdRomStreamFailure) << "before the stream's first byte";
    // One byte before the end of a five-byte file is file position 4, and 4 - 3 gives stream
    // position 1.
    stream.Seek(-1, CdRomStreamBase::kFromEnd);
    EXPECT_EQ(stream.Position(), 1u);
    EXPECT_EQ(ReadAll(stream, 1, 16), (Bytes{5}));
    stream.CloseStream();
    EXPECT_FALSE(stream.IsFileOpen());
    stream.CloseStream();  // nothing open: nothing to do
}

TEST_F(CdRomStreamTest, AStreamFileThatIsAFifoFailsWithoutWaiting) {
    ASSERT_EQ(::mkfifo((root.Path() / "pipe.stm").c_str(), 0600), 0);
    files.AddFile(1, "pipe.stm", true);
    directory.AddStream(1, 1, 0);
    // Opening a FIFO for reading normally waits for a writer, so the attempt runs under a bound,
    // where a hang becomes a failed verdict and does not stop the whole run.
    const test_support::BoundedVerdict verdict = test_support::RunBounded([this] {
        CdRomStream stream(directory, 16);
        try {
            stream.OpenStream(1);
        } catch (const EX_CdRomStreamFailure&) {
            // The right exception is not enough: the stream must also hold no open file
            // afterwards.
            return !stream.IsFileOpen();
        }
        return false;
    });
    EXPECT_EQ(verdict, test_support::BoundedVerdict::kPassed);
}

TEST_F(CdRomStreamTest, RefillReadsNoMoreThanTheLimitSoAGrowingFileReadsOnCorrectly) {
    Bytes content(100);
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i);
    const std::filesystem::path path = Write("growing.tmp", Bytes(content.begin(), content.begin() + 30));
    // With false the name is given as a full path, unlike the names above that are looked up in
    // the data folder.
    files.AddFile(1, path.string(), false);
    directory.AddStream(1, 1, 0);

    CdRomStream stream(directory, 64);
    stream.OpenStream(1);
    // Only 30 bytes exist yet, and the reader is allowed 30.
    EXPECT_EQ(ReadAll(stream, 10, 30), Bytes(content.begin(), content.begin() + 10));
    // The buffer could take 64 bytes, but the limit of 30 kept the first refill within what had
    // been written.
    EXPECT_EQ(ReadAll(stream, 20, 30), Bytes(content.begin() + 10, content.begin() + 30));

    // The writer appends; the reader continues exactly where it was.
    std::ofstream(path, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(content.data() + 30), 70);
    // The limit of 64 is below the count of 70 and the read still completes: it bounds a single
    // refill, not the whole read.
    EXPECT_EQ(ReadAll(stream, 70, 64), Bytes(content.begin() + 30, content.end()));
    EXPECT_EQ(stream.Position(), 100u);
}

TEST_F(CdRomStreamTest, LongReadsCrossManyRefills) {
    Bytes content(1000);
    // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a byte lost or
    // doubled at a refill would show.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 13);
    Write("long.bin", content);
    files.AddFile(1, "long.bin", true);
    directory.AddStream(1, 1, 0);
    CdRomStream stream(directory, 7);  // a buffer far smaller than the reads
    stream.OpenStream(1);
    Bytes out(1000, 0);
    // Three bytes do not use up a buffer of seven, so the next read starts in the middle of it.
    stream.Read(out.data(), 0, 3, 1000);
    stream.Read(out.data(), 3, 500, 5);  // a limit below the buffer size
    stream.Read(out.data(), 503, 497, 1000);
    EXPECT_EQ(out, content);
}

// A read that runs past the file's end throws, whether the read goes
// through the buffer or, being at least a buffer long, straight to the
// caller; what the file held arrives, and nothing beyond the caller's bytes
// is touched.
TEST_F(CdRomStreamTest, AReadPastTheEndThrowsThroughTheBufferAndStraightToTheCaller) {
    Bytes content(20);
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i + 1);
    Write("twenty.bin", content);
    files.AddFile(1, "twenty.bin", true);
    directory.AddStream(1, 1, 0);
    // Each count goes past what is left of the 20 bytes. The first case fits in its buffer and is
    // read through it; the others are at least a buffer long and go straight to the caller. With
    // 13 bytes skipped, 7 remain and 8 are asked for, one too many.
    const struct {
        uint32_t buffer_size, skipped, count;
    } cases[] = {{64, 0, 30}, {7, 0, 30}, {7, 3, 25}, {7, 13, 8}, {20, 0, 21}};
    for (const auto& c : cases) {
        CdRomStream stream(directory, c.buffer_size);
        stream.OpenStream(1);
        // The limit equals the count, so no byte beyond the skipped ones is buffered before the
        // read under test.
        if (c.skipped > 0) ReadAll(stream, c.skipped, c.skipped);
        Bytes out(c.count, 0);
        EXPECT_THROW(stream.Read(out.data(), 0, c.count, c.count), EX_CdRomStreamFailure)
            << "buffer " << c.buffer_size << ", read " << c.count << " from " << c.skipped;
        // The read threw, but the bytes the file still held must have arrived: 20 - 3 = 17 of the
        // 25 asked for in the third case.
        EXPECT_EQ(Bytes(out.begin(), out.begin() + (20 - c.skipped)),
                  Bytes(content.begin() + c.skipped, content.end()))
            << "buffer " << c.buffer_size << ", read " << c.count << " from " << c.skipped;
    }
}

}  // namespace
}  // namespace vardo
