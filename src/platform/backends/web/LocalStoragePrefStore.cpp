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
    : prefix_(std::move(prefix)), notify_(std::move(notify)), journalKey_("~" + prefix_ + "journal") {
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
    // Even storage that takes no writes may still be read: a journal's values
    // are then kept in memory for this visit.
    recover();
}

// "J1;" then "c;" when the group cleared every key first, then per key
// "i<key length>:<key><value>;", "s<key length>:<key><value length>:<value>"
// or "d<key length>:<key>". Lengths in bytes, so any byte may appear in a key
// or a text.
std::string LocalStoragePrefStore::encode(const Changes& changes) {
    std::string out = "J1;";
    if (changes.clearAll) out += "c;";
    for (const auto& [key, entry] : changes.entries) {
        const std::string head = std::to_string(key.size()) + ":" + key;
        if (const auto* i = std::get_if<int32_t>(&entry))
            out += "i" + head + std::to_string(*i) + ";";
        else if (const auto* text = std::get_if<std::string>(&entry))
            out += "s" + head + std::to_string(text->size()) + ":" + *text;
        else
            out += "d" + head;
    }
    return out;
}

std::optional<LocalStoragePrefStore::Changes> LocalStoragePrefStore::decode(std::string_view journal) {
    if (journal.substr(0, 3) != "J1;") return std::nullopt;
    journal.remove_prefix(3);
    Changes changes;
    if (journal.substr(0, 2) == "c;") {
        changes.clearAll = true;
        journal.remove_prefix(2);
    }
    // A length, its colon, then that many bytes.
    auto counted = [&journal](std::string& out) {
        const size_t colon = journal.find(':');
        size_t length = 0;
        if (colon == std::string_view::npos) return false;
        const auto [stop, error] = std::from_chars(journal.data(), journal.data() + colon, length);
        if (error != std::errc() || stop != journal.data() + colon || length > journal.size() - colon - 1) return false;
        out.assign(journal.substr(colon + 1, length));
        journal.remove_prefix(colon + 1 + length);
        return true;
    };
    while (!journal.empty()) {
        const char op = journal.front();
        journal.remove_prefix(1);
        std::string key;
        if (!counted(key)) return std::nullopt;
        if (op == 'd') {
            changes.entries.insert_or_assign(std::move(key), Erased{});
        } else if (op == 's') {
            std::string text;
            if (!counted(text)) return std::nullopt;
            changes.entries.insert_or_assign(std::move(key), std::move(text));
        } else if (op == 'i') {
            const size_t end = journal.find(';');
            const auto value = end == std::string_view::npos ? std::nullopt : parseInt(journal.substr(0, end));
            if (!value) return std::nullopt;
            changes.entries.insert_or_assign(std::move(key), *value);
            journal.remove_prefix(end + 1);
        } else {
            return std::nullopt;
        }
    }
    return changes;
}

void LocalStoragePrefStore::recover() {
    const int length = lw_ls_get(journalKey_.data(), int(journalKey_.size()));
    if (length < 0) return;
    const std::string journal = takeStash();
    const auto changes = decode(journal);
    if (!changes) {
        // Ours are whole (one setItem); this one was edited by hand.
        Log::warning("prefs", "a journal of saved writes in the browser's storage is unreadable; it was removed");
        lw_ls_remove(journalKey_.data(), int(journalKey_.size()));
        return;
    }
    Log::info("prefs", "finishing a group of saved writes that the last visit did not complete");
    if (apply(*changes))
        lw_ls_remove(journalKey_.data(), int(journalKey_.size()));
    else
        stuck_ = *changes;
}

bool LocalStoragePrefStore::writeJournal(const Changes& changes) {
    const std::string journal = encode(changes);
    return lw_ls_set(journalKey_.data(), int(journalKey_.size()), journal.data(), int(journal.size())) == 0;
}

