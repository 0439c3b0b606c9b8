#pragma once
// The start-up checks: whether the machine can run the title, and where the
// title's CD is. Both talk to the user through message boxes whose texts come
// from the language block in use, under the title's name as caption.

#include <string>
#include <string_view>

#include "engine/runtime/core/engine_string.h"
#include "engine/runtime/shell/system_info.h"

namespace vardo {

class RequirementCheckBase {
public:
    virtual ~RequirementCheckBase() = default;

    // 1 when something the title needs is missing (after the box that lists
    // it), 0 when the machine is fit.
    virtual int CheckMachine() = 0;

    // Looks for the title's CD and sets `folder` to its data folder (with a
    // trailing separator). 0 when found, 1 when not. With `retry` the user is
    // asked to insert the disc (Retry or Cancel) for as long as it is missing
    // and Retry is chosen.
    virtual int LocateTitleData(String& folder, bool retry) = 0;
};

class RequirementCheck final : public RequirementCheckBase {
public:
    // Codes of the language block.
    static constexpr uint32_t kTitleNameCode = 16;
    static constexpr uint32_t kVolumeLabelCode = 17;
    static constexpr uint32_t kCdNotFoundCode = 161;
    static constexpr uint32_t kMissingHeadingCode = 162;
    static constexpr uint32_t kWindowsTooOldCode = 164;
    static constexpr uint32_t kDisplayCode = 166;
    static constexpr uint32_t kSoundCode = 167;
    static constexpr uint32_t kMouseCode = 168;
    // Fixed ids.
    static constexpr uint32_t kNoSearchMarkerId = 18;
    static constexpr uint32_t kCdDataFolderId = 19;
    static constexpr uint32_t kBootFileId = 20;

    // The machine is asked through `system`, which must outlive the check.
    explicit RequirementCheck(const SystemInfo& system) : system_(system) {}

    int CheckMachine() override;
    int LocateTitleData(String& folder, bool retry) override;

    // One search of the mounted volumes: the first disc whose label equals
    // the title's CD label byte for byte and whose data folder holds the boot
    // stream. 0 and its data folder when found; 1 and an empty folder when not.
    int FindDataOnCd(String& folder);

private:
    const SystemInfo& system_;
};

// 0 when folder + "boot.stm" (the name of fixed string 20) opens for reading,
// 1 otherwise.
int BootFileExists(std::string_view folder);

// Replaces the "%T" of a text by the replacement. Only the first "%" is
// looked at: when it is not followed by "T", the text stays as it is.
void ReplaceTitlePlaceholder(std::string& text, std::string_view replacement);

}  // namespace vardo
