#pragma once
// What the built-in script functions reach beyond the script world: the
// display (its script methods and gamma), the stage refresher's whole-stage
// redraw, the wave device's volume and the program's language name. Each is
// a small interface that the device implements; the bring-up binds them as
// the devices come up, tests bind fakes with ScopedBuiltinServices. A
// built-in whose service is unbound does nothing and leaves its result none.

#include <cstdint>

#include "engine/runtime/core/engine_string.h"

namespace vardo {

class ScriptValue;

class DisplayControl {
public:
    virtual ~DisplayControl() = default;
    // A display script method call: the method id as a ptok, then its
    // parameters. Runs at once.
    virtual void CallMethod(uint16_t count, const ScriptValue* values) = 0;
    // The same call, run at the end of the frame.
    virtual void QueueMethodCall(uint16_t count, const ScriptValue* values) = 0;
    // The gamma exponents of the three channels; an exponent of 0 leaves
    // its channel as it was.
    virtual void SetGamma(double red, double green, double blue) = 0;
    virtual void GetGamma(double& red, double& green, double& blue) const = 0;
    virtual void DefaultGamma(double& red, double& green, double& blue) const = 0;
};

class StageRedraw {
public:
    virtual ~StageRedraw() = default;
    // Draws the whole stage now.
    virtual void RedrawAll() = 0;
};

// The wave device's volume words: 0 to 65535, the left channel in the low
// word and the right in the high word. Each answers 0 on success and 1 when
// the device has no volume control or refuses.
class WaveVolume {
public:
    virtual ~WaveVolume() = default;
    // Both channels where the device has two.
    virtual int SetVolume(uint16_t volume) = 0;
    virtual int SetVolumeLeftRight(uint16_t left, uint16_t right) = 0;
    virtual int GetVolumeLeft(uint16_t& volume) const = 0;
    virtual int GetVolumeRight(uint16_t& volume) const = 0;
};

class LanguageNameSource {
public:
    virtual ~LanguageNameSource() = default;
    // The name of the language the player speaks ("American", "French", ...).
    virtual String LanguageName() const = 0;
};

struct BuiltinServices {
    DisplayControl* display = nullptr;
    StageRedraw* stage = nullptr;
    WaveVolume* volume = nullptr;
    LanguageNameSource* language = nullptr;
};

const BuiltinServices& CurrentBuiltinServices();
// The caller keeps the services alive while they are bound.
void BindBuiltinServices(const BuiltinServices& services);

// Binds services for the lifetime of a scope and puts the previous ones back.
class ScopedBuiltinServices {
public:
    explicit ScopedBuiltinServices(const BuiltinServices& services);
    ~ScopedBuiltinServices();
    ScopedBuiltinServices(const ScopedBuiltinServices&) = delete;
    ScopedBuiltinServices& operator=(const ScopedBuiltinServices&) = delete;

private:
    BuiltinServices previous_;
};

}  // namespace vardo
