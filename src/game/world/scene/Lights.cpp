/*
 * Keeps the list of displays that act as lights in the world's darkness, and creates, feeds and
 * disposes the stage light that renders it. Displays enter through addLight, either directly or
 * through displayNameHandle, which recognises them by the start of their name. Inside an animated
 * clip a light clip is replaced by a copy that its timeline cannot move; the copies are cached per
 * source and go when the source is disposed. Calls that reach the stage light check slight first,
 * because it exists only after a light type has been set.
 */
#include <unordered_map>

#include "game/actor/ZGameSprite.h"
#include "game/light/StageLight.h"
#include "game/light/StageLight2.h"
#include "game/light/StageLight3.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldBackground.h"
#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Preferences.h"

namespace quorin {
namespace {

using C = ZWorld;

/// A display whose name begins so is a light that lets the scene show through the darkness.
constexpr std::string_view kEraseLightWord = "擦除光";

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("lightAlphaTo", &C::lightAlphaTo, {{}, 1000})
                          .method("currFlushLight", &C::currFlushLight)
                          .method("addLight", &C::addLight, {{}, {}, nullptr, true})
                          .method("removeLight", &C::removeLight)
                          .method("removeLightByName", &C::removeLightByName)
                          .method("getLightByName", &C::getLightByName)
                          .method("getLightDisplayObjectContainer", &C::getLightDisplayObjectContainer)
                          .field("slight", &C::slight)
                          .field("lightV", &C::lightV)
                          .property("lightType", &C::lightType, &C::setLightType);

Value pointRecord(double x, double y) {
    return Value::record({{"x", x}, {"y", y}});
}

}  // namespace

struct ZWorld::Lights : WorldFacet {
    using WorldFacet::WorldFacet;

    void lightClipGone(const Event& event);
    void dropCopyOf(const DisplayObject& source);
    Ref<ZClip> standAloneCopy(const Ref<ZClip>& source);

