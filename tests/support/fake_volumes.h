#pragma once
// A mount table and volume labels made up by a test, for the CD search:
// the volumes are folders of the test, the labels whatever it says; and a
// watch of the table whose changes the test makes.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/mount_watch.h"
#include "platform/mounted_volumes.h"

namespace vardo {

class FakeMountTable final : public platform::MountTable {
public:
    // Adds a volume; the default makes it a mounted disc.
    FakeMountTable& Add(std::string mount_point, std::string file_system = "iso9660",
                        std::string source = "/dev/sr0") {
        volumes_.push_back({std::move(mount_point), std::move(source), std::move(file_system)});
        return *this;
    }
    // Takes the volumes mounted there off the table.
    FakeMountTable& Remove(const std::string& mount_point) {
        std::erase_if(volumes_, [&](const platform::MountedVolume& volume) { return volume.mount_point == mount_point; });
        return *this;
    }
    std::vector<platform::MountedVolume> Volumes() const override { return volumes_; }

private:
    std::vector<platform::MountedVolume> volumes_;
};

// A watch with nothing to wait on, whose changes the test announces.
class FakeMountWatch final : public platform::MountWatch {
public:
    void Announce() { changed_ = true; }

    int PollDescriptor() const override { return -1; }
    void NoteReady(short) override {}
    bool TakeChange() override {
        const bool changed = changed_;
        changed_ = false;
        return changed;
    }

private:
    bool changed_ = false;
};

// Labels by mount point; a volume not named has no label.
class FakeVolumeLabels final : public platform::VolumeLabels {
public:
    FakeVolumeLabels& Set(std::string mount_point, std::string label) {
        labels_[std::move(mount_point)] = std::move(label);
        return *this;
    }
    std::optional<std::string> LabelOf(const platform::MountedVolume& volume) const override {
        ++asked_;
        const auto found = labels_.find(volume.mount_point);
        if (found == labels_.end()) return std::nullopt;
        return found->second;
    }
    int TimesAsked() const { return asked_; }

private:
    std::map<std::string, std::string> labels_;
    mutable int asked_ = 0;
};

}  // namespace vardo
