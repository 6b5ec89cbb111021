#pragma once
// In-memory PrefStore: what unit tests use, and the last-resort fallback when
// no persistent store can be opened (values then last for this session only).
#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/prefs/PrefStore.h"

namespace lw {

class MemoryPrefStore final : public PrefStore {
public:
    MemoryPrefStore() = default;

    bool ok() const override { return true; }

protected:
    bool containsKey(std::string_view key) override;
    std::optional<int32_t> findInt(std::string_view key) override;
    std::optional<std::string> findString(std::string_view key) override;
    void writeInt(std::string_view key, int32_t value) override;
    void writeString(std::string_view key, std::string_view value) override;
    void eraseKey(std::string_view key) override;
    void eraseAll() override;

private:
    using Value = std::variant<int32_t, std::string>;
    // std::less<> lets lookups take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values_{};
};

} // namespace lw
