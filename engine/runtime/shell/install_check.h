#pragma once
// The install check: part of the title (the context file, file 3 of the
// title's file table) may have been installed on the hard disk by the
// launcher, which writes the installed file's path into the title's settings
// file in the Windows folder. When that file opens, the title reads it in
// place of the CD's copy, and its folder becomes the install-folder prefix.
// Whether the installed copy is required is fixed by the string table.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/core/engine_string.h"

namespace vardo {

class PreInstalledDataCheck {
public:
    // The file of the title's file table that the installed copy stands in for.
    static constexpr int16_t kInstalledFileId = 3;

    // Codes of the language block: the settings file's name and its section.
    static constexpr uint32_t kSettingsFileCode = 23;
    static constexpr uint32_t kSettingsSectionCode = 24;
    // Fixed id of the install mode ("InstallRequired" or "InstallOptional").
    static constexpr uint32_t kInstallModeId = 25;
    static constexpr const char* kInstallKey = "INSTALL";

    // Puts a new name in the title's file table (the file name table's
    // ReplaceFile): file id and the path, not relative to the data folder.
    using ReplaceFile = std::function<void(int16_t file_id, const String& path)>;

    // The one check of the process is reachable through Instance() while it lives.
    PreInstalledDataCheck();
    virtual ~PreInstalledDataCheck();
    PreInstalledDataCheck(const PreInstalledDataCheck&) = delete;
    PreInstalledDataCheck& operator=(const PreInstalledDataCheck&) = delete;

    static PreInstalledDataCheck* Instance();

    // 1 with `path` set to the installed file when the installed data are
    // usable; 0 otherwise. May throw EX_PreInstalledDataFailure when the
    // data are required.
    virtual int Check(std::string& path) = 0;

    // Runs Check and keeps its answer. When the data are installed, file 3
    // is renamed through `replace_file` and the installed file's folder
    // becomes the install-folder prefix.
    void Detect(const ReplaceFile& replace_file);

    // 1 when the installed data were found.
    uint32_t IsInstalled() const { return installed_; }

private:
    uint32_t installed_ = 0;
};

// The check the player uses: the "INSTALL" key of the title's section in the
// title's settings file. The path may be a Windows path or a host path.
class SettingsFileInstallCheck final : public PreInstalledDataCheck {
public:
    int Check(std::string& path) override;
};

// Makes the player's check and runs Detect on it; called when the title
// header's file table has been read. The caller keeps the check until the
// program ends. Throws EX_PreInstalledDataFailure when the installed data
// are required and missing.
std::unique_ptr<PreInstalledDataCheck> CreatePreInstalledDataCheck(
    const PreInstalledDataCheck::ReplaceFile& replace_file);

}  // namespace vardo
