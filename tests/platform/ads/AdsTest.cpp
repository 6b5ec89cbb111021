/*
 * Shows five placements and the more-games entry, checking that each is logged by name and that
 * together they raise the running call counter by six.
 */
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

TEST(Ads, EveryPlacementIsLoggedByName) {
    lw::LogCapture log;
    const int before = lw::Ads::calls();
    for (const char* p : {"menu", "levelselection", "levelcomplete", "levelfail", "pause"}) {
        lw::Ads::show(p);
        EXPECT_TRUE(log.contains(std::string("[ads] placement ") + p)) << p;
    }
    lw::Ads::moreGames();
    EXPECT_TRUE(log.contains("[ads] more games"));
    EXPECT_EQ(lw::Ads::calls() - before, 6);
}
