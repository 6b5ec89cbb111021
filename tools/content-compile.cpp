// Compiles a content bundle for the page: every .json file under IN (scenes,
// templates, levels, layers, recipes, the roster, the build list, whatever
// comes to be added) is read as JSON text, with the game's own parser and its
// messages, and written under the same name to OUT in the compiled form the
// page reads without a text parser (platform/core/BinaryJson.h); every other
// file is copied as it is. Names starting with "." stay out, as the pack
// leaves them out. OUT is made anew.
//   content-compile IN OUT
// Exit status: 0 done, 1 a file that is not sound JSON or could not be
// read or written (the message names it), 2 bad arguments.
// Built natively, from these sources only, in the native tree and with the
// host compiler in the browser's tree (cmake/Web.cmake).
#include "platform/core/BinaryJson.h"
#include "platform/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool readAll(const fs::path& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: content-compile IN OUT\n";
        return 2;
    }
    const fs::path in = argv[1], out = argv[2];
    std::error_code ec;
    if (!fs::is_directory(in, ec)) {
        std::cerr << "content-compile: " << in.string() << " is not a folder\n";
        return 2;
    }
    fs::remove_all(out, ec);
    if (!fs::create_directories(out, ec) && ec) {
        std::cerr << "content-compile: cannot make " << out.string() << ": " << ec.message() << "\n";
        return 1;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(in, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.front() == '.') {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), in));
    }
    if (ec) {
        std::cerr << "content-compile: cannot list " << in.string() << ": " << ec.message() << "\n";
        return 1;
    }
    std::sort(files.begin(), files.end());
    size_t textBytes = 0, compiledBytes = 0, compiled = 0;
    for (const fs::path& rel : files) {
        const std::string name = rel.generic_string();
        std::string bytes;
        if (!readAll(in / rel, &bytes)) {
            std::cerr << "content-compile: " << name << ": cannot be read\n";
            return 1;
        }
        if (rel.extension() == ".json") {
            std::string error, binary;
            const auto value = lw::JsonText::parse(bytes, name, &error);
            if (!value || !lw::BinaryJson::encode(*value, &binary, &error)) {
                std::cerr << "content-compile: " << (value ? name + ": " : std::string()) << error << "\n";
                return 1;
            }
            textBytes += bytes.size();
            compiledBytes += binary.size();
            ++compiled;
            bytes = std::move(binary);
        }
        fs::create_directories((out / rel).parent_path(), ec);
        if (!writeAll(out / rel, bytes)) {
            std::cerr << "content-compile: " << (out / rel).string() << ": cannot be written\n";
            return 1;
        }
    }
    std::cout << "content-compile: " << compiled << " JSON files, " << textBytes << " bytes of text to "
              << compiledBytes << " compiled; " << files.size() - compiled << " other files copied\n";
    return 0;
}
