#pragma once
// A content folder as the page gets it: every .json compiled (BinaryJson), the
// other files as they are, in one pack (the layout of Content::openPack), made
// in the test itself as tools/content-compile and tools/web-pack.mjs make it.
#include "platform/core/BinaryJson.h"
#include "platform/core/File.h"
#include "platform/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace laneway_test {

using PackFiles = std::vector<std::pair<std::string, std::string>>;

inline std::string packOf(const PackFiles& files) {
    const auto u32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
    };
    std::string out = "LWPACK1\n";
    u32(out, uint32_t(files.size()));
    for (const auto& [name, bytes] : files) {
        u32(out, uint32_t(name.size()));
        u32(out, uint32_t(bytes.size()));
        out += name;
    }
    for (const auto& [name, bytes] : files) out += bytes;
    return out;
}

// The folder's files, the .json ones compiled; *error names a file that failed.
inline PackFiles compiledFiles(const std::string& dir, std::string* error) {
    PackFiles files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().filename().string().front() == '.') continue;
        const std::string name = std::filesystem::relative(e.path(), dir).generic_string();
        std::string bytes;
        if (!lw::readWholeFile(e.path().string(), &bytes)) {
            *error = name + ": cannot be read";
            return {};
        }
        if (e.path().extension() == ".json") {
            auto value = lw::JsonText::parse(bytes, name, error);
            if (!value || !lw::BinaryJson::encode(*value, &bytes, error)) return {};
        }
        files.emplace_back(name, std::move(bytes));
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace laneway_test
