#pragma once
// The project's own sample title: every screen of the title, each from its
// asset table (screen_assets.h) in the placeholder media of the screen kit
// (tests/support/placeholder_screen.h), so the player runs the title's own
// screens where they exist and stand-ins elsewhere, and every screen shows
// its probe. Its folder holds the boot stream ("boot.stm") with the title
// header and the shared actors, the profile stream ("profile.stm"), a
// context file for each screen, a stream file for each movie, and the
// stock tracks (stock_tracks.h). The title boots into the publisher's
// bumper; its sounds and movies play side by side (the boot stream switches
// the sound channel off).
//
// The same title serves the player, its tests and the play script; a test
// can boot it at another screen and place the user's files first.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sample/screen_assets.h"
#include "sample/title_builder.h"

namespace vardo::sample {

using titles::kBootFileName;
using titles::kProfileFileName;
using titles::kTitleName;
using titles::TitleVersion;
using titles::WriteInstallSetting;

// The first screen's context file, which the install setting names.
inline constexpr const char* kContextFileName = "Vardo_Speedline.CXT";
inline constexpr const char* kFirstScreenName = "scr_8xb1";

// A file of the user's, placed before the title runs: a Windows path with
// its drive ("A:\floppy.dat"), or a path inside the title's user-data
// folder ("NAMES", "USER0\INFO", "Awards.ini", "USER0\1.car").
struct UserFile {
    std::string path;
    std::string bytes;
};

struct SampleTitleOptions {
    // The version the title record carries.
    TitleVersion version;
    // A boot stream whose header is not a stream header.
    bool damaged_boot_header = false;
    // The screen the title boots into.
    std::string first_screen_name = kFirstScreenName;
    std::vector<UserFile> user_files;
    // A prebuilt sample (WritePrebuiltSample) whose files are copied in place
    // of building the title's contexts anew: the same bytes, when the same
    // code wrote it. Empty: built anew.
    std::filesystem::path prebuilt;
};

// One screen of the title: its name, its context (whose id its screen
// actor carries; its actors' ids follow), its context file, its table, and
// its colours (none: the placeholder colours).
struct SampleScreen {
    std::string_view name;
    int16_t context_id;
    std::string file_name;
    std::vector<AssetRow> (*assets)();
    std::vector<uint8_t> (*colours)() = nullptr;
};
// A context of the title that a screen loads beside its own, with no screen
// of its own; its ids follow the screens'.
using SampleContext = SampleScreen;
// Every screen of the title, in the screen factory's order.
const std::vector<SampleScreen>& SampleScreens();
// The screen of the name; none for a name that is no screen's.
const SampleScreen* FindSampleScreen(std::string_view name);
// The contexts beside the screens: the race's jungle, the editor's layout,
// the editor's four terrains and the interlude over the race.
const std::vector<SampleContext>& SampleContexts();

// Writes the title's files into the folder (making it when missing) and the
// user's files where they belong. Throws std::invalid_argument for a first
// screen that is no screen of the title, and std::runtime_error when a file
// cannot be written.
void WriteSampleTitle(const std::filesystem::path& folder, const SampleTitleOptions& options = {});

// The title's files that no option changes (every context and movie stream,
// the profile and the stock tracks) with the tables of the title header
// that name them, written once for many titles to be written from
// (SampleTitleOptions::prebuilt) at the cost of a copy and a boot stream.
// The folder is put in place whole, any old one's replaced. Answers the
// fingerprint of its contents, which the folder also holds (as a C string
// literal, so a build can compile it in).
std::string WritePrebuiltSample(const std::filesystem::path& folder);
// The fingerprint a prebuilt sample holds; none for a folder that holds
// none.
std::optional<std::string> PrebuiltSampleFingerprint(const std::filesystem::path& folder);

// The sample title as its disc holds it, every name in capitals as an
// ISO 9660 disc shows them: DATA\ holds what WriteSampleTitle writes, but
// for the first screen's context, which is DATA\INSTALL.CXT (the installed
// title reads only that file from its install folder, as
// Vardo_Speedline.CXT, so no file of that name is on the disc), and
// DATA\MODELS\ the stock tracks, which the installed title reads from the
// install folder too. LICENSE.TXT lies beside DATA, in Windows-1252 with
// CR LF line ends. A DATA folder already there is replaced.
inline constexpr const char* kDiscDataFolder = "DATA";
inline constexpr const char* kDiscInstallStream = "INSTALL.CXT";
inline constexpr const char* kDiscModelsFolder = "MODELS";
inline constexpr const char* kDiscLicenceFile = "LICENSE.TXT";
void WriteSampleDisc(const std::filesystem::path& folder, const SampleTitleOptions& options = {});

}  // namespace vardo::sample
