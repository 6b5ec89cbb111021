#pragma once
// A short vibration where the device has one (a phone's browser; desktops
// and the headless runner have none). The game asks for a pulse; the backend
// installs what makes it. Pulses are counted either way, so tests and the
// headless runner can see that one was asked for.
namespace lw {

class Haptics {
public:
    using Sink = void (*)(int milliseconds);

    static void install(Sink sink); // null: no vibration (the default)
    static void pulse(int milliseconds);
    static int pulseCount();
    static void resetCount();
};

} // namespace lw
