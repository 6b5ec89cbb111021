// The App's start-up order and loop, on a backend the test controls.
#include "platform/app/App.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/backends/Backend.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The probe, the backend and the start hooks all write here, so the order of the lines is the
// order of start-up. It is static and outlasts a test, which is why SetUp() clears it.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Notes, in the first scene's create hook, the screen and the store it sees.
class StartUpProbe : public lw::Component {
public:
    // Writes down what is already in place when the component is created. A screen size or store
    // set up too late would show as a different line.
    void onCreate() override {
        const lw::InputState& in = lw::Input::state();
        journal().push_back("create " + std::to_string(in.screenWidth) + "x" + std::to_string(in.screenHeight) +
                            (in.touchScreen ? " touch" : "") + " store " + lw::Prefs::getString("who"));
    }
    static void declare(lw::TypeBuilder<StartUpProbe>&) {}
};
LW_REGISTER_COMPONENT(StartUpProbe);

// Stands in for a real platform: it reports a fixed screen, hands out a store in memory and ends
// the loop after a chosen number of frames.
class TestBackend final : public lw::Backend {
public:
    int framesToRun = 1000;
    int presented = 0;

    std::unique_ptr<lw::PrefStore> openStore(std::string* notice) override {
        journal().push_back("store");
        auto store = std::make_unique<lw::MemoryPrefStore>();
        // This value marks the store: "store test" in the journal proves that lw::Prefs was
        // already reading from this one.
        store->setString("who", "test");
        *notice = "a notice for the player";
        return store;
    }
    std::unique_ptr<lw::AudioBackend> openAudio() override {
        journal().push_back("audio");
        // No audio device is given, so every successful init() here also shows that the App starts
        // without one.
        return nullptr;
    }
    void describeScreen(lw::InputBuilder& input) override {
        input.setScreenSize(640, 960);
        input.setTouchScreen(true);
    }
    bool pollEvents(lw::InputBuilder&, lw::World&, std::uint64_t frame) override {
        // Frames count from 0, so framesToRun = 5 lets frames 0 to 4 through and ends the loop at
        // frame 5.
        return frame < std::uint64_t(framesToRun);
    }
    double now() const override { return 0; }
    std::optional<double> nextFrameTime() override { return 1.0 / 60.0; }
    void present(lw::World&) override { ++presented; }
};

class AppStart : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        std::string error;
        content = lw::Content::open(LANEWAY_TEST_DIR "/platform/app/app-content", &error);
        ASSERT_TRUE(content) << error;
        // Settings keep a plain pointer, so the content must outlive each App. The fixture owns
        // it, and the Apps are locals that are gone before it is.
        settings.content = content.get();
    }
    // The notice is kept in lw::Prefs and not in the App, so it is emptied to keep it out of later
    // tests.
    void TearDown() override { lw::Prefs::setNotice(""); }
    std::unique_ptr<lw::Content> content;
    lw::AppSettings settings;
    lw::LogCapture log;
};

TEST_F(AppStart, StoreAndScreenComeBeforeTheStartHooksAndTheHooksBeforeTheFirstScene) {
    lw::App::addStartHook([] { journal().push_back("hook, store " + lw::Prefs::getString("who")); });
    TestBackend backend;
    {
        lw::App app(backend);
        std::string error;
        int code = 0;
        ASSERT_TRUE(app.init(settings, &error, &code)) << error;
        EXPECT_EQ(lw::Prefs::notice(), "a notice for the player");
        EXPECT_TRUE(log.contains("[prefs] warning: a notice for the player")) << log.text();
    }
    {
        // A second App in the same process: the hook has done its work.
        lw::App app(backend);
        std::string error;
        int code = 0;
        ASSERT_TRUE(app.init(settings, &error, &code)) << error;
    }
    // Four lines from the first start and three from the second, which has no hook line because a
    // start hook runs once per process and not once per App.
    const std::vector<std::string> expected = {"store", "audio", "hook, store test", "create 640x960 touch store test",
                                               "store", "audio", "create 640x960 touch store test"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(AppStart, ARecordedStateStandsInForTheStartHooks) {
    int ran = 0;
    // The hook refers to a local variable, so it must not stay registered beyond this test.
    lw::App::addStartHook([&ran] { ++ran; });
    TestBackend backend;
    int restored = 0;
    settings.restoreState = [&restored] { ++restored; };
    {
        lw::App app(backend);
        std::string error;
        int code = 0;
        ASSERT_TRUE(app.init(settings, &error, &code)) << error;
    }
    // The second App starts without a recorded state. A hook still waiting would run now, so ran
    // staying 0 shows that the first start used it up without calling it.
    settings.restoreState = nullptr;
    lw::App app(backend);
    std::string error;
    int code = 0;
    ASSERT_TRUE(app.init(settings, &error, &code)) << error;
    EXPECT_EQ(ran, 0) << "once per process, and the recording already held its work";
    EXPECT_EQ(restored, 1);
}

TEST_F(AppStart, ABadSceneFailsWithExitCode1AndABadAssignment2) {
    TestBackend backend;
    struct Case {
        const char* scene;
        std::vector<std::string> assignments;
        int code;
    };
    // The second case names a scene that exists, so its failure can come only from the assignment
    // to an unknown type.
    for (const Case& c : {Case{"Nowhere", {}, 1}, Case{"First", {"NoSuchType.field=1"}, 2}}) {
        SCOPED_TRACE(c.scene);
        settings.scene = c.scene;
        settings.configure = lw::App::assigning(c.assignments);
        lw::App app(backend);
        std::string error;
        int code = 0;
        EXPECT_FALSE(app.init(settings, &error, &code));
        EXPECT_EQ(code, c.code);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(AppStart, TheLoopRunsAndPresentsUntilTheBackendEndsItAndMakesTheSoundsOnTheWay) {
    TestBackend backend;
    backend.framesToRun = 5;
    lw::App app(backend);
    std::string error;
    int code = 0;
    ASSERT_TRUE(app.init(settings, &error, &code)) << error;
    ASSERT_TRUE(app.tick());
    EXPECT_FALSE(app.soundsMade()) << "not before frame " << lw::App::kClipsAtFrame;
    // Starts at 1 for the tick already made above. The loop adds the other four, and the tick that
    // returns false is neither counted nor presented.
    int ticks = 1;
    while (app.tick()) ++ticks;
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(app.frames(), 5u);
    EXPECT_EQ(backend.presented, 5);
    EXPECT_TRUE(app.soundsMade());
    // The clip is made and can be found although openAudio() returned nothing, so making sounds
    // does not depend on a device.
    EXPECT_NE(lw::ClipLibrary::shared().find("appTestTick"), nullptr);
    EXPECT_TRUE(log.contains(" sounds made in ")) << log.text();
}

} // namespace
