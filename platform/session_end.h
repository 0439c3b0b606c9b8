#pragma once
// The end of the desktop session as the program hears of it: SIGTERM (the
// session manager or the system going down), SIGHUP (the session or the
// terminal gone) and SIGINT (Ctrl-C in the terminal it was started from).
// While a watch exists the three signals only leave a notice,
// which the program's loop takes and answers by ending in order; before and
// after, they keep whatever handling they had.

#include <signal.h>

namespace vardo::platform {

class SessionEndWatch {
public:
    SessionEndWatch();
    ~SessionEndWatch();
    SessionEndWatch(const SessionEndWatch&) = delete;
    SessionEndWatch& operator=(const SessionEndWatch&) = delete;

    // Whether the session's end was signalled since the last call.
    bool TakeNotice();

private:
    struct sigaction old_term_ {};
    struct sigaction old_hangup_ {};
    struct sigaction old_interrupt_ {};
};

}  // namespace vardo::platform
