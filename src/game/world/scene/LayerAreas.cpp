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

bool isNumericId(std::string_view id) {
    return id.empty() || !isNaN(toNumber(id));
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
            if (!area.isRecord()) return;
            const auto owner = area.opt("zm").isPresent() ? area["zm"].as<ZClip>() : zm;
            const bool hasId = area.opt("id").isPresent();
            std::string id = hasId ? area["id"].toText() : "";
            if (hasId && area["id"].isNumber()) area.set("id", Value(id));

            if (hasId && id.starts_with(kParticleFieldWord)) {
                const Value clips = area.opt("oi");
                const bool hasClips = clips.isPresent() && !(clips.isText() && clips.view().empty());
                if (hasClips && area.opt("dc").isAbsent() && owner) {
                    const auto field = make<AnimationParticleLogic>(area, libObj_);
                    area.set("dc", field);
                    if (area.opt("isF").truthy()) {
                        owner->addChild(field);
                    } else {
                        owner->addChildAt(field, 0);
                    }
                }
                return;
            }
            const bool isBody = area.opt("areaType").toInt() == kBodyArea;
            bool hasAnyId = hasId;
            if (isBody && !hasId) {
                area.set("id", Value(""));
                hasAnyId = true;
            }
            const bool isDust = area.opt("oi").equalsText(kDustMark);
            if (isDust && owner) {
                const auto dust = make<Dust>();
                dust->setPosition(area.opt("x").numberOr(0), area.opt("y").numberOr(0));
                dust->setWidth(area.opt("w").numberOr(0));
                dust->setHeight(area.opt("h").numberOr(0));
                owner->addChild(dust);
                area.set("dust", dust);
                dust_.push_back(dust);
                isFreeze_ = false;
            }
            if (!hasAnyId) return;

            const bool isPoint = !isNumericId(id) || isBody;
            if (isPoint) {
                if (world_) world_->addBgAreaPoint(owner ? owner : zm, area, id);
                const bool isFloor = hasFloorWord(id);
                const bool isBorder = isBody || isDust || isFloor || text::contains(id, kNoLaneChangeWord) ||
                                      text::contains(id, kPushWord) || text::contains(id, kEventWord) ||
                                      text::contains(id, kIconWord) || text::contains(id, kPortalWord) ||
                                      text::contains(id, kPitWord) || text::contains(id, kPassWord) ||
                                      text::contains(id, kAutoWord);
                if (isBorder) {
                    const Value o = Value::record({{"zm", zm}, {"o", area}});
                    area.set("setObj", o);
                    if (isBody || text::contains(id, kPushWord)) {
                        o.set("isPush", true);
                        o.set("isNoJumpLine", true);
                    }
                    if (text::contains(id, kNoLaneChangeWord)) o.set("isNoJumpLine", true);
                    if (text::contains(id, kEventWord)) o.set("isAction", true);
                    if (text::contains(id, kLane1Word)) o.set("line", 1);
                    if (text::contains(id, kLane2Word)) o.set("line", 2);
                    if (text::contains(id, kPitWord)) o.set("hollow", true);
                    if (text::contains(id, kPassWord)) o.set("isPass", true);
                    if (isFloor) o.set("isFloor", true);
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
                    if (text::contains(id, kAutoWord)) {
                        o.set("autoEnable", true);
                        o.set("disable", true);
                        isFreeze_ = false;
                    }
                } else if (text::contains(id, kFloorSoundWord)) {
                    const size_t underscore = id.find('_');
                    std::string rest = underscore == std::string::npos ? id : id.substr(underscore + 1);
                    int lane = 0;
                    const size_t mark = rest.find(kLaneWord);
                    if (mark != std::string::npos) {
                        const size_t digitAt = mark + kLaneWord.size();
                        const char digit = digitAt < rest.size() ? rest[digitAt] : '\0';
                        lane = digit >= '0' && digit <= '9' ? digit - '0' : 0;
                        // The lane mark, its digit and one separator.
                        const size_t nameAt = digitAt + 2;
                        rest = nameAt < rest.size() ? rest.substr(nameAt) : "";
                    }
                    const Value sound = Value::record({{"x", area.opt("x").numberOr(0)},
                                                       {"w", area.opt("w").numberOr(0)},
                                                       {"d", owner ? owner : zm},
                                                       {"id", Value(rest)}});
                    if (lane != 0) sound.set("line", lane);
                    if (world_) world_->addFloorSoundArea(sound);
                }
            } else if (area.opt("oi").isPresent()) {
                if (world_) world_->addBgAreaPoint(owner ? owner : zm, area, area["oi"].toText());
            }
        });
    }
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

void ZWorldBackground::updateFloor(const Ref<ZClip>& czm) {
    if (!areaObject.isRecord()) return;
    for (const auto& [id, borders] : areaObject.entries()) {
        for (int i = borders.size() - 1; i >= 0; --i) {
            const Value o = borders[i];
            const Value area = o.opt("o");
            const auto carrier =
                area.opt("zm").isPresent() ? area["zm"].as<ZClip>() : o.opt("zm").as<ZClip>();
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
