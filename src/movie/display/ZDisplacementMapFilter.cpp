/*
 * Prepares wave maps and shares them through a static cache keyed by size and wave count. The
 * options are read before the key is built, because the wave count is part of it. Each filter
 * keeps a reference to its map until dispose, while disposeAll frees the textures themselves.
 */
#include "movie/display/ZDisplacementMapFilter.h"

#include <map>

#include "movie/ZTexture.h"
#include "platform/display/DisplayObject.h"
#include "platform/gpu/RootTexture.h"
#include "platform/picture/Picture.h"
#include "tooles/util/Pictures.h"

namespace quorin {
namespace {

/// By "width_height_waves". Never destroyed, since textures must not outlast the GPU's own statics.
std::map<std::string, Ref<Texture>>& maps() {
    static auto& cache = *new std::map<std::string, Ref<Texture>>;
    return cache;
}

Ref<Texture> makeMap(int width, int height, double waves) {
    const auto map = ZTexture::fromBitmapData(Util::getWaterBitmapData(width, height, waves));
    if (!map) return nullptr;

    // The texture owns the callback, and so outlives it.
    RootTexture* const root = &map->root();
    // The callback keeps only the numbers and computes the bitmap again when the texture is
    // restored, so no copy of the pixels is held.
    root->setOnRestore([=] { root->upload(*Util::getWaterBitmapData(width, height, waves)); });
    return map;
}

}  // namespace

void ZDisplacementMapFilter::construct(const Ref<DisplayObject>& d, const Value& o, double _w, double _h) {
    const Value op = o.opt("op");
    wpx = op.opt("wpx").numberOr(wpx);
    wn = op.opt("wn").numberOr(wn);
    ws = op.opt("ws").numberOr(ws);

    const int width = std::max(toInt(givenOr(_w, d->width() * 2)), 1);
    // An omitted height is NaN and stays NaN when doubled, so the fallback applies: a display of
    // 100 by 40 gets a map of 200 by 120. The lower bound of 1 covers displays without a size.
    const int height = std::max(toInt(givenOr(_h * 2, d->height() * 3)), 1);
    Ref<Texture>& shared = maps()[fmt::format("{}_{}_{}", width, height, wn)];
    // A map that could not be made leaves a null entry, so the next filter with the same key tries
    // again.
    if (!shared) shared = makeMap(width, height, wn);
    map_ = shared;
}

void ZDisplacementMapFilter::start() {
    if (!isDisposed()) AnimationClock::add(this);
}

void ZDisplacementMapFilter::dispose() {
    AnimationClock::remove(this);
    map_ = nullptr;
    Object::dispose();
}

void ZDisplacementMapFilter::disposeAll() {
    // The cache is emptied before the textures go, so a later construct makes a new map and does
    // not find a disposed one.
    for (const auto& [key, map] : std::exchange(maps(), {}))
        if (map) map->dispose();
}

}  // namespace quorin
