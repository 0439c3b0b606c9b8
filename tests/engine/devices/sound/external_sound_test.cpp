/*
 * Checks the external sound calls when no engine can be had: stop, pause, poll and shutdown do
 * nothing harmful and attempt no start, while play and resume print an assertion and throw.
 */
#include "engine/devices/sound/external_sound.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/core/exceptions.h"

namespace vardo {
namespace {

TEST(ExternalSoundTest, WithoutAnEngineItsFirstUseEndsTheTitleAfterItsAssertion) {
    // Nothing to stop, pause or poll: no player exists.
    EXPECT_EQ(XSoundStop(), 1);
    EXPECT_EQ(XSoundPause(), 1);
    EXPECT_NO_THROW(XSoundPollCues());
    EXPECT_NO_THROW(XSoundShutdown());
    EXPECT_FALSE(XSoundInitAttempted());

    // The plus turns each lambda into a plain function pointer, giving the list one type.
    for (const auto& use : {+[] { XSoundPlay(String("theme.wav")); }, +[] { XSoundResume(); }}) {
        testing::internal::CaptureStdout();
        EXPECT_THROW(use(), EX_InternalSoundError);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "XSOUND ASSERT: { src\\Sactors\\Actxsnd.cpp:835.000000 }");
    }
    EXPECT_TRUE(XSoundInitAttempted());
    EXPECT_FALSE(XSoundIsInitialised());
    EXPECT_EQ(XSoundStop(), 1);
}

}  // namespace
}  // namespace vardo
