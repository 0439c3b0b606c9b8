#pragma once
// The launcher's host on the real machine: SDL for the message boxes and
// the machine's probes, the system's mounts and labels, programs started
// by posix_spawn, and the one-copy lock in the private runtime folder.

#include <memory>

#include "platform/mounted_volumes.h"
#include "platform/sdl/sdl_message_boxes.h"
#include "platform/single_instance.h"
#include "setup/launcher_main.h"

namespace vardo::setup {

class SystemLauncherHost final : public LauncherHost {
public:
    // Starts SDL's video (so that boxes can show) and installs SDL's boxes.
    SystemLauncherHost();
    ~SystemLauncherHost() override;
    SystemLauncherHost(const SystemLauncherHost&) = delete;
    SystemLauncherHost& operator=(const SystemLauncherHost&) = delete;

    std::string SystemLanguageCode() override;
    ProgramStarter& Starter() override { return programs_; }
    std::string OwnProgram() override;
    const platform::MountTable& Mounts() override { return mounts_; }
    const platform::VolumeLabels& Labels() override { return labels_; }
    bool ClaimOneCopy() override;
    MachineDescription DescribeMachine(const TitleDiscSearch& discs) override;
    void RunAutorunDialog(LauncherSession& session) override;

private:
    bool video_started_ = false;
    platform::SdlMessageBoxes boxes_;
    SpawnedPrograms programs_;
    platform::SystemMountTable mounts_;
    platform::SystemVolumeLabels labels_;
    std::unique_ptr<platform::InstanceLock> lock_;
};

}  // namespace vardo::setup
