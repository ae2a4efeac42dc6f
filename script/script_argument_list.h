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
// The engine queues and reads the values in place (AppendInPlace, Values);
// the shared objects are made only when the program first looks at the list
// as objects (every accessor that hands one out, and push_back). From then
// until clear() the objects are the arguments, whatever the program does with
// them, and Values() is null. Clearing keeps the storage, and an object that
// nothing but this list holds is used again, so a program that queues a few
// arguments every frame allocates nothing.
class ScriptArgumentList {
public:
    using value_type = std::shared_ptr<ScriptArgument>;
    using size_type = std::size_t;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    size_type size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }

    iterator begin() { return Objects(); }
    iterator end() { return Objects() + count; }
    const_iterator begin() const { return Objects(); }
    const_iterator end() const { return Objects() + count; }
    value_type* data() { return Objects(); }
    const value_type* data() const { return Objects(); }

    value_type& operator[](size_type index) { return Objects()[index]; }
    const value_type& operator[](size_type index) const { return Objects()[index]; }
    value_type& front() { return Objects()[0]; }
    const value_type& front() const { return Objects()[0]; }
    value_type& back() { return Objects()[count - 1]; }
    const value_type& back() const { return Objects()[count - 1]; }

    void push_back(value_type argument) {
        Objects();
        PushObject(std::move(argument));
    }

    // Removes every argument; storage for up to kKept of them stays.
    void clear() noexcept {
        count = 0;
        if (shared) {
            shared = false;
            room = values.size();
        }
        if (room > kKept || objects.size() > kKept) {
            DropExtra();
        }
    }

    // Appends an argument in storage kept from before and returns it, with
    // the values it had; null, appending nothing, when there is none.
    ScriptArgument* AppendInPlace() noexcept { return count < room ? &values[count++] : nullptr; }

    // Appends an argument in new storage (or, while the arguments are
    // objects, a reused or new object) and returns it, with the values it had.
    [[gnu::noinline]] ScriptArgument& AppendMore() {
        if (!shared) {
            values.emplace_back();
            room = values.size();
            return values[count++];
        }
        if (count < objects.size() && objects[count] != nullptr && objects[count].use_count() == 1) {
            return *objects[count++];
        }
        auto argument = std::make_shared<ScriptArgument>();
        ScriptArgument& made = *argument;
        PushObject(std::move(argument));
        return made;
    }

    // The arguments in place, size() of them; null while they are objects.
    const ScriptArgument* Values() const noexcept { return shared ? nullptr : values.data(); }

    // Argument `index` (below size()); null for a null object.
    const ScriptArgument* Get(size_type index) const noexcept { return shared ? objects[index].get() : &values[index]; }

private:
    static constexpr size_type kKept = 64;

    // The arguments as shared objects, made from the values the first time
    // they are asked for since clear().
    value_type* Objects() const {
        if (!shared) {
            MakeObjects();
        }
        return objects.data();
    }

    [[gnu::noinline]] void MakeObjects() const {
        if (objects.size() < count) {
            objects.resize(count);
        }
        for (size_type i = 0; i < count; ++i) {
            if (objects[i] != nullptr && objects[i].use_count() == 1) {
                *objects[i] = values[i];
            } else {
                objects[i] = std::make_shared<ScriptArgument>(values[i]);
            }
        }
        shared = true;
        room = 0; // from now on AppendMore appends objects
    }

    void PushObject(value_type argument) {
        if (count < objects.size()) {
            objects[count] = std::move(argument);
        } else {
            objects.push_back(std::move(argument));
        }
        ++count;
    }

    [[gnu::noinline]] void DropExtra() noexcept {
        if (values.size() > kKept) {
            values.erase(values.begin() + kKept, values.end());
        }
        if (objects.size() > kKept) {
            objects.erase(objects.begin() + kKept, objects.end());
        }
        room = values.size();
    }

    std::vector<ScriptArgument> values; // the arguments while not shared
    mutable std::vector<value_type> objects; // the arguments while shared
    size_type count = 0;
    mutable size_type room = 0; // how many values AppendInPlace may fill
    mutable bool shared = false;
};

} // namespace lawyer2d
