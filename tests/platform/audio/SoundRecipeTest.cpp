/*
 * Checks how recipe text becomes a SoundRecipe and what is said when it cannot. Parsing, listing
 * and note lookup return an empty result on failure; parsing and listing also leave a message that
 * begins with the file and, where possible, the path of the entry at fault. The later tests write
 * real files into a temporary folder and read them back through Content. The last one goes through
 * ClipLibrary, where a bad recipe turns into a silent clip and one log line.
 */
#include "AudioFixture.h"

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

#include <cmath>

namespace {

using lw::SoundRecipe;

// Returns the message, or "(parsed)" when the text was accepted, so a wrongly accepted recipe
// fails the comparison with a readable reason.
std::string parseError(const std::string& json) {
    std::string error;
    auto r = SoundRecipe::parse(json, "t", "sounds/t.json", &error);
    return r ? "(parsed)" : error;
}

// Each row holds one mistake. List positions in the messages count from zero: in "C4", "E4:1",
// "H4:1" the bad note is notes[2].
TEST(SoundRecipe, ErrorsNameTheFileAndTheEntry) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"layers": [)", "sounds/t.json: malformed JSON at line 1"},
        {R"({"lenght": 1, "layers": [{"wave": "noise"}]})", "sounds/t.json: lenght: unknown key (known: about,"},
        {R"({"length": 1, "layers": [{"wave": "noise"}, {"wave": "sawtooth2", "freq": 100}]})",
         "sounds/t.json: layers[1].wave: unknown waveform \"sawtooth2\""},
        {R"({"length": 1, "layers": [{"wave": "sine", "freqq": 100}]})", "sounds/t.json: layers[0].freqq: unknown key"},
        {R"({"length": 1, "layers": [{"wave": "sine", "note": "Q9"}]})", "sounds/t.json: layers[0].note: bad note \"Q9\""},
        {R"({"length": 1, "layers": [{"wave": "sine"}]})", "sounds/t.json: layers[0]: a sine layer needs freq or note"},
        {R"({"length": 1, "layers": [{"wave": "noise", "envelope": {"sustain": 2}}]})",
         "sounds/t.json: layers[0].envelope.sustain: 2 is out of range [0, 1]"},
        {R"({"length": 1, "layers": [{"wave": "noise", "filters": [{"type": "notch", "freq": 100}]}]})",
         "sounds/t.json: layers[0].filters[0].type: unknown filter \"notch\""},
        {R"({"length": 1, "layers": [{"wave": "noise", "vibrato": {"rate": 2, "shape": "noise"}}]})",
         "sounds/t.json: layers[0].vibrato.shape: unknown waveform \"noise\""},
        {R"({"loop": "yes", "layers": [{"wave": "noise"}]})", "sounds/t.json: loop: expected true or false"},
        {R"({"loop": true, "length": 1, "layers": [{"wave": "noise", "envelope": {"attack": 0.1}}]})",
         "sounds/t.json: layers[0].envelope: a layer that fills a loop cannot change over time"},
        {R"({"tracks": [{"wave": "square", "notes": ["C4", "E4:1", "H4:1"]}]})",
         "sounds/t.json: tracks[0].notes[2]: bad note \"H4\""},
        {R"({"tracks": [{"wave": "square", "notes": ["C4+X4:1"]}]})", "sounds/t.json: tracks[0].notes[0]: bad note \"X4\""},
        {R"({"tracks": [{"wave": "square", "notes": ["C4:0"]}]})", "sounds/t.json: tracks[0].notes[0]: bad duration in \"C4:0\""},
        {R"({"tracks": [{"wave": "square", "notes": ["x:1"]}]})",
         "sounds/t.json: tracks[0].notes[0]: \"x\" plays the track's pitch"},
        {R"({"tracks": [{"wave": "square", "notes": []}]})", "sounds/t.json: tracks[0].notes: expected a list of notes"},
        {R"({"length": 1})", "sounds/t.json: a recipe needs layers or tracks"},
        {R"({"layers": [{"wave": "noise"}]})", "sounds/t.json: length: give the sound a length"},
        {R"({"length": 60, "layers": [{"wave": "noise"}]})", "sounds/t.json: length: 60 must be above 0 and at most 30"},
    };
    // Only the start of the message is compared, so details after it, such as the full list of
    // known keys, may change freely.
    for (const auto& c : cases) EXPECT_EQ(parseError(c.json).rfind(c.message, 0), 0u) << c.json << "\n" << parseError(c.json);
}

