#include <algorithm>
#include <cmath>

#include "game/ai/ZAI.h"
#include "game/fighter/FighterFacet.h"
#include "game/input/ZContral.h"
#include "game/light/ShadowLogic.h"
#include "game/role/RoleInfo.h"
#include "game/ui/ZMosterHP.h"
#include "game/world/CheckFloorY.h"
#include "game/world/JumpLineLogic.h"
#include "game/world/ZWorld.h"
#include "movie/display/ZImage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Random.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"

// A fighter's making, its fight data, hiding and showing, its small health bar and burrowing.

namespace quorin {
namespace {

using C = BasicPerson;

constexpr std::string_view kSkillTable = "jinengbiao.jobj";
constexpr std::string_view kMonsterTable = "guaiwuNPCbiao.jobj";
constexpr std::string_view kEquipTable = "wuqizhuangbeibiao.jobj";
constexpr std::string_view kEquipNumberTable = "wuqizhuangbeishuzhibiao.jobj";
constexpr std::string_view kItemTable = "daojubiao.jobj";
constexpr std::string_view kCharacterTable = "renwushujubiao.jobj";
constexpr std::string_view kGlobalEffectKey = "全局特效_";
constexpr std::string_view kGlobalEffectLookKey = "全局特效属性_";
constexpr std::string_view kAllSkillActions = "所有技能动作";
/// The hurt labels that may have numbered variants, "挨打2" and so on.
constexpr std::string_view kHurtBases[] = {"挨打", "挨打下劈", "挨打上挑"};
constexpr int kMostVariants = 9;
/// The labels that burrowing takes away, and gives back.
constexpr std::string_view kBurrowGone[] = {"起走", "后退", "走停", "起跑", "跑", "跑停", "跳界", "转身"};
constexpr std::string_view kEntrySides[] = {"lb", "lt", "rb", "rt"};
/// How many pits on its way in a fighter is put beyond at most.
constexpr int kMostPitsOnTheWay = 4;

/// The point lies inside one of the scene's walls on that lane that runs on past an end of the world: a
/// fighter put there is held at that end, in the wall, which does not put it out.
bool isInsideEndWall(const ZWorld& scene, double x, int line) {
    const double end = scene.contentWidth();
    for (const Value& group : scene.areaBorders) {
        for (const Value& records : group.items()) {
            for (const Value& border : records.items()) {
                if (!border["isPush"] || border["disable"]) continue;
                if (border["line"].isPresent() && border["line"] != line) continue;
                const double left = border["x"].toNumber();
                const double right = border["x2"].toNumber();
                if ((left < 0 || right > end) && x > left && x < right) return true;
            }
        }
    }
    return false;
}

Ref<BasicPerson> makeFighter(const Value& libObj, std::string_view mcName, const Value& initObj) {
    return make<BasicPerson>(libObj, mcName, 1, false, false, initObj);
}

/// The first row of a table's sheet under a key: sheets hold lists of rows, or single rows.
Value firstRow(const Value& sheet, const Value& key) {
    const Value rows = sheet.isRecord() ? sheet.get(key) : Value();
    return rows.isList() ? rows[0] : rows;
}

template <size_t N>
Value labelList(const std::array<std::string_view, N>& labels) {
    const Value list = Value::list();
    for (const std::string_view label : labels) list.push(label);
    return list;
}

/// The getter of a property that can only be written.
Value writeOnly(C&) {
    return {};
}

const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName)
                          .factory(makeFighter)
                          .constant("className", C::kClassName)
                          .constant("EVENT_POWER_END_LISTENER", C::EVENT_POWER_END_LISTENER)
                          .constant("EVENT_KEY_LISTENER", C::EVENT_KEY_LISTENER)
                          .constant("EVENT_POWER_PROGRESS", C::EVENT_POWER_PROGRESS)
                          .constant("NO_HOLE_LABELS", labelList(C::NO_HOLE_LABELS))
                          .constant("LOOP_LABELS", labelList(C::LOOP_LABELS))
                          .property("fightDataId", writeOnly, &C::setFightDataId)
                          .property("skillId", writeOnly, &C::setSkillId)
                          .method("setDebugInfo", &C::setDebugInfo, {{}, {}})
                          .method("fightInit", &C::fightInit)
                          .method("zuandiStart", &C::zuandiStart, {"地下", "地下移动", "出地", 0})
                          .field("soulId", &C::soulId)
                          .field("noShowHPUI", &C::noShowHPUI);

}  // namespace