    /// The erase light of an animated clip, and the copy that stands in for it.
    std::unordered_map<const Object*, Ref<ZClip>> lightCatch;
    // The map above is keyed by raw address, so these references keep the source clips alive;
    // otherwise a new object could take a freed address and be handed a foreign copy. The two must
    // be changed together.
    std::vector<Ref<DisplayObject>> catchKeys;
};

void ZWorld::setLightType(int type) {
    // At image level 0 neither the type is stored nor a stage light made, so slight stays as it
    // was.
    if (Util::imglevel() == 0) return;
    lightType_ = type;
    // The stage light is made once and reused; a later change of type only switches its style.
    if (!slight) slight = make<StageLight>(Ref(this));
    slight->setStageStype(type);
}

void ZWorld::lightAlphaTo(double num, double time) {
    if (slight) slight->lightAlphaTo(num, time);
}

void ZWorld::currFlushLight() {
    if (slight) slight->flushLight(0);
}

Value ZWorld::addLight(const Ref<DisplayObject>& d, const Ref<Sprite>& p, const Ref<DisplayObject>& srcD,
                       bool isCheckP) {
    if (!d) return nullptr;
    const Ref<DisplayObject> source = srcD ? srcD : d;
    // The layer is marked whether p is the background layer itself or sits directly inside one;
    // deeper nesting is not searched.
    if (auto* layer = dynamic_cast<ZWorldBackground*>(p.get())) {
        layer->isFlushLight = true;
    } else if (const auto parent = p ? p->parent() : nullptr) {
        if (auto* parentLayer = dynamic_cast<ZWorldBackground*>(parent.get()))
            parentLayer->isFlushLight = true;
    }

    for (auto it = lightV.rbegin(); it != lightV.rend(); ++it) {
        const Value record = *it;
        if (record["d"].peek<DisplayObject>() != d.get()) continue;
        // With isCheckP false, or under another container, the existing record comes back
        // untouched, so its place and scale stay as registered.
        if (record["p"].peek<Sprite>() != p.get() || !isCheckP) return record;

        bool changed = false;
        if (source->scaleX() != record["sx"].toNumber() || source->scaleY() != record["sy"].toNumber()) {
            record.set("sx", source->scaleX());
            record.set("sy", source->scaleY());
            d->setScaleX(source->scaleX());
            d->setScaleY(source->scaleY());
            // The stored pw belongs to the old scale, so it is dropped with it.
            record.remove("pw");
            changed = true;
        }
        const Value p1 = record["p1"];
        if (d->x() != p1["x"].toNumber() || d->y() != p1["y"].toNumber()) {
            record.set("p1", pointRecord(d->x(), d->y()));
            record.set("p2", pointRecord(d->x() + d->width(), d->y() + d->height()));
            changed = true;
        }
        // A repeated call that finds nothing moved or rescaled costs no flush.
        if (changed && slight) slight->flushLight();
        return record;
    }

    // A display that is a light in its own right no longer needs the copy that stood in for it.
    if (lights_.isMade()) lights_->dropCopyOf(*d);
    const Value record = Value::record({{"d", d},
                                        {"p", p},
                                        {"p1", pointRecord(d->x(), d->y())},
                                        {"p2", pointRecord(d->x() + d->width(), d->y() + d->height())},
                                        {"sx", source->scaleX()},
                                        {"sy", source->scaleY()}});
    lightV.push_back(record);
    if (const auto clip = d.as<ZClip>()) {
        // A stopped clip is set playing when it becomes a light, and its disposal is listened for
        // so that its record doesn't outlive it.
        if (clip->isStop) clip->play();
        clip->addEventListener(ZClip::EVENT_MC_DISPOSE, lights_->bind(&Lights::lightClipGone));
    }
    if (slight) slight->flushLight();
    return record;
}

// Serves both kinds of clip: a registered light loses its record, and a source loses its cached
// copy. For a clip that is only one of the two, the other step finds nothing.
void ZWorld::Lights::lightClipGone(const Event& event) {
    const auto clip = Ref<ZClip>(dynamic_cast<ZClip*>(event.currentTarget.get()));
    if (!clip) return;
    world.removeLight(clip);
    dropCopyOf(*clip);
}

void ZWorld::Lights::dropCopyOf(const DisplayObject& source) {
    const auto found = lightCatch.find(&source);
    if (found == lightCatch.end()) return;
    const auto copy = found->second;
    // The entry is erased before the copy is disposed, since that disposal can come back here
    // through lightClipGone; the local reference keeps the copy alive meanwhile.
    lightCatch.erase(found);
    std::erase_if(catchKeys, [&](const Ref<DisplayObject>& key) { return key.get() == &source; });
    // Its record goes with it.
    if (copy) copy->dispose();
}

// Matches the container as well as the display, so passing a parent drops the lights registered
// under it. The stage light is not flushed here.
void ZWorld::removeLight(const Ref<DisplayObject>& d) {
    std::erase_if(lightV, [&](const Value& record) {
        return record["d"].peek<DisplayObject>() == d.get() || record["p"].peek<DisplayObject>() == d.get();
    });
}

void ZWorld::removeLightByName(std::string_view name) {
    std::erase_if(lightV, [&](const Value& record) {
        const auto* d = record["d"].peek<DisplayObject>();
        return d && d->name == name;
    });
}

Ref<DisplayObject> ZWorld::getLightByName(std::string_view lightName) const {
    // Searches from the newest, so of several lights with one name the last registered is
    // returned, whereas removeLightByName drops them all.
    for (auto it = lightV.rbegin(); it != lightV.rend(); ++it) {
        const auto d = (*it)["d"].as<DisplayObject>();
        if (d && d->name == lightName) return d;
    }
    return nullptr;
}

Ref<Sprite> ZWorld::getLightDisplayObjectContainer() const {
    return slight ? slight->getLightDisplayObjectContainer() : nullptr;
}

// Turns a display with the erase-light name into a registered light, after delay if that is above
// 0. Other names are ignored.
void ZWorld::displayNameHandle(const Ref<DisplayObject>& d, double delay) {
    if (!d || !d->name.starts_with(kEraseLightWord)) return;
    const bool isRegistered = std::ranges::any_of(
        lightV, [&](const Value& record) { return record["d"].peek<DisplayObject>() == d.get(); });
    // Hidden at once, even when registration is delayed, so the display doesn't show up as an
    // ordinary picture in the meantime.
    if (!isRegistered) d->setVisible(false);
    if (!isNaN(delay) && delay > 0) {
        // The second call gets a delay of 0 and so goes on to register instead of waiting again.
        ZSetTimeout::setTimeout(Function(this, &ZWorld::displayNameHandle), delay, d, 0);
        return;
    }

    // A scene layer has taken it out and registered it already.
    const auto parent = d->parent();
    if (!parent) return;
    Ref<DisplayObject> light = d;
    const auto parentClip = parent.as<ZClip>();
    // The timeline of an animated clip would keep placing the display: its light's place and scale are
    // those of its registration.
    const bool isAnimatedParent = parentClip && parentClip->totalFrame() > 1 && !parent.as<ZGameSprite>();
    const auto source = d.as<ZClip>();
    if (isAnimatedParent && source) {
        const auto copy = lights_->standAloneCopy(source);
        // Colour and alpha are copied here and not in standAloneCopy, so a cached copy picks up
        // the source's present values each time.
        copy->setColor(source->color());
        copy->setAlpha(source->alpha());
        light = copy;
    }
    // Under an animated parent the container check is off, which makes addLight leave an existing
    // record alone.
    addLight(light, parent, d, !isAnimatedParent);
}

Ref<ZClip> ZWorld::Lights::standAloneCopy(const Ref<ZClip>& source) {
    // Reusing the copy keeps a source that is handled repeatedly at one light, since addLight
    // finds its record by the copy's address.
    if (const auto found = lightCatch.find(source.get()); found != lightCatch.end()) return found->second;

    const auto copy = make<ZClip>(source->libObj(), source->mcName());
    copy->completeDispose = source->completeDispose;
    copy->setTimeScale(source->timeScale());
    copy->setScaleX(source->scaleX());
    copy->setScaleY(source->scaleY());
    copy->setPivot(source->pivotX(), source->pivotY());
    copy->name = source->name;
    lightCatch.emplace(source.get(), copy);
    catchKeys.push_back(source);
    // The listener on the source is what ends the copy's life; without it the cache would hold
    // both after the source is disposed.
    source->addEventListener(ZClip::EVENT_MC_DISPOSE, bind(&Lights::lightClipGone));
    return copy;
}

void ZWorld::disposeLights() {
    // The list is emptied before anything is disposed, so a listener that calls removeLight during
    // the loop works on an empty list and not on the one being walked.
    const std::vector<Value> records = std::exchange(lightV, {});
    for (const Value& record : records) {
        if (const auto light = record.opt("d").as<DisplayObject>()) guardQuietly([&] { light->dispose(); });
    }
    if (lights_.isMade()) {
        // The cache is swapped out for the same reason: a dispose event that reaches dropCopyOf
        // finds no entry to erase.
        for (const auto& [source, copy] : std::exchange(lights_->lightCatch, {})) {
            if (copy) guardQuietly([&] { copy->dispose(); });
        }
        lights_->catchKeys.clear();
    }
    // slight is null before its object is disposed, so code running during that disposal sees no
    // stage light.
    if (const auto light = std::exchange(slight, nullptr)) light->dispose();
}

}  // namespace quorin
