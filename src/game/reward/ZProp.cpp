/*
 * Runs a drop from its burst out of an actor to its end. Being added to the stage launches it;
 * `fallStep` then moves it each frame until it rests, and the first bounce makes it pickable and
 * may start the timer that opens it. Both `check` and that timer lead to `open`, which branches by
 * kind: a bag loads the models of its records and sends out icons, a loose item turns into one
 * icon, and a skill prop runs its skill. The fields `type`, `obj` and `floor` have to be set
 * before it is added to the stage, because the fall relies on them.
 */
#include "game/reward/ZProp.h"

#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/reward/FrameStep.h"
#include "game/reward/RewardPieces.h"
#include "game/reward/ShowMoneyLogic.h"
#include "game/reward/ZPropIco.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "platform/display/Image.h"
#include "platform/gpu/Texture.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Lists.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Looks.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ZProp;

constexpr Key kShadowPicture = "阴影";
constexpr double kShadowHeight = 50;
constexpr Key kLabelInAir = "空中";
constexpr Key kLabelLanded = "落地";
constexpr Key kLabelOpen = "打开";
constexpr std::string_view kGlowChild = "外发光";
constexpr double kAutoOpenMs = 5000;
/// An empty bag closes this long after it was opened.
constexpr double kEmptyBagCloseMs = 500;
/// The stagger between the icons that leave a bag.
constexpr double kIconStaggerMs = 1000;
constexpr double kFadeSeconds = 0.5;
constexpr double kVanishRise = 100;
/// The glow tint of the icon of an item of the type "4".
constexpr uint32_t kGreenGlow = 0x1CE207;
constexpr std::string_view kGreenGlowType = "4";
constexpr std::string_view kQualityChild = "品质";
constexpr std::string_view kQualityBackChild = "品质背景";
constexpr Key kIconArea = "ico";

const auto kMembers = defineClass<C, ZClip>("game.ZProp")
                          .method("check", &C::check)
                          .method("open", &C::open)
                          .method("formatSoul", &C::formatSoul)
                          .method("dispose", &C::dispose)
                          .field("type", &C::type)
                          .field("coin", &C::coin)
                          .field("zg", &C::zg)
                          .field("floor", &C::floor)
                          .field("isCheckClick", &C::isCheckClick);

// Takes the id by reference and zeroes it, so a second call does nothing. The timer service may
// already be gone at shutdown, hence the test of its instance.
void clearTimer(ZSetTimeout::Id& id) {
    if (id != 0 && ZSetTimeout::instance) ZSetTimeout::clearTimeout(id);
    id = 0;
}

}  // namespace

void ZProp::construct(const Value& libObj, std::string_view mcName) {
    ZClip::construct(libObj, mcName, ClipOptions{.set_libScale = kNaN});
    // Only made here; `launch` starts it, once the prop is on the stage and has its place.
    step_ = make<FrameStep>(bind(&C::fallStep));
    addEventListener(EVENT_ADDED_TO_STAGE, bind(&C::addedToStage));
}

void ZProp::playIfExists(Key label) {
    if (getIsExistLabel(label)) gotoPlayLabel(label.str());
}

void ZProp::addedToStage(const Event&) {
    // The event comes again if the prop is taken off the stage and put back, and a second launch
    // would restart the fall and add another shadow.
    if (isLaunched_ || isDisposed()) return;
    isLaunched_ = true;
    launch();
}

void ZProp::launch() {
    motion_ = Bounce::launch(side_);
    if (Util::getRandom() < 0.5) setDirection(-1);

    const auto world = ZWorld::instance;
    if (world && world->floorSp && ZAssetManager::instance) {
        const Value effects = ZAssetManager::instance->getLibObj(kEffectLibrary);
        const auto picture =
            effects.isPresent() ? ZAssetManager::instance->getLibTexture(effects, kShadowPicture) : nullptr;
        if (picture) {
            shadow_ = make<Image>(picture);
            shadow_->alignPivot();
            // The shadow takes the width that the prop has at launch, but a fixed height. It is a
            // child of the world's floor layer and not of the prop, so `fallStep` has to move it
            // and `dispose` has to remove it.
            shadow_->setWidth(width());
            shadow_->setHeight(kShadowHeight * Util::powerScale);
            shadow_->setPosition(x(), floor);
            world->floorSp->addChild(shadow_);
        }
    }
    playIfExists(kLabelInAir);
    step_->start();
    // Both the world borders and the pick-up test use this half width, rounded down: a prop 75
    // wide gets 37.
    halfWidth_ = toInt(std::floor(width() / 2));
}

