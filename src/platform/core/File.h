#pragma once
// Whole-file reads and writes on the C library's streams. The engine reads
// and writes files only whole, so it does without iostreams, whose locales and
// formatters would cost the browser download far more than these few lines.
#include <cstddef>
#include <string>
#include <string_view>

namespace lw {

// The bytes of the file at path. False when it cannot be opened or read
// (a folder, say); *out is then left as it was.
bool readWholeFile(const std::string& path, std::string* out);

// The bytes of the regular file at path, at most maxBytes of them. False and
// *error set when it is not a regular file (a FIFO would block, a device such
// as /dev/zero never ends), is larger, or cannot be read. *out is then left
// as it was.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string* out, std::string* error);

// Writes bytes as the whole file at path (truncating it). False when it cannot
// be opened, written or flushed.
bool writeWholeFile(const std::string& path, std::string_view bytes);

} // namespace lw
