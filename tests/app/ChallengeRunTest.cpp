// `--challenge LINK` in the runner binary: a link that is not one stops the
// run as any bad flag does, a damaged one leaves the player on the menu with
// its message, and a good one opens its day's road with the friend's ghost and
// score. It starts the native runner binary, so the browser build leaves it out.
#if !defined(__EMSCRIPTEN__)
#include "progress/ChallengeLink.h"
#include "progress/DailyRoad.h"

#include "support/RunnerProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {
using laneway_test::runRunner;
using laneway_test::runRunnerArgs;

const nlohmann::json* object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

TEST(ChallengeFlag, AValueThatIsNoLinkIsABadArgument) {
    for (const char* args : {"--challenge", "--challenge hello", "--challenge 'https://x.example/#c=a b'",
                             "--challenge https://x.example/#top"}) {
        SCOPED_TRACE(args);
        const auto r = runRunnerArgs(std::string("--headless --memory-prefs --frames 1 ") + args);
        EXPECT_EQ(r.exitCode, 2) << r.log;
        EXPECT_NE(r.log.find("--challenge"), std::string::npos);
    }
}

TEST(ChallengeFlag, ADamagedLinkLeavesTheMenuWithItsMessageAndAGoodOneOpensTheRoad) {
    laneway_test::TempDir dir("challenge");
    const auto damaged = runRunner("--memory-prefs --seconds 4 --challenge 'https://x.example/#c=AAAAAAAA'", dir / "d.json");
    ASSERT_EQ(damaged.exitCode, 0) << damaged.log;
    EXPECT_EQ(damaged.dump["scene"], "Menu");
    const auto* panel = object(damaged.dump, "MenuCanvas/ChallengeToast/Panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE((*panel)["activeSelf"].get<bool>()) << "the message shows";
    EXPECT_NE(damaged.log.find("This challenge link is damaged"), std::string::npos);

    GhostTrack track;
    for (int i = 0; i < 300; ++i) track.add({-7.0f, 0, float(i) * 3.0f, 0, 0, 0});
    const std::string link =
        ChallengeLink::make("https://x.example/laneway/", {DailyRoad::headlessDay, 4321, track});
    const auto good = runRunner("--memory-prefs --seconds 8 --challenge '" + link + "'", dir / "g.json");
    ASSERT_EQ(good.exitCode, 0) << good.log;
    EXPECT_EQ(good.dump["scene"], "GameScene1");
    EXPECT_TRUE(object(good.dump, "Ghost")) << "the friend's ghost drives";
    const auto* toBeat = object(good.dump, "Hud/PlayArea/ToBeat");
    ASSERT_TRUE(toBeat);
    EXPECT_EQ((*toBeat)["components"][0]["fields"]["text"], "TO BEAT: 4321");
}

} // namespace
#endif