std::optional<LocalStoragePrefStore::Value> LocalStoragePrefStore::lookup(std::string_view key) {
    if (batching_) {
        if (const auto it = pending_.entries.find(key); it != pending_.entries.end()) {
            if (const auto* i = std::get_if<int32_t>(&it->second)) return Value(*i);
            if (const auto* s = std::get_if<std::string>(&it->second)) return Value(*s);
            return std::nullopt; // erased in this group
        }
        if (pending_.clearAll) return std::nullopt;
    }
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

void LocalStoragePrefStore::writeInt(std::string_view key, int32_t value) { change(key, value); }

void LocalStoragePrefStore::writeString(std::string_view key, std::string_view value) {
    change(key, std::string(value));
}

void LocalStoragePrefStore::eraseKey(std::string_view key) { change(key, Erased{}); }

void LocalStoragePrefStore::eraseAll() {
    if (batching_) {
        pending_ = Changes{true, {}};
        return;
    }
    save(Changes{true, {}});
}

void LocalStoragePrefStore::change(std::string_view key, Entry entry) {
    if (batching_) {
        pending_.entries.insert_or_assign(std::string(key), std::move(entry));
        return;
    }
    Changes one;
    one.entries.emplace(std::string(key), std::move(entry));
    save(std::move(one));
}

void LocalStoragePrefStore::beginBatch() {
    batching_ = true;
    pending_ = {};
}

void LocalStoragePrefStore::commitBatch() {
    batching_ = false;
    Changes changes = std::move(pending_);
    pending_ = {};
    if (changes.clearAll || !changes.entries.empty()) save(std::move(changes));
}

void LocalStoragePrefStore::save(Changes changes) {
    if (stuck_) {
        // The journal left in storage must stay the newest word on its keys.
        if (changes.clearAll) {
            stuck_ = std::move(changes);
        } else {
            for (auto& [key, entry] : changes.entries) stuck_->entries.insert_or_assign(key, std::move(entry));
        }
        changes = *stuck_;
    }
    const bool journaled = stuck_ || (changes.clearAll ? 1u : 0u) + changes.entries.size() > 1;
    if (journaled && !writeJournal(changes)) {
        // Nothing of the group reached storage: keep all of it for this visit.
        const std::string reason = takeStash();
        for (auto& [key, entry] : changes.entries) unsaved_.insert_or_assign(key, std::move(entry));
        // Storage that never worked was reported once at start.
        if (!unavailable_)
            Log::error("prefs", "could not save a group of " + std::to_string(changes.entries.size()) +
                                    " writes in the browser's storage (" + reason + "); it lasts for this visit only");
        if (!failed_) {
            failed_ = true;
            if (notify_) notify_(kUnsavedNotice);
        }
        return;
    }
    const bool applied = apply(changes);
    if (!journaled) return;
    if (applied) {
        lw_ls_remove(journalKey_.data(), int(journalKey_.size()));
        stuck_.reset();
    } else {
        stuck_ = std::move(changes);
    }
}

bool LocalStoragePrefStore::apply(const Changes& changes) {
    bool ok = true;
    if (changes.clearAll) {
        unsaved_.clear();
        if (lw_ls_clear(prefix_.data(), int(prefix_.size())) != 0) {
            failed("clear", "");
            ok = false;
        }
    }
    for (const auto& [key, entry] : changes.entries) {
        const std::string full = prefix_ + key;
        int rc = 0;
        if (const auto* i = std::get_if<int32_t>(&entry)) {
            const std::string encoded = "i:" + std::to_string(*i);
            rc = lw_ls_set(full.data(), int(full.size()), encoded.data(), int(encoded.size()));
        } else if (const auto* text = std::get_if<std::string>(&entry)) {
            const std::string encoded = "s:" + *text;
            rc = lw_ls_set(full.data(), int(full.size()), encoded.data(), int(encoded.size()));
        } else {
            rc = lw_ls_remove(full.data(), int(full.size()));
        }
        if (rc == 0) {
            if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
            continue;
        }
        unsaved_.insert_or_assign(key, entry);
        failed(std::holds_alternative<Erased>(entry) ? "delete" : "save", key);
        ok = false;
    }
    return ok;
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
