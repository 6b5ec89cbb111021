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

#include "support/TempDir.h"

namespace lw::test {

// A fresh folder per test under the gtest temp dir, removed afterwards.
class PrefTestDir : public laneway_test::TempDir {
public:
    PrefTestDir() : TempDir("prefs") {}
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
