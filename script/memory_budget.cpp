/*
 * Caps the memory of a Lua state by wrapping its allocator. KeepToBudget saves the old allocator
 * and the bytes already in use, and from then on each request passes through AllocateWithinBudget,
 * which refuses growth past the limit.
 */
#include "script/memory_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace lawyer2d::script_detail {
namespace {

void* AllocateWithinBudget(void* data, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* budget = static_cast<MemoryBudget*>(data);
    // Without a block, oldSize is the kind of object Lua makes, not a size.
    const std::size_t held = block != nullptr ? oldSize : 0;
    // Compares growth with what is left, so no sum can overflow: limit 100, used 90, growing 20 to
    // 35 needs 15 of 10 and fails. Shrinking is never refused.
    if (newSize > held && newSize - held > budget->limit - std::min(budget->used, budget->limit)) return nullptr;
    void* result = budget->allocate(budget->allocateData, block, oldSize, newSize);
    // A failed request leaves the old block in place, so the count stays; a null result for size 0
    // is a successful free.
    if (result != nullptr || newSize == 0) budget->used = budget->used - std::min(held, budget->used) + newSize;
    return result;
}

// The process's mapped bytes, from /proc; 0 when it cannot be read.
std::size_t MappedBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0;
    unsigned long pages = 0;
    const bool read = std::fscanf(file, "%lu", &pages) == 1;
    std::fclose(file);
    return read ? pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace

// The state keeps the budget's address, so the budget must outlive it.
void KeepToBudget(lua_State* state, MemoryBudget& budget) {
    budget.allocate = lua_getallocf(state, &budget.allocateData);
    // Whole kilobytes plus the remainder: 3 and 512 give 3584.
    budget.used = static_cast<std::size_t>(lua_gc(state, LUA_GCCOUNT)) * 1024 +
                  static_cast<std::size_t>(lua_gc(state, LUA_GCCOUNTB));
    lua_setallocf(state, AllocateWithinBudget, &budget);
}

std::size_t DefaultMemoryLimit() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    std::size_t limit = pages > 0 && pageSize > 0 ? static_cast<std::size_t>(pages) * pageSize / 2 : 1ul << 30;
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) {
        const std::size_t mapped = MappedBytes();
        const std::size_t room = space.rlim_cur > mapped ? space.rlim_cur - mapped : 0;
        limit = std::min(limit, room / 2);
    }
    return limit;
}

} // namespace lawyer2d::script_detail
