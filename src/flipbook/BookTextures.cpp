/*
 * Draws the shared textures on demand and keeps them in one static set of slots. Each getter goes
 * through made, which first sees that forgetAll is registered for EVENT_DISPOSE_ALL and then fills
 * its slot if empty. forgetAll disposes the textures and empties the slots, so a Ref taken earlier
 * then points to a disposed texture and has to be asked for again.
 */
#include "flipbook/BookTextures.h"

#include <initializer_list>

#include "platform/gpu/Texture.h"
#include "platform/picture/Drawing.h"
#include "platform/picture/Picture.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::BookTextures {

namespace {

struct Shared {
    Ref<Texture> alignT;
    Ref<Texture> shadowF;
    Ref<Texture> shadowFR;
    bool isListening = false;
};

Shared& shared() {
    static Shared textures;
    return textures;
}

void forgetAll() {
    Shared& textures = shared();
    for (Ref<Texture>* texture : {&textures.alignT, &textures.shadowF, &textures.shadowFR}) {
        if (*texture) (*texture)->dispose();
        *texture = nullptr;
    }
}

void listenForDisposeAll() {
    Shared& textures = shared();
    // Registered once for good: forgetAll empties the slots but leaves the flag and the listener
    // in place.
    if (textures.isListening) return;
    textures.isListening = true;
    ZAssetManager::getInstance()->addEventListener(ZAssetManager::EVENT_DISPOSE_ALL, Function(&forgetAll));
}

/// A texture made from a picture keeps that picture, and so fills itself again after the context is lost.
Ref<Texture> fromDrawing(const Drawing& drawing, int width, int height) {
    return Texture::fromPicture(*drawing.toPicture(width, height));
}

Ref<Texture> gradientTexture(uint32_t color, std::initializer_list<Gradient::Stop> stops, int width,
                             int height) {
    Gradient gradient;
    gradient.stops = stops;
    // The callers write 0 as the colour of each stop; the real one is filled in here.
    for (auto& stop : gradient.stops) stop.color = color;
    const Rect area{0, 0, static_cast<double>(width), static_cast<double>(height)};
    gradient.matrix = Gradient::box(area);
    Drawing drawing;
    drawing.beginGradientFill(gradient);
    drawing.drawRect(area);
    drawing.endFill();
    return fromDrawing(drawing, width, height);
}

Ref<Texture> made(Ref<Texture>& slot, Ref<Texture> (*makeIt)()) {
    listenForDisposeAll();
    if (!slot) slot = makeIt();
    return slot;
}

}  // namespace

Ref<Texture> alignT() {
    return made(shared().alignT, [] {
        constexpr double kRadius = 50;
        Drawing drawing;
        drawing.beginFill(0xFF0000);
        drawing.drawCircle({kRadius, kRadius}, kRadius);
        drawing.endFill();
        // The disc spans 0 to 100 across, and a width of 50 cuts it at its centre.
        return fromDrawing(drawing, 50, 100);
    });
}

Ref<Texture> shadowF() {
    return made(shared().shadowF, [] {
        // Opacity climbs to 0.2 at 178 of 255, about 88 of the 126 pixels, then stays level.
        return gradientTexture(0xFFFFFF, {{0, 0, 0}, {0, 0.1, 127}, {0, 0.2, 178}, {0, 0.2, 255}}, 126, 200);
    });
}

Ref<Texture> shadowFR() {
    return made(shared().shadowFR, [] {
        return gradientTexture(0x000000, {{0, 0.5, 0}, {0, 0.2, 117}, {0, 0, 255}}, 100, 100);
    });
}

}  // namespace quorin::BookTextures