struct BasicPerson::Making : FighterFacet {
    using FighterFacet::FighterFacet;

    void findHurtVariants();
    void monsterTableHandle(const Value& table, const Value& id);
    void debugTablesHandle(const Value& table, const Value& args);
    Value debugRecord(const Value& info, const Value& skill) const;
    void applyDebugKeys(const Value& record, const Value& info) const;
    void hide(const Ref<ZWorld>& scene);
    void show(const Ref<ZWorld>& scene);
    /// The sides from which a monster may come in, by the rules of entry; `isWallCounted` and `isPitCounted`
    /// close the ways in that an end wall or a pit bars.
    std::vector<std::string_view> entrySides(const Ref<ZWorld>& scene, bool isOutsideCounted,
                                             bool isPlayerCounted, bool isWallCounted = true,
                                             bool isPitCounted = true) const;
    void enterInView(const Ref<ZWorld>& scene);
    void enterFromOutside(const Ref<ZWorld>& scene);
};

bool BasicPerson::isNoHoleLabel(std::string_view label) {
    return std::ranges::find(NO_HOLE_LABELS, label) != NO_HOLE_LABELS.end();
}

bool BasicPerson::isLoopLabel(std::string_view label) {
    return std::ranges::find(LOOP_LABELS, label) != LOOP_LABELS.end();
}

// Making.

void BasicPerson::construct(const Value& libObj, std::string_view mcName, double scale, bool delayInit,
                            bool isInSkeleton, const Value& initObj) {
    ZGameSprite::construct(libObj, mcName, scale, delayInit, isInSkeleton, kNaN, initObj);
    // The first frame, its scripts and `init` have run; any of them may have disposed it.
    if (isDispose()) return;

    keyDirectionArr.clear();
    cn = kClassName;
    isLoop_ = false;
    jumpNum_ = 0;
    noFastFrame = false;

    defaultWait = daiji;
    gotoPlayLabel(defaultWait);
    if (isDispose()) return;

    addEventListener(EVENT_BORDER_TOUCH, bind(&C::borderHandle));
    addEventListener(EVENT_UNDER_ATTACK, bind(&C::underAttackNoticeHandle));
    addEventListener(EVENT_MODIFY_HP, bind(&C::modifyHpHandle));
    if (currFrameObj.isPresent()) areaHandle(currFrameObj.opt("area"));
    making_->findHurtVariants();
}

void BasicPerson::Making::findHurtVariants() {
    auto& f = fighter;
    for (const std::string_view base : kHurtBases) {
        const std::string name(base);
        if (!f.getIsExistLabel(name)) continue;

        auto& variants = base == "挨打" ? f.aidaArr : base == "挨打下劈" ? f.aidaXPArr : f.aidaSTArr;
        for (int n = 1; n <= kMostVariants; ++n) {
            const std::string variant = name + std::to_string(n);
            if (f.getIsExistLabel(variant)) {
                if (variants.empty()) variants.push_back(name);
                variants.push_back(variant);
            } else if (n > 1) {
                break;
            }
        }
    }
}

void BasicPerson::init() {
    ZGameSprite::init();
    fixKnockDownLabel();
}

void BasicPerson::turnFrontLabel(std::string prefix) {
    ZGameSprite::turnFrontLabel(std::move(prefix));
    fixKnockDownLabel();
}

void BasicPerson::fixKnockDownLabel() {
    const Value record = getLabelObj("击倒");
    if (!record.isRecord() || record.opt("noLoop").isPresent()) return;

    if (getIsExistLabel("击倒落地")) {
        record.set("noLoop", true);
    } else if (record.opt("e_label").isAbsent() && getIsExistLabel("起身")) {
        record.set("e_label", "起身");
    }
}

// Fight data.

