#include "backend.h"

#include <atomic>
#include <mutex>

#include "draw_target.h"
#include "null_backend.h"
#include "runtime.h"

namespace lawyer2d {

namespace {

// The current backend, owned under the lock; backend_detail::current points
// at it.
struct BackendSlot {
    std::mutex lock;
    std::shared_ptr<Backend> owner;
    BackendMaker maker = nullptr;
};

BackendSlot& Slot() {
    static BackendSlot slot;
    return slot;
}

// Makes the default backend when none is set yet; the lock is held.
void EnsureBackend(BackendSlot& slot) {
    if (slot.owner) return;
    slot.owner = slot.maker ? slot.maker() : nullptr;
    if (!slot.owner) slot.owner = std::make_shared<NullBackend>();
    backend_detail::current.store(slot.owner.get(), std::memory_order_release);
}

} // namespace

void Backend::DrawTurnedPicture(const TImage& image, float x, float y, float degrees, float sx, float sy) {
    const float heldDegrees = GetRotation(), heldX = GetScaleX(), heldY = GetScaleY();
    // A mirror set turns the picture's own turn the other way.
    const bool mirrored = (heldX < 0.0f) != (heldY < 0.0f);
    SetRotation(mirrored ? heldDegrees - degrees : heldDegrees + degrees);
    SetScale(heldX * sx, heldY * sy);
    DrawPicture(image, x, y, 0);
    SetRotation(heldDegrees);
    SetScale(heldX, heldY);
}

void OfferDefaultBackend(BackendMaker make) {
    BackendSlot& slot = Slot();
    const std::lock_guard<std::mutex> hold(slot.lock);
    slot.maker = make;
}

void SetBackend(std::shared_ptr<Backend> backend) {
    // While the old backend is still here: the canvas may go, and it gives
    // its texture back to the backend that made it.
    ReleaseDrawTarget();
    BackendSlot& slot = Slot();
    const std::lock_guard<std::mutex> hold(slot.lock);
    slot.owner = std::move(backend);
    backend_detail::current.store(slot.owner.get(), std::memory_order_release);
}

namespace backend_detail {

constinit std::atomic<Backend*> current{nullptr};

Backend& MakeCurrentBackend() {
    BackendSlot& slot = Slot();
    const std::lock_guard<std::mutex> hold(slot.lock);
    EnsureBackend(slot);
    return *slot.owner;
}

} // namespace backend_detail

std::shared_ptr<Backend> CurrentBackendShared() {
    BackendSlot& slot = Slot();
    const std::lock_guard<std::mutex> hold(slot.lock);
    EnsureBackend(slot);
    return slot.owner;
}

} // namespace lawyer2d
