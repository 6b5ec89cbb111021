// The content bundle read from one buffer (the browser build's laneway.data)
// must read exactly as the folder it was made from, and a damaged pack must be
// refused with a message rather than read past its end.
#include "platform/core/Content.h"
#include "platform/core/SceneDesc.h"
#include "platform/core/File.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// Appends v low byte first whatever the byte order of the host, so 258 becomes the bytes 2, 1, 0,
// 0.
void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
}

// The layout Content.h describes (tools/web-pack.mjs writes the same).
std::string pack(const Files& files) {
    // The bytes start with an 8-byte mark and a 4-byte count, so the first index entry begins at
    // byte 12.
    std::string out = "LWPACK1\n";
    putU32(out, uint32_t(files.size()));
    for (const auto& [name, bytes] : files) {
        // Both sizes stand before the name, so an index entry takes 8 bytes plus the length of its
        // name.
        putU32(out, uint32_t(name.size()));
        putU32(out, uint32_t(bytes.size()));
        out += name;
    }
    // The contents follow in index order with nothing between them and no stored offsets. A file's
    // place is the end of the index plus the sizes of the files before it, so both loops must walk
    // the same order.
    for (const auto& [name, bytes] : files) out += bytes;
    return out;
}

// Collects the folder's regular files under paths relative to dir, with forward slashes on every
// platform. The order is whatever the directory iterator gives, and names starting with a dot are
// skipped.
Files folderFiles(const std::string& dir) {
    Files files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().filename().string().front() == '.') continue;
        std::string bytes;
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function. A file that fails to read is still listed, and the test is marked failed.
        EXPECT_TRUE(lw::readWholeFile(e.path().string(), &bytes));
        files.emplace_back(std::filesystem::relative(e.path(), dir).generic_string(), std::move(bytes));
    }
    return files;
}

// The order matters to RefusesADamagedPack: entry 2 is the file it repeats, and the font must stay
// last because the cut at the end falls in its bytes. The font's length is given explicitly, since
// its first byte is NUL and would otherwise end the string.
const Files kSmall = {
    {"build.json", R"({"scenes": ["Start"]})"},
    {"layers.json", R"({"layers": ["Default", "UI"]})"},
    {"scenes/Start.json", R"({"objects": [{"name": "a"}]})"},
    {"scenes/menus/Shop.json", R"({"objects": []})"},
    {"scenes/notes.txt", "not a scene"},
    {"textures/a.json", "{}"},
    {"fonts/game.ttf", std::string("\0\1\2\xff", 4)},
};

TEST(ContentPackTest, ReadsAsTheFolderItWasMadeFrom) {
    std::string error;
    auto folder = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(folder) << error;
    const Files files = folderFiles(LANEWAY_CONTENT_DIR);
    auto packed = lw::Content::openPack("laneway.data", pack(files), &error);
    ASSERT_TRUE(packed) << error;

    EXPECT_EQ(packed->buildList(), folder->buildList());
    EXPECT_EQ(packed->layers(), folder->layers());
    EXPECT_EQ(packed->sceneNames(), folder->sceneNames());
    EXPECT_EQ(packed->templateNames(), folder->templateNames());
    EXPECT_EQ(packed->listFiles("textures", ".json", false), folder->listFiles("textures", ".json", false));
    // Compares each file's bytes, so a wrong offset or size in the index shows up under the name
    // of the file it hits.
    for (const auto& [name, bytes] : files) {
        std::string fromPack;
        ASSERT_TRUE(packed->readFile(name, &fromPack, &error)) << error;
        EXPECT_EQ(fromPack, bytes) << name;
    }
    // The parsed scenes are compared by their number of objects only; the loop above has already
    // compared the text itself.
    for (const auto& scene : folder->buildList()) {
        EXPECT_TRUE(packed->hasScene(scene)) << scene;
        lw::SceneDesc a, b;
        ASSERT_TRUE(folder->sceneDesc(scene, &a, &error)) << error;
        ASSERT_TRUE(packed->sceneDesc(scene, &b, &error)) << error;
        EXPECT_EQ(a.objects.size(), b.objects.size()) << scene;
    }
}

TEST(ContentPackTest, ListsAndLooksUpLikeAFolder) {
    std::string error;
    auto c = lw::Content::openPack("small.data", pack(kSmall), &error);
    ASSERT_TRUE(c) << error;
    // Scene names lose the scenes/ prefix and the .json ending but keep their subfolder, and
    // notes.txt is no scene.
    EXPECT_EQ(c->sceneNames(), (std::vector<std::string>{"Start", "menus/Shop"}));
    EXPECT_EQ(c->listFiles("scenes", ".json", false), (std::vector<std::string>{"Start.json"}));
    EXPECT_EQ(c->listFiles("scenes", ".txt", true), (std::vector<std::string>{"notes.txt"}));
    // A folder with no files in the pack lists as empty rather than failing.
    EXPECT_TRUE(c->listFiles("sounds", ".json", true).empty());
    EXPECT_TRUE(c->hasScene("menus/Shop"));
    // A scene is found by its whole path below scenes/, not by its last part alone.
    EXPECT_FALSE(c->hasScene("Shop"));
    EXPECT_FALSE(c->hasFile("../build.json"));

    std::string bytes;
    ASSERT_TRUE(c->readFile("fonts/game.ttf", &bytes, &error)) << error;
    EXPECT_EQ(bytes, std::string("\0\1\2\xff", 4));
    EXPECT_FALSE(c->readFile("scenes/Missing.json", &bytes, &error));
    EXPECT_NE(error.find("small.data/scenes/Missing.json"), std::string::npos) << error;
    EXPECT_FALSE(c->readFile("../scenes/Start.json", &bytes, &error));
}

TEST(ContentPackTest, RefusesADamagedPack) {
    const std::string good = pack(kSmall);
    Files twice = kSmall;
    twice.push_back(kSmall[2]);
    // The cut at 40 falls in the second name: 12 bytes of header, 18 for build.json's entry, 8 for
    // the next two sizes, then 2 letters of layers.json. Dropping 3 bytes at the end leaves 1 of
    // the font's 4. The "no count" literal stops at its NUL when it becomes a string, leaving one
    // byte of the count's four. The last case claims 2147483647 files.
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "does not start"},
        {"another format", "PK\3\4" + good.substr(4), "does not start"},
        {"no count", "LWPACK1\n\1\0", "header"},
        {"cut in the index", good.substr(0, 40), "index"},
        {"cut in the bytes", good.substr(0, good.size() - 3), "cut short in the bytes of fonts/game.ttf"},
        {"bytes left over", good + "x", "1 bytes after the last file"},
        {"a file twice", pack(twice), "scenes/Start.json is in it twice"},
        {"a path out of the bundle", pack({{"../secret", "x"}}), "named \"../secret\""},
        {"an absolute path", pack({{"/etc/passwd", "x"}}), "named \"/etc/passwd\""},
        {"a count past the end", "LWPACK1\n\xff\xff\xff\x7f", "index"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(lw::Content::openPack("laneway.data", c.bytes, &error)) << c.what;
        // Each refusal has the same beginning with the pack's label, and then its own reason, so a
        // case cannot pass on another case's error.
        EXPECT_NE(error.find("laneway.data: not a content pack"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    // Sound as a pack, but without the bundle's lists: the usual message.
    std::string error;
    EXPECT_FALSE(lw::Content::openPack("laneway.data", pack({{"layers.json", R"({"layers": []})"}}), &error));
    EXPECT_NE(error.find("laneway.data/build.json"), std::string::npos) << error;
}

} // namespace