void BasicPerson::loadMosterID(const Value& id) {
    setFightDataId(id.str());
}

void BasicPerson::setFightDataId(std::string id) {
    ZSetTimeout::clearTimeout(loadTimeout);
    loadTimeout = 0;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad(kSkillTable, Util::vmDir);
    assets->addLoad(kMonsterTable, Util::vmDir, making_->bind(&Making::monsterTableHandle), std::move(id));
    assets->loadStart();
}

void BasicPerson::Making::monsterTableHandle(const Value& table, const Value& id) {
    if (fighter.isDispose()) return;
    const Value row = firstRow(table.opt("怪物表"), id);
    fighter.setFightData(row.isPresent() ? row : Value::record());
}

void BasicPerson::setFightData(const Value& data) {
    ZGameSprite::setFightData(data);
    if (isDispose() || fightData().isAbsent()) return;

    const Value named = fightData().opt("skillAction");
    if (named.truthy()) {
        setSkillActionName(named.str());
    } else if (libObj().opt("fileName").truthy()) {
        setSkillActionName(clipTableName("_Action"));
    }
}

void BasicPerson::setSkillId(std::string skill) {
    setDebugInfo({}, std::move(skill));
}

void BasicPerson::setDebugInfo(const MaybeText& info, const MaybeText& skill) {
    const auto assets = ZAssetManager::getInstance();
    const Value infoObj = info ? Util::formatParams(*info) : Value();
    if (infoObj.isRecord()) {
        for (const auto& [key, value] : infoObj.entries()) {
            if (!key.view().starts_with(kGlobalEffectKey)) continue;
            const std::string lib = PinYinUtil::toPinyin(value.str());
            if (lib.empty()) {
                Log::debug("infoErr:" + *info, Log::ERROR);
            } else {
                assets->addLoad(lib + ".zmc", "effect");
            }
        }
        for (const std::string_view table : {kEquipTable, kEquipNumberTable, kItemTable, kCharacterTable})
            assets->addLoad(table, Util::vmDir);
    }
    const Value skillObj = skill ? Util::formatParams(*skill) : Value();
    assets->addLoad(kSkillTable, Util::vmDir, making_->bind(&Making::debugTablesHandle),
                    Value::record({{"info", infoObj}, {"skill", skillObj}}));
    assets->loadStart();
}

void BasicPerson::Making::debugTablesHandle(const Value& /*table*/, const Value& args) {
    auto& f = fighter;
    if (f.isDispose()) return;

    const Value record = debugRecord(args["info"], args["skill"]);
    f.setFightData(record);
}

Value BasicPerson::Making::debugRecord(const Value& info, const Value& skill) const {
    const auto assets = ZAssetManager::getInstance();
    const auto role = RoleInfo::getInstance();
    const Value record = Value::record();
    std::string job = "1";
    if (info.isRecord()) {
        const Value equipment = assets->getLibObj(kEquipTable);
        const Value numbers = assets->getLibObj(kEquipNumberTable);
        if (equipment.isRecord() && numbers.isRecord()) {
            for (const auto& [sheet, rows] : numbers.entries()) equipment.put(Value(sheet), rows);
        }
        if (equipment.isPresent()) role->setWuqi(equipment);
        if (info.has("lv")) {
            job = std::to_string(info.opt("job").toInt());
            guardQuietly([&] {
                const Value characters = assets->getLibObj(kCharacterTable);
                const Value row = firstRow(characters.opt(Key(Util::getJobName(job))), info["lv"]);
                if (row.isPresent()) record.set("uo", row);
                record.set("job", job);
            });
        }
        if (info.has("job") || info.has("lv")) {
            if (!info.has("level")) info.set("level", info.opt("lv"));
            role->setDebugInfo(info);
        }
        applyDebugKeys(record, info);
    }

    const Value formatUserInfo = Util::pluginObj.opt("formatUserInfo");
    if (formatUserInfo.isFunction()) {
        try {
            formatUserInfo(record, record.opt("uo"), record.opt("eo"), job);
        } catch (const std::exception& error) {
            Log::debug(error.what(), Log::ERROR);
        }
    }

    if (skill.isRecord()) {
        Value skills = Value::record();
        for (const auto& [key, value] : skill.entries()) {
            if (key.view() == kAllSkillActions) {
                skills = getJobSkillActions(value.str());
                break;
            }
            skills.put(Value(key), Value::record({{"lv", value}}));
        }
        record.set("skill", skills);
        role->checkSkillEffectLoad(fighter.mcObj(), skills);
    }
    return record;
}

