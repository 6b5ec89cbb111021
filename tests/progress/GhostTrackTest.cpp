// The ghost's stored form: exact round trips, refusal of every damaged or
// non-canonical input, interpolation between samples, and the link built on it.
#include "progress/ByteCoding.h"
#include "progress/ChallengeLink.h"
#include "progress/GhostStore.h"
#include "progress/GhostTrack.h"

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A drive like the game's: cruising, a lane change, a jump with its pitch, a
// barrel roll that passes 360 degrees, and a boost.
GhostTrack sampleDrive(int seconds, int rate = GhostTrack::defaultRate) {
    GhostTrack t(rate);
    float z = -4210.0f, speed = 60.0f, x = 0.0f, y = 0.0f, roll = 0.0f;
    // The inclusive bound gives seconds * rate + 1 samples, so the track lasts exactly the seconds
    // asked for: 3 s at 10 Hz is 31 samples. The phase is the second modulo 10, so longer drives
    // go through the same manoeuvres again.
    for (int i = 0; i <= seconds * rate; ++i) {
        const float s = float(i) / float(rate);
        const int phase = i / rate % 10;
        const float laneTarget = phase < 4 ? 0.0f : phase < 7 ? -7.0f : 7.0f;
        // Closes 40% of the distance left to the lane at each sample: from 0 towards -7 it gives
        // -2.8, then -4.48, so the steps between samples keep changing.
        x += (laneTarget - x) * 0.4f;
        y = (phase == 5) ? 10.0f * std::sin(float(i % rate) / float(rate) * 3.14159f) : 0.0f;
        // At 10 Hz the roll reads 36, 72 and so on up to 324, then 0: a drop of 324 in the numbers
        // that is really one more step of +36.
        roll = (phase == 8) ? std::fmod(roll + 36.0f, 360.0f) : 0.0f;
        speed = phase == 9 ? 100.0f : 60.0f;
        z += speed / float(rate);
        EXPECT_TRUE(t.add({x, y, z, phase == 5 ? -20.0f : 0.0f, (x - laneTarget) * 2.0f, roll}));
        (void)s;
    }
    return t;
}

// The body is taken by value, so the caller's bytes stay as they are. The checksum covers what
// precedes it and is worked out before putU32 appends to the same vector.
std::vector<uint8_t> withCrc(std::vector<uint8_t> body) {
    ByteCoding::putU32(body, ByteCoding::crc32(body));
    return body;
}

} // namespace

TEST(ByteCoding, Base64UrlMatchesTheStandardAndRefusesOtherSpellings) {
    // Lengths 0 to 6 cover whole groups and both short tails, written without padding. The last
    // pair reaches the two characters that differ from plain Base64: FB FF splits into the six-bit
    // values 62, 63 and 60, spelt "-", "_" and "8".
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "-_8"}};
    for (const auto& [plain, text] : vectors) {
        const std::vector<uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(ByteCoding::toBase64Url(bytes), text);
        EXPECT_EQ(ByteCoding::fromBase64Url(text), bytes) << text;
    }
    // One byte string has one spelling. "Zh" would give the same byte as "Zg" but leaves the
    // unused bits 0001, and "Zm9" leaves 01, so both are refused along with padding, the "+" and
    // "/" alphabet and white space. A lone "Z" has six bits, too few for a byte.
    for (const char* bad : {"Zg==", "Zm9v+", "Zm9/", "Z", "Zh", "Zm9", "Zm 9v", "Zm9v\n"})
        EXPECT_FALSE(ByteCoding::fromBase64Url(bad)) << bad;
    // This is the well-known check value of the common CRC-32 for the digits 1 to 9; another
    // polynomial or bit order would give a different number.
    EXPECT_EQ(ByteCoding::crc32(std::vector<uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}), 0xCBF43926u);
}

TEST(ByteCoding, VarintsAreReadOnlyInTheirShortestSpelling) {
    // 127 is the last value that fits one byte, 128 the first that takes two, and ~0 takes ten.
    for (uint64_t v : {0ull, 1ull, 127ull, 128ull, 300ull, ~0ull}) {
        std::vector<uint8_t> out;
        ByteCoding::putVarint(out, v);
        ByteCoding::Reader r(out);
        EXPECT_EQ(r.varint(), v);
        EXPECT_EQ(r.remaining(), 0u);
    }
    // Refused in turn: the value 0 padded to two bytes, a continuation bit with nothing after it,
    // and a tenth byte of 2, which would set bit 64 of a 64-bit value.
    const std::vector<uint8_t> bad[] = {{0x80, 0x00}, {0x80}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02}};
    for (const auto& b : bad) EXPECT_FALSE(ByteCoding::Reader(b).varint());
    for (int64_t v : std::initializer_list<int64_t>{0, 1, -1, 1000, -1000, INT64_MIN, INT64_MAX})
        EXPECT_EQ(ByteCoding::unzigzag(ByteCoding::zigzag(v)), v);
}