void ZProp::fallStep(double) {
    if (isDisposed() || isRest_) return step_->stop();

    Point p = position();
    motion_.move(p);
    setPosition(p);
    keepInWorld();
    if (shadow_) shadow_->setPosition(x(), floor);

    // Read again, because `keepInWorld` may have changed x; going on with the old point would undo
    // that correction.
    p = position();
    const auto landing = motion_.land(p, floor, Clock::now());
    setPosition(p);
    if (landing == Bounce::Landing::Rested) {
        isRest_ = true;
        step_->stop();
    } else if (landing == Bounce::Landing::Bounced && !isCheckClick && !isOpen_) {
        // Only the first bounce gets here: from then on `isCheckClick` blocks it, and after `open`
        // has cleared that flag `isOpen_` does.
        touchedFloor();
    }
}

void ZProp::keepInWorld() {
    const auto world = ZWorld::instance;
    if (!world) return;
    if (x() - halfWidth_ < world->leftBorder) {
        // The speed is turned and the prop is put back on the border in the same step. If it
        // stayed outside, the next step could turn the speed again and hold it there. With the
        // border at 0 and a half width of 30, an x of 20 becomes 30.
        motion_.vx = -motion_.vx;
        setX(world->leftBorder + halfWidth_);
    } else if (x() + halfWidth_ > world->rightBorder) {
        motion_.vx = -motion_.vx;
        setX(world->rightBorder - halfWidth_);
    }
}

void ZProp::touchedFloor() {
    playIfExists(kLabelLanded);
    if (const auto glow = getChildByName(kGlowChild)) glow->setBlendMode(BlendMode::ADD);
    isCheckClick = true;
    // A prop of `kSkillType` gets no timer and waits until someone takes it; the others open by
    // themselves.
    if (isBag() || type != kSkillType) openTimer_ = ZSetTimeout::setTimeout(bind(&C::open), kAutoOpenMs);
}

bool ZProp::check(double cx, double jumpY, const Ref<ZGameSprite>& d) {
    if (!isCheckClick || isOpen_ || isDisposed()) return false;
    // `jumpY` is negative in the air. A prop 60 high can be taken at a `jumpY` of -40, but not at
    // -60 or -80.
    if (!(height() > -jumpY)) return false;

    bool isOver = std::abs(cx - x()) <= halfWidth_;
    if (!isOver && type == kEdgeType && d) {
        // The side of the body that faces the prop. With the actor at 200, `halfX` 60, the prop at
        // 100 and a half width of 50, the centre is 100 away and misses, but the edge at 140 is 40
        // away and hits.
        const double edge = cx > x() ? cx - d->halfX : cx + d->halfX;
        isOver = std::abs(edge - x()) <= halfWidth_;
    }
    if (!isOver) return false;
    open(d);
    return true;
}

void ZProp::open(const Ref<DisplayObject>& d) {
    // Cleared before anything else, so that a pick-up by hand also ends the wait for the automatic
    // opening.
    clearTimer(openTimer_);
    if (isOpen_ || isDisposed()) return;

    openD_ = d ? d : Ref<DisplayObject>(reward::playerActor());
    // Both flags change before the branches run, so a further `check` or `open` is turned away
    // while the bag is still loading.
    isOpen_ = true;
    isCheckClick = false;
    if (isBag()) {
        openBag();
    } else if (type == kSkillType) {
        openSkillProp();
    } else {
        openLoose();
    }
}

void ZProp::openBag() {
    delayNum_ = 0;
    bool isQueued = false;
    const auto assets = ZAssetManager::getInstance();
    for (const Value& record : lastFirst(obj)) {
        const Value model = record.opt("mo").opt("model");
        if (model.isAbsent()) {
            // A record without a model never reaches `bagItemRet`. It has to leave the list here,
            // because the bag closes only when the list is empty.
            obj.peek<List>()->remove(record);
            continue;
        }
        assets->addLoad(model.toText() + ".zmc", kPropFolder, bind(&C::bagItemRet), record);
        isQueued = true;
    }
    if (isQueued) {
        assets->loadStart();
    } else if (obj.size() == 0) {
        closeTimer_ = ZSetTimeout::setTimeout(bind(&C::closeBag), kEmptyBagCloseMs);
    }
    // The coins leave at once and do not wait for the models to load.
    if (coin > 0) ShowMoneyLogic::show(Ref(this), coin, zg);
    playIfExists(kLabelOpen);
}

