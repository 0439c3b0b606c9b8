#pragma once
// The system's default beep, which says that something typed or asked for
// was refused. On a display it is a short tone through the program's own
// sound output (never the terminal's bell); until that is installed the
// process beeps headless, which only counts.

#include <cstdint>

namespace vardo::platform {

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};

class CountingBeeper final : public Beeper {
public:
    void Beep() override { ++count_; }
    int64_t Count() const { return count_; }

private:
    int64_t count_ = 0;
};

// The beeper the process beeps with: a counting one unless another was installed.
Beeper& SystemBeeper();

// Installs a beeper in place of the counting one (nullptr puts that back).
// The caller keeps it alive while installed.
void InstallBeeper(Beeper* beeper);

class ScopedBeeper {
public:
    explicit ScopedBeeper(Beeper& beeper) { InstallBeeper(&beeper); }
    ~ScopedBeeper() { InstallBeeper(nullptr); }
    ScopedBeeper(const ScopedBeeper&) = delete;
    ScopedBeeper& operator=(const ScopedBeeper&) = delete;
};

}  // namespace vardo::platform
