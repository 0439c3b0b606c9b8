/*
 * Converts headings to direction entries and entries to cosine and sine.
 */
#include "title/race/vehicles/directions.h"

#include "title/race/base/turn_steps.h"

namespace vardo {

Direction DirectionEntry(int32_t entry) { return {StepCos(entry), StepSin(entry)}; }

// Heading 24 is entry 0 and heading 25 wraps round to entry 31.
int32_t DirectionOfHeading(int32_t heading) { return heading <= 24 ? 24 - heading : 56 - heading; }

}  // namespace vardo
