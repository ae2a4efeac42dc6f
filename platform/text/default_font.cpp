/*
 * Asks fontconfig once for the file that best matches DejaVu Sans and keeps the answer, a path or
 * a reason, in a function-local static, so later calls only copy it.
 */
#include "default_font.h"

#include <fontconfig/fontconfig.h>

namespace lawyer2d {

namespace {

struct Found {
    std::string path;
    std::string why;
};

Found AskFontconfig() {
    // A configuration of its own, destroyed after, so that nothing of
    // fontconfig stays in the process.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {{}, "fontconfig could not load its configuration"};
    Found found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    if (pattern) {
        // FcFontMatch expects a pattern that has been through both substitutions: the
        // configuration's rules first, then defaults for whatever is still unset.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            // The string belongs to match, so it is copied into found.path before match is
            // destroyed.
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                found.path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    if (found.path.empty()) found.why = "fontconfig found no font for DejaVu Sans (install fonts-dejavu-core)";
    return found;
}

} // namespace

std::string DefaultFontPath(std::string& why) {
    static const Found found = AskFontconfig();
    why = found.why;
    return found.path;
}

} // namespace lawyer2d
