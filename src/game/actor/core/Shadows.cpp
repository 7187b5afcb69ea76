/*
 * Turns the current frame of an actor into a reusable picture, from which it builds the
 * afterimages of a trail and the silhouette on the floor. getCurrShadowObj finds or renders the
 * snapshot that addGhost and makeSilhouette use, while an ellipse needs only a texture and a
 * width. Snapshots are kept by frame in the record of the clip or skin; the trail's timer and the
 * shadow image belong to the actor. flushShadowImg makes the image when there is none and
 * otherwise only moves it, so a change of type has to drop the old image first.
 */
#include "game/actor/ZGameSprite.h"
#include "game/combat/Ghost.h"
#include "game/light/ShadowLogic.h"
#include "game/light/ZShadowImg.h"
#include "game/world/ZWorld.h"
#include "movie/display/ZImage.h"
#include "runtime/ClassInfo.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/State.h"

// Still pictures of an actor's frames, and the afterimages and shadows that are made of them.

namespace quorin {
namespace {

using C = ZGameSprite;

// With this type flushShadowImg makes no image at all.
constexpr int kNoShadow = -1;
constexpr int kEllipse = 0;
constexpr int kSilhouette = 1;

/// In design pixels.
constexpr double kSnapshotHeight = 200;
/// With more rendered frames than this in one cache, the oldest few go.
constexpr int kMostSnapshots = 100;
constexpr int kSnapshotsDropped = 15;

constexpr double kSilhouetteAlpha = 0.4;
/// It lies on the floor, upside down.
constexpr double kSilhouetteScaleY = -0.2;

/// The member of a record, which is made first when it is missing.
Value memberOrNew(const Value& record, Key key, const Value& fresh = Value::record()) {
    // The default for a fresh member is evaluated at each call, so two records never come to share
    // one new member.
    if (record[key].isAbsent()) record.set(key, fresh);
    return record[key];
}

// Files a rendered frame under its number and notes it as the newest. getCurrShadowObj calls this
// only when the frame has no live texture, so the entry that put replaces has nothing left to
// dispose.
void keepSnapshot(const Value& holder, int frame, const Value& snapshot) {
    const Value byFrame = memberOrNew(holder, "shadowObj");
    const auto order = memberOrNew(holder, "shadowCatchArr", Value::list()).as<List>();
    byFrame.put(frame, snapshot);
    // Taken out before it is added again, so a frame that is rendered anew stands in the order
    // once and counts as young.
    order->remove(frame);
    order->push(frame);
    if (order->size() <= kMostSnapshots) return;

    // The 101st frame sends the 15 oldest away and leaves 86, so the next clearing is 15 new
    // frames off. Their textures are disposed here because the cache is what keeps them.
    for (int i = 0; i < kSnapshotsDropped; ++i) {
        const Text oldest = order->shift().toKey();
        if (const auto texture = byFrame[oldest].opt("t").as<Texture>()) texture->dispose();
        byFrame.remove(oldest);
    }
}

/// Gives a picture of a snapshot the pivot and the scale at which it covers the actor.
void coverActor(DisplayObject& picture, const ZGameSprite& actor, const Value& snapshot) {
    // The `s` of a lone image is that image's scale; that of a rendered frame is the reverse.
    const double s = snapshot["s"].toNumber();
    // Texels of the picture for one unit of the actor. A rendered frame with s = 0.5 gives 0.5: a
    // pivot 40 units from the snapshot's x lies at texel 20, and an actor at scale 1 needs a
    // picture at scale 2. A lone image with s = 2 gives the same 0.5.
    const double texelsPerUnit = snapshot["img"].isPresent() ? 1 / s : s;
    picture.setPivot((actor.pivotX() - snapshot["x"].toNumber()) * texelsPerUnit,
                     (actor.pivotY() - snapshot["y"].toNumber()) * texelsPerUnit);
    picture.setScaleX(actor.scaleX() / texelsPerUnit);
    picture.setScaleY(actor.scaleY() / texelsPerUnit);
}

void placeGhost(Ghost& ghost, const ZGameSprite& actor, const Value& snapshot) {
    if (const auto image = snapshot["img"].as<DisplayObject>()) {
        // The image's own transformation comes first and the actor's second, which takes the
        // image's points into the layer of the actor.
        const Matrix matrix = image->transformationMatrix().then(actor.transformationMatrix());
        ghost.setTransformationMatrix(matrix);
        ghost.setPivot(actor.pivotX(), actor.pivotY());
        // The new pivot is put where the matrix takes that point, so the picture stays in place
        // while its pivot becomes the actor's. The matrix has to be set before this, as it would
        // overwrite the position.
        ghost.setPosition(matrix.transformPoint({actor.pivotX(), actor.pivotY()}));
    } else {
        coverActor(ghost, actor, snapshot);
        ghost.setRotation(actor.rotation());
        ghost.setPosition(actor.x(), actor.superY());
    }
}

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("getCurrShadowObj", &C::getCurrShadowObj)
                          .method("ghostStart", &C::ghostStart)
                          .method("ghostStop", &C::ghostStop)
                          .method("ghostInit", &C::ghostInit)
                          .property("shadowType", &C::shadowType, &C::setShadowType)
                          .property("shadowColor", &C::shadowColor, &C::setShadowColor)
                          .property("shadowT", &C::shadowT, &C::setShadowT)
                          .method("getShadowObj", &C::getShadowObj)
                          .method("flushShadowImg", &C::flushShadowImg)
                          .method("flushShadowPosition", &C::flushShadowPosition)
                          .method("flushShadowLight", &C::flushShadowLight)
                          .field("isStopGhost", &C::isStopGhost)
                          .field("effectGhost", &C::effectGhost)
                          .field("ghostAl", &C::ghostAl)
                          .field("ghostInterval", &C::ghostInterval)
                          .field("ghostBlend", &C::ghostBlend)
                          .field("ghostColor", &C::ghostColor)
                          .field("ghostObj", &C::ghostObj)
                          .field("shadow", &C::shadow)
                          .property("shadowImg", [](C& actor) { return actor.shadowImg; })
                          .field("shadowWScale", &C::shadowWScale)
                          .field("shadowImgY", &C::shadowImgY)
                          .field("defShadowAL", &C::defShadowAL)
                          .property("sl", [](C& actor) { return actor.sl; })
                          .field("siObj", &C::siObj);

}  // namespace

struct ZGameSprite::Shadows : ActorFacet {
    using ActorFacet::ActorFacet;

