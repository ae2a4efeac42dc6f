#pragma once

#include <string>
#include <vector>

namespace lawyer2d {

// Names of a folder's entries (files and subfolders alike, no folder part),
// in the order the file system delivers them. skipDots = 1 leaves out "." and
// "..". Every "\" of the path becomes "/" and one trailing "/" is removed
// (unless the path is "/" alone). A folder that cannot be opened gives an
// empty list.
std::vector<std::string> ListFolder(const std::string& path, int skipDots);

// The text with every "\" turned into "/", the extension cut (from the last
// "." that has no "/" after it) and the folder part cut (up to the last "/").
std::string BareFileName(const std::string& text);

// Writes the text, a carriage return and a line feed to standard output, then
// flushes it. Standard output refusing the bytes (a full disk, /dev/full) is
// RuntimeError("Error writing to stream"), its cause saying why.
void PrintLine(const std::string& text);

// True for a path that names a regular file (not a folder, FIFO or device).
bool IsRegularFile(const std::string& path);

// The folder that holds the running executable (from /proc/self/exe), without a trailing "/".
std::string ExecutableFolder();

// Makes the executable's folder the working directory, so that relative
// paths such as "Lawyer Anims" resolve beside the program wherever it is
// started from. Returns false when that cannot be done.
bool EnterExecutableFolder();

} // namespace lawyer2d
