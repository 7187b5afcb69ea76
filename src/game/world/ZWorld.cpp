/*
 * Builds the world's content as a stack of layers and sorts the layers of a scene clip into
 * backdrop groups by words in their names. `construct()` first makes the fixed layers, because the
 * groups are inserted relative to them, and then lets `setMovieObject()` fill the groups. Groups
 * other than the main one, and the extra effect layers, are made on first demand and inserted at
 * their place in the stack. View size and opening zoom wait until the world is added to the stage.
 */
#include "game/world/ZWorld.h"

#include "game/camera/CameraLogic.h"
#include "game/effect/HitTextEffect.h"
#include "game/world/JumpLineLogic.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorldBackground.h"
#include "game/world/ZWorldContent.h"
#include "hitcheck/GameHitCheck.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Screen.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Hooks.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

// The world as a whole: its making, the scene clip that it is built from, and its stack of layers.

namespace quorin {
namespace {

using C = ZWorld;

constexpr std::string_view kRootClip = "root";
constexpr std::string_view kBackWord = "后景";
constexpr std::string_view kMiddleWord = "中景";
// This word ends in the front word, so a name such as "光前景1" contains both, and `groupFor()` has
// to test for this one first.
constexpr std::string_view kLightFrontWord = "光前景";
constexpr std::string_view kFrontWord = "前景";
constexpr std::string_view kStoppedWord = "_stop";
constexpr std::string_view kIconWord = "ico";
constexpr std::string_view kTouchQuadName = "touchQuad";
constexpr std::string_view kEffectLibrary = "effect";
constexpr uint32_t kTouchQuadColor = 0xFFFFFF;
/// In design units a frame.
constexpr double kGravity = 2;

// The constructor entry takes two arguments, so a world made through it keeps the default of the
// third parameter of `construct()`.
const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .constructor<Value, std::string>({{}, ""})
                          .staticField("instance", &ZWorld::instance)
                          .staticField("forceLine", &ZWorld::forceLine)
                          .staticField("playWeather", &ZWorld::playWeather)
                          .constant("DEFAULT_HEIGHT_CM", ZWorld::DEFAULT_HEIGHT_CM)
                          .constant("EVENT_CLICK_FLOOR", ZWorld::EVENT_CLICK_FLOOR)
                          .constant("EVENT_CAMERA_MOVE", ZWorld::EVENT_CAMERA_MOVE)
                          .constant("EVENT_CAMERA_SCALE", ZWorld::EVENT_CAMERA_SCALE)
                          .constant("EVENT_REMOVE_AREA", ZWorld::EVENT_REMOVE_AREA)
                          .constant("EVENT_LIGHT", ZWorld::EVENT_LIGHT)
                          .constant("EVENT_IN", ZWorld::EVENT_IN)
                          .constant("EVENT_REMOVE_PERSON", ZWorld::EVENT_REMOVE_PERSON)
                          .constant("EVENT_ADD_PERSON", ZWorld::EVENT_ADD_PERSON)
                          .constant("EVENT_DISPOSE", ZWorld::EVENT_DISPOSE)
                          .constant("EVENT_FLUSH_DEPTH", ZWorld::EVENT_FLUSH_DEPTH)
                          .constant("EVENT_JUMPLINE_END", ZWorld::EVENT_JUMPLINE_END)
                          .constant("EVENT_DIE_PERSON", ZWorld::EVENT_DIE_PERSON)
                          .constant("EVENT_HIT_PROP", ZWorld::EVENT_HIT_PROP)
                          .constant("EVENT_STORY_LOCK_CAMERA_MODIFY", ZWorld::EVENT_STORY_LOCK_CAMERA_MODIFY)
                          .method("setMovieObject", &C::setMovieObject, {{}, ""})
                          .method("getTopSp", &C::getTopSp)
                          .method("getTopSp2", &C::getTopSp2)
                          .method("getAllTopSp", &C::getAllTopSp)
                          .method("getLightSp", &C::getLightSp)
                          .method("getMiddleBackgroundSp", &C::getMiddleBackgroundSp)
                          .field("libObj", &C::libObj)
                          .field("mcName", &C::mcName)
                          .field("mcObj", &C::mcObj)
                          .field("zwc", &C::zwc)
                          .field("bBgSp", &C::bBgSp)
                          .field("mosterSp3", &C::mosterSp3)
                          .field("touchQuad", &C::touchQuad)
                          .field("bgSp", &C::bgSp)
                          .field("shadowSp", &C::shadowSp)
                          .field("floorSp", &C::floorSp)
                          .field("mosterSp2", &C::mosterSp2)
                          .field("mBgSp", &C::mBgSp)
                          .field("mosterSp", &C::mosterSp)
                          .field("fBgSp", &C::fBgSp)
                          .field("lfBgSp", &C::lfBgSp)
                          .field("he", &C::he)
                          .field("he2", &C::he2)
                          .field("hitCheck", &C::hitCheck)
                          .field("lockPosition", &C::lockPosition);

// The actor layers pass true; the shadow, floor, effect and light layers take the default.
Ref<FloorSprite> newLayer(bool isNoShake = false) {
    return make<FloorSprite>(isNoShake);
}

}  // namespace

// The scene facet's own state: the layers made on demand, and the steps that sort a scene into
// groups. It reaches the rest through `world`.
struct ZWorld::Layers : WorldFacet {
    using WorldFacet::WorldFacet;

