#pragma once

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

// This process's environment without the variables named, with the settings given ("NAME=value").
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& without,
                                                const std::vector<std::string>& with) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (std::find(without.begin(), without.end(), name) == without.end()) result.push_back(text);
    }
    // Added settings do not replace copied ones: a variable to be changed must also be named in
    // `without`, or it appears twice.
    result.insert(result.end(), with.begin(), with.end());
    return result;
}

// Sets an environment variable for as long as it lives, then gives it back
// its old value (or unsets it again).
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};
