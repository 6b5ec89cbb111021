// PNG writing through stb_image_write. Its implementation is compiled here and
// nowhere else, as file-local (static) functions, so another part of the game
// that wants the same header cannot clash with it at link time.
#include "platform/backends/egl/PngWriter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/core/File.h"

#include <cstring>

namespace lw {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rowsBottomUp,
              std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return false;
    };
    if (width <= 0 || height <= 0)
        return fail("cannot write " + path + ": picture size " + std::to_string(width) + "x" +
                    std::to_string(height) + " is empty");
    const size_t stride = size_t(width) * 4;
    if (rowsBottomUp.size() != stride * size_t(height))
        return fail("cannot write " + path + ": " + std::to_string(rowsBottomUp.size()) + " bytes given for a " +
                    std::to_string(width) + "x" + std::to_string(height) + " RGBA picture");

    // GL counts rows from the bottom, PNG from the top. Flipping a copy keeps
    // stb's process-wide flip switch out of the picture.
    std::vector<uint8_t> topDown(rowsBottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(topDown.data() + size_t(y) * stride, rowsBottomUp.data() + size_t(height - 1 - y) * stride,
                    stride);
    // Encoded in memory, then written with every write, flush and close
    // checked: stb's own file writer ignores a full disk.
    std::string png;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, topDown.data(), int(stride)))
        return fail("cannot write " + path + ": the picture could not be encoded");
    if (!writeWholeFile(path, png))
        return fail("cannot write " + path + ": the file could not be created or filled");
    return true;
}

} // namespace lw
