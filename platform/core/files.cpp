/*
 * Lists folders, cuts paths down to bare names, writes lines to standard output and finds the
 * program's own folder. ListFolder and BareFileName turn backslashes into slashes before anything
 * else, so their later steps look for one separator; IsRegularFile takes its path as given.
 * EnterExecutableFolder moves the whole process, so relative paths resolve differently after it.
 */
#include "files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "runtime_error.h"

namespace lawyer2d {

namespace {

std::string ForwardSlashes(std::string text) {
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

} // namespace

std::vector<std::string> ListFolder(const std::string& path, int skipDots) {
    std::string folder = ForwardSlashes(path);
    // The size test keeps "/" whole. Only one slash goes: "a//" becomes "a/".
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::vector<std::string> names;
    // Closes the folder on every way out, an exception from push_back included.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (skipDots == 1 && (name == "." || name == "..")) continue;
        names.push_back(name);
    }
    return names;
}

std::string BareFileName(const std::string& text) {
    std::string name = ForwardSlashes(text);
    const std::size_t dot = name.rfind('.');
    // A dot with a slash after it belongs to a folder: "v1.2/run" is not cut here and ends as
    // "run", while "run.01.png" ends as "run.01".
    if (dot != std::string::npos && name.find('/', dot) == std::string::npos) name.erase(dot);
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name;
}

void PrintLine(const std::string& text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                         std::fputs("\r\n", stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written) {
        // Read before clearerr and the string building, which may change errno.
        const int error = errno;
        std::clearerr(stdout);
        throw RuntimeError("Error writing to stream", std::string("standard output: ") + std::strerror(error));
    }
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ExecutableFolder() {
#ifdef __EMSCRIPTEN__
    // The web page puts the program's neighbours (its pictures, the default
    // font) in this folder of the program's file system.
    return "/lawyer2d";
#else
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return ".";
    return exe.parent_path().string();
#endif
}

bool EnterExecutableFolder() { return chdir(ExecutableFolder().c_str()) == 0; }

} // namespace lawyer2d
