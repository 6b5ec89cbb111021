// Data nested deeper than any content needs is refused by every reader with
// one message naming the file and the limit, instead of overflowing the stack
// of a recursive walk (the scene description, an error message, the dump).
#include "Probe.h"

#include "platform/audio/SoundRecipe.h"
#include "platform/core/Content.h"
#include "platform/input/InputTimeline.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

// depth levels of "open" around leaf, closed again.
std::string nested(int depth, const std::string& open, const std::string& leaf, const std::string& close) {
    // The leaf ends up inside depth pairs: nested(2, "[", "1", "]") gives "[[1]]". The loops build
    // the text without recursion, so the helper itself can go as deep as a case asks.
    std::string s;
    s.reserve(size_t(depth) * (open.size() + close.size()) + leaf.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += leaf;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// Each level adds an object and its children array, and the outer object, the objects array and
// the leaf add three more, so the JSON nests 2 * levels + 3 deep: one level gives 5.
std::string deepChildren(int levels) {
    return R"({"objects": [)" + nested(levels, R"({"name": "N", "children": [)", R"({"name": "Leaf"})", "]}") + "]}";
}

// Expects the load to fail and returns its message, so a case has only the text left to judge. The
// template is added only when one is given.
std::string sceneError(const std::string& scene, const std::string& templ = "") {
    auto content = lw::Content::empty();
    content->addSceneText("Deep", scene);
    if (!templ.empty()) content->addTemplateText("DeepTemplate", templ);
    lw::World w(content.get());
    lw::LogCapture log;
    std::string error;
    EXPECT_FALSE(w.loadSceneNow("Deep", &error));
    return error;
}

// Content::open reads a real folder, so this one writes a small bundle to disk. The process id in
// its name keeps test processes running side by side out of each other's files.
std::string folderError(const std::string& layers) {
    const auto dir = std::filesystem::temp_directory_path() / ("laneway-nesting-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before open reads it.
    std::ofstream(dir / "layers.json") << layers;
    std::ofstream(dir / "build.json") << R"({"scenes": ["A"]})";
    std::string error;
    // EXPECT rather than ASSERT: the test goes on after a failure, so the folder is still removed.
    EXPECT_EQ(lw::Content::open(dir.string(), &error), nullptr);
    std::filesystem::remove_all(dir);
    return error;
}

// The text is handed over directly; the path is the name the message has to give.
std::string timelineError(const std::string& text) {
    std::string error;
    EXPECT_FALSE(lw::InputTimeline::parseText(text, "replays/deep.json", &error));
    return error;
}

struct DeepCase {
    const char* name;
    // A callable, so the huge input is built when its own test runs and not while the suite is
    // being registered.
    std::function<std::string()> error; // the reader's message for its deep input
    const char* file;                   // the file the message must name
};

class DeepData : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepData, IsRefusedNamingTheFileAndTheLimit) {
    const DeepCase& c = GetParam();
    const std::string error = c.error();
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    // The number comes from the constant, so the check follows a changed limit.
    EXPECT_NE(error.find("nested deeper than " + std::to_string(lw::maxJsonDepth)), std::string::npos) << error;
    // The inputs run to many thousands of characters, so a message that quoted one would go far
    // past this bound.
    EXPECT_LT(error.size(), 300u) << "the message never carries the value";
}

INSTANTIATE_TEST_SUITE_P(
    Readers, DeepData,
    ::testing::Values(
        DeepCase{"sceneChildren", [] { return sceneError(deepChildren(20000)); }, "scenes/Deep.json"},
        DeepCase{"templateChildren",
                 [] {
                     // The scene is shallow and the depth sits in the template, so the message has
                     // to name the template's file and not the scene's.
                     return sceneError(R"({"objects": [{"name": "A", "template": "DeepTemplate"}]})",
                                       nested(5000, R"({"name": "N", "children": [)", R"({"name": "Leaf"})", "]}"));
                 },
                 "templates/DeepTemplate.json"},
        DeepCase{"fieldValue",
                 [] {
                     // Here the object tree is flat and one field's value is deep, so a limit on
                     // child objects alone would not catch it.
                     return sceneError(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "frames": )" +
                                       nested(100000, "[", "1", "]") + "}]}]}");
                 },
                 "scenes/Deep.json"},
        DeepCase{"layers", [] { return folderError(R"({"layers": )" + nested(50000, "[", "", "]") + "}"); }, "layers.json"},
        DeepCase{"soundRecipe",
                 [] {
                     std::string error;
                     EXPECT_FALSE(lw::SoundRecipe::parse(nested(30000, R"({"a": )", "1", "}"), "deep", "sounds/deep.json", &error));
                     return error;
                 },
                 "sounds/deep.json"},
        DeepCase{"timelineBadValue",
                 [] { return timelineError(R"({"events": [{"frame": 1, "tap": )" + nested(100000, "[", "", "]") + "}]}"); },
                 "replays/deep.json"},
        DeepCase{"timelineBuiltInCode",
                 [] {
                     // A document that never met the text reader's limit.
                     nlohmann::json doc = nlohmann::json::array();
                     // Each pass wraps the document in one more array. The move matters: a copy
                     // would walk the whole nesting built so far, recursively, on every pass.
                     for (int i = 0; i < 100000; ++i) doc = nlohmann::json::array({std::move(doc)});
                     std::string error;
                     EXPECT_FALSE(lw::InputTimeline::parse({{"events", {{{"frame", 1}, {"tap", std::move(doc)}}}}},
                                                           "replays/built.json", &error));
                     return error;
                 },
                 "replays/built.json"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NestingLimit, TheLimitItselfStillReads) {
    std::string error;
    EXPECT_TRUE(lw::parseJson(nested(lw::maxJsonDepth, "[", "", "]"), "at.json", &error)) << error;
    // One level more than the limit is the smallest input that must fail, which pins the boundary
    // from both sides.
    EXPECT_FALSE(lw::parseJson(nested(lw::maxJsonDepth + 1, "[", "", "]"), "over.json", &error));
    // Position 0 means the message begins with the file name.
    EXPECT_EQ(error.find("over.json: nested deeper than"), 0u) << error;
    // A scene as deep as the limit allows loads (two levels per level of children).
    auto content = lw::Content::empty();
    // With 2 * levels + 3 levels of JSON, this stays one below an even limit: were the limit 100,
    // 48 levels would nest 99 deep.
    content->addSceneText("Deep", deepChildren(lw::maxJsonDepth / 2 - 2));
    lw::World w(content.get());
    EXPECT_TRUE(w.loadSceneNow("Deep", &error)) << error;
}

TEST(JsonPreview, ShowsScalarsAndFlatValuesShortAndOnlyDescribesNestedOnes) {
    EXPECT_EQ(lw::jsonPreview(nlohmann::json(1.5)), "1.5");
    EXPECT_EQ(lw::jsonPreview(nlohmann::json::parse("[400, 640]")), "[400,640]");
    // One nested item is enough to turn the preview into a description, though the other two are
    // plain numbers.
    EXPECT_EQ(lw::jsonPreview(nlohmann::json::parse("[[1], 2, 3]")), "an array of 3 items");
    EXPECT_EQ(lw::jsonPreview(nlohmann::json::parse(R"({"a": {"b": 1}})")), "an object of 1 key");
    const std::string longText = lw::jsonPreview(nlohmann::json(std::string(10000, 'x')));
    EXPECT_LT(longText.size(), 70u);
    EXPECT_EQ(longText.substr(longText.size() - 3), "...");
    // Cut between characters, never inside one.
    std::string accents;
    // Each character takes two bytes, so the text is 100 bytes long, more than a preview may hold,
    // and has to be cut.
    for (int i = 0; i < 50; ++i) accents += "\xC3\xA9";
    // dump() throws on invalid UTF-8, so half a character left at the cut would show up here.
    EXPECT_NO_THROW((void)nlohmann::json(lw::jsonPreview(nlohmann::json(accents))).dump()) << "still valid UTF-8";
}

} // namespace
