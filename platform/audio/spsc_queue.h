#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace lawyer2d {

// A fixed-size lock-free queue for one producer thread and one consumer
// thread. Neither side allocates or waits: Push answers false when the queue
// is full, Pop answers nothing when it is empty.
template <typename T, std::size_t Capacity>
class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "Capacity is a power of two");

public:
    bool Push(const T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
        items_[tail & (Capacity - 1)] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    std::optional<T> Pop() {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
        T item = items_[head & (Capacity - 1)];
        head_.store(head + 1, std::memory_order_release);
        return item;
    }

private:
    std::array<T, Capacity> items_{};
    alignas(64) std::atomic<std::size_t> head_{0}; // the consumer's
    alignas(64) std::atomic<std::size_t> tail_{0}; // the producer's
};

} // namespace lawyer2d
