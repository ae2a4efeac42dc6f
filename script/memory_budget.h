#pragma once

#include <cstddef>

#include <lua.hpp>

namespace lawyer2d::script_detail {

// The bytes a Lua state may hold. Past the limit its allocator refuses,
// which Lua raises as its memory error ("not enough memory") in the script,
// while the process itself still has room: to show the failure, to draw, to
// load what the window needs.
struct MemoryBudget {
    std::size_t limit = 0;
    std::size_t used = 0;
    lua_Alloc allocate = nullptr; // the state's own allocator, which does the work
    void* allocateData = nullptr;
};

// Puts `state` on `budget`: from now on its allocations go through the budget
// (what it holds so far is counted). `budget` must outlive the state.
void KeepToBudget(lua_State* state, MemoryBudget& budget);

// Half of what is left for this process: of the physical memory, and of its
// address-space limit when it has one.
std::size_t DefaultMemoryLimit();

} // namespace lawyer2d::script_detail
