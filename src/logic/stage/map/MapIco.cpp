/*
 * Builds a map icon from a plain clip or a data row, pops it in and out, and takes it down again.
 * construct picks the clip, then hands a row with a side in "mapType" to buildFrame and any other
 * row to buildModel; these set the position and the raw speed, which construct scales afterwards.
 * The icon starts small and transparent, and show and hidden tween it between that state and the
 * full one. dispose detaches it from the map, the hero, the leader, the clock and its tweens.
 */
#include "logic/stage/map/MapIco.h"

#include <algorithm>
#include <cmath>

#include "game/talk/TalkBubble.h"
#include "hitcheck/ZHitCheck.h"
#include "logic/rules/Scenes.h"
#include "logic/stage/ShowMapLogic.h"
#include "movie/ZGameClip.h"
#include "movie/clip/ZClip.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

// The values listed for moveTo and talkBubble stand for their arguments. From isShunyi and maxW on
// they repeat the defaults of the class declaration, so a change to one belongs in both places.
const auto kClass = defineClass<MapIco, Sprite>("com.velkor.quorin.logic.MapIco")
                        .field("speed", &MapIco::speed)
                        .field("cameraFollow", &MapIco::cameraFollow)
                        .method("show", &MapIco::show)
                        .method("hidden", &MapIco::hidden)
                        .method("moveTo", &MapIco::moveTo, {kNaN, kNaN, true, nullptr})
                        .method("stopMove", &MapIco::stopMove)
                        .method("talkBubble", &MapIco::talkBubble, {"", 400, nullptr, false, 0, kNaN})
                        .method("hiddenBubble", &MapIco::hiddenBubble)
                        .method("showFace", &MapIco::showFace);

constexpr std::string_view kUIMap = "UIMap";
constexpr std::string_view kFrame = "图标背景";
constexpr double kSpeedFactor = 3;
constexpr double kHitCheck = 10;
constexpr double kPopSeconds = 0.5;
constexpr double kSmall = 0.1;
constexpr uint32_t kSightGreen = 0x00FF00;
constexpr Key kBackgrounds[] = {"敌方", "我方", "中立"};

/// The tint of the soul marker by soul level.
uint32_t soulColor(std::string_view level) {
    if (level == "虎之魂") return 0x2DDCDA;
    if (level == "鬼之魂") return 0xEE2EDE;
    if (level == "龙之魂") return 0xEEA92E;
    return 0xFFFFFF;
}

}  // namespace

void MapIco::construct(const MaybeText& libName, const MaybeText& mcName, const Value& row) {
    data = row;
    std::string lib = libName ? std::string(*libName) : std::string();
    std::string clip = mcName ? std::string(*mcName) : std::string();
    if (row.isRecord()) {
        lib = kUIMap;
        clip = kFrame;
        const Value name = row.opt("name");
        this->name = name.isPresent() ? name.str() : row.opt("id").str();
        // The side is written back into the row because both the choice between frame and model
        // below and flushBG look for it there.
        if (row.opt("mapType").isAbsent()) {
            if (row.opt("follower").truthy())
                row.set("mapType", "我方");
            else if (row.opt("type").isPresent())
                row.set("mapType", row["type"]);
        }
        if (row.opt("mapType").isAbsent()) {
            // A row with no side shows its own model: "npc:walk" means clip "walk" of library
            // "npc", while "npc", or a string that starts with a colon, is taken whole as the
            // library with clip "root".
            const std::string model = row.opt("model").str();
            const auto colon = model.find(':');
            if (colon != std::string::npos && colon > 0) {
                lib = model.substr(0, colon);
                clip = model.substr(colon + 1);
            } else {
                lib = model;
                clip = "root";
            }
        }
    }
    zm = make<ZClip>(lib, clip);
    const double snum = ShowMapLogic::instance ? ShowMapLogic::instance->snum : 1;
    sx_ = zm->getChildByName("视线").as<ZClip>();
    hun_ = zm->getChildByName("魂").as<ZClip>();
    bossLevel_ = zm->getChildByName("bossLevel").as<ZClip>();
    if (sx_) sx_->setColor(kSightGreen);
    if (hun_) hun_->setVisible(false);
    if (bossLevel_) bossLevel_->setVisible(false);
    zm->setScale(snum);
    addChild(zm);
    setScale(kSmall);
    setAlpha(0);

    if (row.isRecord() && row.opt("mapType").isPresent())
        buildFrame(row);
    else if (row.isRecord())
        buildModel(row);
    // The build steps may have set the speed from the row, so the scaling comes after them: a row
    // speed of 2 with powerScale 1 and snum 1.5 becomes 9.
    speed *= Util::powerScale * snum * kSpeedFactor;
    // The wandering velocity follows the final speed.
    if (data.opt("area").isPresent() && sx_ && sx_->visible()) setHeading(moveR_);
    if (std::isnan(minHitCheck)) minHitCheck = kHitCheck * Util::powerScale * snum;
}

