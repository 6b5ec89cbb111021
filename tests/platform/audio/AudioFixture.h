/*
 * Gives audio tests a world whose sounds go to a recorder instead of a device, and a throwaway
 * content folder for tests that read files. The recorder is installed before the world is made and
 * removed after the world is gone, so sources meet the same backend for their whole life. Time in
 * the world passes through step alone, which makes clip lengths countable in frames.
 */
#pragma once
// A world on a fresh recording backend, with two silent test clips of known
// length in the clip library.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace lw::test {

// The cast drops any fraction of a sample, so the clip may be shorter than asked by less than one
// sample.
inline ClipPtr silentClip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, std::vector<int16_t>(size_t(seconds * AudioClip::sampleRate), 0));
}

class AudioWorld : public ::testing::Test {
protected:
    // recorder is declared before world and so is bound first; the clips are in the library before
    // any source can ask for them by name.
    AudioWorld() : recorder(RecordingAudioBackend::installNew()) {
        ClipLibrary::shared().add(silentClip("test.half", 0.5f));
        ClipLibrary::shared().add(silentClip("test.tick", 0.1f));
        world = std::make_unique<World>();
    }
    ~AudioWorld() override {
        // The world goes first, so whatever its sources do to their voices on the way out still
        // reaches the recorder.
        world.reset();
        AudioBackend::install(nullptr);
    }
    void step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) world->frame(dt);
    }
    // The world owns the object and its component; the returned pointer is good until that object
    // is destroyed. Nothing plays until the test asks for it.
    AudioSource* source(const std::string& name, const std::string& clip, Object* parent = nullptr) {
        Object* o = world->createObject(name, parent);
        auto* s = o->add<AudioSource>();
        s->clip = clip;
        return s;
    }

    RecordingAudioBackend& recorder;
    std::unique_ptr<World> world;
};

// A bundle folder of its own (build list, layers and the given sound files),
// removed afterwards.
class TempContent {
public:
    TempContent() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and path_
        // can be set only afterwards.
        std::string pattern = testing::TempDir() + "laneway-sounds-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
        std::filesystem::create_directories(path_ / "sounds");
        write("build.json", R"({"scenes": ["Empty"]})");
        write("layers.json", R"({"layers": ["Default"]})");
    }
    ~TempContent() {
        // With an error_code, remove_all reports failure without throwing, which matters in a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other still uses it.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    void write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // following open() reads it. An existing file is replaced.
        std::ofstream(path_ / relative, std::ios::binary | std::ios::trunc) << text;
    }
    std::unique_ptr<Content> open() {
        std::string error;
        auto c = Content::open(path_.string(), &error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace lw::test
