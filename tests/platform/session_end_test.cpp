#include "platform/session_end.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace vardo::platform {
namespace {

TEST(SessionEndWatchTest, SignalsLeaveOneNoticeWhileWatchedAndTheirOldHandlingAfter) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction saved_term {}, saved_hangup {};
    sigaction(SIGTERM, &ignore, &saved_term);
    sigaction(SIGHUP, &ignore, &saved_hangup);
    {
        SessionEndWatch watch;
        EXPECT_FALSE(watch.TakeNotice());
        for (const int signal : {SIGTERM, SIGHUP}) {
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_TRUE(watch.TakeNotice()) << signal;
            EXPECT_FALSE(watch.TakeNotice()) << "taken once";
        }
    }
    for (const int signal : {SIGTERM, SIGHUP}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << signal;
    }
    sigaction(SIGTERM, &saved_term, nullptr);
    sigaction(SIGHUP, &saved_hangup, nullptr);
}

}  // namespace
}  // namespace vardo::platform
