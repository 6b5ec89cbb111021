/*
 * Hands each call to a small JavaScript body working on one global object, lanewayTestStorage,
 * which must exist before the first call. Entries and failure switches live there, so they outlast
 * a test until resetStorage clears them.
 */
#include "FakeBrowser.h"

#include <cstdlib>

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, lw_test_reset, (), {
    var s = globalThis.lanewayTestStorage;
    s.items.clear();
    s.failWrites = null;
    s.failAccess = null;
    s.changesLeft = null;
});

// Any negative count becomes null, meaning no limit, while 0 is a real limit.
EM_JS(void, lw_test_changes_left, (int n), { globalThis.lanewayTestStorage.changesLeft = n < 0 ? null : n; });

EM_JS(int, lw_test_count, (), { return globalThis.lanewayTestStorage.items.size; });

// Writes to the map itself, not through setItem, so entries can be planted while writes are
// refused.
EM_JS(void, lw_test_set_raw, (const char* key, const char* value), {
    globalThis.lanewayTestStorage.items.set(UTF8ToString(key), UTF8ToString(value));
});

// Returns a malloc'd UTF-8 copy, or 0 when the key is missing.
EM_JS(char*, lw_test_get_raw, (const char* key), {
    var v = globalThis.lanewayTestStorage.getItem(UTF8ToString(key));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});

// An empty name becomes null, which clears the chosen switch; the other keeps its value.
EM_JS(void, lw_test_fail, (int access, const char* name), {
    var s = globalThis.lanewayTestStorage;
    var n = UTF8ToString(name) || null;
    if (access) s.failAccess = n; else s.failWrites = n;
});

} // namespace

namespace lw::test {

void resetStorage() { lw_test_reset(); }

void setRawItem(const std::string& key, const std::string& value) { lw_test_set_raw(key.c_str(), value.c_str()); }

std::optional<std::string> rawItem(const std::string& key) {
    char* p = lw_test_get_raw(key.c_str());
    if (!p) return std::nullopt;
    // Copies the text up to its NUL before the block malloc'd in JavaScript is freed.
    std::string value(p);
    free(p);
    return value;
}

void failWrites(const std::string& errorName) { lw_test_fail(0, errorName.c_str()); }
void failAccess(const std::string& errorName) { lw_test_fail(1, errorName.c_str()); }
void closePageAfter(int changes) { lw_test_changes_left(changes); }
int itemCount() { return lw_test_count(); }

} // namespace lw::test
