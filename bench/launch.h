#pragma once

// A whole process timed, for the benchmarks that set a command beside another: the launch, the
// median of its samples, and the benchmark's own "--name=value" arguments.
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

struct Sample {
    double seconds;
    double cpuSeconds;
};

// Runs the command to its end, with standard output and error on /dev/null: its wall time and
// the CPU time it and its children took, or -1 for both when it did not exit with 0.
inline Sample launch(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return {-1, -1};
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {-1, -1};
    const auto toSeconds = [](const timeval& time) {
        return double(time.tv_sec) + double(time.tv_usec) / 1e6;
    };
    return {seconds, toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime)};
}

// The median of one field of the samples (wall or CPU seconds), 0 for none.
inline double median(std::vector<Sample> samples, double Sample::*field) {
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end(),
              [field](const Sample& a, const Sample& b) { return a.*field < b.*field; });
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle].*field
                              : (samples[middle - 1].*field + samples[middle].*field) / 2;
}

// The arguments without those that start with one of the options' "--name=", whose value goes
// into the option's string; what is left is Google Benchmark's.
inline std::vector<char*>
withoutOptions(int argc, char** argv,
               const std::vector<std::pair<std::string_view, std::string*>>& options) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        bool taken = false;
        for (const auto& [name, value] : options) {
            if (!taken && argument.rfind(name, 0) == 0) {
                *value = std::string(argument.substr(name.size()));
                taken = true;
            }
        }
        if (!taken)
            rest.push_back(argv[i]);
    }
    return rest;
}

} // namespace bench
