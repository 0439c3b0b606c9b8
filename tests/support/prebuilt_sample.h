#pragma once
// The tests' sample titles, written from the build's prebuilt sample: the
// files no option changes are written once a build (again whenever the
// sample's writer changes) into the build folder, so that a test's title
// costs a copy of them and its own boot stream, not the building of every
// screen's context. The bytes are the same as a title built anew.
//
//   sample::WriteSampleTitle(folder, test_support::WithPrebuiltSample(options));
//
// The prebuilt sample is used only when it is the one this program was
// built with (its fingerprint is compiled in); otherwise (a build folder
// moved or half cleaned, a program older than the sample) the title is
// built anew, as the writer's own tests always build it.

#include "sample/sample_title.h"

namespace vardo::test_support {

// The options, told to copy the build's prebuilt sample when it is there
// and matches this program; unchanged otherwise.
sample::SampleTitleOptions WithPrebuiltSample(sample::SampleTitleOptions options = {});

}  // namespace vardo::test_support
