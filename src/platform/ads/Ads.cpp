/*
 * Logs each advertising request and adds it to one process-wide count, which both kinds of request
 * share.
 */
#include "platform/ads/Ads.h"

#include "platform/core/Log.h"

#include <string>

namespace lw {

namespace {
int g_calls = 0;
}

void Ads::show(std::string_view placement) {
    ++g_calls;
    Log::info("ads", "placement " + std::string(placement));
}

void Ads::moreGames() {
    ++g_calls;
    Log::info("ads", "more games");
}

int Ads::calls() { return g_calls; }

} // namespace lw
