/*
 * Hands every caller the same settings object, built on first use.
 */
#include "easel/surface/easel_settings.h"

namespace vardo {

EaselSettings& CurrentEaselSettings() {
    static EaselSettings settings;
    return settings;
}

}  // namespace vardo
