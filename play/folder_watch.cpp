/*
 * Turns the inotify events queued for one folder into a yes or no: the constructor sets up the
 * descriptor, and each Changed call drains the queue, so a burst of events gives one true. While
 * fd_ is -1 nothing is watched and Changed answers false.
 */
#include "play/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace lawyer2d {

FolderWatch::FolderWatch(const std::string& folder) {
    if (folder.empty()) return;
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    if (inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE) < 0) {
        close(fd_);
        fd_ = -1;
    }
}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0) close(fd_);
}

bool FolderWatch::Changed() {
    if (fd_ < 0) return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = read(fd_, buffer, sizeof buffer);
        if (length <= 0) return changed; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            // The name field is padded with zero bytes up to event.len, so strnlen finds its real
            // end, while the step to the next event counts the padding.
            const std::string_view name(buffer + at + sizeof event, strnlen(buffer + at + sizeof event, event.len));
            if (name.size() > 4 && name.substr(name.size() - 4) == ".lua") changed = true;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

} // namespace lawyer2d