TEST(GhostTrack, RoundTripIsExactAndWithinTheQuantizingSteps) {
    GhostTrack t(10);
    const GhostTrack::Pose poses[] = {{0.004f, 0, -4210.0f, 0, 0, 0},
                                      {-7.126f, 10.0f, -4200.555f, -20.04f, 359.96f, 180.0f},
                                      {7.0f, 0.3f, 995000.0f, 340.0f, -18.0f, 1.0f}};
    for (const auto& p : poses) ASSERT_TRUE(t.add(p));
    const auto back = GhostTrack::fromText(t.toText());
    ASSERT_TRUE(back);
    // Equality is asked of the track and closeness of the input poses: quantizing costs precision
    // once, and the trip through text must cost nothing more.
    EXPECT_EQ(*back, t);
    for (size_t i = 0; i < std::size(poses); ++i) {
        const GhostTrack::Pose a = poses[i], b = back->at(i);
        EXPECT_NEAR(a.x, b.x, 0.0051f);
        EXPECT_NEAR(a.y, b.y, 0.0051f);
        // Half a step of 0.01 is 0.005. Floats near 4200 already lie about 0.0005 apart, so z
        // needs more room than the 0.0051 given to x and y.
        EXPECT_NEAR(a.z, b.z, 0.01f);
        // The remainder folds the difference into -180 to 180, so 359.96 read back as 0 counts as
        // 0.04 apart and not as almost a full turn.
        auto angleNear = [](float u, float v) { return std::abs(std::remainder(u - v, 360.0f)) < 0.051f; };
        EXPECT_TRUE(angleNear(a.pitch, b.pitch)) << a.pitch << " " << b.pitch;
        EXPECT_TRUE(angleNear(a.yaw, b.yaw)) << a.yaw << " " << b.yaw;
        EXPECT_TRUE(angleNear(a.roll, b.roll)) << a.roll << " " << b.roll;
    }
    // Positions beyond the limit are held at it, not wrapped.
    GhostTrack far;
    // NAN has no nearest limit to be held at, so it is stored as 0.
    far.add({1e12f, -1e12f, NAN, 0, 0, 0});
    EXPECT_FLOAT_EQ(far.at(0).x, float(GhostTrack::positionLimit) / 100.0f);
    EXPECT_FLOAT_EQ(far.at(0).z, 0.0f);
    // A position held at the limit must still pass the decoder's own range check, or such a track
    // could be saved but not read.
    EXPECT_TRUE(GhostTrack::decode(far.encode()));
}

