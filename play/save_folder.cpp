/*
 * Turns a game's name into the path of its save folder, making the folder if needed. The name is
 * checked before the disk is touched, then DataHome picks the base from the environment.
 */
#include "play/save_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/runtime_error.h"

namespace lawyer2d {

namespace {

constexpr const char* kCannotMake = "Cannot make the save folder";

std::filesystem::path DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // An empty or relative value falls through to HOME.
    if (data != nullptr && data[0] == '/') return data;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        throw RuntimeError(kCannotMake, "neither XDG_DATA_HOME nor HOME names an absolute folder");
    return std::filesystem::path(home) / ".local" / "share";
}

} // namespace

std::string SaveFolder(const std::string& game) {
    // A slash or ".." could lead out of the toolkit's folder, and a zero byte would cut the path
    // short in system calls.
    if (game.empty() || game == "." || game == ".." || game.find('/') != std::string::npos ||
        game.find('\0') != std::string::npos)
        throw RuntimeError(kCannotMake, "\"" + game + "\" is not a plain folder name");
    const std::filesystem::path folder = DataHome() / "lawyer2d" / game;
    std::error_code error;
    // False without an error when the folder already exists, so permissions are set only on a new
    // one.
    const bool made = std::filesystem::create_directories(folder, error);
    if (error) throw RuntimeError(kCannotMake, folder.string() + ": " + error.message());
    if (!std::filesystem::is_directory(folder, error))
        throw RuntimeError(kCannotMake, folder.string() + ": not a folder");
    if (made) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return folder.string() + "/";
}

} // namespace lawyer2d
