/*
 * Forwards each key and value to one process-wide setter, and drops them while none is installed.
 */
#include "platform/app/PageState.h"

namespace lw {
namespace {
PageState::Setter& setter() {
    static PageState::Setter s;
    return s;
}
} // namespace

void PageState::install(Setter s) { setter() = std::move(s); }

void PageState::set(std::string_view key, std::string_view value) {
    if (setter()) setter()(key, value);
}

} // namespace lw
