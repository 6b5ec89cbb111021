/*
 * Sends each log line to the installed sink or, without one, to stderr. The level shorthands all
 * go through write, which hands a sink the separate parts and formats the line itself only for
 * stderr. LogCapture is such a sink, formatting lines into its own string.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <string>

namespace lw {
namespace {
// Constructed on first use, so a log call made during static initialization finds it ready.
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
bool& quiet() {
    static bool q = false;
    return q;
}
const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}
} // namespace

void Log::info(std::string_view tag, std::string_view text) { write(LogLevel::Info, tag, text); }
void Log::warning(std::string_view tag, std::string_view text) { write(LogLevel::Warning, tag, text); }
void Log::error(std::string_view tag, std::string_view text) { write(LogLevel::Error, tag, text); }

void Log::write(LogLevel level, std::string_view tag, std::string_view text) {
    if (sink()) {
        sink()(level, tag, text);
        return;
    }
    // Drops Info alone, and only for stderr: a sink has already received its line above.
    if (quiet() && level == LogLevel::Info) return;
    // The whole line in one write (no printf: the page links none), cut at a
    // NUL as printing it as a C string did.
    const auto cut = [](std::string_view s) { return s.substr(0, s.find('\0')); };
    std::string line;
    line.append("[").append(cut(tag)).append("] ").append(levelName(level)).append(cut(text)).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

Log::Sink Log::setSink(Sink s) {
    Sink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void Log::setQuiet(bool q) { quiet() = q; }

LogCapture::LogCapture() {
    // The lambda holds this, so the object must stay at one address while installed.
    previous_ = Log::setSink([this](LogLevel level, std::string_view tag, std::string_view text) {
        text_ += '[';
        text_ += tag;
        text_ += "] ";
        text_ += levelName(level);
        text_ += text;
        text_ += '\n';
    });
}

// Nested captures must end in reverse order, or a dead one's sink is put back.
LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

} // namespace lw
