#pragma once
// Temp folders and raw file access for the preference store tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace lw::test {

// A fresh folder per test under the gtest temp dir, removed afterwards.
class PrefTestDir {
public:
    PrefTestDir() {
        std::string pattern = testing::TempDir() + "laneway-prefs-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~PrefTestDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PrefTestDir(const PrefTestDir&) = delete;
    PrefTestDir& operator=(const PrefTestDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_{};
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace lw::test
