// Peak memory (the largest resident size) of one 8000 x 8000 picture added
// to a pile, each in a child process of its own, against bare libjpeg
// decoding the same file into an RGBA buffer (the floor: the file, libjpeg's
// coefficient buffer for progressive files, the pixels). Goal: every picture
// within 600 MB, both added to a pile without a window and made into
// textures by the real backend with its window open. A picture the toolkit
// refuses is reported as refused, not as within the goal, and the goal line
// counts the refusals. On a
// software OpenGL the textures are another 256 MB of the process's memory:
// the backend makes them a band of tiles at a time and gives each band's
// pixels back as its tiles are made, so that pixels and textures are never
// both whole.
//
// Then a folder of three such baseline pictures loaded with LoadFolder, which
// decodes on worker threads: within the same goal, as the decodes in flight
// share a budget and pictures this large take turns.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "assets/graphic_pile.h"
#include "assets/load_folder.h"
#include "platform/core/backend.h"
#include "platform/core/null_backend.h"
#include "platform/core/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

constexpr int kSide = 8000;
constexpr double kGoalMB = 600.0;

// Runs `work` in a child; its peak resident size in MB and its exit status.
std::pair<double, int> PeakOf(const std::function<int()>& work) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(work());
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6, WIFEXITED(status) ? WEXITSTATUS(status) : 128};
}

// Bare libjpeg: the file read whole, decoded into one RGBA buffer.
int BareDecode(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 1;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> rgba(static_cast<std::size_t>(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgba.data() + static_cast<std::size_t>(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return rgba[rgba.size() / 2] == 1 ? 0 : 0;
}

// The toolkit: the picture added to a pile, with no window (the toolkit's
// own memory), or with the real backend's window, where the picture becomes
// an OpenGL texture too. Status 0 added, 2 refused (a load error), 3
// anything else.
int IntoAPile(const std::string& path, bool window) {
    try {
        if (window) {
            SetBackend(std::make_shared<SdlBackend>());
            OpenGraphics(640, 512, 0, 60);
        } else {
            SetBackend(std::make_shared<NullBackend>());
        }
        auto pile = GraphicPile::Create();
        if (path.empty()) return 0;
        pile->AddFromFile("big", path);
        return pile->count == 1 ? 0 : 3;
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "  refused: %s (%s)\n", error.what(), error.cause().c_str());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "  failed: %s\n", error.what());
        return 3;
    }
}

// A folder of pictures loaded into a pile without a window. Status as above.
int FolderIntoAPile(const std::string& folder) {
    try {
        SetBackend(std::make_shared<NullBackend>());
        auto pile = GraphicPile::Create();
        LoadFolder(folder, *pile);
        return pile->count == 3 ? 0 : 3;
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "  refused: %s (%s)\n", error.what(), error.cause().c_str());
        return 2;
    }
}

} // namespace

int main() {
    TempFolder folder, bigFolder;
    struct Kind {
        const char* name;
        int components;
        bool progressive, arithmetic, fullChroma;
    };
    const Kind kinds[] = {
        {"baseline 4:2:0", 3, false, false, false},
        {"progressive arithmetic 4:2:0", 3, true, true, false},
        {"progressive arithmetic 4:4:4", 3, true, true, true},
        {"progressive arithmetic CMYK", 4, true, true, true},
    };
    std::printf("empty pile alone: %.0f MB, with a window: %.0f MB\n",
                PeakOf([] { return IntoAPile("", false); }).first, PeakOf([] { return IntoAPile("", true); }).first);
    bool held = true;
    int refused = 0; // loads the toolkit refused, in a pile or as a texture
    std::mt19937 noise(1);
    for (const Kind& kind : kinds) {
        JpegOptions options;
        options.width = options.height = kSide;
        options.components = kind.components;
        options.progressive = kind.progressive;
        options.arithmetic = kind.arithmetic;
        options.fullChroma = kind.fullChroma;
        options.quality = 90;
        options.samples.resize(static_cast<std::size_t>(kSide) * kSide * kind.components);
        // Smooth shading with a little grain, as a photograph has: about
        // 1 to 2 bits a pixel, like a real file of this size.
        std::size_t i = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < kind.components; ++c)
                    options.samples[i++] = static_cast<std::uint8_t>(((x + 2 * y + 90 * c) >> 6) + (noise() & 7));
        const std::vector<unsigned char> bytes = EncodeJpeg(options);
        const std::string path = folder.Write("big.jpg", bytes);
        if (&kind == kinds)
            for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) bigFolder.Write(name, bytes);
        const double fileMB = static_cast<double>(bytes.size()) / 1e6;
        std::vector<std::uint8_t>().swap(options.samples); // out of the children's way

        const auto [floor, floorStatus] = PeakOf([&] { return BareDecode(path); });
        const auto [peak, status] = PeakOf([&] { return IntoAPile(path, false); });
        const auto [withTexture, textureStatus] = PeakOf([&] { return IntoAPile(path, true); });
        const bool within = peak <= kGoalMB, textureWithin = withTexture <= kGoalMB;
        held = held && within && textureWithin && status != 3 && textureStatus != 3;
        refused += (status == 2) + (textureStatus == 2);
        auto verdict = [](int st, bool in) {
            return st == 3 ? "FAILED" : st == 2 ? "refused" : in ? "within 600 MB" : "ABOVE 600 MB";
        };
        std::printf("%-30s (%2.0f MB file): pile %4.0f MB (%s, %s), bare libjpeg %4.0f MB; as a texture on "
                    "the real backend %4.0f MB (%s)\n",
                    kind.name, fileMB, peak,
                    status == 0   ? "added"
                    : status == 2 ? "refused"
                                  : "FAILED",
                    verdict(status, within), floor, withTexture, verdict(textureStatus, textureWithin));
    }
    const auto [folderPeak, folderStatus] = PeakOf([&] { return FolderIntoAPile(bigFolder.Path().string()); });
    const bool folderWithin = folderPeak <= kGoalMB && folderStatus == 0;
    held = held && (folderWithin || folderStatus == 2);
    refused += folderStatus == 2;
    std::printf("a folder of three %s pictures through LoadFolder: pile %4.0f MB (%s, %s)\n", kinds[0].name, folderPeak,
                folderStatus == 0   ? "added"
                : folderStatus == 2 ? "refused"
                                    : "FAILED",
                folderStatus == 2 ? "refused"
                : folderWithin    ? "within 600 MB"
                                  : "ABOVE 600 MB");
    std::printf("goal (every picture within %.0f MB peak, in a pile and as a texture, and a folder of them): %s",
                kGoalMB, held ? "holds" : "MISSED");
    if (refused > 0) std::printf(" for those loaded; %d refused, which the goal does not cover", refused);
    std::printf("\n");
    return 0;
}