    /// Puts a new layer on top of the content, under the light-front group when `isUnderLightFront`.
    void putOnTop(const Ref<DisplayObject>& layer, bool isUnderLightFront) const;
    void fileLayer(const Value& layer);
    Ref<ZBackground> groupFor(std::string_view layerName);
    void hideIcons() const;
    void onStage(const Event& event);

    // These five stay null until their getter is first called, and each getter then keeps giving
    // the same layer.
    Ref<FloorSprite> topSp;
    Ref<FloorSprite> topSp2;
    Ref<FloorSprite> alltopSp;
    Ref<FloorSprite> lightSp;
    Ref<Sprite> middleSp;
};

ZWorld::~ZWorld() = default;

void ZWorld::construct(const Value& library, std::string_view clipName, bool) {
    if (const auto screen = Screen::current()) Util::setStage(screen->stage());
    setCameraScaleNum(1);
    // Registered before any scene clip is made, so that displays named while the layers are being
    // built are reported to this world too.
    ZClip::addDisplayNameListener(Function(this, &ZWorld::displayNameHandle));

    zwc = make<ZWorldContent>(Ref(this));
    addChild(zwc);
    he = make<HitTextEffect>(zwc);
    // One hook shared by all clips: the newest world takes it over from the one before.
    Util::addAroundSound = Function(this, &ZWorld::addAroundSound);
    isJumpLine = true;

    touchQuad = make<Quad>(1, 1, kTouchQuadColor);
    touchQuad->name = kTouchQuadName;
    // It takes touches without being seen, since it lies over the back group.
    touchQuad->setAlpha(0);
    zwc->addChild(touchQuad);
    bgSp = make<ZBackground>();
    zwc->addChild(bgSp);
    shadowSp = newLayer();
    // A touch on a shadow has to pass through to what lies below it.
    shadowSp->setTouchable(false);
    zwc->addChild(shadowSp);
    floorSp = newLayer();
    zwc->addChild(floorSp);
    isCheckRightBorder = true;
    isCheckLeftBorder = true;
    hitCheck = make<GameHitCheck>(Ref(this));
    mosterSp2 = newLayer(true);
    zwc->addChild(mosterSp2);
    // The front lane goes in last and so lies over the back lane. The content now holds, from the
    // bottom, `touchQuad`, `bgSp`, `shadowSp`, `floorSp`, `mosterSp2` and `mosterSp`; the
    // on-demand groups and layers are placed around these.
    mosterSp = newLayer(true);
    zwc->addChild(mosterSp);
    mosters.clear();
    persons.clear();
    worldSprites.clear();

    // The layers are built while `instance` still names the previous world: they are handed this one.
    setMovieObject(library, clipName);
    const Value effects =
        ZAssetManager::instance ? ZAssetManager::instance->getLibObj(kEffectLibrary) : Value();
    // Without the effect library both shadow textures stay as they are, and `setShadowTexture()`
    // can supply them later.
    if (effects.isPresent()) {
        shadowT = ZAssetManager::instance->getLibTexture(effects, "阴影");
        shadowT2 = ZAssetManager::instance->getLibTexture(effects, "阴影2");
    }
    instance = this;
    powerScale = Util::powerScale;
    // Not kept in the facet: a step holds the world, and the facet is the world's, so a kept one would keep
    // the world alive for ever. A step bound again is equal to the first, which is enough to remove it.
    addEventListener(EVENT_ADDED_TO_STAGE, layers_->bind(&Layers::onStage));
    // Has to follow `setMovieObject()`: the icons are found by name among the displays that it
    // builds.
    layers_->hideIcons();
}

void ZWorld::Layers::onStage(const Event&) {
    // The opening size and zoom are set once; adding the world to a stage again does not reset the
    // camera.
    world.removeEventListener(EVENT_ADDED_TO_STAGE, bind(&Layers::onStage));
    // A size that the caller has already set is kept; only an unset one is taken from the stage.
    if (isNaN(world.width())) world.setWidth(Util::stageW);
    if (isNaN(world.height())) world.setHeight(Util::stageH);
    // Zooms about the left end of the view's bottom edge. The height is passed as a coordinate, so
    // it must no longer be NaN at this point.
    world.cameraScale(world.srcCamera, 0, world.height(), 1, 1);
    world.setSrcCamerScale(world.srcCamera);
}

// Designers place icons where they belong and let them show only as the hero comes near.
void ZWorld::Layers::hideIcons() const {
    for (const Value& group : world.areaBorders) {
        for (const auto& [id, borders] : group.entries()) {
            // The word may stand anywhere in the id: "ico_shop" and "shop_ico2" both match.
            if (!text::contains(id.view(), kIconWord)) continue;
            if (const auto icon = Util::findDisplayByName(&world, id.view()).as<ZClip>()) icon->setAlpha(0);
        }
    }
}

void ZWorld::setMovieObject(const Value& library, std::string_view clipName) {
    mcName = clipName.empty() ? std::string(kRootClip) : std::string(clipName);
    libObj = library.isText() && ZAssetManager::instance ? ZAssetManager::instance->getLibObj(library.view())
                                                         : library;
    mcObj = libObj.opt("mcObjs").opt(mcName);

    // Only the contents go. The groups stay in the stack, so for a second scene `groupFor()` fills
    // those it finds and makes only the ones still null.
    Util::clearDisposeDisplay(bgSp);
    // On the call from `construct()` all four are still null.
    for (const auto& group : {fBgSp, mBgSp, bBgSp, lfBgSp}) Util::clearDisposeDisplay(group);
    // Read from `Util`, not from the member `powerScale`, which `construct()` sets only after this
    // call. A power scale of 1.5 gives a gravity of 3.
    gravity = kGravity * Util::powerScale;
    force = 0;
    const Value property = mcObj.opt("property");
    // A scene without a default scale of its own uses 1.
    srcCamera = property.opt("dcs").numberOr(1);
    JumpLineLogic::jumpTargetScale = property.opt("duls").numberOr(JumpLineLogic::srcJumpTargetScale);

    for (const Value& layer : mcObj.opt("layers").items()) {
        // Each layer has its own guard, so a failure in one does not keep the others from being
        // built.
        guard("ZWorldInitErr:", [&] { layers_->fileLayer(layer); });
    }
    // The base scale starts at the scene's default. Momentary zooms return to it, so a value left
    // from the previous scene must not survive.
    srcCameraScale = srcCamera;
    checkBgScale();
    // Puts the zoom back to 1 for the new scene; on the first one, `onStage()` then moves to the
    // scene's default scale.
    cameraScale(1, 0, 0);
}

void ZWorld::Layers::fileLayer(const Value& layer) {
    const auto background = make<ZWorldBackground>(world.libObj, layer, Ref(&world));
    // The first record of the layer names the whole layer. A layer that is not a list gets an
    // empty name and so lands in the main group.
    const std::string layerName = layer.isList() ? layer[0].opt("mcName").str() : "";
    groupFor(layerName)->addChild(background);
    // The word only adds a stop and has no say in the group: "前景_stop" joins the front group and
    // stands still.
    if (text::contains(layerName, kStoppedWord)) background->stop();
}

// The first rule that matches wins, so a light-front layer never joins the front group.
Ref<ZBackground> ZWorld::Layers::groupFor(std::string_view layerName) {
    auto& zw = world;
    const auto& content = zw.zwc;
    if (text::contains(layerName, kBackWord)) {
        if (!zw.bBgSp) {
            zw.mosterSp3 = newLayer(true);
            // Both go in at index 0, the group second, so the group ends at the very bottom with
            // the actor layer directly over it and `touchQuad` above both. Swapping the two
            // insertions would put the actors behind the backdrop.
            content->addChildAt(zw.mosterSp3, 0);
            zw.bBgSp = make<ZBackground>();
            content->addChildAt(zw.bBgSp, 0);
        }
        return zw.bBgSp;
    }
    if (text::contains(layerName, kMiddleWord)) {
        if (!zw.mBgSp) {
            zw.mBgSp = make<ZBackground>();
            // Taking the index of the front lane pushes that lane up by one. With the front lane
            // at 5, the group gets 5 and the lane 6, which leaves the group between the two lanes.
            content->addChildAt(zw.mBgSp, content->getChildIndex(zw.mosterSp));
        }
        return zw.mBgSp;
    }
    if (text::contains(layerName, kLightFrontWord)) {
        if (!zw.lfBgSp) {
            zw.lfBgSp = make<ZBackground>();
            // Appended at the top; `putOnTop()` later keeps it above the layers that ask to lie
            // under it.
            content->addChild(zw.lfBgSp);
        }
        return zw.lfBgSp;
    }
    if (text::contains(layerName, kFrontWord)) {
        if (!zw.fBgSp) {
            zw.fBgSp = make<ZBackground>();
            putOnTop(zw.fBgSp, true);
        }
        return zw.fBgSp;
    }
    return zw.bgSp;
}

void ZWorld::Layers::putOnTop(const Ref<DisplayObject>& layer, bool isUnderLightFront) const {
    const auto& content = world.zwc;
    content->addChild(layer);
    // Adding a child that is already there moves it to the top: after [light-front, new], the
    // content reads [new, light-front].
    if (isUnderLightFront && world.lfBgSp) content->addChild(world.lfBgSp);
}

Ref<FloorSprite> ZWorld::getTopSp() {
    // Without the content there is nothing to insert into, and the getter gives null. The same
    // holds for the three getters below.
    if (!layers_->topSp && zwc) {
        layers_->topSp = newLayer();
        // The index is looked up at the time of the call, since groups inserted further down shift
        // the lanes. One above the front lane keeps the effects directly over its actors.
        zwc->addChildAt(layers_->topSp, zwc->getChildIndex(mosterSp) + 1);
    }
    return layers_->topSp;
}

Ref<FloorSprite> ZWorld::getTopSp2() {
    if (!layers_->topSp2 && zwc) {
        layers_->topSp2 = newLayer();
        // Directly above the back lane, and so below the middle group, whichever of the two is
        // made first.
        zwc->addChildAt(layers_->topSp2, zwc->getChildIndex(mosterSp2) + 1);
    }
    return layers_->topSp2;
}

Ref<FloorSprite> ZWorld::getAllTopSp() {
    if (!layers_->alltopSp && zwc) {
        layers_->alltopSp = newLayer();
        // Goes over the light-front group too, unlike the light layer, which asks to stay below
        // it.
        layers_->putOnTop(layers_->alltopSp, false);
    }
    return layers_->alltopSp;
}

Ref<FloorSprite> ZWorld::getLightSp() {
    if (!layers_->lightSp && zwc) {
        layers_->lightSp = newLayer();
        layers_->putOnTop(layers_->lightSp, true);
    }
    return layers_->lightSp;
}

Ref<Sprite> ZWorld::getMiddleBackgroundSp() {
    if (!layers_->middleSp && bgSp) {
        layers_->middleSp = make<Sprite>();
        // Just above the lowest backdrop: with three layers it goes to index 1, and in an empty
        // group to 0, because index 1 would lie past the end.
        bgSp->addChildAt(layers_->middleSp, std::min(1, bgSp->numChildren()));
    }
    return layers_->middleSp;
}

}  // namespace quorin
