#pragma once
// The engine's debug log. Lines go to stderr as "[tag] text"; tests install a
// sink to capture them and check which message fired.
#include <functional>
#include <string>
#include <string_view>

namespace lw {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view text)>;

    static void info(std::string_view tag, std::string_view text);
    static void warning(std::string_view tag, std::string_view text);
    static void error(std::string_view tag, std::string_view text);
    static void write(LogLevel level, std::string_view tag, std::string_view text);

    // Replaces the stderr writer (nullptr restores it). Returns the previous sink.
    static Sink setSink(Sink sink);
    // Silences stderr output without replacing a sink (the headless runner's --quiet).
    static void setQuiet(bool quiet);
};

// Captures every log line while alive; restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& text() const { return text_; }
    bool contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }
    void clear() { text_.clear(); }

private:
    std::string text_;
    Log::Sink previous_;
};

} // namespace lw
