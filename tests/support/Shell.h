#pragma once
// Runs a shell command line for tests of the executables and collects what it printed on
// standard output and standard error together, in order.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test {

struct ShellRun {
    int exitCode = -1; // -1 when the command could not run or was killed by a signal
    std::string out;   // stdout and stderr
};

inline ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace test
