/*
 * Builds fighters that fight on the caller's side, either from a spawn request or from a library
 * and clip name. Both paths derive the fight data from the caller through setPropFightData before
 * the fighter joins a world, so the caller must already have fight data of its own. The named path
 * also picks a starting place and an AI table. It can then play an entry, whose tween shields the
 * fighter and ends in zhaohuanComplete, which lifts the shield and starts the AI again.
 */
#include "game/actor/ZGameSprite.h"
#include "game/actor/skills/Given.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "platform/geometry/Matrix.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Params.h"

// Fighters that an actor calls onto the field on its side, and the fight data that they get from it.

namespace quorin {
namespace {

using C = ZGameSprite;

/// The entry of a summon: its effect clip, and its growth from small and faint.
constexpr double kEntryEffectScale = 1.5;
constexpr double kEntryEffectAlpha = 0.8;
constexpr double kEntryStart = 0.1;
constexpr double kEntrySeconds = 0.5;

/// `znum` with the attack scaled by `attackScale` and the defence divided by `defenceScale`.
std::string scaledZnum(const Value& znum, double attackScale, double defenceScale) {
    const Value items = Util::formatParams(znum);
    std::string rebuilt;
    for (const auto& [key, value] : items.entries()) {
        const std::string_view name = key.view();
        if (name == "maxDefNum") continue;
        // Entries that match neither pair pass through as they are. With both scales at 0.5, an
        // smaxAtk of 200 becomes 100, while an smaxDef of 200 becomes 400.
        std::string text = value.str();
        if (name == "smaxAtk" || name == "sminAtk") text = toText(value.toNumber() * attackScale);
        // "hpScale" divides the defence: designers' scripts pass their arguments with that in mind.
        if (name == "smaxDef" || name == "sminDef") text = toText(value.toNumber() / defenceScale);
        rebuilt += std::string(name) + ":" + text + ";";
    }
    return rebuilt;
}

/// Adds a person on a lane, even in a scene of one lane.
void addOnLane(const Ref<ZWorld>& scene, const Ref<BasicPerson>& person, int line) {
    const bool hadLanes = scene->isJumpLine;
    scene->isJumpLine = true;
    scene->addPerson(person, line);
    // The scene gets its own setting back, so the raised flag affects this one addition and not
    // later ones.
    scene->isJumpLine = hadLanes;
}

// The braces hold default arguments in parameter order: both scales fall back to 0.5 and the
// others to empty values, which createPerson reads as "use the caller's own" or "skip this step".
const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("createPerson", &C::createPerson, {{}, {}, 0.5, 0.5, {}, {}, {}, {}, {}})
                          .method("setPropFightData", &C::setPropFightData, {{}, 0.5, 0.5, {}})
                          .method("zhaohuanComplete", &C::zhaohuanComplete)
                          .field("create_user", &C::create_user)
                          .field("numScale", &C::numScale);

}  // namespace

// The placing, AI and entry steps of createPerson. They read the summoner through `actor`, while
// the new fighter is passed in.
struct ZGameSprite::Summons : ActorFacet {
    using ActorFacet::ActorFacet;

