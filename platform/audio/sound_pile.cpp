/*
 * Keeps named sounds in a list and fills it from single files or a whole folder. Look-up by name
 * finds an index and then passes the same bounds check as look-up by index. The fields are public,
 * so count decides which entries are valid, and the methods allow for vectors of other lengths.
 */
#include "sound_pile.h"

#include <algorithm>
#include <cctype>

#include "platform/core/files.h"
#include "platform/core/runtime.h"

namespace lawyer2d {

namespace {

bool IsSoundFileName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // A name that is all suffix, such as .wav, does not count.
    if (dot == std::string::npos || dot == 0) return false;
    std::string suffix = name.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* known : {"wav", "flac", "ogg", "opus", "mp3", "aif", "aiff"})
        if (suffix == known) return true;
    return false;
}

} // namespace

std::int32_t SoundPile::IndexOf(const std::string& name) const {
    const std::size_t entries = std::min(names.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < entries; ++i)
        if (names[i] == name) return static_cast<std::int32_t>(i);
    return -1;
}

TSoundPtr SoundPile::GetByName(const std::string& name) const {
    const std::int32_t index = IndexOf(name);
    if (index < 0) throw RuntimeError(kNoSoundByName, "no sound is called \"" + name + "\"");
    return GetByIndex(index);
}

TSoundPtr SoundPile::GetByIndex(std::int32_t index) const {
    if (index < 0 || index >= count || static_cast<std::size_t>(index) >= sounds.size())
        throw RuntimeError(kNoSoundByIndex, "the pile holds " + std::to_string(count) + " sounds; asked for index " +
                                                std::to_string(index));
    return sounds[static_cast<std::size_t>(index)];
}

void SoundPile::AddFromFile(const std::string& name, const std::string& path) {
    TSoundPtr sound = LoadSound(path);
    if (!sound) throw RuntimeError(kSoundLoadError, LastLoadFailure());
    // Reached only after loading succeeded, so a failure leaves the pile as it was. Both vectors
    // are brought to count to keep the new entry at one index: with count 2 and 3 names, the third
    // name is dropped.
    names.resize(static_cast<std::size_t>(count));
    sounds.resize(static_cast<std::size_t>(count));
    names.push_back(name);
    sounds.push_back(std::move(sound));
    ++count;
}

void LoadSoundFolder(const std::string& folder, SoundPile& pile) {
    std::vector<std::string> entries = ListFolder(folder, 1);
    // Sorting fixes the indexes: in an empty pile, hit.mp3 goes before hit.wav and is the one
    // found as hit.
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        const std::string path = folder + "/" + entry;
        if (IsSoundFileName(entry) && IsRegularFile(path)) pile.AddFromFile(BareFileName(entry), path);
    }
}

} // namespace lawyer2d
