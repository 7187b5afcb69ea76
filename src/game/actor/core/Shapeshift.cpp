/*
 * shapeshift keeps the request in shapObj and plays the transformation's label if the clip has it;
 * shapeshiftFun takes the record up when that label completes, or at once without one. A library
 * still given as text goes through shapeshiftLib, which loads it and has become called with the
 * result, while a library at hand goes to become directly. There the new fighter is created, takes
 * over from this actor and is passed to the caller's finRet. gotoPlayBianshen stands apart: it
 * keeps a label in bianshenLabel and plays it if the actor's state permits.
 */
#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "runtime/ClassInfo.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"

// How an actor turns into a fighter of another library or class.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("shapeshift", &C::shapeshift)
                          .method("shapeshiftFun", &C::shapeshiftFun)
                          .method("shapeshiftLib", &C::shapeshiftLib)
                          .method("gotoPlayBianshen", &C::gotoPlayBianshen)
                          .field("shapObj", &C::shapObj)
                          .field("bianshenLabel", &C::bianshenLabel);

}  // namespace

struct ZGameSprite::Shapeshift : ActorFacet {
    using ActorFacet::ActorFacet;

    void playOnce(const std::string& action) const;
    std::optional<Point> anchor(const std::string& action) const;
    void become(const Value& lib, const Value& pending) const;
};

// Returns false when the actor already wears the library asked for: then just the label plays, and
// finRet is not called. True means that the change has been set going, not that a new fighter
// exists, since a label or a load may still come in between.
bool ZGameSprite::shapeshift(std::string action, const Value& lib, std::string_view mcName,
                             std::string_view className, const Function& finRet, const Value& argas) {
    Value target = lib;
    if (lib.isText()) {
        // A library not found under its pinyin name stays in target as that text, which later
        // sends shapeshiftFun to shapeshiftLib.
        const std::string fileName = PinYinUtil::toPinyin(lib.view());
        const Value loaded = ZAssetManager::getInstance()->getLibObj(fileName);
        target = loaded.isPresent() ? loaded : fileName;
    }
    clearBufferAction();
    actArr.clear();
    if (target.isPresent() && target.same(libObj_)) {
        if (!action.empty()) forcePlayLabel(std::move(action));
        return false;
    }

    // Without a library the actor's own serves, so a className alone changes just the class;
    // without a className the class stays.
    shapObj = Value::record({{"action", action},
                             {"libObj", target.isPresent() ? target : libObj_},
                             {"mcName", mcName},
                             {"className", className.empty() ? classInfo()->name() : className},
                             {"finRet", finRet},
                             {"argas", argas}});
    if (getIsExistLabel(action)) {
        shapeshift_->playOnce(action);
        addEventListener(EVENT_FRAME_COMPLETE, bind(&C::shapeshiftFun));
    } else {
        shapeshiftFun();
    }
    return true;
}

// The mark goes on a copy in this actor's own table, since the library's record serves every actor of the
// clip.
void ZGameSprite::Shapeshift::playOnce(const std::string& action) const {
    const Key label = actor.withoutFrontLabel(action);
    if (const Value record = actor.getLabelObject(label).shallowCopy(); record.isPresent()) {
        record.set("noLoop", true);
        actor.replaceLabel(label, label);
        actor.mcLabelObj.set(label, record);
    }
    actor.forcePlayLabel(action);
}

void ZGameSprite::shapeshiftFun() {
    // Unhooked first, so that the completion of a later label does not start the change again.
    removeEventListener(EVENT_FRAME_COMPLETE, bind(&C::shapeshiftFun));
    const Value pending = shapObj;
    if (pending.isAbsent()) return;

    if (const Value lib = pending["libObj"]; lib.isText()) {
        shapeshiftLib(lib.view(), pending);
    } else {
        shapeshift_->become(lib, pending);
    }
}

bool ZGameSprite::shapeshiftLib(std::string_view lib, const Value& pending) {
    if (libObj_.opt("fileName") == lib) return false;

    // pending travels with the load to become. A call without one gets a record that holds just
    // this actor's class, so no label, clip name or finRet applies.
    ZAssetManager::load(std::string(lib) + ".zmc", "person", shapeshift_->bind(&Shapeshift::become),
                        pending.isPresent() ? pending : Value::record({{"className", classInfo()->name()}}));
    return true;
}

/// Where the end of the transformation's label says that the new body stands.
std::optional<Point> ZGameSprite::Shapeshift::anchor(const std::string& action) const {
    const Value label = actor.getIsExistLabel(action) ? actor.getLabelObj(action) : actor.getCurrLabelObj();
    const Value byFrame = actor.mcObj().opt("frameInfo");
    if (byFrame.isAbsent() || !actor.parent()) return std::nullopt;

    // Without an end the clip's last frame counts: with 40 frames that is entry 39. If that entry
    // is absent, the current frame's info stands in.
    Value info = byFrame[label.opt("end").intOr(actor.totalFrame() - 1)];
    if (info.isAbsent()) info = actor.getCurrFrameInfo();
    if (info.opt("pivotX").isAbsent() || info["pivotY"].isAbsent()) return std::nullopt;

    return actor.localTo(actor.parent(), {info["pivotX"].toNumber(), info["pivotY"].toNumber()});
}

void ZGameSprite::Shapeshift::become(const Value& lib, const Value& pending) const {
    const auto type = Util::getClassByString(pending["className"].str());
    // The actor may have been disposed of while the library loaded, so this is checked here and
    // not when the load starts.
    if (lib.isAbsent() || !type || actor.isDispose()) return;

    const Value made = type->create(std::vector<Value>{lib, pending["mcName"]});
    const auto heir = made.as<ZGameSprite>();
    if (!heir || !heir->isFighter()) {
        if (const auto unwanted = made.as<Object>()) unwanted->dispose();
        return;
    }

    // Measured before turnGameSprite, since anchor reads this actor's clip and parent, and applied
    // after it, so that the anchor has the last word on the place.
    const auto place = anchor(pending["action"].str());
    heir->turnGameSprite(&actor);
    if (place) heir->setPosition(*place);
    if (const auto scene = heir->placedWorld()) {
        scene->flushDepth();
        scene->flushShadows();
    }

    // The new fighter comes first: with argas [a, b] finRet is called as (heir, a, b).
    std::vector<Value> arguments{heir};
    for (const Value& argument : pending["argas"].items()) arguments.push_back(argument);
    if (const Function finRet = pending["finRet"].asFunction())
        guardQuietly([&] { finRet.apply(arguments); });
}

void ZGameSprite::gotoPlayBianshen(std::string label) {
    if (label.empty() || !getIsExistLabel(label)) return bianshenLabel.clear();
    if (currPlayLabel() == label) return;

    bianshenLabel = label;
    // In these states the label is remembered but not played.
    if (isFly() || isJumpLineing || isDie || isXuanyuning || p_zgs()) return;

    cancelAll();
    forcePlayLabel(std::move(label));
}

}  // namespace quorin