    // The scale at which frames are rendered, worked out once and never above 1. With a powerScale
    // of 1, a waiting height of 400 gives 200 / 400 = 0.5, and a height of 100 gives 2, which is
    // cut to 1.
    double defaultScale();
    /// The record that keeps the snapshots of its clip; absent while it has no clip.
    Value holder() const;
    void stopTrail() { ZSetTimeout::clearInterval(std::exchange(ghostTime, 0)); }
    Ref<Image> makeSilhouette() const;
    void shapeSilhouette(Image& image, const Value& snapshot) const;
    Ref<Image> makeEllipse(const ZWorld& scene) const;
    void sizeEllipse(Image& image) const;
    void tint() const;

    // NaN until defaultScale first works it out; a later change of the waiting height does not
    // alter it.
    double defaultShadowS = kNaN;
    // The interval of the running trail, or 0 when there is none; ghostStart relies on the 0 to
    // start no second one.
    int ghostTime = 0;
};

// Snapshots.

double ZGameSprite::Shadows::defaultScale() {
    if (isNaN(defaultShadowS)) defaultShadowS = kSnapshotHeight * Util::powerScale / actor.waitHeight();
    return defaultShadowS < 1 ? defaultShadowS : 1;
}

Value ZGameSprite::Shadows::holder() const {
    if (actor.defSkinObj.isAbsent()) return actor.mcObj();

    // A skin keeps its own snapshots under the clip's name, so its frames do not mix with those of
    // the plain clip.
    return memberOrNew(memberOrNew(actor.defSkinObj, "mcObjs"), actor.mcName());
}

// Gives the snapshot of the current frame, or null when there is no clip or no texture, which
// callers must check. The cache goes by frame number alone, so a kept snapshot is returned
// whatever scale or effect setting is asked for.
Value ZGameSprite::getCurrShadowObj(double s, bool isGetEffect) {
    const Value holder = shadows_->holder();
    if (holder.isAbsent()) return nullptr;

    const int frame = currentFrame();
    const Value kept = holder["shadowObj"].isPresent() ? holder["shadowObj"][frame] : Value();
    // A record can outlive its texture; a disposed one is passed over and the frame is rendered
    // again.
    if (const auto texture = kept.opt("t").as<Texture>(); texture && !texture->isDisposed()) return kept;

    const auto shot = getCurrTexture(isNaN(s) ? shadows_->defaultScale() : s, isGetEffect);
    if (!shot || !shot->t) return nullptr;

    // A lone image costs nothing to ask for again, and belongs to this actor and this moment.
    const Value snapshot = *shot;
    if (shot->isNew) keepSnapshot(holder, frame, snapshot);
    return snapshot;
}

// Afterimages.

void ZGameSprite::ghostStart(const Value& o) {
    // Takes over the settings that the record brings and leaves the others as they were. During a
    // running trail a new look shows from the next afterimage on, but the timer keeps the interval
    // it was started with.
    if (isDispose()) return;

    if (o.isPresent()) {
        if (o["ecx"]) effectGhost = true;
        ghostAl = o["cxal"].numberOr(ghostAl);
        ghostInterval = o["cxi"].intOr(ghostInterval);
        if (o["cxcol"].isPresent()) ghostColor = Util::formatColor(o["cxcol"]);
        ghostBlend = o["cxb"].textOr(ghostBlend);
        ghostObj = o;
        // These ask for one at each hit, dealt or taken.
        if (o["ata"] || o["uata"]) return shadows_->stopTrail();
    }
    if (shadows_->ghostTime == 0)
        shadows_->ghostTime = ZSetTimeout::setInterval(bind(&C::addGhost), ghostInterval);
}

// Has no effect while isStopGhost is off: the trail then runs on with its settings.
void ZGameSprite::ghostStop() {
    if (!isStopGhost) return;

    ghostInit();
    shadows_->stopTrail();
}

void ZGameSprite::ghostInit() {
    ghostInterval = 50;
    effectGhost = false;
    ghostAl = 0.6;
    ghostBlend = "add";
    ghostColor = 0x00CCFF;
    ghostObj = nullptr;
}

void ZGameSprite::addGhost() {
    const auto layer = parent();
    // The timer may fire while the actor is in no layer or has no picture to give; that turn is
    // then left out.
    const Value snapshot = layer ? getCurrShadowObj(kNaN, effectGhost) : nullptr;
    if (snapshot.isAbsent()) return;

    const auto ghost = make<Ghost>(snapshot["t"].as<Texture>(), Ref(this), ghostObj);
    ghost->setAlpha(ghostAl);
    if (!ghostBlend.empty()) ghost->setBlendMode(Util::getBlendMode(ghostBlend));
    // NaN means no tint, which leaves the picture its own colours.
    if (!isNaN(ghostColor)) ghost->setColor(toUint(ghostColor));
    placeGhost(*ghost, *this, snapshot);
    ghost->start();
    // Taking the actor's own index moves the actor up by one, so the afterimage lies directly
    // behind it.
    layer->addChildAt(ghost, layer->getChildIndex(this));
}

// Shadows.

void ZGameSprite::setVisible(bool visible) {
    if (sl) sl->setVisible(visible);
    ZGameClip::setVisible(visible);
}

void ZGameSprite::setShadowType(int type) {
    // At image level 0 each type becomes the ellipse, which needs no snapshot. This comes before
    // the comparison, so asking for a silhouette there while the ellipse is set changes nothing.
    if (Util::imglevel() == 0) type = kEllipse;
    if (type == shadowType_) return;

    // Must go before flushShadowImg, which would otherwise find the old image and merely move it.
    disposeShadowImg();
    shadowType_ = type;
    flushShadowImg();
}

void ZGameSprite::setShadowColor(double color) {
    shadowColor_ = color;
    shadows_->tint();
}

void ZGameSprite::Shadows::tint() const {
    if (!actor.shadowImg || isNaN(actor.shadowColor_)) return;

    actor.shadowImg->setColor(toUint(actor.shadowColor_));
    actor.shadowImg->setAlpha(actor.defShadowAL);
    actor.shadowImg->setBlendMode(Util::getBlendMode("add"));
}

void ZGameSprite::setShadowT(const Ref<Texture>& texture) {
    shadowT_ = texture;
    // A null texture is recorded but leaves the present image as it is; makeEllipse then falls
    // back on the scene's texture the next time it runs.
    if (!shadowImg || !texture) return;

    shadowImg->setTexture(texture);
    shadowImg->readjustSize();
    shadows_->sizeEllipse(*shadowImg);
    flushShadowPosition();
}

// Returns true only when an ellipse on show was resized. A width set earlier is kept in the record
// and used once the ellipse is made.
bool ZGameSprite::setShadowWidth(double width) {
    if (shadow.opt("w") == width) return false;

    if (shadow.isAbsent()) shadow = Value::record();
    shadow.set("w", width);
    if (!shadowImg || shadowType_ != kEllipse) return false;

    shadows_->sizeEllipse(*shadowImg);
    return true;
}

void ZGameSprite::flushShadowImg() {
    if (isDispose() || !visible()) return;
    if (shadowImg) return flushShadowPosition();

    const auto scene = placedWorld();
    if (!scene || !scene->shadowSp || shadowType_ == kNoShadow) return;
    // An ellipse needs the scene's shadowT to be there, also when the actor brings a texture of
    // its own.
    if (shadowType_ == kEllipse && !scene->shadowT) return;

    shadowImg = shadowType_ == kSilhouette ? shadows_->makeSilhouette() : shadows_->makeEllipse(*scene);
    // Nothing is stored on failure, so the next call tries again.
    if (!shadowImg) return;

    scene->shadowSp->addChild(shadowImg);
    shadowImg->setTouchable(false);
    flushShadowPosition();
    // Comes last, since the colour, alpha and blend mode of shadowColor have to replace those the
    // new image was made with.
    shadows_->tint();
}

Ref<Image> ZGameSprite::Shadows::makeSilhouette() const {
    const Value snapshot = actor.getCurrShadowObj();
    if (snapshot.isAbsent()) return nullptr;

    const auto image = make<ZShadowImg>(snapshot["t"].as<Texture>());
    shapeSilhouette(*image, snapshot);
    return image;
}

void ZGameSprite::Shadows::shapeSilhouette(Image& image, const Value& snapshot) const {
    image.setTexture(snapshot["t"].as<Texture>());
    image.readjustSize();
    // Black wipes out the colours of the frame and leaves its outline.
    image.setColor(0x000000);
    image.setAlpha(kSilhouetteAlpha);
    coverActor(image, actor, snapshot);
    // Read after coverActor, which sets the scale afresh at each call, so the factor does not
    // build up over repeated calls. A scale of 2 becomes -0.4: flipped about the pivot and pressed
    // flat.
    actor.shadowImgY = image.scaleY() * kSilhouetteScaleY;
    image.setScaleY(actor.shadowImgY);
}

void ZGameSprite::flushShadowLight() {
    if (!shadowImg || shadowType_ != kSilhouette) return;

    // Without a snapshot for this frame the silhouette keeps its last shape.
    if (const Value snapshot = getCurrShadowObj(kNaN, effectGhost); snapshot.isPresent()) {
        shadows_->shapeSilhouette(*shadowImg, snapshot);
        // shapeSilhouette has just set black and its own alpha, so the tint has to be put on
        // again.
        shadows_->tint();
    }
}

Ref<Image> ZGameSprite::Shadows::makeEllipse(const ZWorld& scene) const {
    const Ref<Texture> texture = actor.shadowT_ ? actor.shadowT_ : scene.shadowT;
    // A width of 0 would be recorded by sizeEllipse as the width of the shadow and would stay
    // there after the actor gained a real one.
    if (!texture || actor.width() == 0) return nullptr;

    const auto image = make<ZImage>(texture);
    sizeEllipse(*image);
    return image;
}

void ZGameSprite::Shadows::sizeEllipse(Image& image) const {
    // The actor's width is taken once, at first use; from then on only a change of the record, as
    // by setShadowWidth, alters the shadow's width.
    if (actor.shadow.isAbsent()) actor.shadow = Value::record({{"w", actor.width()}});

    const Rect size = image.localBounds();
    image.setPivot(toInt(size.width) >> 1, toInt(size.height) >> 1);
    // A width of 120 with a shadowWScale of 0.8 over a texture 64 wide gives 96 / 64 = 1.5, used
    // for both axes.
    actor.shadowImgY = actor.shadow["w"].toNumber() * actor.shadowWScale / size.width;
    image.setScale(actor.shadowImgY);
}

void ZGameSprite::flushShadowPosition() {
    if (!shadowImg) return;

    shadowImg->setPosition(x(), y());
    const auto scene = world();
    // A silhouette goes through the light logic in any scene, an ellipse only where the scene has
    // a shadowT2. Other shadows stay at the plain position set above.
    const bool takesLight =
        shadowType_ == kSilhouette || (shadowType_ == kEllipse && scene && scene->shadowT2);
    if (!takesLight) return;

    // Made at the first need and kept when the image is replaced; disposeShadows is what ends it.
    if (!sl) sl = make<ShadowLogic>(Ref(this));
    sl->flushShadowPosition();
}

void ZGameSprite::disposeShadowImg() {
    if (const auto image = std::exchange(shadowImg, nullptr)) image->removeFromParent(true);
}

void ZGameSprite::disposeShadows() {
    // The timer stops first, so no further afterimage is made by it. Snapshots are not released
    // here: they stay in the record of the clip or skin.
    shadows_->stopTrail();
    ghostInit();
    if (const auto lights = std::exchange(sl, nullptr)) lights->dispose();
    disposeShadowImg();
    shadowT_ = nullptr;
    siObj = nullptr;
}

}  // namespace quorin