void MapIco::buildFrame(const Value& row) {
    const bool hasArea = row.opt("area").isPresent();
    if (!hasArea) {
        setX(row.opt("x").numberOr(0));
        setY(row.opt("y").numberOr(0));
        if (sx_) sx_->setVisible(false);
    }
    placeHead(row);
    if (hasArea) placeInArea();
    if (row.opt("speed").isPresent()) speed = row["speed"].toNumber();
    if (const auto slot = zm->getChildByName("头像")) slot->setVisible(false);
    markSoul(row);
    flushBG();
    const Value params = Util::formatParams(row.opt("params"));
    // With this parameter the icon stays small and transparent until something else calls show.
    if (!params.has("初始隐藏")) show();
    if (row.opt("round").isPresent() && !hasArea) {
        listenToUser();
        checkUser(false);
    }
}

void MapIco::placeHead(const Value& row) {
    const bool isFollower = row.opt("follower").truthy();
    const std::string lib = isFollower ? "头像_" + row.opt("model").str() : row.opt("model").str();
    if (isFollower && sx_) sx_->setVisible(false);
    const auto slot = zm->getChildByName("头像");
    if (!slot || lib.empty()) return;
    const auto picture = make<ZClip>(lib);
    const Rect box = picture->getBounds(picture);
    // The pivot goes to the middle of the picture's bounds, so that placing it at the slot's x and
    // y centres it on that point wherever the picture's own origin lies.
    picture->setPivotX(box.x + box.width / 2);
    picture->setPivotY(box.y + box.height / 2);
    // The smaller ratio fits the whole picture in: 160 by 100 in a slot of 80 by 80 gives min(0.5,
    // 0.8) = 0.5. Empty bounds skip the division and keep the scale.
    if (box.width > 0 && box.height > 0)
        picture->setScale(std::min(slot->width() / box.width, slot->height() / box.height));
    picture->setX(slot->x());
    picture->setY(slot->y());
    if (const auto holder = slot->parent()) holder->addChild(picture);
}

// Reveals the soul markers that construct hid, when the row's monster group yields a boss that is
// not marked "isFin" and has a level. Each early return before that leaves them hidden.
void MapIco::markSoul(const Value& row) {
    const Value group = row.opt("mosterGroup");
    if (group.isAbsent()) return;
    const Value boss = GameUtil::getRandBossByID(group.str());
    if (!boss.isRecord() || boss.opt("isFin").truthy()) return;
    const std::string level = boss.opt("sslv").str();
    if (level.empty()) return;
    if (hun_) {
        hun_->setVisible(true);
        hun_->setColor(soulColor(level));
    }
    if (!bossLevel_) return;
    bossLevel_->setVisible(true);
    const std::string first = text::charAt(level, 0);
    // The child named by the first character of the level is shown and its siblings are hidden.
    for (const auto& child : bossLevel_->children()) child->setVisible(child->name == first);
}

void MapIco::buildModel(const Value& row) {
    if (row.opt("x").isPresent()) setX(row["x"].toNumber());
    if (row.opt("y").isPresent()) setY(row["y"].toNumber());
    if (row.opt("area").isPresent()) placeInArea();
    if (row.opt("speed").isPresent()) speed = row["speed"].toNumber();
    if (row.opt("round").isPresent() && row.opt("area").isAbsent()) {
        listenToUser();
        checkUser(true);
    }
    if (!isDelayShow_) {
        show();
        zm->play();
    }
}

