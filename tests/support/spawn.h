#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

// Starts the program argv names (argv[0] its path) in the environment given
// ("NAME=value" entries), its standard output dropped and its standard error
// written to the file `errors`; 0 when it could not start.
inline pid_t SpawnWithErrorsTo(std::vector<const char*> argv, const std::vector<std::string>& environment,
                               const std::string& errors) {
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const bool started =
        posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return started ? pid : 0;
}
