/*
 * Exports audio clips to real WAV files in a temporary folder and compares the result with the
 * RIFF layout byte by byte. One test reads back a single hand-made clip and then tries a path that
 * cannot be written. The other exports a whole folder of sound recipes, one of them invalid, and
 * checks that the valid one still comes out.
 */
#include "AudioFixture.h"

#include "platform/audio/WavExport.h"

#include <cstring>
#include <iterator>

namespace {

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds the value from its highest byte down, so bytes 01 02 give 0x0201. The uint8_t cast keeps
// bytes above 127 from being sign-extended into the result.
uint32_t le(const std::string& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[at + size_t(i)]);
    return v;
}

TEST(WavExport, WritesA16BitMonoPcmFileThatReadsBack) {
    lw::test::TempContent dir;
    // Zero, both signs and both 16-bit extremes, so a wrong sign or clipping shows.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
    const lw::AudioClip clip("x", samples);
    const auto path = dir.path() / "x.wav";
    std::string error;
    ASSERT_TRUE(lw::exportWav(clip, path.string(), &error)) << error;

    const std::string b = bytesOf(path);
    // Six samples give 44 + 12 = 56 bytes, and the RIFF size field below then holds 48.
    ASSERT_EQ(b.size(), 44u + 2 * samples.size());
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(b, 16, 4), 16u);                         // fmt size
    EXPECT_EQ(le(b, 20, 2), 1u);                          // PCM
    EXPECT_EQ(le(b, 22, 2), 1u);                          // mono
    EXPECT_EQ(le(b, 24, 4), uint32_t(lw::AudioClip::sampleRate));
    EXPECT_EQ(le(b, 28, 4), uint32_t(lw::AudioClip::sampleRate * 2));
    EXPECT_EQ(le(b, 32, 2), 2u);                          // block align
    EXPECT_EQ(le(b, 34, 2), 16u);                         // bits
    EXPECT_EQ(b.substr(36, 4), "data");
    EXPECT_EQ(le(b, 40, 4), 2 * samples.size());
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(int16_t(le(b, 44 + 2 * i, 2)), samples[i]) << i;
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));

    EXPECT_FALSE(lw::exportWav(clip, (dir.path() / "missing" / "x.wav").string(), &error));
    EXPECT_NE(error.find("missing/x.wav: cannot be written"), std::string::npos) << error;
}

TEST(WavExport, AllSoundsGoOnPastABadRecipe) {
    lw::test::TempContent folder;
    folder.write("sounds/index.json", R"({"sounds": ["beep", "broken"]})");
    folder.write("sounds/beep.json", R"({"length": 0.2, "layers": [{"wave": "square", "note": "C5"}]})");
    folder.write("sounds/broken.json", R"({"length": 0.2, "layers": [{"wave": "square"}]})");
    const auto out = folder.path() / "wav";
    std::string error;
    EXPECT_FALSE(lw::exportAllSounds(*folder.open(), out.string(), &error));
    // The message names the file and the layer index, counted from 0.
    EXPECT_EQ(error, "sounds/broken.json: layers[0]: a square layer needs freq or note");
    EXPECT_EQ(bytesOf(out / "beep.wav").size(), 44u + 2 * size_t(0.2 * lw::AudioClip::sampleRate));
    EXPECT_FALSE(std::filesystem::exists(out / "broken.wav"));
}

} // namespace