// The map must already have the hero's icon; without it no listener is added.
void MapIco::listenToUser() {
    const auto map = ShowMapLogic::instance;
    if (!map || !map->userIco) return;
    map->userIco->addEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&MapIco::userMoveHandle));
}

// Each background is judged by itself, so more than one can show. Group "-1" brings up "我方", any
// group at all brings up "敌方", and otherwise the name must equal mapType.
void MapIco::flushBG() {
    const std::string rowGroup = data.opt("group").str();
    const bool hasGroup = data.opt("group").isPresent();
    const std::string mapType = data.opt("mapType").str();
    for (const Key name : kBackgrounds) {
        const auto child = zm->getChildByName(name.view());
        if (!child) continue;
        bool shown = false;
        if (rowGroup == "-1" && name == "我方")
            shown = true;
        else if (hasGroup && name == "敌方")
            shown = true;
        else if (name.view() == mapType)
            shown = true;
        child->setVisible(shown);
    }
}

// Showing.

void MapIco::show() {
    if (isShow) return;
    isShow = true;
    if (const auto map = ShowMapLogic::instance; map && map->userIco) map->userIco->checkStopPosition();
    double alpha = 1;
    if (data.opt("area").isPresent()) {
        if (const auto map = ShowMapLogic::instance; map && map->userIco) {
            const double d = std::trunc(Point{x(), y()}.distanceTo({map->userIco->x(), map->userIco->y()}));
            // An icon with an area fades with its distance from the hero: full below 400, 0.5 at
            // 600, and 0 from 800 on. The distance is read once, when the tween is made.
            alpha = d < 400 ? 1 : std::max(0.0, 1 - (d - 400) / 400);
        }
    }
    // show and hidden share t_, so an opposite tween still running is stopped before both write
    // scale and alpha.
    Tween::cancel(t_);
    t_ = Tween::to(Value(this), kPopSeconds, {{"scaleX", 1}, {"scaleY", 1}, {"alpha", alpha}},
                   {.transition = "easeOutBack"});
}

// The icon shrinks and fades but stays in the display list, so show can bring it back.
void MapIco::hidden() {
    if (!isShow) return;
    isShow = false;
    Tween::cancel(t_);
    t_ = Tween::to(Value(this), kPopSeconds, {{"scaleX", kSmall}, {"scaleY", kSmall}, {"alpha", 0}},
                   {.transition = "easeOutBack"});
}

// Places the light at once; after that setX and setY pass each new position on to it. A null light
// just ends the link.
void MapIco::setLight(const Ref<DisplayObject>& light) {
    light_ = light;
    if (light_) {
        light_->setX(x());
        light_->setY(y());
    }
}

void MapIco::setX(double value) {
    Sprite::setX(value);
    if (light_) light_->setX(value);
}

void MapIco::setY(double value) {
    Sprite::setY(value);
    if (light_) light_->setY(value);
}

void MapIco::dispose() {
    // The flag is set before any teardown, so a second or nested call does nothing.
    if (isDispose_) return;
    isDispose_ = true;
    // Keeps the icon alive while removeFromParent and the later steps drop other references to it.
    const Ref<MapIco> self = this;
    if (faceZM_) faceZM_->removeFromParent(true);
    faceZM_ = nullptr;
    Tween::cancel(t_);
    Tween::cancel(tbt_);
    removeFromParent();
    if (const auto map = ShowMapLogic::instance) {
        map->removeEventListener(ShowMapLogic::EVENT_CAMERA_MOVE, bind(&MapIco::cameraMoveHandle));
        if (map->userIco)
            map->userIco->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER,
                                              bind(&MapIco::userMoveHandle));
    }
    if (leader_)
        leader_->removeEventListener(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&MapIco::leaderMoveHandle));
    leader_ = nullptr;
    ZSetTimeout::clearTimeout(aht_);
    // The bubble recorded here may belong to another icon, and then the record must stay.
    if (parentPop_.lock() == self) parentPop_ = nullptr;
    if (tb_) tb_->dispose();
    tb_ = nullptr;
    AnimationClock::remove(this);
    to_ = nullptr;
    v_ = nullptr;
    target_ = nullptr;
    targetIco_ = nullptr;
    if (zm) zm->removeFromParent(true);
    zm = nullptr;
    Sprite::dispose();
}

}  // namespace quorin
