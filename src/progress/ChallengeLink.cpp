/*
 * Packs a challenge into the fragment of a link and unpacks it again under strict checks. Going
 * out, make wraps what payloadText builds and thins the ghost when the text is too long. Coming
 * in, receive calls parse, which strips the address and hands the rest to parsePayload. The
 * outcome lands in the process-wide slots behind pending and pendingMessage, where a new challenge
 * clears the old message and a refused link clears the old challenge.
 */
#include "progress/ChallengeLink.h"

#include "progress/ByteCoding.h"

#include "platform/core/Log.h"


namespace {
constexpr std::string_view key = "c=";
} // namespace

std::string ChallengeLink::payloadText(const Challenge& c) {
    std::vector<uint8_t> out;
    out.push_back(formatVersion);
    ByteCoding::putVarint(out, uint64_t(c.day));
    ByteCoding::putVarint(out, uint64_t(c.score));
    const std::vector<uint8_t> track = c.track.encode();
    out.insert(out.end(), track.begin(), track.end());
    // The checksum is computed before putU32 appends anything, so it covers exactly the bytes that
    // parsePayload later takes as body. The track inside also ends with a checksum of its own.
    ByteCoding::putU32(out, ByteCoding::crc32(out));
    return ByteCoding::toBase64Url(out);
}

std::string ChallengeLink::make(std::string_view pageAddress, const Challenge& c) {
    const size_t hash = pageAddress.find('#');
    // Without a '#', find gives npos and substr keeps the whole address.
    std::string link(pageAddress.substr(0, hash));
    std::string payload = payloadText(c);
    Challenge thinned = c;
    // The factors build on each other because thinned is reduced in place: 10 Hz becomes 5, then
    // 1. A factor that does not divide the current rate leaves the track as it is. After both
    // steps the payload is used even if it is still over the budget.
    for (int factor : {2, 5}) {
        if (payload.size() <= payloadBudgetChars) break;
        thinned.track = thinned.track.downsampled(factor);
        payload = payloadText(thinned);
    }
    return link + "#" + std::string(key) + payload;
}

ChallengeLink::Parsed ChallengeLink::parse(std::string_view link, int today) {
    const size_t hash = link.find('#');
    std::string_view fragment = hash == std::string_view::npos ? link : link.substr(hash + 1);
    if (!fragment.starts_with(key)) return {std::nullopt, Error::notAChallenge};
    return parsePayload(fragment.substr(key.size()), today);
}

ChallengeLink::Parsed ChallengeLink::parsePayload(std::string_view payload, int today) {
    if (payload.empty() || payload.size() > maxPayloadChars) return {std::nullopt, Error::damaged};
    const auto bytes = ByteCoding::fromBase64Url(payload);
    // One byte each for version, day and score plus four of checksum is the least that can be
    // valid. This test must come first, since the tail read and the version read below dereference
    // their results unchecked.
    if (!bytes || bytes->size() < 1 + 1 + 1 + 4) return {std::nullopt, Error::damaged};
    const std::span<const uint8_t> all(*bytes);
    const std::span<const uint8_t> body = all.first(all.size() - 4);
    ByteCoding::Reader tail(all.last(4));
    if (ByteCoding::crc32(body) != *tail.u32()) return {std::nullopt, Error::damaged};

    ByteCoding::Reader in(body);
    // The version is tested before the other fields are read, because another version may lay them
    // out differently.
    if (*in.byte() != formatVersion) return {std::nullopt, Error::wrongVersion};
    const auto day = in.varint();
    const auto score = in.varint();
    if (!day || !score) return {std::nullopt, Error::damaged};
    // One day of clock skew either way between the friend's phone and this one.
    if (*day > uint64_t(today) + 1) return {std::nullopt, Error::fromTheFuture};
    if (*day < uint64_t(firstDay)) return {std::nullopt, Error::tooOld};
    // The limits are compared in 64 bits, before the casts to int below, so a huge value cannot
    // wrap into an accepted one.
    if (*score > uint64_t(maxScore)) return {std::nullopt, Error::absurdScore};
    // What the reader has not consumed is the track: with a 20-byte body and 14 bytes remaining,
    // it starts at offset 6.
    auto track = GhostTrack::decode(body.subspan(body.size() - in.remaining()));
    if (!track || track->empty()) return {std::nullopt, Error::damaged};
    return {Challenge{int(*day), int(*score), std::move(*track)}, Error::none};
}

std::string ChallengeLink::message(Error e) {
    switch (e) {
    case Error::none:
    case Error::notAChallenge: return {};
    case Error::wrongVersion: return "This challenge link needs a newer version of the game";
    case Error::fromTheFuture: return "This challenge link is for a day that has not come yet";
    case Error::tooOld:
    case Error::damaged:
    case Error::absurdScore: break;
    }
    return "This challenge link is damaged";
}

ChallengeLink::Parsed ChallengeLink::receive(std::string_view link, int today) {
    Parsed parsed = parse(link, today);
    if (parsed.challenge) {
        lw::Log::info("challenge", "a challenge for day " + std::to_string(parsed.challenge->day) + ": " +
                                       std::to_string(parsed.challenge->score) + " to beat");
        pending() = *parsed.challenge;
        pendingMessage().clear();
    } else if (parsed.error != Error::notAChallenge) {
        // The link itself is never logged whole: it is someone else's text.
        lw::Log::warning("challenge", "the challenge link was refused: " + message(parsed.error));
        pending().reset();
        pendingMessage() = message(parsed.error);
    }
    return parsed;
}

// The static lives inside the function, so it exists from the first call on, and the returned
// reference lets callers set or reset it.
std::optional<ChallengeLink::Challenge>& ChallengeLink::pending() {
    static std::optional<Challenge> c;
    return c;
}

std::optional<ChallengeLink::Challenge>& ChallengeLink::active() {
    static std::optional<Challenge> c;
    return c;
}

std::string& ChallengeLink::pendingMessage() {
    static std::string m;
    return m;
}
