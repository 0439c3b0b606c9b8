/*
 * Checks how the volume label is read from an ISO 9660 disc image at three levels: one descriptor
 * sector, a whole image in memory or behind a read callback, and a file on disk. An image builder
 * makes the good images, and the failure cases are made by cutting or altering a copy of one. A
 * builder is kept in a variable where a test needs the primary descriptor's offset to reach into
 * the bytes. Throughout, a blank label is a value that is empty, while data without a readable
 * primary descriptor gives no value at all.
 */
#include "platform/iso9660_label.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/iso9660_image_builder.h"

namespace vardo::platform {
namespace {

namespace fs = std::filesystem;

TEST(Iso9660LabelTest, ReadsThePrimaryDescriptorsLabel) {
    EXPECT_EQ(Iso9660LabelOfImage(Iso9660ImageBuilder().Label("VARDO_SL").Build()), "VARDO_SL");
    // The whole field, and a boot record before the primary descriptor.
    const std::string full(32, 'X');
    EXPECT_EQ(Iso9660LabelOfImage(Iso9660ImageBuilder().Label(full).BootRecordFirst().Build()), full);
    // Inner blanks stay; an all-blank label is an empty one.
    EXPECT_EQ(Iso9660LabelOfImage(Iso9660ImageBuilder().Label("MY DISC").Build()), "MY DISC");
    EXPECT_EQ(Iso9660LabelOfImage(Iso9660ImageBuilder().Label("").Build()), "");
}

TEST(Iso9660LabelTest, TrailingZeroBytesAreCutLikeBlanks) {
    Iso9660ImageBuilder builder;
    std::vector<uint8_t> image = builder.Label("VARDO_SL").Build();
    // The label field starts at byte 40 of the descriptor and is 32 bytes long. The name takes 8,
    // so the 24 bytes after it are turned from blanks into zeros.
    std::fill_n(image.begin() + builder.PrimaryDescriptorOffset() + 40 + 8, 24, 0);
    EXPECT_EQ(Iso9660LabelOfImage(image), "VARDO_SL");
}

TEST(Iso9660LabelTest, TruncatedOrForeignDataHasNoLabel) {
    Iso9660ImageBuilder builder;
    const std::vector<uint8_t> good = builder.Label("VARDO_SL").Build();
    const size_t primary = builder.PrimaryDescriptorOffset();

    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // The first 32768 bytes, 16 sectors of 2048, are the system area; the descriptors begin right
    // after it, so this image holds none.
    cases.push_back({"ends before the descriptors", std::vector<uint8_t>(good.begin(), good.begin() + 32768)});
    // The field covers bytes 40 to 71, so a cut at 50 keeps all eight letters and loses only
    // padding. The label is refused all the same.
    cases.push_back({"ends inside the label", std::vector<uint8_t>(good.begin(), good.begin() + primary + 50)});
    cases.push_back({"ends one byte short of the sector",
                     std::vector<uint8_t>(good.begin(), good.begin() + primary + 2047)});
    cases.push_back({"all zero", std::vector<uint8_t>(good.size(), 0)});
    cases.push_back({"all 0xFF", std::vector<uint8_t>(good.size(), 0xFF)});
    std::vector<uint8_t> wrong_id = good;
    // The identifier "CD001" starts at byte 1 of a descriptor, after the type byte.
    wrong_id[primary + 1] = 'X';
    cases.push_back({"wrong standard identifier", wrong_id});
    std::vector<uint8_t> terminator_first = good;
    // Type 255 ends the descriptor list, so the walk must stop here and not look further.
    terminator_first[primary] = 255;
    cases.push_back({"terminator before the primary descriptor", terminator_first});
    for (const Case& c : cases) {
        EXPECT_FALSE(Iso9660LabelOfImage(c.image).has_value()) << c.what;
    }

    // Descriptors that never end: the walk stops on its own.
    std::vector<uint8_t> endless(32768, 0);
    // 200 sectors with a valid identifier and no terminator are far more than the 64 reads allowed
    // below, so it is the reader's own limit that ends the walk, not the end of the data.
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> sector(2048, 0);
        sector[0] = 2;  // supplementary descriptors only
        std::copy_n("CD001", 5, sector.begin() + 1);
        endless.insert(endless.end(), sector.begin(), sector.end());
    }
    int reads = 0;
    const auto label = ReadIso9660Label([&](uint64_t offset, std::span<uint8_t> into) -> size_t {
        ++reads;
        // A read that would pass the end returns 0 bytes, which is how this source reports that it
        // has no more.
        if (offset + into.size() > endless.size()) return 0;
        std::copy_n(endless.begin() + static_cast<ptrdiff_t>(offset), into.size(), into.begin());
        return into.size();
    });
    EXPECT_FALSE(label.has_value());
    EXPECT_LE(reads, 64);
}

TEST(Iso9660LabelTest, PrimaryVolumeLabelOfOneSector) {
    Iso9660ImageBuilder builder;
    const std::vector<uint8_t> image = builder.Label("DISC").Build();
    // The span only points into image, which therefore has to stay alive and unchanged while
    // sector is in use.
    const std::span<const uint8_t> sector(image.data() + builder.PrimaryDescriptorOffset(), kIsoSectorSize);
    EXPECT_EQ(PrimaryVolumeLabel(sector), "DISC");
    // The label field is complete in this span too, but anything shorter than a full sector is
    // refused.
    EXPECT_FALSE(PrimaryVolumeLabel(sector.first(kIsoSectorSize - 1)).has_value());
}

class Iso9660FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time in separate
        // folders. An id can come round again, so whatever an earlier run left under the name is
        // removed first.
        folder_ = fs::temp_directory_path() / ("vardo-iso-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(Iso9660FileTest, ReadsImageFilesOnlyAndNeverWaits) {
    Iso9660ImageBuilder().Label("VARDO_SL").WriteTo(folder_ / "disc.iso");
    EXPECT_EQ(Iso9660LabelOfFile((folder_ / "disc.iso").string()), "VARDO_SL");
    EXPECT_FALSE(Iso9660LabelOfFile((folder_ / "missing.iso").string()).has_value());
    EXPECT_FALSE(Iso9660LabelOfFile(folder_.string()).has_value());
    // A FIFO under the name: opening it must not block, and it is not read.
    const fs::path fifo = folder_ / "fifo";
    // No one ever opens this FIFO for writing, so a plain blocking open for reading would wait
    // forever: a mistake here shows as a test that hangs, not as a failed check.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(Iso9660LabelOfFile(fifo.string()).has_value());
}

}  // namespace
}  // namespace vardo::platform
