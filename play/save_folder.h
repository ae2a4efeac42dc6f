#pragma once

#include <string>

namespace lawyer2d {

// The folder where a game keeps what it saves (a high score, settings):
// `game` under the toolkit's folder in the user's data folder,
// $XDG_DATA_HOME/lawyer2d/GAME, or ~/.local/share/lawyer2d/GAME when
// XDG_DATA_HOME is unset or not an absolute path. Made, with the folders
// above it, on first use (readable by the user alone). Throws RuntimeError
// "Cannot make the save folder" when it cannot be made; `game` must be a
// plain name (no "/", not "." or "..").
std::string SaveFolder(const std::string& game);

} // namespace lawyer2d
