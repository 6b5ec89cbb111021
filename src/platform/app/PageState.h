#pragma once
// A few facts about the running game that the page shows to whoever looks
// at it (the browser test, the console): `window.lanewayState[key] = value`
// on the page, nothing elsewhere. For reading only: nothing on the page acts
// on them.
#include <functional>
#include <string>
#include <string_view>

namespace lw {

class PageState {
public:
    using Setter = std::function<void(std::string_view key, std::string_view value)>;
    // The page's way (the web backend installs it); empty: no page.
    static void install(Setter setter);
    static void set(std::string_view key, std::string_view value);
};

} // namespace lw
