#pragma once

// Piles and picture folders for the Animation, Lawyer and Scene tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "assets/graphic_pile.h"
#include "platform/core/runtime_error.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

inline const std::vector<std::string> kStillNames = {"Face Right", "Face Up Right",  "Face Up",   "Face Up Left",
                                                     "Face Left",  "Face Down Left", "Face Down", "Face Down Right"};
inline const std::vector<std::string> kRunNames = {"Run Up",       "Run Down",    "Run Left",       "Run Right",
                                                   "Run Up Right", "Run Up Left", "Run Down Right", "Run Down Left"};

inline std::string FrameName(const std::string& run, int i) {
    std::string number = std::to_string(i);
    while (number.size() < 3) number = "0" + number;
    return run + number;
}

// The Lawyer's picture names: the eight stills and runFrames frames of each run.
inline std::vector<std::string> LawyerPictureNames(int runFrames, const std::string& leaveOut = "") {
    std::vector<std::string> names;
    for (const std::string& still : kStillNames)
        if (still != leaveOut) names.push_back(still);
    for (const std::string& run : kRunNames)
        for (int i = 0; i < runFrames; ++i) names.push_back(FrameName(run, i));
    return names;
}

// A pile of pictures without files, one per name, each 64 x 96 with a centred handle.
inline GraphicPilePtr PileOf(const std::vector<std::string>& names) {
    auto pile = GraphicPile::Create();
    for (const std::string& name : names) {
        auto picture = std::make_shared<TImage>();
        picture->width = 64;
        picture->height = 96;
        picture->handleX = 32;
        picture->handleY = 48;
        pile->names.push_back(name);
        pile->pictures.push_back(picture);
        ++pile->count;
    }
    return pile;
}

// Writes "Lawyer Anims" into the folder: small PNGs of the given names.
inline void WriteLawyerFolder(const TempFolder& folder, const std::vector<std::string>& names) {
    std::filesystem::create_directory(folder / "Lawyer Anims");
    const std::vector<unsigned char> png = EncodeRgbaPng(SolidPixmap(8, 12, 30, 60, 90));
    for (const std::string& name : names) folder.Write("Lawyer Anims/" + name + ".png", png);
}

// Makes a folder the working directory for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& path) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingFolder() { std::filesystem::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// The fixed message, and the cause too when one is given.
template <typename Call>
void ExpectRuntimeError(const std::string& message, Call call, const std::optional<std::string>& cause = std::nullopt) {
    try {
        call();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.what(), message);
        if (cause) {
            EXPECT_EQ(error.cause(), *cause);
        }
    }
}
