// The page's content reader on arbitrary bytes: the compiled JSON form (the
// input as it is, or behind the form's magic so that every input reaches the
// values) and the pack that holds the files. Whatever decodes must encode
// again to a form that decodes to the same tree, and a pack that opens must
// have its scenes and templates read (or refused with a message).
#include "FuzzSupport.h"

#include "platform/core/BinaryJson.h"
#include "platform/core/Content.h"
#include "platform/core/SceneDesc.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace {

void decodeAndBack(std::string_view bytes) {
    std::string error;
    const auto value = lw::BinaryJson::decode(bytes, "fuzz.json", &error);
    if (!value) {
        if (error.empty()) lw::fuzz::fail("compiled bytes were refused without a message");
        return;
    }
    std::string again;
    if (!lw::BinaryJson::encode(*value, &again, &error)) lw::fuzz::fail("a decoded tree does not encode");
    const auto back = lw::BinaryJson::decode(again, "again.json", &error);
    if (!back) lw::fuzz::fail("an encoded tree does not decode");
    // The dump writes every number back exactly (bytes that are not UTF-8 it
    // replaces; the encodings compared below see those).
    const auto replace = nlohmann::json::error_handler_t::replace;
    if (back->dump(-1, ' ', false, replace) != value->dump(-1, ' ', false, replace))
        lw::fuzz::fail("a tree came back different");
    std::string third;
    if (!lw::BinaryJson::encode(*back, &third, &error) || third != again)
        lw::fuzz::fail("the same tree encoded to different bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string magic;
    lw::BinaryJson::encode(nullptr, &magic, nullptr);
    magic.pop_back(); // the magic of the form, without the null's tag
    decodeAndBack(bytes);
    if (!lw::BinaryJson::isEncoded(bytes)) decodeAndBack(magic + bytes);

    std::string error;
    auto content = lw::Content::openPack("fuzz.data", bytes, &error);
    if (!content) {
        if (error.empty()) lw::fuzz::fail("a pack was refused without a message");
        return 0;
    }
    for (const std::string& name : content->sceneNames()) {
        lw::SceneDesc desc;
        error.clear();
        if (!content->sceneDesc(name, &desc, &error) && error.empty()) lw::fuzz::fail("a scene was refused without a message");
    }
    for (const std::string& name : content->templateNames()) {
        error.clear();
        if (!content->findTemplate(name, &error) && error.empty()) lw::fuzz::fail("a template was refused without a message");
    }
    return 0;
}
