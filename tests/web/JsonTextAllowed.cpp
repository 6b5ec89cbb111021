// The unit tests under node read JSON text (fixtures, the content folder, texts
// in the tests themselves), which the page's build reads only compiled.
#include "platform/core/JsonText.h"

namespace {
const bool allowed = (lw::JsonText::allow(), true);
} // namespace
