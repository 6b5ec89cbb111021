/*
 * Flattens a world's visible GUI into one ordered list of quads, rebuilt from nothing on each
 * build. Screen images and texts are gathered into a temporary list, sorted together and turned
 * into quads first. Canvas elements are appended afterwards in the order their canvases hand them
 * out, so depth never lifts a screen image or text above them. An image gives at most one quad,
 * while a text gives one for each glyph.
 */
#include "platform/gui/GuiDrawList.h"

#include "platform/core/SharedSort.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ScreenImage.h"
#include "platform/gui/ScreenText.h"
#include "platform/gui/UIImage.h"
#include "platform/gui/UILabel.h"

#include <algorithm>
#include <cstdint>

namespace lw {

namespace {
void addText(std::vector<GuiQuad>& out, const TextLayout& layout, const Color& color) {
    for (const GlyphQuad& g : layout.quads) out.push_back({nullptr, layout.atlas, g.rect, g.uv, color});
}
} // namespace

void GuiDrawList::build(const World& world, float w, float h) {
    quads_.clear();

    // Exactly one of image and text is set, and the emitting loop tells the two apart by testing
    // image for null.
    struct Flat {
        float depth;
        int kind; // images before texts at equal depth
        uint64_t serial; // then object creation order, which is scene order for loaded scenes
        const ScreenImage* image;
        const ScreenText* text;
    };
    std::vector<Flat> flat;
    for (const ScreenImage* s : ScreenImage::allEnabled(world))
        if (s->visible()) flat.push_back({s->depth(), 0, s->object().serial(), s, nullptr});
    for (const ScreenText* s : ScreenText::allEnabled(world))
        if (s->visible()) flat.push_back({s->depth(), 1, s->object().serial(), nullptr, s});
    // Kind is compared before serial: at equal depth an image with serial 9 still goes before a
    // text with serial 3.
    sharedStableSort(flat.begin(), flat.end(), [](const Flat& a, const Flat& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.serial < b.serial;
    });
    for (const Flat& f : flat) {
        if (f.image) {
            const Rect r = f.image->screenRect(w, h);
            if (!r.empty()) quads_.push_back({f.image->textureData(), nullptr, r, {0, 0, 1, 1}, f.image->drawColor()});
        } else {
            addText(quads_, f.text->layout(w, h), f.text->color);
        }
    }

    for (const Canvas* c : Canvas::allActive(world))
        for (const CanvasElement* e : c->elements()) {
            if (const auto* img = dynamic_cast<const UIImage*>(e)) {
                if (!img->visible()) continue;
                // fillRect() and fillUv() cut by the same fill, so a left-to-right bar at 0.25
                // shows the left quarter of its picture instead of squeezing the whole into it.
                const Rect r = img->fillRect(w, h);
                if (!r.empty()) quads_.push_back({img->pictureData(), nullptr, r, img->fillUv(), img->color});
            } else if (const auto* label = dynamic_cast<const UILabel*>(e)) {
                if (label->visible()) addText(quads_, label->layout(w, h), label->color);
            }
        }
}

} // namespace lw