void BasicPerson::Making::applyDebugKeys(const Value& record, const Value& info) const {
    auto& f = fighter;
    const auto role = RoleInfo::getInstance();
    for (const auto& [key, value] : info.entries()) {
        const std::string_view name = key.view();
        if (name.starts_with(kGlobalEffectLookKey)) {
            f.setGlobalEffectProperty(name.substr(kGlobalEffectLookKey.size()), value.maybeText());
        } else if (name == "color") {
            f.setImageColorByStr(value.str());
        } else if (name.starts_with(kGlobalEffectKey)) {
            f.setGlobalEffect(name.substr(kGlobalEffectKey.size()), value.maybeText());
        } else if (name.size() > 1 && name[0] == 'e' && std::isdigit(static_cast<unsigned char>(name[1]))) {
            guardQuietly([&] {
                const std::string slot(name.substr(1));
                const std::string equipId = value.str();
                Value data;
                for (const Value& sheet : role->wuqi().items()) {
                    data = firstRow(sheet, Value(equipId));
                    if (data.isPresent()) break;
                }
                if (!record.opt("eo").isRecord()) record.set("eo", Value::record());
                record["eo"].put(Value(slot), Value::record({{"equipId", equipId},
                                                             {"info", role->getPropInfo(equipId)},
                                                             {"position", std::stoi(slot)},
                                                             {"data", data}}));
            });
        }
    }
}

Value BasicPerson::getJobSkillActions(std::string_view job) {
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath(kSkillTable));
    const Value skills = table.opt("技能");
    Value actions = table.opt("技能动作");
    if (!actions.isRecord()) actions = skills;

    Value found;
    for (const auto& [key, rows] : actions.entries()) {
        const int count = rows.isList() ? rows.size() : 1;
        for (int i = count - 1; i >= 0; --i) {
            const Value row = rows.isList() ? rows[i] : rows;
            if (!row.isRecord()) continue;
            if (!row.has("level")) row.set("level", "1");
            if (row.opt("numberID").isPresent()) {
                guardQuietly([&] {
                    const Value source = firstRow(skills, row["numberID"]);
                    for (const auto& [field, value] : source.entries())
                        if (!row.has(field)) row.put(Value(field), value);
                });
            }
            if (!row.opt("job").equalsText(job)) continue;
            if (found.isAbsent()) found = Value::record();
            // Of several rows of one key, the first gives the level.
            found.put(Value(key), Value::record({{"lv", row["level"]}}));
        }
    }
    return found;
}

// Entry into a running fight.

void BasicPerson::fightInit() {
    const auto scene = ZWorld::instance;
    if (isSetWorld || !scene) return;

    if (getIsExistLabel("战斗初始化")) {
        making_->enterInView(scene);
    } else {
        making_->enterFromOutside(scene);
    }
}

void BasicPerson::Making::enterInView(const Ref<ZWorld>& scene) {
    auto& f = fighter;
    const int line = Random::below(2) + 1;
    scene->addPerson(Ref<BasicPerson>(&f), line);
    scene->flushDepth();
    const double width = f.width();
    f.setX(scene->getCameraLeft() + f.halfX + (scene->getCameraWidth() - width) * Random::next());
    f.isHoleMovie = false;
    f.gotoPlayLabel("战斗初始化");
    if (f.isDispose()) return;
    if ((Random::below(2) == 0) != (f.gameDirection() == 1)) f.turnDirection(true);
}

