/*
 * Reads a folder of PNG pictures and lays them out as a labelled grid on one cairo surface. Each
 * picture's name alone decides its cell: the sheet is first measured from those places and the
 * largest picture, then painted row by row. All layout is in unscaled pixels, and one cairo scale
 * enlarges pictures and text together. The grid borrows the surfaces of the pictures passed in, so
 * they must stay alive until the sheet is drawn.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

namespace art {

namespace {

constexpr double kGrey = 155.0 / 255.0;
constexpr double kLabelWidth = 84.0;
constexpr double kHeaderHeight = 22.0;
constexpr double kGap = 6.0;
constexpr double kFontSize = 11.0;
constexpr const char* kFont = "DejaVu Sans";

// Where a picture goes: its row's label and its column (0 for a still
// picture, 1 + n for run frame n).
struct Place {
    std::string row;
    int column = 0;
};

// Needs more than three characters, which keeps end() - 3 inside the name and leaves something
// before the digits.
bool EndsInNumber(const std::string& name) {
    return name.size() > 3 && std::all_of(name.end() - 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Place PlaceOf(const std::string& name) {
    for (const Direction& direction : Directions()) {
        if (name == StillName(direction)) return {direction.name, 0};
        const std::string run = std::string("Run ") + direction.name;
        // The exact length stops a direction whose name merely begins another's from claiming its
        // frames, and the digit check leaves atoi only digits to read. A run name ending in 007
        // goes to column 8, since column 0 is the still picture's.
        if (name.size() == run.size() + 3 && name.compare(0, run.size(), run) == 0 && EndsInNumber(name))
            return {direction.name, 1 + std::atoi(name.c_str() + run.size())};
    }
    return {name, 0}; // a picture of no series gets a row of its own
}

void Label(cairo_t* cr, const std::string& text, double x, double y, bool centred) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Centres the ink rather than the pen position: with x 100, width 20 and bearing 2 the pen
    // starts at 88 and the ink spans 90 to 110.
    const double left = centred ? x - extents.width / 2.0 - extents.x_bearing : x;
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, text.c_str());
}

} // namespace

std::vector<NamedPicture> ReadPictures(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads end the loop on a failure instead of throwing, so the error is
    // checked once afterwards. The extension must match exactly, lower case included.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".png" && it->is_regular_file()) files.push_back(it->path());
    if (error) throw std::runtime_error("cannot read the folder " + folder + ": " + error.message());
    // Directory order is unspecified; sorting makes the order of extra rows repeatable.
    std::sort(files.begin(), files.end());

    std::vector<NamedPicture> pictures;
    for (const std::filesystem::path& file : files) {
        Surface surface(cairo_image_surface_create_from_png(file.c_str()));
        // On failure cairo returns a surface in an error state, not null, so the status is what
        // tells.
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot read the picture " + file.string() + ": " +
                                     cairo_status_to_string(cairo_surface_status(surface.get())));
        pictures.push_back({file.stem().string(), std::move(surface)});
    }
    return pictures;
}

Surface ContactSheet(const std::vector<NamedPicture>& pictures, int scale) {
    // Rows in the directions' order, then any other pictures by name.
    std::vector<std::string> rows;
    for (const Direction& direction : Directions()) rows.push_back(direction.name);
    std::map<std::string, std::vector<std::pair<int, cairo_surface_t*>>> cells;
    // Starting at 1 keeps the sheet's size positive even with no pictures.
    int columns = 1, cellWidth = 1, cellHeight = 1;
    for (const NamedPicture& picture : pictures) {
        const Place place = PlaceOf(picture.name);
        if (std::find(rows.begin(), rows.end(), place.row) == rows.end()) rows.push_back(place.row);
        cells[place.row].push_back({place.column, picture.surface.get()});
        columns = std::max(columns, place.column + 1);
        cellWidth = std::max(cellWidth, cairo_image_surface_get_width(picture.surface.get()));
        cellHeight = std::max(cellHeight, cairo_image_surface_get_height(picture.surface.get()));
    }
    // Directions were listed up front to fix their order; those without a picture are dropped
    // here, before the height is computed.
    std::erase_if(rows, [&](const std::string& row) { return cells.find(row) == cells.end(); });

    const double pitchX = cellWidth + kGap, pitchY = cellHeight + kGap;
    // With 9 columns of pictures 64 wide this is 84 + 9 * 70 + 6 = 720, or 1440 pixels at scale 2.
    const double width = kLabelWidth + columns * pitchX + kGap;
    const double height = kHeaderHeight + static_cast<double>(rows.size()) * pitchY + kGap;
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width * scale),
                                             static_cast<int>(height * scale)));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
    cairo_paint(cr);

    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    const double headerBaseline = kHeaderHeight - 7.0;
    for (int column = 0; column < columns; ++column) {
        char number[16];
        // Column 1 reads 000, matching the frame number in the file name; column 0 shows "Face"
        // instead.
        std::snprintf(number, sizeof number, "%03d", column - 1);
        Label(cr, column == 0 ? "Face" : number, kLabelWidth + column * pitchX + cellWidth / 2.0, headerBaseline, true);
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const double top = kHeaderHeight + static_cast<double>(row) * pitchY;
        // Set again for each row, because painting the previous row's pictures replaced the
        // source.
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
        Label(cr, rows[row], kGap, top + cellHeight / 2.0 + kFontSize / 3.0, false);
        for (const auto& [column, picture] : cells[rows[row]]) {
            const double left = kLabelWidth + column * pitchX;
            // A faint frame shows each picture's bounds.
            cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.12);
            cairo_rectangle(cr, left, top, cairo_image_surface_get_width(picture),
                            cairo_image_surface_get_height(picture));
            cairo_fill(cr);
            cairo_set_source_surface(cr, picture, left, top);
            // The filter belongs to the current source pattern, so it must be set after each
            // cairo_set_source_surface; nearest keeps enlarged pixels sharp.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
        }
    }
    cairo_destroy(cr);
    return sheet;
}

} // namespace art
