#pragma once

namespace lawyer2d {

// Xlib's own handlers end the process on any X error: a protocol error (a
// request the server refused, say BadValue or BadLength) calls exit(1), and
// so runs the exit handlers while other threads and the backend still use
// the connection, where a destructor may then wait for ever for a reply.
//
// After this, a protocol error is written to standard error and the program
// goes on (the call that caused it fails or does nothing). A lost connection
// (the server gone) cannot be gone on from: it is written to standard error,
// under "Unable to set graphics mode" while a window is being set up, and the
// process ends at once with status 255, without exit handlers (a write to
// the gone server's socket included, which would otherwise end it through
// SIGPIPE). Safe to call
// more than once; call it before the first display connection.
void KeepXErrorsFromEndingTheProgram();

// Marks the time a window is being set up, for the message of a lost
// connection.
class SettingUpGraphics {
public:
    SettingUpGraphics();
    ~SettingUpGraphics();
    SettingUpGraphics(const SettingUpGraphics&) = delete;
    SettingUpGraphics& operator=(const SettingUpGraphics&) = delete;
};

} // namespace lawyer2d
