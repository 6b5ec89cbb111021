#include "platform/backends/web/LocalStoragePrefStore.h"

#include <algorithm>
#include <charconv>

#include <emscripten/emscripten.h>

#include "platform/core/Log.h"

namespace {

// (No regular expression literals in these bodies: the C preprocessor passes
// them on with spaces that change their meaning.)
// Bytes cross into JavaScript one character per byte (0-255), both ways, so
// nothing is lost to text decoding. The last value read, or the last error's
// name, waits in lwLs.stash for lw_ls_take.
EM_JS(void, lw_ls_install, (), {
    if (Module.lwLs) return;
    Module.lwLs = {
        stash: "",
        text: function(ptr, length) {
            var s = "";
            for (var i = 0; i < length; i += 8192)
                s += String.fromCharCode.apply(null, HEAPU8.subarray(ptr + i, ptr + Math.min(length, i + 8192)));
            return s;
        },
        fail: function(e) {
            var name = (e && e.name) ? String(e.name) : String(e);
            var printable = "";
            for (var i = 0; i < name.length; ++i) {
                var c = name.charCodeAt(i);
                printable += c >= 32 && c < 127 ? name[i] : "?";
            }
            Module.lwLs.stash = printable;
            return 1;
        }
    };
});

// 0 when storage takes a write; 1 (and the error's name) when it does not.
EM_JS(int, lw_ls_probe, (const char* probe, int probeLength), {
    try {
        var key = Module.lwLs.text(probe, probeLength);
        localStorage.setItem(key, "1");
        localStorage.removeItem(key);
        return 0;
    } catch (e) {
        return Module.lwLs.fail(e);
    }
});

// The value's length (it waits in the stash), -1 when there is none, -2 when
// storage cannot be read, -3 when it holds characters that are not bytes.
EM_JS(int, lw_ls_get, (const char* key, int keyLength), {
    var value;
    try {
        value = localStorage.getItem(Module.lwLs.text(key, keyLength));
    } catch (e) {
        Module.lwLs.fail(e);
        return -2;
    }
    if (value === null) return -1;
    for (var i = 0; i < value.length; ++i)
        if (value.charCodeAt(i) > 255) return -3;
    Module.lwLs.stash = value;
    return value.length;
});

EM_JS(int, lw_ls_stash_length, (), { return Module.lwLs.stash.length; });

EM_JS(void, lw_ls_take, (char* out), {
    var s = Module.lwLs.stash;
    for (var i = 0; i < s.length; ++i) HEAPU8[out + i] = s.charCodeAt(i);
    Module.lwLs.stash = "";
});

EM_JS(int, lw_ls_set, (const char* key, int keyLength, const char* value, int valueLength), {
    try {
        localStorage.setItem(Module.lwLs.text(key, keyLength), Module.lwLs.text(value, valueLength));
        return 0;
    } catch (e) {
        return Module.lwLs.fail(e);
    }
});

EM_JS(int, lw_ls_remove, (const char* key, int keyLength), {
    try {
        localStorage.removeItem(Module.lwLs.text(key, keyLength));
        return 0;
    } catch (e) {
        return Module.lwLs.fail(e);
    }
});

// Removes every key under the prefix and nothing else.
EM_JS(int, lw_ls_clear, (const char* prefix, int prefixLength), {
    try {
        var p = Module.lwLs.text(prefix, prefixLength);
        var doomed = [];
        for (var i = 0; i < localStorage.length; ++i) {
            var k = localStorage.key(i);
            if (k !== null && k.startsWith(p)) doomed.push(k);
        }
        doomed.forEach(function(k) { localStorage.removeItem(k); });
        return 0;
    } catch (e) {
        return Module.lwLs.fail(e);
    }
});

// What lw_ls_get left in the stash, or the name of the last error.
std::string takeStash() {
    std::string s(size_t(lw_ls_stash_length()), '\0');
    lw_ls_take(s.data());
    return s;
}

std::optional<int32_t> parseInt(std::string_view digits) {
    int32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

namespace lw {

LocalStoragePrefStore::LocalStoragePrefStore(std::string prefix, Notify notify)
    : prefix_(std::move(prefix)), notify_(std::move(notify)) {
    lw_ls_install();
    // The probe key lies outside the prefix, so it can never touch a saved entry.
    const std::string probe = "~" + prefix_ + "probe";
    if (lw_ls_probe(probe.data(), int(probe.size())) != 0) {
        unavailable_ = true;
        Log::error("prefs", "the browser's storage cannot be used (" + takeStash() +
                                "); progress lasts for this visit only");
        failed_ = true;
        if (notify_) notify_(kUnsavedNotice);
    }
}

std::optional<LocalStoragePrefStore::Value> LocalStoragePrefStore::lookup(std::string_view key) {
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) {
        if (const auto* i = std::get_if<int32_t>(&it->second)) return Value(*i);
        if (const auto* s = std::get_if<std::string>(&it->second)) return Value(*s);
        return std::nullopt; // erased
    }
    const std::string full = prefix_ + std::string(key);
    const int length = lw_ls_get(full.data(), int(full.size()));
    if (length < 0) return std::nullopt;
    const std::string raw = takeStash();
    const std::string_view body = std::string_view(raw).substr(std::min<size_t>(2, raw.size()));
    if (raw.rfind("i:", 0) == 0) {
        if (const auto i = parseInt(body)) return Value(*i);
    } else if (raw.rfind("s:", 0) == 0) {
        return Value(std::string(body));
    }
    return std::nullopt; // another shape: typed in by hand, or not ours
}

bool LocalStoragePrefStore::containsKey(std::string_view key) { return lookup(key).has_value(); }

std::optional<int32_t> LocalStoragePrefStore::findInt(std::string_view key) {
    const auto value = lookup(key);
    if (const auto* i = value ? std::get_if<int32_t>(&*value) : nullptr) return *i;
    return std::nullopt;
}

std::optional<std::string> LocalStoragePrefStore::findString(std::string_view key) {
    auto value = lookup(key);
    if (auto* s = value ? std::get_if<std::string>(&*value) : nullptr) return std::move(*s);
    return std::nullopt;
}

void LocalStoragePrefStore::writeInt(std::string_view key, int32_t value) {
    store(key, "i:" + std::to_string(value), value);
}

void LocalStoragePrefStore::writeString(std::string_view key, std::string_view value) {
    std::string encoded = "s:";
    encoded += value;
    store(key, std::move(encoded), std::string(value));
}

void LocalStoragePrefStore::store(std::string_view key, std::string encoded, Value value) {
    const std::string full = prefix_ + std::string(key);
    if (lw_ls_set(full.data(), int(full.size()), encoded.data(), int(encoded.size())) == 0) {
        if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
        return;
    }
    if (auto* i = std::get_if<int32_t>(&value))
        unsaved_.insert_or_assign(std::string(key), *i);
    else
        unsaved_.insert_or_assign(std::string(key), std::get<std::string>(std::move(value)));
    failed("save", key);
}

void LocalStoragePrefStore::eraseKey(std::string_view key) {
    const std::string full = prefix_ + std::string(key);
    if (lw_ls_remove(full.data(), int(full.size())) == 0) {
        if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
        return;
    }
    unsaved_.insert_or_assign(std::string(key), Erased{});
    failed("delete", key);
}

void LocalStoragePrefStore::eraseAll() {
    unsaved_.clear();
    if (lw_ls_clear(prefix_.data(), int(prefix_.size())) != 0) failed("clear", "");
}

void LocalStoragePrefStore::failed(std::string_view what, std::string_view key) {
    const std::string reason = takeStash();
    // Storage that never worked was reported once at start; each write would only repeat it.
    if (!unavailable_) {
        std::string line = "could not " + std::string(what);
        if (!key.empty()) line += " '" + std::string(key) + "'";
        Log::error("prefs", line + " in the browser's storage (" + reason + "); it lasts for this visit only");
    }
    if (!failed_) {
        failed_ = true;
        if (notify_) notify_(kUnsavedNotice);
    }
}

} // namespace lw
