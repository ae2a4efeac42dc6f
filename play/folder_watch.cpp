/*
 * Puts one non-blocking inotify descriptor over a folder tree and later turns its queued events
 * into a yes or no. The constructor adds the watches; Changed drains the queue when asked. A
 * negative fd_ means nothing is watched, and both Changed and the destructor test for it.
 */
#include "play/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace lawyer2d {

namespace {
// A bound on the folders watched, each an inotify watch of the user's.
constexpr std::size_t kMostFolders = 256;
} // namespace

FolderWatch::FolderWatch(const std::string& folder) {
    if (folder.empty()) return;
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    constexpr std::uint32_t kChanges = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE;
    if (inotify_add_watch(fd_, folder.c_str(), kChanges) < 0) {
        close(fd_);
        fd_ = -1;
        return;
    }
    // The game's modules may lie in folders below (require "ui.menu").
    std::error_code error;
    // The top folder counts as the first, so at most 255 below it are added; one that cannot be
    // watched does not count.
    std::size_t watched = 1;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator() && watched < kMostFolders;
         entry.increment(error)) {
        if (entry->is_directory(error) && inotify_add_watch(fd_, entry->path().c_str(), kChanges) >= 0) ++watched;
    }
}

FolderWatch::~FolderWatch() {
    if (fd_ >= 0) close(fd_);
}

bool FolderWatch::Changed() {
    if (fd_ < 0) return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    // Reads on after a match until the queue is empty, so that one save with several queued events
    // is not reported again by the next call.
    for (;;) {
        const ssize_t length = read(fd_, buffer, sizeof buffer);
        if (length <= 0) return changed; // EAGAIN: nothing more queued
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            // event.len includes the null bytes that pad the name, so strnlen finds its real end.
            const std::string_view name(buffer + at + sizeof event, strnlen(buffer + at + sizeof event, event.len));
            if (name.size() > 4 && name.substr(name.size() - 4) == ".lua") changed = true;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

} // namespace lawyer2d
