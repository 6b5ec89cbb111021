#pragma once
// A challenge: a friend's run of one day's road, sent as a link. The link is
// the page's address with the challenge in its fragment, so no server ever
// sees it and no account is needed:
//
//   <page address>#c=<base64url payload>
//   payload: version (1 byte) | day (varint, days since 1970-01-01 UTC)
//            | score (varint) | the ghost track's own bytes | CRC-32 (4 bytes)
//
// The fragment is outside input. It is only ever read as these bytes: it never
// names a file, a scene or anything to run, and reading it is strict (see
// parse). A 5-minute run makes a link of about 4 KB.
#include "progress/GhostTrack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ChallengeLink {
public:
    struct Challenge {
        int day = 0;
        int score = 0;
        GhostTrack track;
        friend bool operator==(const Challenge&, const Challenge&) = default;
    };

    enum class Error { none, notAChallenge, damaged, wrongVersion, fromTheFuture, tooOld, absurdScore };
    struct Parsed {
        std::optional<Challenge> challenge;
        Error error = Error::none;
    };

    static constexpr uint8_t formatVersion = 1;
    static constexpr size_t maxPayloadChars = 16384;
    // What make() aims for: a long run's ghost is thinned (10 Hz, then 5, then
    // 1) until its payload fits, so a message or a chat can carry the link.
    static constexpr size_t payloadBudgetChars = 6000;
    // Days the game never had a daily road before (2024-01-01), and the most
    // a score of one run can be.
    static constexpr int firstDay = 19723;
    static constexpr int maxScore = 10'000'000;

    // The link to send: the address up to any fragment it has, then "#c=" and
    // the payload (thinned to the budget).
    static std::string make(std::string_view pageAddress, const Challenge& c);
    static std::string payloadText(const Challenge& c);

    // Reads a link, or its fragment alone ("#c=..." or "c=..."). today: the
    // reader's day; a day more than one past it (clock skew aside) is refused.
    // A text without a challenge fragment is notAChallenge; one with a
    // challenge that does not read is one of the other errors.
    static Parsed parse(std::string_view link, int today);
    static Parsed parsePayload(std::string_view payload, int today);

    // The player's message for an error (empty for none and notAChallenge).
    static std::string message(Error e);

    // The game was opened with `link` (the page's address, --challenge): a
    // challenge in it waits in pending() for its road; a damaged one leaves
    // its message in pendingMessage() for the menu. A link without a challenge
    // changes nothing. Logged either way.
    static Parsed receive(std::string_view link, int today);

    // The challenge the game was opened with, waiting for its road: set when
    // the link is read, taken by the drive it starts.
    static std::optional<Challenge>& pending();
    // The challenge of the drive now running (the ghost to draw, the score to beat).
    static std::optional<Challenge>& active();
    // What the last damaged link should tell the player ("" when nothing).
    static std::string& pendingMessage();
};
