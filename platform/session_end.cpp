#include "platform/session_end.h"

namespace vardo::platform {

namespace {

volatile sig_atomic_t session_ended = 0;

void NoteSessionEnd(int) { session_ended = 1; }

}  // namespace

SessionEndWatch::SessionEndWatch() {
    struct sigaction action {};
    action.sa_handler = NoteSessionEnd;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call that waits (an open that blocks) ends with EINTR
    // instead of starting again, so the session's end is heard.
    action.sa_flags = 0;
    session_ended = 0;
    sigaction(SIGTERM, &action, &old_term_);
    sigaction(SIGHUP, &action, &old_hangup_);
    sigaction(SIGINT, &action, &old_interrupt_);
}

SessionEndWatch::~SessionEndWatch() {
    sigaction(SIGTERM, &old_term_, nullptr);
    sigaction(SIGHUP, &old_hangup_, nullptr);
    sigaction(SIGINT, &old_interrupt_, nullptr);
}

bool SessionEndWatch::TakeNotice() {
    if (session_ended == 0) return false;
    session_ended = 0;
    return true;
}

}  // namespace vardo::platform
