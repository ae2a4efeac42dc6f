// Offers the SDL backend as the runtime's default, so that a program that
// links platform_sdl and never calls SetBackend opens a real window.
//
// The linker takes a member of a static library only when something refers
// to it, and a program that never names SdlBackend refers to nothing here. So
// the platform_sdl target hands every program that links it the linker option
// "--undefined=lawyer2d_sdl_default_backend": that reference pulls this file
// in (with a shared library, it keeps the library needed), and its
// initialiser makes the offer before main runs.

#include <memory>

#include "platform/core/backend.h"
#include "sdl_backend.h"

namespace {

std::shared_ptr<lawyer2d::Backend> MakeSdlBackend() { return std::make_shared<lawyer2d::SdlBackend>(); }

} // namespace

extern "C" {
extern const int lawyer2d_sdl_default_backend;
const int lawyer2d_sdl_default_backend = (lawyer2d::OfferDefaultBackend(MakeSdlBackend), 1);
}