void ZProp::bagItemRet(const Value& lib, const Value& record) {
    // The icons are added beside the bag, in its parent, so without a parent there is nowhere to
    // put them.
    if (isDisposed() || !parent()) return;
    // Done before looking at `lib`, so that a model that failed to load still counts as handled
    // and cannot keep the bag open.
    obj.peek<List>()->remove(record);

    if (lib.isPresent()) {
        // A missing, zero or negative `num` still shows one icon.
        const int count = std::max(1, record.opt("num").intOr(0));
        for (int i = 0; i < count; ++i) {
            const auto icon = make<ZPropIco>(lib);
            icon->openD = openD_;
            icon->obj = record;
            if (record.opt("color").isPresent()) icon->setColor(Util::toColor(record["color"]));
            icon->delayNum = delayNum_;
            icon->alignPivot();
            icon->setWidth(width());
            icon->setHeight(height());
            icon->setPosition(x(), y());
            if (record.opt("mo").opt("type").equalsText(kGreenGlowType)) icon->pcolor = kGreenGlow;
            parent()->addChild(icon);
            // The delay runs on across all records of the bag, so icons of different items do not
            // leave together. Records with `num` 2 and 1 give delays of 0, 1000 and 2000, and
            // leave 3000 for the closing.
            delayNum_ += kIconStaggerMs;
        }
    }
    // Whichever load returns last sets the closing timer, counted from that moment; this keeps the
    // bag visible until its icons have had their turn.
    if (obj.size() == 0) closeTimer_ = ZSetTimeout::setTimeout(bind(&C::closeBag), delayNum_);
}

void ZProp::closeBag() {
    // The timer has just fired, so its id is forgotten and `dispose` will not try to clear it.
    closeTimer_ = 0;
    if (isDisposed()) return;
    Tween::cancel(tween_);
    tween_ = Tween::to(Value(Ref(this)), kFadeSeconds, {{"alpha", 0}}, {.onComplete = bind(&C::closed)});
    if (shadow_) shadowTween_ = Tween::to(Value(shadow_), kFadeSeconds, {{"alpha", 0}});
}

void ZProp::closed() {
    dispose();
}

void ZProp::openLoose() {
    // The icon takes its library, size, place and parent from this prop, so all of that is read
    // before the `dispose` at the end. The icon then lives on alone.
    const auto icon = make<ZPropIco>(libObj());
    icon->openD = openD_;
    icon->obj = obj;
    if (obj.opt("color").isPresent()) icon->setColor(Util::toColor(obj["color"]));
    icon->alignPivot();
    icon->setWidth(width());
    icon->setHeight(height());
    icon->setPosition(x(), y());
    if (const auto layer = parent()) layer->addChild(icon);
    dispose();
}

void ZProp::openSkillProp() {
    if (getIsExistLabel(kLabelOpen)) {
        gotoPlayLabel(kLabelOpen.str());
    } else {
        Tween::cancel(tween_);
        tween_ = Tween::to(Value(Ref(this)), kFadeSeconds,
                           {{"alpha", 0}, {"y", y() - kVanishRise * Util::powerScale}},
                           {.onComplete = bind(&C::closed)});
    }
    const auto opener = openD_.as<ZGameSprite>();
    const Value skills = obj.opt("skillID");
    // Only an actor can run the skill; with another kind of display as the opener, the prop just
    // plays its opening.
    if (opener && skills.isPresent()) guardQuietly([&] { opener->execSkillById(skills.toText()); });
}

void ZProp::formatSoul(std::string_view sid) {
    const Value monster = RoleInfo::getInstance()->getMosterData(sid);
    // The portrait is expected as the first child. An unknown monster or a prop without children
    // leaves the picture unframed.
    if (monster.isAbsent() || numChildren() == 0) return;

    const auto portrait = getChildAt(0);
    const auto frame = make<ZClip>(kFrameLibrary, kFrameLibrary);
    frame->setWidth(portrait->width());
    frame->setHeight(portrait->height());
    addChild(frame);
    const Value quality = monster.opt("quality");
    reward::showQuality(frame->getChildByName(kQualityChild), quality);
    // The portrait moves from the prop into the frame, just above the frame's lowest child, or to
    // index 0 if the frame has none.
    frame->addChildAt(portrait, std::min(1, frame->numChildren()));
    // If the frame's clip names an area for the icon, that area decides the portrait's place and
    // size; otherwise the portrait keeps its own.
    if (const Value area = frame->getCurrAreaById(kIconArea); area.isRecord()) {
        portrait->setPosition(area["x"].toNumber(), area["y"].toNumber());
        portrait->setWidth(area["w"].toNumber());
        portrait->setHeight(area["h"].toNumber());
    }
    reward::showQuality(frame->getChildByName(kQualityBackChild), quality);
}

void ZProp::cancelTimers() {
    clearTimer(openTimer_);
    clearTimer(closeTimer_);
}

void ZProp::dispose() {
    if (isDisposed()) return;
    cancelTimers();
    zg = nullptr;
    openD_ = nullptr;
    // Removing the prop would not take the shadow along, since it hangs in the floor layer.
    if (const auto shadow = std::exchange(shadow_, nullptr)) shadow->removeFromParent(true);
    Tween::cancel(tween_);
    // This tween runs on the shadow, so stopping all tweens of the prop does not reach it.
    Tween::cancel(shadowTween_);
    Tween::stopAllOf(Value(Ref(this)));
    if (const auto step = std::exchange(step_, nullptr)) step->dispose();
    ZClip::dispose();
}

}  // namespace quorin
