// The level check in the runner binary, on a copy of the content with one
// mission spoilt: a wall of blocks across the road cannot be got round, and
// the check must say so and fail. (The real content's check is the CTest test
// levels.validate.) It starts the native runner, so the browser build leaves it out.
#if !defined(__EMSCRIPTEN__)
#include <unistd.h>

#include "support/RunnerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string lineOf(const std::string& out, const std::string& start) {
    const size_t at = out.find(start);
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

TEST(LevelCheckRun, AMissionThatCannotBeWonFailsTheCheck) {
    const laneway_test::TempDir temp("level-check");
    const fs::path& dir = temp.path();
    fs::copy(LANEWAY_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    const fs::path level = dir / "content/templates/levels/getaway/Level3.json";
    std::ifstream in(level);
    nlohmann::json doc = nlohmann::json::parse(in);
    in.close();
    for (int lane : {-7, 0, 7})
        doc["children"].push_back({{"name", "Wall" + std::to_string(lane + 7)},
                                   {"template", "driving/Obstacle"},
                                   {"position", {lane, 0.0, -1500.0}}});
    std::ofstream(level) << doc.dump(1);

    const laneway_test::RunResult r = laneway_test::runRunnerArgs("--headless --validate-levels --content " + (dir / "content").string());
    EXPECT_EQ(r.exitCode, 1) << r.log;
    const std::string spoilt = lineOf(r.log, "GetAway      3");
    EXPECT_NE(spoilt.find(" lost "), std::string::npos) << r.log;
    EXPECT_NE(lineOf(r.log, "GetAway      2").find(" won "), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("1 of 15 missions cannot be won with three stars and their goal"), std::string::npos) << r.log;
}

} // namespace

#endif // !__EMSCRIPTEN__
