// lawyer-art: draws the Lawyer's pictures.
//
//   lawyer-art FOLDER
//       writes the still pictures and run frames into FOLDER (made if missing)
//   lawyer-art --contact-sheet SHEET.png [--scale N] [FOLDER]
//       writes one labelled image of every picture in FOLDER, or of freshly
//       drawn pictures when no folder is given, N times enlarged
//
// The output depends on nothing but the program: every run writes the same bytes.

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "picture_set.h"

namespace {

constexpr const char* kUsage = "usage: lawyer-art FOLDER\n"
                               "       lawyer-art --contact-sheet SHEET.png [--scale N] [FOLDER]\n";

struct Options {
    std::optional<std::string> sheet;
    int scale = 1;
    std::optional<std::string> folder;
};

// The options, or nothing when the command line makes no sense.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--contact-sheet" && i + 1 < argc) {
            options.sheet = argv[++i];
        } else if (argument == "--scale" && i + 1 < argc) {
            char* end = nullptr;
            const long scale = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || scale < 1 || scale > 16) return std::nullopt;
            options.scale = static_cast<int>(scale);
        } else if (!argument.empty() && argument[0] != '-' && !options.folder) {
            options.folder = argument;
        } else {
            return std::nullopt;
        }
    }
    if (!options.sheet && !options.folder) return std::nullopt;
    if (!options.sheet && options.scale != 1) return std::nullopt;
    return options;
}

void Run(const Options& options) {
    if (options.sheet) {
        const std::vector<art::NamedPicture> pictures =
            options.folder ? art::ReadPictures(*options.folder) : art::DrawPictures();
        const art::Surface sheet = art::ContactSheet(pictures, options.scale);
        const cairo_status_t status = cairo_surface_write_to_png(sheet.get(), options.sheet->c_str());
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + *options.sheet + ": " + cairo_status_to_string(status));
        return;
    }
    std::filesystem::create_directories(*options.folder);
    art::WritePictures(art::DrawPictures(), *options.folder);
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    int status = 0;
    try {
        Run(*options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lawyer-art: %s\n", error.what());
        status = 1;
    }
    // Lets leak checkers see that nothing of cairo's is left behind.
    cairo_debug_reset_static_data();
    return status;
}
