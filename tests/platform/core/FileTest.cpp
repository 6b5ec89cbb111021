#include "platform/core/File.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class FileTest : public testing::Test {
protected:
    laneway_test::TempDir temp_{"file"};
    std::string dir_ = temp_.path().string();
};

// Binary bytes (NUL, CR LF, high bytes) and a size past one read chunk come
// back exactly; writing again replaces the file rather than appending.
TEST_F(FileTest, WritesAndReadsBackExactBytes) {
    std::string bytes("a\0b\r\n\xff", 6);
    bytes += std::string(40000, 'x');
    const std::string path = dir_ + "/data.bin";
    ASSERT_TRUE(lw::writeWholeFile(path, bytes));
    std::string back;
    ASSERT_TRUE(lw::readWholeFile(path, &back));
    EXPECT_EQ(back, bytes);

    ASSERT_TRUE(lw::writeWholeFile(path, "short"));
    ASSERT_TRUE(lw::readWholeFile(path, &back));
    EXPECT_EQ(back, "short");

    ASSERT_TRUE(lw::writeWholeFile(path, ""));
    ASSERT_TRUE(lw::readWholeFile(path, &back));
    EXPECT_EQ(back, "");
}

TEST_F(FileTest, FailuresLeaveTheOutputAlone) {
    std::string out = "kept";
    EXPECT_FALSE(lw::readWholeFile(dir_ + "/missing.txt", &out));
    EXPECT_FALSE(lw::readWholeFile(dir_, &out)); // a folder is not a file
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(lw::writeWholeFile(dir_ + "/no/such/folder/file.txt", "x"));
}

} // namespace
