#pragma once
// The runner binary as a child process: its exit code, everything it wrote
// and the dump it left, for tests that play the real game end to end.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace laneway_test {

struct RunResult {
    int exitCode = -1;
    std::string log;
    nlohmann::json dump;
};

// `laneway ARGS`, stderr folded into the log; no dump.
inline RunResult runRunnerArgs(const std::string& args) {
    RunResult r;
    FILE* p = popen((std::string(LANEWAY_RUNNER) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.log.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// `laneway --headless ARGS --dump DUMP_FILE`, stderr folded into the log.
inline RunResult runRunner(const std::string& args, const std::filesystem::path& dumpFile) {
    std::filesystem::remove(dumpFile);
    RunResult r = runRunnerArgs("--headless " + args + " --dump " + dumpFile.string());
    std::ifstream in(dumpFile);
    if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
    return r;
}

} // namespace laneway_test
