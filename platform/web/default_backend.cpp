// Offers the web backend as the runtime's default, as the SDL backend does
// on the desktop (see platform/sdl/default_backend.cpp for why a linker
// option names this symbol).

#include <memory>

#include "platform/core/backend.h"
#include "web_backend.h"

namespace {

std::shared_ptr<lawyer2d::Backend> MakeWebBackend() { return std::make_shared<lawyer2d::WebBackend>(); }

// wasm-ld runs the initialisers of a file only while one of its symbols is
// in use, so the programs export lawyer2d_web_default_backend (CMakeLists.txt).
[[gnu::constructor]] void OfferWebBackend() { lawyer2d::OfferDefaultBackend(MakeWebBackend); }

} // namespace

extern "C" {
extern const int lawyer2d_web_default_backend;
const int lawyer2d_web_default_backend = 1;
}
