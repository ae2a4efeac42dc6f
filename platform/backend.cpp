#include "backend.h"

#include <atomic>
#include <mutex>

#include "null_backend.h"

namespace lawyer2d {

namespace {

// The current backend: owned under the lock, read through an atomic pointer
// so that every drawing call pays one load and no lock.
struct BackendSlot {
    std::mutex lock;
    std::shared_ptr<Backend> owner;
    std::atomic<Backend*> current{nullptr};
    BackendMaker maker = nullptr;
};

// Built on the first call, so an offer made before main finds it ready whatever order static
// objects start in.
BackendSlot& Slot() {
    static BackendSlot slot;
    return slot;
}

// Makes the default backend when none is set yet; the lock is held.
void EnsureBackend(BackendSlot& slot) {
    if (slot.owner) return;
    slot.owner = slot.maker ? slot.maker() : nullptr;
    if (!slot.owner) slot.owner = std::make_shared<NullBackend>();
    slot.current.store(slot.owner.get(), std::memory_order_release);
}

} // namespace

void OfferDefaultBackend(BackendMaker make) {
    BackendSlot& slot = Slot();
    const std::lock_guard<std::mutex> hold(slot.lock);
    slot.maker = make;
}

void SetBackend(std::shared_ptr<Backend> backend) {
    BackendSlot& slot = Slot();
    const std::lock_guard<std::mutex> hold(slot.lock);
    slot.owner = std::move(backend);
    slot.current.store(slot.owner.get(), std::memory_order_release);
}

Backend& CurrentBackend() {
    BackendSlot& slot = Slot();
    if (Backend* backend = slot.current.load(std::memory_order_acquire)) return *backend;
    const std::lock_guard<std::mutex> hold(slot.lock);
    EnsureBackend(slot);
    return *slot.owner;
}

// The returned share keeps the backend alive even after SetBackend replaces it.
std::shared_ptr<Backend> CurrentBackendShared() {
    BackendSlot& slot = Slot();
    const std::lock_guard<std::mutex> hold(slot.lock);
    EnsureBackend(slot);
    return slot.owner;
}

} // namespace lawyer2d
