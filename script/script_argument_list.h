#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "script/script_argument.h"

namespace lawyer2d {

// The arguments queued for ScriptEngine::CallFunction: an ordered list of
// shared ScriptArgument objects, read like a std::vector.
//
// Clearing it keeps the objects, and Append hands them out again, so that a
// program that queues a few arguments every frame allocates nothing. A kept
// object is handed out only while nothing but this list holds it: whoever
// kept a copy of an argument's pointer keeps its values. The one who fills a
// handed-out object sets every field.
class ScriptArgumentList {
public:
    using value_type = std::shared_ptr<ScriptArgument>;
    using size_type = std::size_t;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    size_type size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }

    iterator begin() noexcept { return items.data(); }
    iterator end() noexcept { return items.data() + count; }
    const_iterator begin() const noexcept { return items.data(); }
    const_iterator end() const noexcept { return items.data() + count; }
    value_type* data() noexcept { return items.data(); }
    const value_type* data() const noexcept { return items.data(); }

    value_type& operator[](size_type index) { return items[index]; }
    const value_type& operator[](size_type index) const { return items[index]; }
    value_type& front() { return items[0]; }
    const value_type& front() const { return items[0]; }
    value_type& back() { return items[count - 1]; }
    const value_type& back() const { return items[count - 1]; }

    void push_back(value_type argument) {
        if (count < items.size()) {
            items[count] = std::move(argument);
        } else {
            items.push_back(std::move(argument));
        }
        ++count;
    }

    // Removes every argument. Up to kKeptObjects of the objects are kept, as
    // they are, for Append to hand out again.
    void clear() noexcept {
        count = 0;
        if (items.size() > kKeptObjects) {
            DropExtraObjects();
        }
    }

    // Appends an argument object that only this list holds and returns it:
    // a kept one, with the values it had, or a new one.
    ScriptArgument& Append() {
        ScriptArgument* const kept = AppendKept();
        return kept != nullptr ? *kept : AppendNew();
    }

    // Appends the next kept object and returns it, with the values it had;
    // null, appending nothing, when there is none that only this list holds.
    ScriptArgument* AppendKept() noexcept {
        if (count < items.size() && items[count].use_count() == 1) {
            return items[count++].get();
        }
        return nullptr;
    }

    // Appends a new object and returns it.
    [[gnu::noinline]] ScriptArgument& AppendNew() {
        auto argument = std::make_shared<ScriptArgument>();
        ScriptArgument& made = *argument;
        push_back(std::move(argument));
        return made;
    }

private:
    static constexpr size_type kKeptObjects = 64;

    [[gnu::noinline]] void DropExtraObjects() noexcept {
        items.erase(items.begin() + kKeptObjects, items.end());
    }

    std::vector<value_type> items;  // the arguments, then the kept objects
    size_type count = 0;
};

} // namespace lawyer2d
