/*
 * Routes link calls to the installed handlers and falls back to state kept here where a handler is
 * empty. One process-wide State, made on first use, holds the handlers, the opening link and the
 * last share.
 */
#include "platform/app/LinkShare.h"

#include "platform/core/Log.h"

namespace lw {
namespace {

struct State {
    LinkShare::Handlers handlers;
    std::string openingLink;
    std::string lastShared;
    LinkShare::Outcome outcome = LinkShare::Outcome::none;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void LinkShare::install(Handlers handlers) { state().handlers = std::move(handlers); }

std::string LinkShare::pageAddress() {
    const auto& h = state().handlers;
    return h.pageAddress ? h.pageAddress() : std::string();
}

std::string LinkShare::takeOpeningFragment() {
    State& s = state();
    if (s.handlers.takeFragment) return s.handlers.takeFragment();
    // Moved out and cleared, so a second call returns an empty string. "a#b" gives "b"; text
    // without '#' is returned whole, so a bare fragment works too.
    std::string link = std::move(s.openingLink);
    s.openingLink.clear();
    const size_t hash = link.find('#');
    return hash == std::string::npos ? link : link.substr(hash + 1);
}

void LinkShare::setOpeningLink(std::string link) { state().openingLink = std::move(link); }

void LinkShare::share(const std::string& link, const std::string& text) {
    State& s = state();
    s.lastShared = link;
    if (s.handlers.share) {
        s.handlers.share(link, text);
        return;
    }
    // No share sheet and no clipboard here: the player copies it from the log.
    Log::info("share", text + " " + link);
    s.outcome = Outcome::logged;
}

// The handler's answer wins; the stored outcome changes only when a share goes to the log.
LinkShare::Outcome LinkShare::outcome() {
    const State& s = state();
    return s.handlers.outcome ? s.handlers.outcome() : s.outcome;
}

const std::string& LinkShare::lastShared() { return state().lastShared; }

} // namespace lw
