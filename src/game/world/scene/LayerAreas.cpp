#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/world/AnimationParticleLogic.h"
#include "game/world/CheckFloorY.h"
#include "game/world/Dust.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldBackground.h"
#include "game/world/ZWorldContent.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "runtime/Guard.h"
#include "runtime/Number.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"

// The side of a scene layer that turns the areas drawn in its clip into the world's borders, floors, pits,
// triggers, points and floor sounds, and keeps them where the clip is as the camera moves.

namespace quorin {
namespace {

constexpr std::string_view kParticleFieldWord = "动画粒子";
constexpr std::string_view kDustMark = "灰尘";
constexpr std::string_view kPushWord = "排挤";
constexpr std::string_view kNoLaneChangeWord = "禁止跳界";
constexpr std::string_view kEventWord = "事件";
constexpr std::string_view kLane1Word = "界1";
constexpr std::string_view kLane2Word = "界2";
constexpr std::string_view kLaneWord = "界";
constexpr std::string_view kPitWord = "沟";
constexpr std::string_view kPassWord = "通道";
constexpr std::string_view kFloorWord = "地面";
constexpr std::string_view kFloorSoundWord = "地面音效";
constexpr std::string_view kAutoWord = "挨打";
constexpr std::string_view kIconWord = "ico";
constexpr std::string_view kPortalWord = "传送门";
/// The box kind of a body, which in a scene is a wall.
constexpr int kBodyArea = 3;

constexpr uint32_t kFloorColor = 0xFFCC00;
constexpr uint32_t kPitColor = 0xFF00FF;
constexpr uint32_t kPassColor = 0x00FF00;
constexpr uint32_t kWallColor = 0xFF0000;
constexpr double kDebugAlpha = 0.5;

/// "地面" counts only where it is not the start of "地面音效".
bool hasFloorWord(std::string_view id) {
    for (size_t at = id.find(kFloorWord); at != std::string_view::npos; at = id.find(kFloorWord, at + 1)) {
        if (id.substr(at).starts_with(kFloorSoundWord)) continue;
        return true;
    }
    return false;
}

/// The flags that a word of an area's id gives its border record; an id may hold several.
struct FlagRole {
    std::string_view word;
    Key flag;
};
constexpr FlagRole kFlagRoles[] = {
    {kPushWord, "isPush"},     {kPushWord, "isNoJumpLine"}, {kNoLaneChangeWord, "isNoJumpLine"},
    {kEventWord, "isAction"},  {kPitWord, "hollow"},        {kPassWord, "isPass"},
    {kAutoWord, "autoEnable"}, {kAutoWord, "disable"},
};
/// Where both marks stand, the back lane's wins.
constexpr std::pair<std::string_view, int> kLaneRoles[] = {{kLane1Word, 1}, {kLane2Word, 2}};
/// The words that make an area a border of the world, beside a floor; icons and portals carry no flag.
constexpr std::string_view kBorderWords[] = {kNoLaneChangeWord, kPushWord, kEventWord, kIconWord,
                                             kPortalWord,       kPitWord,  kPassWord,  kAutoWord};

bool isNumericId(std::string_view id) {
    return id.empty() || !isNaN(toNumber(id));
}

bool isBorderId(std::string_view id) {
    if (hasFloorWord(id)) return true;
    for (const auto word : kBorderWords)
        if (text::contains(id, word)) return true;
    return false;
}

/// "地面音效_石板" names the ground 石板 for both lanes; "地面音效_界2_石板" for the back lane only.
Value floorSoundArea(std::string_view id, const Value& area, const Ref<ZClip>& clip) {
    const size_t underscore = id.find('_');
    std::string_view rest = underscore == std::string_view::npos ? id : id.substr(underscore + 1);
    int lane = 0;
    if (const size_t mark = rest.find(kLaneWord); mark != std::string_view::npos) {
        const size_t digitAt = mark + kLaneWord.size();
        const char digit = digitAt < rest.size() ? rest[digitAt] : '\0';
        lane = digit >= '0' && digit <= '9' ? digit - '0' : 0;
        // The lane mark, its digit and one separator.
        const size_t nameAt = digitAt + 2;
        rest = nameAt < rest.size() ? rest.substr(nameAt) : std::string_view();
    }
    const Value sound = Value::record({{"x", area.opt("x").numberOr(0)},
                                       {"w", area.opt("w").numberOr(0)},
                                       {"d", clip},
                                       {"id", Value(std::string(rest))}});
    if (lane != 0) sound.set("line", lane);
    return sound;
}

/// The world that holds a display, found through its parents; the live world when it is in none.
ZWorld* worldAbove(const DisplayObject* d) {
    for (auto* node = d; node; node = node->parent().get())
        if (auto* world = dynamic_cast<const ZWorld*>(node)) return const_cast<ZWorld*>(world);
    return ZWorld::instance.get();
}

/// The world's records of `o`'s debug rectangles; kept beside the record so that nothing else sees them.
constexpr Key kDebugKey = "_debugRect";

void showDebugRect(const Value& o, ZWorld& world, bool isShown) {
    const Value kept = o.opt(kDebugKey);
    auto rect = kept.as<Quad>();
    if (!isShown) {
        if (rect) rect->setVisible(false);
        return;
    }
    if (!world.floorSp) return;
    if (!rect) {
        const uint32_t color = o.opt("isFloor").truthy()  ? kFloorColor
                               : o.opt("hollow").truthy() ? kPitColor
                               : o.opt("isPass").truthy() ? kPassColor
                                                          : kWallColor;
        rect = world.floorSp->addNew<Quad>(1, 1, color);
        rect->setAlpha(kDebugAlpha);
        o.set(kDebugKey, rect);
    }
    rect->setVisible(true);
    rect->setPosition(o["x"].toNumber(), o["y"].toNumber());
    rect->setWidth(std::max(1.0, o["x2"].toNumber() - o["x"].toNumber()));
    rect->setHeight(std::max(1.0, o["y2"].toNumber() - o["y"].toNumber()));
}

/// The clip that carries a border record's area: the area's own, else the one whose areas were converted.
Ref<ZClip> carrierOf(const Value& o) {
    const Value area = o.opt("o");
    return area.opt("zm").isPresent() ? area["zm"].as<ZClip>() : o.opt("zm").as<ZClip>();
}

/// The riders of a floor, last first. A rider may leave the floor while it is carried, so the walk goes
/// down the live list and checks its length at every step; this runs at every camera move, and copies
/// nothing.
template <class Work>
void forEachRider(const Value& o, Work&& work) {
    const Value riders = o.opt("parr");
    if (!riders.isList()) return;
    for (int i = riders.size() - 1; i >= 0; --i) {
        if (i >= riders.size()) continue;
        const auto rider = riders[i].as<ZGameSprite>();
        if (rider && !rider->isDispose() && rider->stage() && rider->cfy) work(*rider);
    }
}

}  // namespace

void ZWorldBackground::areaHandle(const Ref<ZClip>& zm, const Value& arr) {
    if (!arr.isList()) return;
    for (int i = arr.size() - 1; i >= 0; --i) {
        const Value area = arr[i];
        guard("areaHandleErr:", [&] {
            if (area.isRecord()) convertArea(zm, area);
        });
    }
}

void ZWorldBackground::convertArea(const Ref<ZClip>& zm, const Value& area) {
    const Ref<ZClip> owner = area.opt("zm").isPresent() ? area["zm"].as<ZClip>() : zm;
    const bool hasId = area.opt("id").isPresent();
    const std::string id = hasId ? area["id"].toText() : "";
    if (hasId && area["id"].isNumber()) area.set("id", Value(id));
    if (hasId && id.starts_with(kParticleFieldWord)) {
        addParticleField(owner, area);
        return;
    }

    const bool isBody = area.opt("areaType").toInt() == kBodyArea;
    if (isBody && !hasId) area.set("id", Value(""));
    const bool isDust = area.opt("oi").equalsText(kDustMark);
    if (isDust && owner) addDust(owner, area);
    if (!hasId && !isBody) return;

    const Ref<ZClip> carrier = owner ? owner : zm;
    if (isNumericId(id) && !isBody) {
        if (area.opt("oi").isPresent() && world_) world_->addBgAreaPoint(carrier, area, area["oi"].toText());
        return;
    }
    if (world_) world_->addBgAreaPoint(carrier, area, id);
    if (isBody || isDust || isBorderId(id)) {
        fileBorder(zm, area, id, isBody);
    } else if (text::contains(id, kFloorSoundWord) && world_) {
        world_->addFloorSoundArea(floorSoundArea(id, area, carrier));
    }
}

void ZWorldBackground::addParticleField(const Ref<ZClip>& owner, const Value& area) {
    const Value clips = area.opt("oi");
    const bool hasClips = clips.isPresent() && !(clips.isText() && clips.view().empty());
    if (!hasClips || area.opt("dc").isPresent() || !owner) return;
    const auto field = make<AnimationParticleLogic>(area, libObj_);
    area.set("dc", field);
    if (area.opt("isF").truthy()) {
        owner->addChild(field);
    } else {
        owner->addChildAt(field, 0);
    }
}

void ZWorldBackground::addDust(const Ref<ZClip>& owner, const Value& area) {
    const auto dust = make<Dust>();
    dust->setPosition(area.opt("x").numberOr(0), area.opt("y").numberOr(0));
    dust->setWidth(area.opt("w").numberOr(0));
    dust->setHeight(area.opt("h").numberOr(0));
    owner->addChild(dust);
    area.set("dust", dust);
    dust_.push_back(dust);
    isFreeze_ = false;
}

void ZWorldBackground::fileBorder(const Ref<ZClip>& zm, const Value& area, const std::string& id,
                                  bool isBody) {
    const Value o = Value::record({{"zm", zm}, {"o", area}});
    area.set("setObj", o);
    if (isBody) {
        o.set("isPush", true);
        o.set("isNoJumpLine", true);
    }
    for (const auto& role : kFlagRoles)
        if (text::contains(id, role.word)) o.set(role.flag, true);
    for (const auto& [word, lane] : kLaneRoles)
        if (text::contains(id, word)) o.set("line", lane);
    if (hasFloorWord(id)) o.set("isFloor", true);

    if (areaObject.isAbsent()) {
        areaObject = Value::record();
        if (world_) world_->addBorderAreaObject(areaObject);
    }
    Value list = areaObject.opt(id);
    if (list.isAbsent()) {
        list = Value::list();
        areaObject.set(id, list);
    }
    list.push(o);
    // One that arms itself as the camera comes must be looked at while the scene plays.
    if (text::contains(id, kAutoWord)) isFreeze_ = false;
}

void ZWorldBackground::updateObj(const Value& o, const Ref<ZClip>& zm) {
    if (!o.isRecord() || !zm) return;
    ZWorld* const world = worldAbove(zm.get());
    const bool isShown = zm->visible();
    if (o.opt("visibleDisable").truthy() && isShown) {
        o.remove("visibleDisable");
        o.set("disable", false);
    }
    const bool isOff = o.opt("disable").truthy();
    if (!isShown || (isOff && !o.opt("autoEnable").truthy())) {
        if (!isShown && !isOff) {
            o.set("visibleDisable", true);
            o.set("disable", true);
            forEachRider(o, [](ZGameSprite& rider) { rider.cfy->fall(nullptr); });
        }
        if (world) showDebugRect(o, *world, false);
        return;
    }
    if (!world || !world->floorSp) return;

    const Value area = o["o"];
    const double ax = area.opt("x").numberOr(0);
    const double ay = area.opt("y").numberOr(0);
    const double aw = area.opt("w").numberOr(0);
    const double ah = area.opt("h").numberOr(0);
    const Point topLeft = zm->localTo(world->floorSp, {ax, ay});
    const Point bottomRight = zm->localTo(world->floorSp, {ax + aw, ay + ah});
    o.set("x", topLeft.x);
    o.set("y", topLeft.y);
    o.set("x2", bottomRight.x);
    o.set("y2", bottomRight.y);
    if (o.opt("w").isAbsent()) o.set("w", bottomRight.x - topLeft.x);
    if (o.opt("h").isAbsent()) o.set("h", bottomRight.y - topLeft.y);
    if (ZGameSprite::isDebugArea) showDebugRect(o, *world, true);

    forEachRider(o, [&](ZGameSprite& rider) {
        rider.cfy->updateX();
        rider.cfy->updateY(o, kNaN, rider.isFly());
        rider.flushShadowImg();
        if (rider.isCameraFollow) world->flushCamera();
    });

    if (o.opt("autoEnable").truthy() && o.opt("disable").truthy() && world->cl) {
        const double left = topLeft.x;
        const double right = left + o["w"].toNumber();
        const double cameraLeft = world->getCameraLeft();
        const double cameraRight = world->getCameraRight();
        if (left < cameraRight && (left > cameraLeft || right > cameraLeft)) o.set("disable", false);
    }
}

void ZWorldBackground::refreshAreas() {
    if (!areaObject.isRecord()) return;
    for (const auto& [id, borders] : areaObject.entries())
        for (const Value& o : borders.items()) updateObj(o, carrierOf(o));
    if (world_) world_->updateBorderObject(areaObject);
}

void ZWorldBackground::updateFloor(const Ref<ZClip>& czm) {
    if (!areaObject.isRecord()) return;
    for (const auto& [id, borders] : areaObject.entries()) {
        for (int i = borders.size() - 1; i >= 0; --i) {
            const Value o = borders[i];
            const auto carrier = carrierOf(o);
            if (!czm) {
                updateObj(o, carrier);
            } else if (carrier == czm) {
                updateObj(o, carrier);
                return;
            }
        }
    }
}

}  // namespace quorin