std::vector<std::string_view> BasicPerson::Making::entrySides(const Ref<ZWorld>& scene, bool isOutsideCounted,
                                                              bool isPlayerCounted, bool isWallCounted,
                                                              bool isPitCounted) const {
    auto& f = fighter;
    std::vector<std::string_view> sides(std::begin(kEntrySides), std::end(kEntrySides));
    const auto drop = [&](std::string_view side) { std::erase(sides, side); };
    const double left = scene->getCameraLeft();
    const double right = scene->getCameraRight();
    if (isOutsideCounted) {
        for (const auto& other : std::vector(scene->persons)) {
            if (other.get() == &f) continue;
            if (other->x() < left) drop(other->line() == 1 ? "lb" : "lt");
            if (other->x() > right) drop(other->line() == 1 ? "rb" : "rt");
        }
        if (sides.empty()) sides.assign(std::begin(kEntrySides), std::end(kEntrySides));
    }
    if (isPlayerCounted) {
        if (const auto player = RoleInfo::getInstance()->user()) {
            const bool isNearerLeft = player->x() - left <= right - player->x();
            drop(isNearerLeft ? (player->line() == 1 ? "lb" : "lt") : (player->line() == 1 ? "rb" : "rt"));
        }
    }
    if (scene->lockPosition.isRecord()) {
        for (const auto& [side, locked] : scene->lockPosition.entries()) drop(side.view());
    }
    // Where no camera section holds the view, and so none closes the sides at the world's ends, a way in
    // through a wall that runs on past an end is closed all the same: a fighter sent in there stands in the
    // wall at that end, where the wall does not put it out and no foe can reach it.
    const bool isViewFree = !scene->lockPosition.isRecord() && scene->currCameraLabel().isAbsent();
    if (isWallCounted && isViewFree) {
        std::erase_if(sides, [&](std::string_view side) {
            const double x = side[0] == 'l' ? left - f.width() : right + f.width();
            return isInsideEndWall(*scene, x, side[1] == 'b' ? 1 : 2);
        });
    }
    // Nor, there, by a way that crosses a pit between its start and the middle of the view, where the
    // fighter walks to: one that comes down there, as the spider queen does on her thread, or walks in, falls
    // before it is ever seen.
    if (isPitCounted && isViewFree) {
        const double middle = left + std::trunc((right - left) / 2);
        std::erase_if(sides, [&](std::string_view side) {
            const double x = side[0] == 'l' ? left - f.width() : right + f.width();
            return CheckFloorY::pitBetween(*scene, side[1] == 'b' ? 1 : 2, x, middle).isRecord();
        });
    }
    return sides;
}

void BasicPerson::Making::enterFromOutside(const Ref<ZWorld>& scene) {
    auto& f = fighter;
    f.isCheckWorldBorder = false;
    f.setIsCheckBorder(false);

    auto sides = entrySides(scene, true, true);
    if (sides.empty()) sides = entrySides(scene, false, true);
    if (sides.empty()) sides = entrySides(scene, false, false);
    if (sides.empty()) sides = entrySides(scene, false, false, true, false);
    if (sides.empty()) sides = entrySides(scene, false, false, false, false);
    if (sides.empty()) {
        Log::debug("目前四面都不能出怪，暂时不支持天上掉怪下来的逻辑,所以怪出不来 :(", Log::ERROR);
        return;
    }
    const std::string_view side = sides[Random::below(static_cast<int>(sides.size()))];
    const double width = f.width();
    const bool isLeft = side[0] == 'l';
    scene->addPerson(Ref<BasicPerson>(&f), side[1] == 'b' ? 1 : 2);
    if (f.isDispose()) return;
    f.setX(isLeft ? scene->getCameraLeft() - width : scene->getCameraRight() + width);

    const double left = scene->getCameraLeft();
    const double middle = left + std::trunc((scene->getCameraRight() - left) / 2);
    // Where every way in crosses a pit and no camera section holds the view, it comes in beyond the pit.
    if (!scene->lockPosition.isRecord() && scene->currCameraLabel().isAbsent()) {
        for (int round = 0; round < kMostPitsOnTheWay; ++round) {
            const Value pit = CheckFloorY::pitBetween(*scene, f.line(), f.x(), middle);
            if (!pit.isRecord()) break;
            f.setX(isLeft ? pit["x2"].toNumber() + width : pit["x"].toNumber() - width);
        }
    }
    if (const auto walker = f.getAi()) walker->moveToXY(middle, f.y());
}