    double entryX(const Ref<ZGameSprite>& person, std::string pstr) const;
    void chooseAI(const Ref<ZGameSprite>& person, bool isOwnLibrary) const;
    void showEntry(const Ref<ZGameSprite>& person, std::string_view effectLib, std::string_view effectName);
};

// From a spawn request.

void ZGameSprite::summonFromRequest(const Ref<ZGameSprite>& person, const Value& request) {
    person->prop_user = Ref(this);
    setPropFightData(person, 0.5, 0.5);
    person->isAutoSkip = isAutoSkip;

    const Value matrix = request["cfo"].opt("matrix");
    if (matrix.isPresent()) {
        // The width is measured on both sides of the matrix change to turn the matrix into one
        // scale factor: from 40 to 60 gives 1.5. A width of zero has no ratio, so the scale is
        // then left alone.
        const double widthBefore = person->width();
        person->setTransformationMatrix(ValueTraits<Matrix>::from(matrix));
        const double widthAfter = person->width();
        const Point mapped = transformationMatrix().transformPoint({person->x(), person->superY()});
        if (widthBefore > 0) person->setScale(widthAfter / widthBefore);
        person->setX(mapped.x);
    } else {
        // The item's own point, taken through the actor as for any spawned sprite: left where it was made,
        // the fighter would rise at the world's left end, far from the fight.
        const Value item = request["cfo"];
        // A missing coordinate counts as 0, so an item without a point lands at the actor's own
        // origin.
        const Point at{item.opt("x").numberOr(0), item.opt("y").numberOr(0)};
        person->setX(transformationMatrix().transformPoint(at).x);
    }

    person->setGroup(group());
    person->isCheckWorldBorder = isCheckWorldBorder;
    const auto scene = placedWorld();
    const auto fighter = person.as<BasicPerson>();
    // Only a BasicPerson can take a lane. Another kind of sprite is still set up above but is not
    // added to the world here.
    if (scene && fighter) addOnLane(scene, fighter, line());
}

// By name.

Ref<ZGameSprite> ZGameSprite::createPerson(std::string_view mcName, std::string_view pstr, double hitScale,
                                           double hpScale, std::string_view defAction,
                                           std::string_view libName, std::string_view effectLib,
                                           std::string_view effectName, std::string_view bossName) {
    // Declared outside the guarded block, so the early returns for an unknown library or clip hand
    // null back to the caller.
    Ref<ZGameSprite> person;
    guard("createPerson:", [&] {
        const auto assets = ZAssetManager::getInstance();
        const Value lib = libName.empty() ? libObj() : assets->getLibObj(libName);
        const std::string clipName = mcName.empty() ? "root" : std::string(mcName);
        if (lib.isAbsent() || assets->getMCObject(lib, clipName).isAbsent()) return;

        person = Util::newPerson(lib, clipName);
        if (!person) return;
        // Both links point at the summoner for now. A boss loses prop_user further down but keeps
        // create_user.
        person->prop_user = person->create_user = Ref(this);

        if (gameDirection() == -1) {
            person->turnLeft(true);
        } else {
            person->turnRight(true);
        }
        person->setX(summons_->entryX(person, std::string(pstr)));
        person->setGroup(group());
        person->isAutoSkip = isAutoSkip;
        setPropFightData(person, hitScale, hpScale, bossName);

        if (!bossName.empty()) {
            person->name = std::string(bossName);
            person->prop_user = nullptr;
        } else if (!libName.empty()) {
            const Value row = RoleInfo::getInstance()->getGidDataFramoModel(libName);
            if (given(row.opt("name"))) person->name = row["name"].str();
        }

        person->isCheckWorldBorder = isCheckWorldBorder;
        // A summoner that is not placed in a world falls back to the current one. With neither,
        // the fighter is still built and returned, but joins no scene.
        const auto scene = placedWorld() ? placedWorld() : ZWorld::instance;
        if (const auto fighter = person.as<BasicPerson>(); scene && fighter)
            scene->addPerson(fighter, line());
        summons_->chooseAI(person, libName.empty());

        if (!defAction.empty()) {
            person->isHoleMovie = false;
            person->gotoPlayLabel(std::string(defAction));
        }
        if (scene) scene->flushDepth();
        // Without an effect library there is no entry tween, so the fighter is never shielded here
        // and relies on the AI start made in chooseAI.
        if (!effectLib.empty() && !person->isDispose()) summons_->showEntry(person, effectLib, effectName);
    });
    return person;
}

double ZGameSprite::Summons::entryX(const Ref<ZGameSprite>& person, std::string pstr) const {
    // The combined name is settled first, at even odds, so the code below has just two edge names
    // to handle.
    if (pstr == "前后外") pstr = Random::next() < 0.5 ? "前外" : "后外";
    const auto scene = ZWorld::instance;
    const bool facesRight = actor.gameDirection() != -1;
    if (scene && (pstr == "前外" || pstr == "后外")) {
        // Front and back depend on the facing: "前外" is the right edge for a summoner facing right
        // and the left edge for one facing left. "后外" is the opposite.
        const bool isRightEdge = (pstr == "前外") == facesRight;
        // One full width beyond the view: with the camera's right edge at 800 and a width of 60,
        // the fighter starts at 860.
        return isRightEdge ? scene->getCameraRight() + person->width()
                           : scene->getCameraLeft() - person->width();
    }
    // Any other name is looked up as a point on the actor and mapped out of its local space. An
    // unknown or empty name ends at the actor's own x.
    if (!pstr.empty()) {
        const Value point = actor.getCurrPositionByName(pstr);
        if (point.isRecord())
            return actor.transformationMatrix()
                .transformPoint({point["x"].toNumber(), point["y"].toNumber()})
                .x;
    }
    return actor.x();
}

void ZGameSprite::Summons::chooseAI(const Ref<ZGameSprite>& person, bool isOwnLibrary) const {
    // A fighter of another library is steered by the table of its own library, as the script summons are.
    const std::string clipPart =
        person->mcName() == "root" ? "" : "_" + PinYinUtil::toPinyin(person->mcName());
    // In the caller's own library, a fileName of "hero" gives "hero_AI" for the root clip. Other
    // clips put an underscore and their pinyin name before "_AI".
    const std::string tableName =
        isOwnLibrary ? actor.libObj().opt("fileName").str() + clipPart + "_AI" : person->clipTableName("_AI");
    person->setAIModelIfStored(tableName);
    if (const auto brain = person->getAi()) brain->start();
}

void ZGameSprite::Summons::showEntry(const Ref<ZGameSprite>& person, std::string_view effectLib,
                                     std::string_view effectName) {
    const Value lib = ZAssetManager::getInstance()->getLibObj(effectLib);
    // The effect clip is optional: if its library is absent or the actor has no parent, the
    // fighter still grows in below.
    if (lib.isPresent() && actor.parent()) {
        const auto clip = make<ZClip>(lib, effectName);
        clip->setPosition({person->x(), person->superY()});
        // The direction's sign mirrors the clip, so facing left gives a horizontal scale of -1.5.
        clip->setScaleX(kEntryEffectScale * person->gameDirection());
        clip->setScaleY(kEntryEffectScale);
        clip->setAlpha(kEntryEffectAlpha);
        clip->completeDispose = true;
        actor.parent()->addChild(clip);
        clip->play();
    }

    person->setAlpha(kEntryStart);
    person->setScale(kEntryStart);
    // The shield must last until the tween calls zhaohuanComplete, the step that takes it off.
    person->setIsNoUnderAttack(true);
    Tween::to(person, kEntrySeconds, {{"alpha", 1}, {"scale", 1}},
              {.transition = "easeOut",
               .onComplete = actor.bind(&C::zhaohuanComplete),
               .onCompleteArgs = {person}});
}

void ZGameSprite::zhaohuanComplete(const Ref<ZGameSprite>& fighter) {
    // The tween calls this half a second after the entry began, and the fighter may have been
    // disposed of in the meantime.
    if (!fighter || fighter->isDispose()) return;
    fighter->setIsNoUnderAttack(false);
    fighter->setIsCheckBorder(true);
    // Turned on whatever value createPerson copied from the summoner.
    fighter->isCheckWorldBorder = true;
    if (const auto brain = fighter->getAi()) {
        brain->isAutoStart = true;
        brain->start();
    }
}

// Fight data.

void ZGameSprite::setPropFightData(const Ref<ZGameSprite>& child, double attackScale, double hpScale,
                                   std::string_view bossName) {
    if (!child) return;
    if (mo.isAbsent() || fightData_.isAbsent()) throw Error("召唤者没有战斗数据");

    if (!child->mcName().empty() && given(fightData_["id"])) {
        // An id of 12 and a clip named "wolf" look up "12_wolf". A stored row wins outright: it is
        // used as it stands, without the scales or the boss mark.
        const std::string rowId = fightData_["id"].toText() + "_" + child->mcName();
        const Value row = RoleInfo::getInstance()->getMosterData(rowId);
        if (row.isRecord()) return child->setFightData(row);
    }

    // The deep copy keeps the edits below out of the summoner's own data.
    const Value base = (mo["data"].isPresent() ? mo["data"] : mo).deepCopy();
    if (bossName.empty()) {
        base.remove("boss");
    } else {
        base.set("boss", "1");
    }
    // These three entries are not passed on from the summoner, even to a boss.
    for (const Key key : {Key("coin"), Key("exp"), Key("gchance")}) base.remove(key);

    // When the data has a znum, the scales are written into it before the child reads it, so
    // nothing needs adjusting afterwards.
    if (given(base["znum"])) {
        base.set("znum", scaledZnum(base["znum"], attackScale, hpScale));
        return child->setFightData(base);
    }
    child->setFightData(base);
    child->numScale = attackScale;
    child->maxHP *= attackScale;
    // Set after the scaling, so the fighter starts at its full new maximum.
    child->hp = child->maxHP;
}

}  // namespace quorin
