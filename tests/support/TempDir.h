#pragma once
// A fresh folder of the test's own under the test temp folder (made with
// mkdtemp, so tests run at once never share one), removed with everything in
// it when the object goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace laneway_test {

class TempDir {
public:
    explicit TempDir(std::string_view what = "test") {
        std::string pattern = ::testing::TempDir() + "laneway-" + std::string(what) + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace laneway_test