// Hiding and showing.

void BasicPerson::setVisible(bool visible) {
    // The world that it stands in, else the one that it was hidden from.
    const auto scene = placedWorld() ? placedWorld() : hiddenWorld_;
    if (!scene || visible == this->visible()) {
        ZGameSprite::setVisible(visible);
        return;
    }
    if (visible) {
        making_->show(scene);
    } else {
        making_->hide(scene);
    }
    if (isDispose()) return;
    ZGameSprite::setVisible(visible);
    if (hiddenWorld_) hiddenWorld_->flushDepth();
    if (visible && !isDispose()) flushShadowImg();
}

void BasicPerson::Making::hide(const Ref<ZWorld>& scene) {
    auto& f = fighter;
    f.hiddenWorld_ = scene;
    f.hiddenLine_ = f.line();
    const Ref<BasicPerson> self(&f);
    if (f.parent()) {
        const std::string key = ShadowLogic::shadowKey(f);
        for (const Value& light : scene->lightShadowV.items()) {
            const Value shadows = light.opt("sd");
            if (!shadows.isRecord()) continue;
            const Value mine = shadows.opt(key);
            if (const auto picture = mine.opt("si").as<DisplayObject>()) picture->removeFromParent(true);
            shadows.remove(key);
        }
        scene->removeFollowCameraDisplay(self);
        scene->removeProp(self);
        scene->removeGameSprite(self);
        f.removeFromParent();
        scene->flushShadows();
    }
    f.stopFollow();
    f.disposeShadowImg();
}

void BasicPerson::Making::show(const Ref<ZWorld>& scene) {
    auto& f = fighter;
    const double x = f.x();
    const double y = f.y();
    // It comes back on the lane that it was hidden from, so that it is drawn where it fights.
    scene->addPerson(Ref<BasicPerson>(&f), f.hiddenLine_);
    if (f.isDispose()) return;
    f.setX(x);
    f.setY(y);
}

// The small health bar.

void BasicPerson::modifyHpHandle(const Event& event) {
    const double change = event.data.toNumber();
    if (change == 0 || isNaN(change) || noShowHPUI || isDispose()) return;
    if (RoleInfo::getInstance()->user().get() == this) return;

    if (!hpBar_) hpBar_ = make<ZMosterHP>(Ref<BasicPerson>(this));
    hpBar_->flush();
}

// Burrowing.

void BasicPerson::zuandiStart(bool b, std::string waitLabel, std::string walkLabel, std::string jumpOutLabel,
                              int aiType) {
    isZuandiIng = b;
    zuandiAIType = aiType;
    if (b) {
        this->jumpOutLabel = std::move(jumpOutLabel);
        replaceLabel(waitLabel, daiji);
        replaceLabel(walkLabel, "走");
        for (const std::string_view label : kBurrowGone) removeLabel(label);
        return;
    }
    this->jumpOutLabel.clear();
    recoverLabel(daiji);
    recoverLabel("走");
    for (const std::string_view label : kBurrowGone) recoverLabel(label);
}

// Disposal.

void BasicPerson::disposeMaking() {
    // A companion that fails to let go is only traced: the fighter goes all the same.
    const auto quietly = [](std::string_view what, const auto& companion) {
        if (!companion) return;
        try {
            companion->dispose();
        } catch (const std::exception& error) {
            trace(std::string(what) + error.what());
        }
    };
    quietly("zc dispose:", zc);
    zc = nullptr;
    quietly("jll dispose:", jll);
    jll = nullptr;
    if (hpBar_) hpBar_->dispose();
    hpBar_ = nullptr;
    hiddenWorld_ = nullptr;
    underAttackData_ = nullptr;
    if (xuanyunZM_) xuanyunZM_->dispose();
    xuanyunZM_ = nullptr;
}

void BasicPerson::dispose() {
    if (isDispose()) return;
    disposeHitAnswers();
    disposeMaking();
    ZGameSprite::dispose();
}

}  // namespace quorin