TEST(GhostTrack, EveryCutOrChangedByteIsRefused) {
    const std::vector<uint8_t> good = sampleDrive(6).encode();
    ASSERT_TRUE(GhostTrack::decode(good));
    // Starts at 0, so the empty input is among the cuts; the full length is left out because it is
    // valid.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(GhostTrack::decode(std::span(good).first(n))) << "cut at " << n;
    for (size_t i = 0; i < good.size(); ++i) {
        std::vector<uint8_t> bad = good;
        // Flips one bit, in the checksum's own bytes as well as in the content. A CRC-32 detects
        // any single-bit change.
        bad[i] ^= 0x10;
        EXPECT_FALSE(GhostTrack::decode(bad)) << "byte " << i;
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(GhostTrack::decode(longer));
}

TEST(GhostTrack, WellSealedButMalformedBodiesAreRefused) {
    // Each body carries a correct checksum: only the reading of its content refuses it.
    struct Case {
        const char* what;
        std::vector<uint8_t> body;
    };
    // The bodies hold version, rate, sample count and then six channels of varints. An odd value
    // is a run of unchanged samples: 1 covers one sample, 3 two and 5 three. So with two samples
    // "1, 1" is a second spelling of 3, and 5 runs past the end. A plain 0 would be a step of
    // nothing, which a run already expresses.
    const Case cases[] = {
        {"unknown version", {2, 10, 0}},
        {"rate 0", {1, 0, 0}},
        {"rate above the limit", {1, 61, 0}},
        {"count above the limit", {1, 10, 0xA1, 0x8D, 0x01}}, // 18081
        {"channels missing", {1, 10, 1}},
        {"split run", {1, 10, 2, 1, 1, 3, 3, 3, 3, 3}},
        {"run past the end", {1, 10, 2, 5, 3, 3, 3, 3, 3}},
        {"zero outside a run", {1, 10, 1, 0, 1, 1, 1, 1, 1}},
        {"angle step beyond half a turn", {1, 10, 1, 1, 1, 1, 1, 1, (((3600u * 2) << 1) & 0x7F) | 0x80, ((3600u * 2) << 1) >> 7, 1}},
        {"position beyond the limit", {1, 10, 1, 0x80, 0x90, 0xDF, 0xC0, 0x1B, 1, 1, 1, 1, 1}},
        {"bytes after the channels", {1, 10, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(GhostTrack::decode(withCrc(c.body), &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The same frame with a valid body is read: the cases fail for their own reason.
    const auto ok = GhostTrack::decode(withCrc({1, 10, 1, 1, 1, 1, 1, 1, 1}));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->size(), 1u);
}

TEST(GhostTrack, PosesBetweenSamplesAreInterpolatedAndTheTrackEnds) {
    GhostTrack t(10);
    t.add({0, 0, 0, 0, 350.0f, 0});
    t.add({7, 1, 5, 0, 10.0f, 0});
    // Samples lie 0.1 s apart at 10 Hz, so 0.05 is halfway between the two.
    const auto mid = t.poseAt(0.05);
    ASSERT_TRUE(mid);
    EXPECT_NEAR(mid->x, 3.5f, 1e-4f);
    EXPECT_NEAR(mid->z, 2.5f, 1e-4f);
    // The short way round: 350 -> 10 passes 0, not 180.
    EXPECT_NEAR(std::remainder(mid->yaw, 360.0f), 0.0f, 1e-3f);
    // The last sample's time still has a pose; just past it, before the start and on an empty
    // track there is none.
    EXPECT_TRUE(t.poseAt(0.1));
    EXPECT_FALSE(t.poseAt(0.1001));
    EXPECT_FALSE(t.poseAt(-0.01));
    EXPECT_FALSE(GhostTrack().poseAt(0.0));
    EXPECT_DOUBLE_EQ(t.duration(), 0.1);
}

TEST(GhostTrack, ATrackIsBoundedAndSmall) {
    GhostTrack full(60);
    for (size_t i = 0; i < GhostTrack::maxSamples; ++i) ASSERT_TRUE(full.add({0, 0, float(i), 0, 0, 0}));
    // A refused sample must leave the full track as it was, hence the size check that follows.
    EXPECT_FALSE(full.add({}));
    EXPECT_EQ(full.size(), GhostTrack::maxSamples);
    // Figures for docs/progress.md: a minute and five minutes of a busy drive.
    const size_t minute = sampleDrive(60).encode().size(), five = sampleDrive(300).encode().size();
    std::printf("ghost bytes: 60 s %zu, 300 s %zu; 300 s at 5 Hz %zu\n", minute, five,
                sampleDrive(300).downsampled(2).encode().size());
    // Five minutes at 10 Hz are 3001 samples, so the bound allows fewer than 2.7 bytes for each
    // six-channel sample.
    EXPECT_LT(five, 8000u);
    // Keeps samples 0, 2, 4 up to 30 of the 31: 16 samples at half the rate, still spanning 3 s.
    // Sample 1 of the half is therefore sample 2 of the whole, with exactly the same z.
    const GhostTrack half = sampleDrive(3).downsampled(2);
    EXPECT_EQ(half.rate(), 5);
    EXPECT_EQ(half.size(), 16u);
    EXPECT_EQ(half.at(1).z, sampleDrive(3).at(2).z);
}

TEST(GhostStore, TextsAreReadStrictlyAndDamagedOnesAreIgnored) {
    const GhostTrack track = sampleDrive(2);
    const GhostStore::Entry e{20813, 4400, track};
    const std::string daily = GhostStore::format(e, true), mission = GhostStore::format(e, false);
    EXPECT_TRUE(daily.starts_with("20813.4400."));
    EXPECT_TRUE(mission.starts_with("4400."));
    const auto back = GhostStore::parse(daily, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->day, 20813);
    EXPECT_EQ(back->score, 4400);
    EXPECT_EQ(back->track, track);
    const std::string t = track.toText();
    // Parsed as mission texts, without a day. The score must be plain digits with no sign or
    // leading zero and within its range, and the track text must be whole: one character more or
    // less refuses the entry.
    for (const std::string& bad : std::initializer_list<std::string>{"", "4400", "4400.", ".4400." + t, "04400." + t, "-1." + t, "4400.." + t,
                                   "1000000001." + t, "44a0." + t, "4400." + t + "A", "4400." + t.substr(1)})
        EXPECT_FALSE(GhostStore::parse(bad, false)) << bad;

    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    lw::Prefs::setString("Ghost_1_1", "4400.AAAA");
    {
        lw::LogCapture log;
        EXPECT_FALSE(GhostStore::load("Ghost_1_1"));
        EXPECT_NE(log.text().find("damaged"), std::string::npos);
    }
    GhostStore::save(GhostStore::dailyKey, e);
    EXPECT_EQ(GhostStore::load(GhostStore::dailyKey)->track, track);
    // Nothing has been stored for this setting yet, so ghosts are shown by default.
    EXPECT_TRUE(GhostStore::shown());
    GhostStore::setShown(false);
    EXPECT_FALSE(GhostStore::shown());
    EXPECT_EQ(GhostStore::missionKey(1, 3), "Ghost_1_3");
    lw::Prefs::install(nullptr);
}

TEST(ChallengeLink, ALinkCarriesTheDayTheScoreAndTheGhost) {
    const ChallengeLink::Challenge c{20813, 12345, sampleDrive(30)};
    const std::string link = ChallengeLink::make("https://play.example/laneway/?lang=en#old", c);
    EXPECT_TRUE(link.starts_with("https://play.example/laneway/?lang=en#c=")) << link;
    // The full link, the fragment with its "#" and the fragment without it must all read alike.
    for (const std::string& form : {link, link.substr(link.find('#')), link.substr(link.find('#') + 1)}) {
        const auto parsed = ChallengeLink::parse(form, 20813);
        ASSERT_TRUE(parsed.challenge) << form.substr(0, 60);
        // Full equality also shows that a 30 s drive fits the budget without being thinned.
        EXPECT_EQ(*parsed.challenge, c);
    }
    // A friend a day ahead by the clock (another time zone, a slow clock) still reads it.
    EXPECT_TRUE(ChallengeLink::parse(link, 20812).challenge);
    // Five minutes are thinned to fit the budget, and still read.
    const std::string five = ChallengeLink::make("https://play.example/", {20813, 9, sampleDrive(300)});
    // The extra 30 leaves room for the address and "#c=", 24 characters here.
    EXPECT_LE(five.size(), ChallengeLink::payloadBudgetChars + 30);
    const auto parsed = ChallengeLink::parse(five, 20813);
    ASSERT_TRUE(parsed.challenge);
    EXPECT_EQ(parsed.challenge->track.rate(), 5);
    EXPECT_NEAR(parsed.challenge->track.duration(), 300.0, 0.2);
    std::printf("challenge link: 30 s drive %zu characters, 300 s %zu\n", link.size(), five.size());
}

TEST(ChallengeLink, DamagedLinksSayWhatIsWrong) {
    using E = ChallengeLink::Error;
    const int today = 20813;
    // Builds a payload by hand so that it can carry values out of range under a correct checksum.
    // The track brings its own checksum, and a second one seals the whole.
    auto payload = [](int version, uint64_t day, uint64_t score, const GhostTrack& track) {
        std::vector<uint8_t> b{uint8_t(version)};
        ByteCoding::putVarint(b, day);
        ByteCoding::putVarint(b, score);
        const auto t = track.encode();
        b.insert(b.end(), t.begin(), t.end());
        return "#c=" + ByteCoding::toBase64Url(withCrc(b));
    };
    const GhostTrack track = sampleDrive(3);
    const std::string good = payload(1, today, 500, track);
    std::string flipped = good;
    // Index 10 is the eighth payload character, in the score's last byte: 500 is stored as F4 03,
    // so the character is "D" and becomes "A". Both belong to the alphabet, so the text still
    // decodes to bytes.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    struct Case {
        std::string link;
        E error;
    };
    // Two days ahead is refused while one day ahead is read. The last case has an intact track
    // without samples, which cannot serve as a ghost.
    const Case cases[] = {
        {"https://play.example/", E::notAChallenge},
        {"https://play.example/#x=abc", E::notAChallenge},
        {"#c=", E::damaged},
        {"#c=not*base64", E::damaged},
        {flipped, E::damaged},
        {good.substr(0, good.size() - 4), E::damaged},
        {"#c=" + std::string(ChallengeLink::maxPayloadChars + 4, 'A'), E::damaged},
        {payload(2, today, 500, track), E::wrongVersion},
        {payload(1, today + 2, 500, track), E::fromTheFuture},
        {payload(1, 1000, 500, track), E::tooOld},
        {payload(1, today, ChallengeLink::maxScore + 1ull, track), E::absurdScore},
        {payload(1, today, 500, GhostTrack()), E::damaged},
    };
    for (const Case& c : cases) {
        const auto parsed = ChallengeLink::parse(c.link, today);
        EXPECT_FALSE(parsed.challenge) << c.link.substr(0, 40);
        EXPECT_EQ(parsed.error, c.error) << c.link.substr(0, 40);
        // An ordinary address is no error to the player, so notAChallenge has no message while the
        // other errors have one.
        EXPECT_EQ(ChallengeLink::message(c.error).empty(), c.error == E::notAChallenge);
    }
    EXPECT_TRUE(ChallengeLink::parse(good, today).challenge);
    EXPECT_EQ(ChallengeLink::message(E::damaged), "This challenge link is damaged");
}
