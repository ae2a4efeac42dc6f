/*
 * Builds a list of "NAME=value" strings from the current process's environment, without changing
 * that environment.
 */
#pragma once

#include <algorithm>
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
