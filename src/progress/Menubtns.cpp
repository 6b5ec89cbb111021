/*
 * Turns button messages into scene changes through Loading::Open, with an ad requested before the
 * garage opens; More asks for no scene and answers through the toast when one is bound.
 */
#include "progress/Menubtns.h"

#include "platform/ads/Ads.h"
#include "platform/core/FieldTraits.h"
#include "progress/Loading.h"

LW_REGISTER_COMPONENT(Menubtns);

void Menubtns::declare(lw::TypeBuilder<Menubtns>& t) {
    LW_FIELD(t, moreToast);
    t.message("Play", &Menubtns::Play);
    t.message("More", &Menubtns::More);
    t.message("Home", &Menubtns::Home);
}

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
