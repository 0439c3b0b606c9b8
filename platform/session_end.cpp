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
    action.sa_flags = SA_RESTART;
    session_ended = 0;
    sigaction(SIGTERM, &action, &old_term_);
    sigaction(SIGHUP, &action, &old_hangup_);
}

SessionEndWatch::~SessionEndWatch() {
    sigaction(SIGTERM, &old_term_, nullptr);
    sigaction(SIGHUP, &old_hangup_, nullptr);
}

bool SessionEndWatch::TakeNotice() {
    if (session_ended == 0) return false;
    session_ended = 0;
    return true;
}

}  // namespace vardo::platform
