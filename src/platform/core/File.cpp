/*
 * Moves whole files between disk and memory, each call opening and closing its own file. Both
 * readers gather chunks in a local string and move it into *out only once reading has ended
 * without error, so a failed call leaves the caller's string alone. The bounded reader uses a
 * descriptor so that it can inspect what it opened before reading.
 */
#include "platform/core/File.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lw {

bool readWholeFile(const std::string& path, std::string* out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    char chunk[16384];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, and must be asked
    // before fclose.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return false;
    *out = std::move(bytes);
    return true;
}

bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    // Opened without waiting (a FIFO would block until a writer came), then
    // asked what it is: the answer is about the file opened, not a name that
    // could change in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail("cannot open the file");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (std::size_t(st.st_size) > maxBytes) {
        ::close(fd);
        return fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            ::close(fd);
            return fail("cannot read the file");
        }
        bytes.append(chunk, std::size_t(n));
        // The string can overshoot maxBytes by at most one chunk before this stops it.
        if (bytes.size() > maxBytes) { // it grew while being read
            ::close(fd);
            return fail("larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    *out = std::move(bytes);
    return true;
}

bool writeWholeFile(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may fail to reach the file only here or at the close. Each call stands left
    // of && so that it runs even when ok is already false.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace lw
