// The level check in the runner binary, on a copy of the content with one
// mission spoilt: a wall of blocks across the road cannot be got round, or a
// mission without a single hazard drives itself to the finish; the check must
// say so and fail. (The real content's check is the CTest test
// levels.validate.) It starts the native runner, so the browser build leaves it out.
#if !defined(__EMSCRIPTEN__)
#include <unistd.h>

#include "RunnerProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string lineOf(const std::string& out, const std::string& start) {
    const size_t at = out.find(start);
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// A copy of the content in a folder of its own, with one level template changed.
class SpoiltContent {
public:
    SpoiltContent(const std::string& level, const std::function<void(nlohmann::json&)>& spoil)
        : dir_(fs::path(::testing::TempDir()) / ("laneway-level-check-" + std::to_string(::getpid()))) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy(LANEWAY_CONTENT_DIR, dir_ / "content", fs::copy_options::recursive);
        const fs::path file = dir_ / "content/templates/levels" / level;
        std::ifstream in(file);
        nlohmann::json doc = nlohmann::json::parse(in);
        in.close();
        spoil(doc);
        std::ofstream(file) << doc.dump(1);
    }
    ~SpoiltContent() { fs::remove_all(dir_); }
    laneway_test::RunResult check(const std::string& args) const {
        return laneway_test::runRunnerArgs("--headless --validate-levels --content " + (dir_ / "content").string() + " " + args);
    }

private:
    fs::path dir_;
};

TEST(LevelCheckRun, AMissionThatCannotBeWonFailsTheCheck) {
    const SpoiltContent content("getaway/Level3.json", [](nlohmann::json& doc) {
        for (int lane : {-7, 0, 7})
            doc["children"].push_back({{"name", "Wall" + std::to_string(lane + 7)},
                                       {"template", "driving/Obstacle"},
                                       {"position", {lane, 0.0, -1500.0}}});
    });
    const laneway_test::RunResult r = content.check("--novice-runs 10");
    EXPECT_EQ(r.exitCode, 1) << r.log;
    const std::string spoilt = lineOf(r.log, "GetAway      3");
    EXPECT_NE(spoilt.find(" lost "), std::string::npos) << r.log;
    EXPECT_NE(spoilt.find(" 0% "), std::string::npos) << "no novice gets through either\n" << r.log;
    EXPECT_NE(lineOf(r.log, "GetAway      2").find(" won "), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("1 of 15 missions cannot be won with three stars and their goal"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("GetAway mission 4 is easier for the novice than mission 3"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("when nobody touches the screen"), std::string::npos) << r.log;
}

TEST(LevelCheckRun, AMissionThatPlaysItselfFailsTheCheck) {
    // Getaway 2 without its blocks, buses and traffic: the car drives on in the
    // middle lane over its ramps to the finish with nobody at the screen.
    const SpoiltContent content("getaway/Level2.json", [](nlohmann::json& doc) {
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& child : doc["children"]) {
            const std::string t = child.value("template", "");
            if (t != "driving/Obstacle" && t != "driving/Bus" && t != "driving/TrafficCar") kept.push_back(child);
        }
        doc["children"] = kept;
    });
    const laneway_test::RunResult r = content.check("--novice-runs 0");
    EXPECT_EQ(r.exitCode, 1) << r.log;
    EXPECT_NE(lineOf(r.log, "GetAway      2").find(" won 2* "), std::string::npos) << r.log;
    EXPECT_NE(lineOf(r.log, "GetAway      1").find(" lost "), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("1 of 15 missions are won with stars when nobody touches the screen"), std::string::npos)
        << r.log;
    EXPECT_EQ(r.log.find("cannot be won with three stars"), std::string::npos) << r.log;
}

} // namespace

#endif // !__EMSCRIPTEN__
