/*
 * Holds the launcher's built-in texts, file names and settings words as one table from id to text.
 * Common strings stand under their fixed ids and block strings under 160 plus their offset, so the
 * settings file name, offset 29, has id 189. LauncherTexts and SelectLanguageBlock look ids up
 * here and treat an absent one as empty text. Some entries steer code as well as being shown:
 * ReadSetupMode compares the setup mode letter for letter, and WithoutDriveSlot strips a path's
 * prefix only when it is exactly "0:\".
 */
#include "setup/base/launcher_strings.h"

namespace vardo::setup {

// The block choice has no entry, so SelectLanguageBlock never asks for the system's language with
// this table. The title name is also the settings section GetSetupState reads, so changing it
// makes an existing install look as if it were never done. WithTitleName fills only the first %T,
// so a text should hold no more than one. ReplacePlaceholder matches the letter with its case, so
// %D in the disk space text and %s in the path text need exactly those letters. A new language
// block needs a non-empty name at offset 1, or SelectLanguageBlock passes over it.
const platform::StringTable& LauncherStringTable() {
    // Programs carry no ".EXE" here: the player is built under its bare name,
    // and a desktop may offer to run ".EXE" files through a Windows layer.
    // Data files keep their extensions.
    static const platform::StringTable table{
        {common_string::kWantedBlockName, "ENGLISH"},
        {common_string::kPlayerProgram, "0:\\Vardo_Speedline"},
        {common_string::kHelpFile, "0:\\Vardo_Speedline.WRI"},
        {common_string::kExtraFile, "0:\\NONE"},
        {common_string::kSetupMode, "Setup:Required"},
        {common_string::kInstallStream, "0:\\DATA\\INSTALL.CXT"},
        {common_string::kInstalledStreamName, "Vardo_Speedline.CXT"},
        {common_string::kUninstaller, "Uninstall_Vardo_Speedline"},
        {common_string::kBootStream, "0:\\DATA\\BOOT.STM"},
        {common_string::kPublisherWord, "Pellam"},
        {common_string::kAutorunProgramValue, "Autorun Program"},
        {common_string::kPlayProgramValue, "Ylmplay Program"},
        {kEnglishBlockBase + block_string::kLanguageName, "ENGLISH"},
        {kEnglishBlockBase + block_string::kTitleName, "Vardo Speedline"},
        {kEnglishBlockBase + block_string::kDefaultInstallFolder, "C:\\PELLAM\\VARDO_SPEEDLINE"},
        {kEnglishBlockBase + block_string::kDialogCaption, "Vardo Speedline"},
        {kEnglishBlockBase + block_string::kVolumeLabel, "VARDO_SL"},
        {kEnglishBlockBase + block_string::kUninstallButton, "Uninstall"},
        {kEnglishBlockBase + block_string::kMachineCheckHead, "\"%T\" cannot be played since the following have not been detected:"},
        {kEnglishBlockBase + block_string::kNoMouse, "a mouse"},
        {kEnglishBlockBase + block_string::kNoDisplay, "a video display capable of 640 by 480 with at least 256 colors"},
        {kEnglishBlockBase + block_string::kNoSoundCard, "a sound card"},
        {kEnglishBlockBase + block_string::kNoCdRomDrive, "a CD_ROM drive"},
        {kEnglishBlockBase + block_string::kInsertDisc, "The \"%T\" CD-ROM was not found in the CD-ROM drive. Please insert it in a CD-ROM drive and press Retry."},
        {kEnglishBlockBase + block_string::kPublisherGroup, "Pellam Interactive"},
        {kEnglishBlockBase + block_string::kUninstallItem, "Uninstall Vardo Speedline"},
        {kEnglishBlockBase + block_string::kHelpItem, "Vardo Speedline Help File"},
        {kEnglishBlockBase + block_string::kTitleKeyWord, "Vardo Speedline"},
        {kEnglishBlockBase + block_string::kSettingsFile, "Vardo_Speedline.INI"},
        {kEnglishBlockBase + block_string::kPlayerItem, "Vardo Speedline"},
        {kEnglishBlockBase + block_string::kExtraItem, ""},
        {kEnglishBlockBase + block_string::kOkButton, "OK"},
        {kEnglishBlockBase + block_string::kCancelButton, "Cancel"},
        {kEnglishBlockBase + block_string::kSetupButton, "Setup"},
        {kEnglishBlockBase + block_string::kHelpButton, "Help"},
        {kEnglishBlockBase + block_string::kExitButton, "Exit"},
        {kEnglishBlockBase + block_string::kCustomInstallCaption, "Custom Install"},
        {kEnglishBlockBase + block_string::kPlayButton, "Play"},
        {kEnglishBlockBase + block_string::kInstallInLabel, "Install title in:"},
        {kEnglishBlockBase + block_string::kDirectoriesLabel, "Directories:"},
        {kEnglishBlockBase + block_string::kDrivesLabel, "Drives:"},
        {kEnglishBlockBase + block_string::kNoDiskSpace, "Insufficient disk space, %DKB are required."},
        {kEnglishBlockBase + block_string::kSpaceNeeded, "Space needed on drive "},
        {kEnglishBlockBase + block_string::kSpaceAvailable, "Space available on drive "},
        {kEnglishBlockBase + block_string::kBrowseButton, "Browse"},
        {kEnglishBlockBase + block_string::kSetupNeeded, "Setup must be performed before playing."},
        {kEnglishBlockBase + block_string::kSetupIncomplete, "Existing setup is incomplete. Rerun setup before playing."},
        {kEnglishBlockBase + block_string::kCopyingFiles, "Copying Files ..."},
        {kEnglishBlockBase + block_string::kReadyToPlay, "Ready to Play!"},
        {kEnglishBlockBase + block_string::kSetupExplainsInstall, "Press Setup to install the files which must be moved to your hard drive. They will be installed in the specified directory."},
        {kEnglishBlockBase + block_string::kSetupExplainsBrowse, "Press Browse to specify a different location for the files on your system."},
        {kEnglishBlockBase + block_string::kSetupExplainsCancel, "Press Cancel if you do not want to run setup at this time."},
        {kEnglishBlockBase + block_string::kInsufficientSpace, "    ** Insufficient space available ** "},
        {kEnglishBlockBase + block_string::kPathNotValid, "Path %s is not valid.  Please specify a different path."},
        {kEnglishBlockBase + block_string::kTitleGroup, "Vardo Speedline"},
    };
    // The local static is built on the first call and shared by later ones, and it lives until the
    // program exits. A LauncherTexts can therefore keep its reference to it, as its constructor
    // requires.
    return table;
}

}  // namespace vardo::setup
