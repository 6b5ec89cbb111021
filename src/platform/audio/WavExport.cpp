#include "platform/audio/WavExport.h"

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"
#include "platform/core/Content.h"
#include "platform/core/File.h"

#include <cstdint>
#include <filesystem>

namespace lw {

namespace {
// WAV is little-endian whatever the machine.
void put16(std::string& out, uint32_t v) {
    out += char(v & 0xff);
    out += char((v >> 8) & 0xff);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
} // namespace

bool exportWav(const AudioClip& clip, const std::string& path, std::string* error) {
    const uint32_t dataBytes = uint32_t(clip.sampleCount() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);                             // fmt chunk size
    put16(bytes, 1);                              // PCM
    put16(bytes, 1);                              // mono
    put32(bytes, AudioClip::sampleRate);
    put32(bytes, AudioClip::sampleRate * 2);      // bytes per second
    put16(bytes, 2);                              // bytes per frame
    put16(bytes, 16);                             // bits per sample
    bytes += "data";
    put32(bytes, dataBytes);
    for (int16_t s : clip.samples()) put16(bytes, uint16_t(s));

    // Written beside the target and renamed, so a failed write leaves no
    // half file under the real name.
    const std::string temp = path + ".part";
    if (!writeWholeFile(temp, bytes)) {
        if (error) *error = path + ": cannot be written";
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        if (error) *error = path + ": cannot be written (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

bool exportAllSounds(const Content& content, const std::string& dir, std::string* error) {
    std::string problem;
    auto names = SoundRecipe::list(content, &problem);
    if (!names) {
        if (error) *error = problem;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        if (error) *error = dir + ": cannot make the folder (" + ec.message() + ")";
        return false;
    }
    std::string problems;
    for (const auto& name : *names) {
        // Names in the index are checked to be plain file names, so the
        // files land inside `dir`.
        ClipPtr clip = Synth::load(content, name, &problem);
        if (!clip || !exportWav(*clip, dir + "/" + name + ".wav", &problem))
            problems += (problems.empty() ? "" : "\n") + problem;
    }
    if (!problems.empty() && error) *error = problems;
    return problems.empty();
}

} // namespace lw
