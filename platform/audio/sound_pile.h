#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound.h"

namespace lawyer2d {

// A named, append-only collection of sounds, as a GraphicPile is of
// pictures: entry i is (names[i], sounds[i]); when two entries share a name,
// the lower index wins.
class SoundPile {
public:
    std::int32_t count = 0;
    std::vector<std::string> names;
    std::vector<TSoundPtr> sounds;

    // The sound of the first entry called `name`; raises kNoSoundByName when there is none.
    TSoundPtr GetByName(const std::string& name) const;
    // The sound of entry `index`; raises kNoSoundByIndex outside 0..count-1.
    TSoundPtr GetByIndex(std::int32_t index) const;
    std::int32_t IndexOf(const std::string& name) const; // -1 when there is none

    // Appends the sound of the file at `path`; raises kSoundLoadError (with
    // LastLoadFailure() as its cause) when it cannot be loaded.
    void AddFromFile(const std::string& name, const std::string& path);
};
using SoundPilePtr = std::shared_ptr<SoundPile>;

// Adds every regular file of the folder whose name ends in .wav, .flac,
// .ogg, .opus, .mp3, .aif or .aiff (any case) to the pile, in name order,
// each under its file name without the extension. A file that cannot be
// loaded raises kSoundLoadError and the files after it are not added.
void LoadSoundFolder(const std::string& folder, SoundPile& pile);

inline constexpr const char* kNoSoundByName = "Asked for a sound (by name) that the pile does not hold";
inline constexpr const char* kNoSoundByIndex = "Asked for a sound (by index) that the pile does not hold";
inline constexpr const char* kSoundLoadError = "Could not load a sound";

} // namespace lawyer2d