// Notes are numbered twelve to the octave with A4 as 69, and each step multiplies the frequency by
// 2^(1/12). C4 is nine steps lower, 440 x 2^(-9/12) = 261.626 Hz. A#3 and Bb3 are two spellings of
// number 58, and C-1 is number 0.
TEST(SoundRecipe, NoteNamesAndNumbers) {
    const std::pair<const char*, float> good[] = {
        {"A4", 440.0f}, {"69", 440.0f}, {"C4", 261.626f}, {"A#3", 233.082f}, {"Bb3", 233.082f}, {"C-1", 8.176f}, {"B8", 7902.13f},
    };
    for (auto [name, hz] : good) {
        auto f = SoundRecipe::noteFrequency(name);
        ASSERT_TRUE(f) << name;
        // The tolerance grows with the frequency. One part in ten thousand is far finer than a
        // semitone, which is about 6 %.
        EXPECT_NEAR(*f, hz, hz * 1e-4) << name;
    }
    // The whole text must be a note: a lower-case letter, a missing octave or a trailing space is
    // refused. "128" is one past the last number, and "C#-2" would fall below 0.
    for (const char* bad : {"", "H4", "a4", "A", "A10", "C#-2", "128", "A4 ", "G9"}) // G9 lies above our Nyquist
        EXPECT_FALSE(SoundRecipe::noteFrequency(bad)) << bad;
}

TEST(SoundRecipe, LengthFollowsTheLongestPartUnlessGiven) {
    std::string error;
    // 3 beats at 120 = 1.5 s, plus the last note's release for a one-off phrase.
    auto phrase = SoundRecipe::parse(R"({"tempo": 120, "tracks": [{"envelope": {"release": 0.25},
        "notes": ["C4:1", "D4:2"], "wave": "sine"}], "layers": [{"wave": "noise", "start": 0.2, "length": 1}]})",
                                     "p", "sounds/p.json", &error);
    ASSERT_TRUE(phrase) << error;
    // The layer ends at 0.2 + 1 = 1.2 s, so the track decides: 1.5 s of notes and 0.25 s of
    // release.
    EXPECT_FLOAT_EQ(phrase->length, 1.75f);
    EXPECT_FALSE(phrase->lengthGiven);

    // Here "beats" sets the length: 8 beats at 60 a minute are 8 s, although the track has a
    // single one-beat note. It therefore counts as a given length.
    auto loop = SoundRecipe::parse(R"({"loop": true, "tempo": 60, "beats": 8,
        "tracks": [{"wave": "sine", "notes": ["C4:1"]}]})", "l", "sounds/l.json", &error);
    ASSERT_TRUE(loop) << error;
    EXPECT_FLOAT_EQ(loop->length, 8.0f);
    EXPECT_TRUE(loop->lengthGiven);
}

TEST(SoundIndex, ListsNamesAndRefusesOnesThatAreNotPlainNames) {
    lw::test::TempContent folder;
    folder.write("sounds/index.json", R"({"sounds": ["hit", "crash-2"]})");
    std::string error;
    // The folder is opened anew for each listing, because index.json changes between them. The
    // temporary Content lasts until the end of the statement, long enough for list to read from
    // it.
    auto names = SoundRecipe::list(*folder.open(), &error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(*names, (std::vector<std::string>{"hit", "crash-2"}));

    // A name becomes part of a file name, as "hit" in sounds/hit.json, so one with a path in it is
    // refused. So are a name listed twice and a value that is not a list.
    for (const char* bad : {R"({"sounds": ["../../etc/passwd"]})", R"({"sounds": ["a/b"]})", R"({"sounds": ["hit", "hit"]})",
                            R"({"sounds": "hit"})"}) {
        folder.write("sounds/index.json", bad);
        EXPECT_FALSE(SoundRecipe::list(*folder.open(), &error)) << bad;
        EXPECT_EQ(error.rfind("sounds/index.json: ", 0), 0u) << error;
    }
}

TEST(ClipLibrary, BadRecipeStaysSilentAndIsReportedOnce) {
    lw::test::TempContent folder;
    folder.write("sounds/index.json", R"({"sounds": ["good", "bad"]})");
    folder.write("sounds/good.json", R"({"length": 0.1, "layers": [{"wave": "sine", "note": "A4"}]})");
    folder.write("sounds/bad.json", R"({"length": 0.1, "layers": [{"wave": "sawtooth2", "freq": 100}]})");
    auto content = folder.open();
    // A library of its own, apart from the shared one, so clips added by other tests do not count.
    lw::ClipLibrary library;
    lw::LogCapture cap;
    // Returns the number of clips made: the bad recipe is skipped and does not keep the good one
    // from loading.
    EXPECT_EQ(library.loadAll(*content), 1);
    ASSERT_TRUE(library.find("good"));
    EXPECT_NEAR(library.find("good")->length(), 0.1f, 1e-4f);
    // Asks again for the clip that has already failed. The result is null, and the log check below
    // shows that this second attempt adds no second report.
    EXPECT_FALSE(library.get("bad", content.get()));
    EXPECT_TRUE(cap.contains("[audio] error: clip \"bad\" stays silent: sounds/bad.json: layers[0].wave: unknown waveform \"sawtooth2\""))
        << cap.text();
    EXPECT_EQ(cap.text().find("stays silent"), cap.text().rfind("stays silent")) << "reported once";
}

} // namespace
