#include "progress/LoadingText.h"

lw::Sequence typeLoadingText(lw::Ref<lw::ScreenText> line, std::string text) {
    constexpr double perCharacter = 0.2;
    for (;;) {
        // Built up from empty; each character is shown for 0.2 s before the next.
        if (lw::ScreenText* t = line.get()) t->text.clear();
        for (char c : text) {
            if (lw::ScreenText* t = line.get()) t->text += c;
            co_await lw::seconds(perCharacter);
        }
        // After the text (or at once for an empty one) the dots start over.
        text = "...";
    }
}
