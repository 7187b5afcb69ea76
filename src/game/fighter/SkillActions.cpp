/*
 * Loads a per-name JSON sheet of skill rows and plays a row in place of the label that bears its
 * name. setSkillActionName fills skillActObj_, checkSkillAction takes a row into skillActRow_ and
 * resets skillEffectIndex_, and showSkillEffectPoint then walks that row's effects as frames with
 * points come up. Text found in rows and frames is parsed once and written back in its place, so
 * later passes meet lists and records. The hit handling shares none of this: it stores the time
 * and data of the hit, which the key release code in SkillChoice.cpp also reads, and may force a
 * counter skill.
 */
#include "game/fighter/FighterFacet.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "runtime/codec/Json.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

// A clip's own table of skill actions: rows named like labels, whose action lists play in their place, and
// whose effects spawn, one by one, at the named points of the frames that carry them. Also the counter on a
// hit: a hit taken early in a skill may switch the fighter to its counter skill and bounce the blade.

namespace quorin {
namespace {

using C = BasicPerson;

constexpr std::string_view kSheet = "Sheet1";

bool has(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

// Reading skillActionName gives an empty Value, because the name serves only to load the table and
// is not kept.
const auto kMembers = defineClass<C, ZGameSprite>(C::kQualifiedName)
                          .property(
                              "skillActionName", [](C&) { return Value(); }, &C::setSkillActionName)
                          .property("skillActObj", &C::skillActObj)
                          .method("showSkillEffectMC", &C::showSkillEffectMC, {1, std::string()});

}  // namespace

// Holds no fields of its own: what it parses goes back into the row or the frame, so the cache
// lives as long as those do.
struct BasicPerson::SkillActions : FighterFacet {
    using FighterFacet::FighterFacet;

