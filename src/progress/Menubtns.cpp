#include "progress/Menubtns.h"

#include "platform/ads/Ads.h"
#include "progress/Loading.h"

LW_REGISTER_COMPONENT(Menubtns);

void Menubtns::Play() {
    lw::Ads::show("menu");
    Loading::Open("Garage");
}

void Menubtns::More() {
    lw::Ads::moreGames();
    lw::Log::info("progress", "More...");
    if (lw::Object* toast = moreToast.get()) toast->sendMessage("Show", "MORE GAMES SOON");
}

void Menubtns::Home() { Loading::Open("Menu"); }
