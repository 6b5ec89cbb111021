#pragma once
// Links in and out of the app: the address fragment the app was opened with,
// and handing a link to the player to send on. On the page the fragment is the
// address's "#..." (taken once and removed from the address bar, so a reload
// does not bring it back) and sharing uses the system's share sheet where the
// browser has one, else the clipboard. Elsewhere a driver may give the opening
// link itself (a command-line flag), and a shared link goes to the log.
#include <functional>
#include <string>
#include <string_view>

namespace lw {

class LinkShare {
public:
    enum class Outcome { none, pending, shared, copied, logged, cancelled, failed };

    struct Handlers {
        std::function<std::string()> pageAddress;    // without its fragment
        std::function<std::string()> takeFragment;   // "" when none; removes it
        std::function<void(const std::string& link, const std::string& text)> share;
        std::function<Outcome()> outcome;            // of the last share
    };
    // The platform's ways (the web backend installs the page's); empty
    // handlers restore the defaults above.
    static void install(Handlers handlers);

    // The address of the page the app runs in, without a fragment; "" off the page.
    static std::string pageAddress();
    // The fragment (without '#') the app was opened with, once; "" after.
    static std::string takeOpeningFragment();
    // Off the page: what a driver was given to open with (taken the same way).
    static void setOpeningLink(std::string link);

    // Offers `link` (with a line of `text`) to be sent; outcome() follows it.
    static void share(const std::string& link, const std::string& text);
    static Outcome outcome();
    static const std::string& lastShared();
};

} // namespace lw