    /// The row's effects as {libStr, mcStr, pobj}, parsed into the row on first use.
    Value effectsOf(const Value& row) const;
    // The looks that go with the effects, matched to them by position in the list.
    Value propertiesOf(const Value& row) const;
    /// The frame's named points, parsed into the frame on first use.
    static Value pointsOf(const Value& frame);
    void spawn(const Value& effect, const Value& point);
};

// A name without a table, or a table without the sheet, returns early and leaves skillActObj_ as
// it was.
void BasicPerson::setSkillActionName(std::string name) {
    const std::string file = PinYinUtil::toPinyin(name) + ".jobj";
    // Every fighter asks for its table, and most have none: a missing one is passed over without a line.
    const std::string path = Util::tablePath(file);
    const auto assets = ZAssetManager::getInstance();
    if (!assets->hasTable(path)) return;
    const Value table = assets->readJson(path);
    const Value sheet = table.opt(kSheet);
    if (!sheet.isRecord()) return;

    // A row filed as a list is cut down to its first element, since isSkillActionName accepts a
    // label only if it leads to a record.
    for (const auto& [rowName, rows] : sheet.entries())
        if (rows.isList()) sheet.put(Value(rowName), rows[0]);
    skillActObj_ = sheet;
}

bool BasicPerson::isSkillActionName(std::string_view label) const {
    return skillActObj_.isRecord() && skillActObj_.opt(Key(label)).isRecord();
}

// Refuses while a row is set, so a label asked for during a row's own actions does not open a
// second one. False tells the caller that no row has taken the label's place.
bool BasicPerson::checkSkillAction(const std::string& label) {
    if (skillActRow_.isPresent() || !isSkillActionName(label)) return false;

    const Value row = skillActObj_[Key(label)];
    // The row becomes the current skill, whose id other methods read, so a row without one borrows
    // its skillName.
    if (row.opt("id").isAbsent()) row.set("id", row.opt("skillName"));
    skillActRow_ = row;
    setCurrSkillObj(row);
    if (isUser) hiddenGlobalEffect("刀光", false);
    // Row and index are set before gotoPlayAct, so that whatever the first action sets off finds
    // them ready.
    skillEffectIndex_ = 0;
    gotoPlayAct(row.opt("action").str());
    return true;
}

// The effects of the playing row.

void BasicPerson::showSkillEffectPoint() {
    const Value row = skillActRow_;
    if (row.isAbsent() || row.opt("effect").isAbsent()) return;
    const Value frame = getCurrFrameInfo();
    if (!frame.isRecord() || frame.opt("position").isAbsent()) return;

    const Value points = SkillActions::pointsOf(frame);
    const Value effects = skillActions_->effectsOf(row);
    // The index counts frames with points, not effects shown. With effects "a;b" the first such
    // frame shows a, the second b, and later ones nothing.
    if (skillEffectIndex_ < effects.size()) {
        const Value effect = effects[skillEffectIndex_];
        const Value named = effect.opt("pobj").opt("p");
        // A point asked for by name must exist in this frame, or nothing spawns. Without a name
        // the frame's first point is used.
        Value point = named.isPresent() ? points.opt(named.toKey()) : Value();
        if (!named.isPresent()) {
            for (const Value& any : points.items()) {
                point = any;
                break;
            }
        }
        if (point.isRecord()) skillActions_->spawn(effect, point);
    }
    // Each frame with points uses up one effect, shown or not.
    if (effects.size() > 0) ++skillEffectIndex_;
}

// Text that does not parse is replaced by an empty record, so it is not tried again on the next
// pass and the frame spawns nothing.
Value BasicPerson::SkillActions::pointsOf(const Value& frame) {
    const Value position = frame["position"];
    if (!position.isText()) return position;
    Value parsed;
    if (!guardQuietly([&] { parsed = json::parse(position.view()); })) parsed = Value::record();
    frame.set("position", parsed);
    return parsed;
}

// Joins the pieces into one JSON array: {"s":2};{"a":0.5} becomes [{"s":2},{"a":0.5}]. If one
// piece is malformed the whole list stays empty, and as that is stored too, the error is logged
// once per row.
Value BasicPerson::SkillActions::propertiesOf(const Value& row) const {
    const Value given = row.opt("property");
    if (given.isList()) return given;

    Value list = Value::list();
    if (given.truthy()) {
        const std::string text = "[" + text::join(text::split(given.str(), ";"), ",") + "]";
        try {
            const Value parsed = json::parse(text);
            if (parsed.isList()) list = parsed;
        } catch (const std::exception& error) {
            Log::debug("JSON错误:" + given.str() + " " + error.what(), Log::ERROR);
        }
    }
    row.set("property", list);
    return list;
}

// An entry "lib:clip" names its library. A bare "clip" is looked for in the row's model, and
// failing that is put down to the fighter's own library.
Value BasicPerson::SkillActions::effectsOf(const Value& row) const {
    const Value given = row.opt("effect");
    if (given.isList()) return given;

    const Value properties = propertiesOf(row);
    const Value model = row.opt("model");
    const std::string ownLibrary = fighter.libObj().opt("fileName").str();
    const Value list = Value::list();
    // Counts the entries kept, not the pieces of the split, so in "a;;b" the effect b takes the
    // second property.
    int i = 0;
    for (const auto& item : text::split(given.str(), ";")) {
        if (item.empty()) continue;
        std::string libStr = ownLibrary;
        std::string mcStr = item;
        if (const size_t colon = item.find(':'); colon != item.npos) {
            libStr = item.substr(0, colon);
            mcStr = item.substr(colon + 1);
        } else if (model.truthy() && Util::getMcObject(model, mcStr).isPresent()) {
            libStr = model.str();
        }
        const Value effect = Value::record({{"libStr", libStr}, {"mcStr", mcStr}});
        // Effects beyond the end of the property list get no pobj, and spawn falls back to its
        // defaults.
        if (i < properties.size()) effect.set("pobj", properties[i]);
        list.push(effect);
        ++i;
    }
    row.set("effect", list);
    return list;
}

// Library and clip are both checked before anything is made, so an effect that cannot be found is
// dropped silently.
void BasicPerson::SkillActions::spawn(const Value& effect, const Value& point) {
    auto& f = fighter;
    const std::string libStr = effect["libStr"].str();
    Value lib = ZAssetManager::getInstance()->getLibObj(libStr);
    // The asset manager may not hold the fighter's own library under that name, so the fighter's
    // object stands in.
    if (lib.isAbsent() && libStr == f.libObj().opt("fileName").str()) lib = f.libObj();
    if (lib.isAbsent()) return;
    const std::string mcStr = effect["mcStr"].str();
    if (Util::getMcObject(lib, mcStr).isAbsent()) return;

    const Value look = effect.opt("pobj");
    const auto clip = make<ZGameSprite>(lib, mcStr);
    // Scale is relative to the fighter: at fighter scale 0.5, an s of 2 gives 1.
    clip->setScale(f.scale() * look.opt("s").numberOr(1));
    clip->setX(point["x"].toNumber());
    clip->setY(point["y"].toNumber());
    // Only the sign of d counts. A fighter facing -1 with d at -1 gives 1, so the clip faces the
    // other way from the fighter.
    const int direction = f.gameDirection() * (look.opt("d").numberOr(1) < 0 ? -1 : 1);
    if (clip->gameDirection() != direction) clip->turnDirection(true);
    f.showSkillEffectMC(clip, look.opt("a").numberOr(1), look.opt("b").str());
}

// Alpha and blend mode travel in the cfo record beside the clip's matrix, with an empty blend mode
// passed as an absent Value. A null clip is ignored.
void BasicPerson::showSkillEffectMC(const Ref<ZGameSprite>& effect, double alpha,
                                    const std::string& blendMode) {
    if (!effect) return;
    const Value placement = Value::record({{"matrix", effect->transformationMatrix()},
                                           {"cx", 0},
                                           {"cy", 0},
                                           {"al", alpha},
                                           {"blendMode", blendMode.empty() ? Value() : Value(blendMode)}});
    effect->obj = Value::record({{"cfo", placement}});
    propLogic(effect);
}

// The counter on a hit.

void BasicPerson::underAttackNoticeHandle(const Event& event) {
    checkUnderAttack(event.data);
}

bool BasicPerson::checkUnderAttack(const Value& data) {
    // Stored before any test, so that counterOnRelease can still use the hit when no counter
    // follows here.
    underAttackTime_ = ZSetTimeout::getNow();
    underAttackData_ = data;
    bool answer = false;
    guard("checkUnderAttack:", [&] {
        // A forced skill takes precedence over the current one, as in heldSkill.
        const Value so = gotoSkillObj.isPresent() ? gotoSkillObj : currSkillObj();
        const auto attacker = data.opt("gs").as<ZGameSprite>();
        if (attacker && has(attacker->name, "道具")) return;
        if (!so.opt("gotoSkill").truthy() || !so.opt("gotoSkillCon").truthy()) return;

        const double window = parsedParams(so, "gotoSkillCon").opt("挨打").toNumber();
        if (isNaN(window)) return;
        // With a window of 300, a hit 299 after the start counters and one at 300 does not.
        // Written as a negated "less than", the test also turns away a NaN difference.
        if (!(ZSetTimeout::localNow() - so.opt("startTime").toNumber() < window)) return;
        if (!gotoSkill(so["gotoSkill"].str())) return;
        // Checked after gotoSkill, since starting the skill may have disposed of the attacker. An
        // attacker without the label is left alone, and the counter still counts as done.
        if (attacker && !attacker->isDispose() && attacker->getIsExistLabel("弹刀")) {
            attacker->isHoleMovie = false;
            attacker->gotoPlayLabel("弹刀");
        }
        answer = true;
    });
    return answer;
}

}  // namespace quorin
