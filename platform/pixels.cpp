/*
 * Makes black see-through in pictures that have no alpha, and scales pictures with bilinear
 * filtering. MaskBlack edits its argument in place, while ResizePixels leaves its source alone and
 * returns a new pixmap. A resize first works out, once per axis, which source pixels each target
 * column and row reads, then blends four source pixels for each target pixel. A refused resize
 * stores a load failure message and returns an empty pixmap.
 */
#include "pixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "decode/decode.h"
#include "load_failure.h"
#include "runtime.h"

namespace lawyer2d {

void MaskBlack(TPixmap& pixels) {
    // A picture with its own alpha keeps it, black pixels included. hasAlpha stays false after
    // masking, so a second call changes nothing more.
    if (pixels.hasAlpha) return;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            std::uint8_t* p = pixels.Pixel(x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[3] = 0;
        }
}

namespace {

// The two source pixels a target pixel reads along one axis, and the weight
// of the second.
struct Tap {
    int first;
    int second;
    float weight;
};

// Target pixel centres mapped onto the source, clamped at the edges.
std::vector<Tap> Taps(int sourceSize, int targetSize) {
    std::vector<Tap> taps(static_cast<std::size_t>(targetSize));
    const double scale = static_cast<double>(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        // The half-pixel shifts line up pixel centres. Going from 4 to 2, target 0 lands at 0.5
        // and blends sources 0 and 1 equally. Going from 2 to 4, target 0 lands at -0.25 and is
        // clamped to 0.
        const double at = std::clamp((i + 0.5) * scale - 0.5, 0.0, static_cast<double>(sourceSize - 1));
        const int first = static_cast<int>(at);
        // On the last source pixel both taps name that pixel, so the lower row and right column
        // never read past the edge.
        taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, sourceSize - 1), static_cast<float>(at - first)};
    }
    return taps;
}

// Adding 0.5 before the truncating cast rounds to nearest: 127.5 becomes 128.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f)); }

} // namespace

// Bilinear, sampled at pixel centres. With alpha, colours are weighted by
// their alpha (premultiplied), so the colour of fully transparent pixels
// never bleeds into the edges of what is visible.
TPixmap ResizePixels(const TPixmap& pixels, int width, int height) {
    const DecodeLimits limits;
    // Pixel() and the loops below trust width and height, so the buffer must hold exactly four
    // bytes per pixel.
    if (pixels.Empty() || pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        SetLoadFailure("the picture to resize has no pixels");
        return {};
    }
    if (std::string refusal = SizeRefusal(width, height, limits); !refusal.empty()) {
        SetLoadFailure(std::move(refusal));
        return {};
    }
    ClearLoadFailure();

    TPixmap out;
    out.width = width;
    out.height = height;
    out.hasAlpha = pixels.hasAlpha;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const std::vector<Tap> columns = Taps(pixels.width, width);
    const std::vector<Tap> rows = Taps(pixels.height, height);

    std::uint8_t* target = out.rgba.data();
    for (const Tap& row : rows) {
        const std::uint8_t* upper = pixels.Pixel(0, row.first);
        const std::uint8_t* lower = pixels.Pixel(0, row.second);
        for (const Tap& column : columns) {
            // Upper left, upper right, lower left, lower right; the weights follow the same order
            // and add up to 1.
            const std::uint8_t* p[4] = {upper + column.first * 4, upper + column.second * 4,
                                        lower + column.first * 4, lower + column.second * 4};
            const float w[4] = {(1 - column.weight) * (1 - row.weight), column.weight * (1 - row.weight),
                                (1 - column.weight) * row.weight, column.weight * row.weight};
            if (pixels.hasAlpha) {
                float alpha = 0, red = 0, green = 0, blue = 0;
                for (int k = 0; k < 4; ++k) {
                    // Opaque red and fully transparent green at half each give alpha 127.5, and
                    // dividing by it restores pure red at alpha 128.
                    const float a = w[k] * p[k][3];
                    alpha += a;
                    red += a * p[k][0];
                    green += a * p[k][1];
                    blue += a * p[k][2];
                }
                // Where all four pixels are transparent this avoids dividing by zero and writes 0
                // in all four bytes.
                const float unpremultiply = alpha > 0 ? 1.0f / alpha : 0.0f;
                target[0] = ToByte(red * unpremultiply);
                target[1] = ToByte(green * unpremultiply);
                target[2] = ToByte(blue * unpremultiply);
                target[3] = ToByte(alpha);
            } else {
                for (int c = 0; c < 4; ++c)
                    target[c] = ToByte(w[0] * p[0][c] + w[1] * p[1][c] + w[2] * p[2][c] + w[3] * p[3][c]);
            }
            target += 4;
        }
    }
    return out;
}

} // namespace lawyer2d
