#pragma once
// The autorun dialog's surroundings for its tests: a private drive C:, the
// launcher in a folder of its own, a title disc made of a folder with the
// title's label in a fake mount table, a recording starter, recorded boxes,
// and the string table with the setup mode a test chooses.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_boxes.h"
#include "platform/string_table.h"
#include "setup/autorun/autorun_play.h"
#include "setup/base/launcher_strings.h"
#include "setup/base/launcher_texts.h"
#include "setup/base/title_disc.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/support/recording_starter.h"
#include "tests/support/temp_root.h"

namespace vardo::setup {

namespace fs = std::filesystem;

inline constexpr const char* kInstallFolder = "C:\\PELLAM\\VARDO_SPEEDLINE";
inline constexpr const char* kInstalledStream = "C:\\PELLAM\\VARDO_SPEEDLINE\\Vardo_Speedline.CXT";

// The shipped table with one text replaced.
inline platform::StringTable ShippedTableWith(uint32_t id, const std::string& text) {
    std::vector<platform::StringTable::Entry> entries{{id, text}};
    for (uint32_t other = 0; other < 4096; ++other) {
        if (other == id) continue;
        if (const std::optional<std::string_view> found = LauncherStringTable().Find(other)) {
            entries.push_back({other, std::string(*found)});
        }
    }
    return platform::StringTable(std::move(entries));
}

class AutorunFixture : public ::testing::Test {
protected:
    AutorunFixture()
        : table_(ShippedTableWith(common_string::kSetupMode, "Setup:Required")), installed_boxes_(boxes_),
          disc_(root_.Path() / "media/VARDO_SL"),
          discs_(mounts_, labels_, std::nullopt, (root_.Path() / "dev").string()) {
        fs::create_directories(root_.Path() / "dev");
        fs::create_directories(root_.Path() / "other/launcher");
        own_program_ = File("other/launcher/setup", "#!/bin/sh\n", true).string();
        fs::create_directories(disc_);
        fs::create_directories(root_.Path() / "media/FLOPPY");
    }

    void UseMode(const std::string& mode) {
        table_ = ShippedTableWith(common_string::kSetupMode, mode);
        texts_ = std::make_unique<LauncherTexts>(table_, kEnglishBlockBase);
    }
    const LauncherTexts& Texts() {
        if (texts_ == nullptr) texts_ = std::make_unique<LauncherTexts>(table_, kEnglishBlockBase);
        return *texts_;
    }
    AutorunContext Context() { return AutorunContext{Texts(), discs_, starter_, own_program_}; }

    // The title's disc in the drive, and a floppy beside it.
    void InsertDisc() {
        mounts_.Add(disc_.string());
        labels_.Set(disc_.string(), "VARDO_SL");
    }
    void InsertFloppy() { mounts_.Add((root_.Path() / "media/FLOPPY").string(), "vfat", "/dev/sdb1"); }

    // A file at a path under the root; executable when told.
    fs::path File(const fs::path& relative, const std::string& bytes = "x", bool executable = false) {
        const fs::path file = root_.Write(relative, bytes);
        if (executable) fs::permissions(file, fs::perms::owner_all);
        return file;
    }
    fs::path OnDisc(const std::string& relative, const std::string& bytes = "x") {
        return File(fs::relative(disc_ / relative, root_.Path()), bytes);
    }

    void WriteSettings(const std::string& lines) { root_.Write("drive_c/WINDOWS/Vardo_Speedline.INI", lines); }
    void SetInstallValue(const std::string& value) {
        WriteSettings("[Vardo Speedline]\r\nInstall=" + value + "\r\n");
    }
    fs::path InstallFolderOnHost() const { return root_.DriveC() / "PELLAM/VARDO_SPEEDLINE"; }

    // A complete install: the stream, the uninstaller, the player and a
    // models tree with bytes, and the settings value naming the stream.
    void WriteCompleteInstall() {
        const fs::path folder = fs::relative(InstallFolderOnHost(), root_.Path());
        File(folder / "Vardo_Speedline.CXT");
        File(folder / "Uninstall_Vardo_Speedline", "#!/bin/sh\n", true);
        File(folder / "Vardo_Speedline", "#!/bin/sh\n", true);
        File(folder / "Models/jungle1.dat", "track");
        SetInstallValue(kInstalledStream);
    }

    test_support::TempRoot root_;
    platform::StringTable table_;
    std::unique_ptr<LauncherTexts> texts_;
    test_support::RecordingMessageBoxes boxes_;
    platform::ScopedMessageBoxes installed_boxes_;
    fs::path disc_;
    FakeMountTable mounts_;
    FakeVolumeLabels labels_;
    TitleDiscSearch discs_;
    RecordingStarter starter_;
    std::string own_program_;
};

}  // namespace vardo::setup
