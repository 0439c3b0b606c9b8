#pragma once
// Opening a file that must be an ordinary file. A name the program reads can
// be a FIFO or a device (a settings file, a stream on a disc image): opening
// such a thing for reading can wait for ever, and reading it has no end. The
// open never waits, and only an ordinary file is kept open.

#include <sys/types.h>

#include <string>

namespace vardo::platform {

// open(2) with the flags (O_RDONLY, O_RDWR, O_CREAT, ...; O_TRUNC cuts the
// file only once it is known to be ordinary) and, for a file it creates, the
// mode. Answers the descriptor (close-on-exec, blocking as usual), or -1 with
// errno set: the open's own error, or EISDIR for a folder and ENXIO for any
// other file that is not ordinary.
int OpenRegularFile(const std::string& host_path, int flags, mode_t create_mode = 0600);

}  // namespace vardo::platform
