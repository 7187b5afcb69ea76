/*
 * Fills the right-hand page with a soul's numbers and portrait, and carries out what its buttons
 * do. A tapped cell calls showContent(), which makes a new page from the hidden pattern clip and
 * hands it to fillContent(); that reckons a combat record with fightRecord() and passes it on to
 * the size and button blocks. soul_ is the soul on the page, and equip(), revive() and
 * startFight() act on it. fillBlocks() also leaves the revival price in expend_, so it has to run
 * before revive(). An action that goes through closes the book.
 */
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "flipbook/ZBookClip.h"
#include "game/actor/ZGameUtil.h"
#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "logic/arena/ArenaLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "movie/display/ZSprite.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"
#include "ui/book/Handbook.h"
#include "ui/book/HandbookIco.h"

namespace quorin {

namespace {

/// The partner's slot of the fight bag; a key of the record, so its characters must outlive it.
constexpr Key kSoulSlot = "5";
constexpr double kContentFadeSeconds = 1;
constexpr double kPortraitAlpha = 0.5;
constexpr double kReviveToastMs = 1000;
constexpr std::string_view kArenaHall = "竞技场ico";
constexpr std::string_view kArenaField = "竞技场";
/// The type of `cstart` for the walk into a contract fight.
constexpr int kContractWalk = 1;
constexpr std::string_view kPortraitName = "portrait";

RoleInfo& role() {
    return *RoleInfo::getInstance();
}

// "lib:clip" gives "clip", split at the first colon; a model without one stands for the clip
// "root".
std::string modelClip(std::string_view model) {
    const size_t colon = model.find(':');
    return colon == std::string_view::npos ? "root" : std::string(model.substr(colon + 1));
}

double number(const Value& record, Key key) {
    return record.opt(key).toNumber();
}

/// Set and not 0.
bool isGiven(const Value& record, Key key) {
    const double value = number(record, key);
    return !std::isnan(value) && value != 0;
}

// The presence of a status counts, whatever its value; a soul without info is untamed.
bool isTamed(const Value& soul) {
    return soul.opt("info").opt("status").isPresent();
}

std::string ceilText(double value) {
    return quorin::toText(std::ceil(value));
}

}  // namespace

MaybeText Handbook::soulToChallenge() {
    const auto& player = role();
    // The cells that the grid binds, each to the soul of its number.
    for (int index = 1; index <= kFaces / 2 * kCellsPerFace; ++index) {
        const std::string id = fmt::format("b_{}", index);
        const Value soul = player.getSoul(id);
        if (soul.isRecord() && !isTamed(soul) && player.getMosterData(id).isRecord()) return id;
    }
    return {};
}

void Handbook::showContent(const Value& soul) {
    if (!contPageObj.isRecord()) {
        // No right face has been filled yet, as when the grid selects the requested soul while the
        // book opens; fillFace() shows it once the face is there.
        pendingSoul_ = soul;
        return;
    }
    const auto face = contPageObj["zm"].as<ZClip>();
    const auto pattern = face ? findChild<ZClip>(face, "内容") : nullptr;
    if (!pattern) return;
    // pattern->obj holds the page last made from this pattern. A right face has its own pattern,
    // so the same soul is built afresh on another spread.
    const auto shown = pattern->obj.as<ZClip>();
    if (shown && !shown->isDispose() && soul_.same(soul)) return;

    if (shown && !shown->isDispose()) {
        Tween::to(Value(shown), kContentFadeSeconds, {{"alpha", 0}},
                  {.onComplete = [shown] { shown->removeFromParent(true); }});
    }
    soul_ = soul;
    const auto page = make<ZClip>(pattern->libObj(), pattern->mcName());
    page->setTransformationMatrix(pattern->transformationMatrix());
    const auto parent = pattern->parent();
    // The new page goes directly above the hidden pattern, which pushes an old page up by one, so
    // the old one fades out on top of the new one.
    parent->addChildAt(page, parent->getChildIndex(pattern) + 1);
    page->setTouchable(true);
    page->setAlpha(0);
    pattern->obj = Value(page);
    Tween::to(Value(page), kContentFadeSeconds, {{"alpha", 1}});
    fillContent(page, soul);
}

void Handbook::redrawContent() {
    if (!contPageObj.isRecord()) return;
    const auto face = contPageObj["zm"].as<ZClip>();
    const auto pattern = face ? findChild<ZClip>(face, "内容") : nullptr;
    const auto page = pattern ? pattern->obj.as<ZClip>() : nullptr;
    if (page && !page->isDispose()) fillContent(page, soul_);
}

// Builds the record whose numbers the page shows and gives the level through the out parameter. An
// untamed soul in the arena uses the row "tz_" plus its id, such as "tz_b_7", and the player's own
// level. Without such a row the soul's info is the start, or level 1 with no experience.
Value Handbook::fightRecord(const Value& soul, int& level) const {
    const std::string id = soul.opt("id").str();
    const bool isUntamedInArena = showType == kContractArena && !isTamed(soul);
    const Value arenaRow = isUntamedInArena ? role().getMosterData("tz_" + id) : Value();
    Value record;
    if (arenaRow.isRecord()) {
        // The record is written to below, and a copy keeps those writes out of the shared monster
        // table.
        record = arenaRow.shallowCopy();
    } else {
        record =
            soul.opt("info").isRecord() ? soul["info"].shallowCopy() : Value::record({{"lv", 1}, {"exp", 0}});
        // Reckoned for this partner and on the hero's side, as the hero screen reckons it: without them the
        // combat numbers take a partner for one of the top quality and for a foe of the chosen difficulty.
        record.set("id", id);
        record.set("group", "-1");
    }
    const double exp = givenOr(number(record, "exp"), 0);
    level = isUntamedInArena ? role().level() : getLvFromExp(exp);
    record.set("lv", level);
    guard("Util.pluginObj.formatFightData:", [&] {
        const Value formatted = Util::callPlugin("formatFightData", record);
        if (formatted.isRecord()) record = formatted;
    });
    return record;
}

void Handbook::fillContent(const Ref<ZClip>& page, const Value& soul) {
    const std::string id = soul.opt("id").str();
    const Value monster = role().getMosterData(id);
    const std::string model = monster.opt("model").str();
    const Value name = monster.opt("name");
    setChildText(page, "name_txt", name.truthy() ? name : Value(Text(model)));

    int level = 1;
    const Value record = fightRecord(soul, level);
    setChildText(page, "lv_txt", fmt::format("等级:{}", level));
    guardQuietly([&] {
        const Value info = role().getLevelInfoFromExp(givenOr(number(soul.opt("info"), "exp"), 0));
        const double current = info.isRecord() ? number(info, "curExp") : 0;
        const double need = info.isRecord() ? number(info, "exp") : 0;
        const auto bar = findChild<ZClip>(page, "exp_mc");
        if (!bar) return;
        if (const auto fill = bar->getChildByName("exp")) {
            // The bar's drawn width is its full width; the clip keeps it.
            if (!bar->obj.isNumber()) bar->obj = fill->width();
            // 30 of 120 points fill a quarter of the bar; a need of 0 leaves it empty, and the
            // clamp keeps too many points inside it.
            const double ratio = need > 0 ? std::clamp(current / need, 0.0, 1.0) : 0;
            fill->setWidth(bar->obj.toNumber() * ratio);
        }
        setChildText(bar, "num_txt", fmt::format("{}/{}", std::floor(current), std::floor(need)));
    });

    // The combat numbers give health with a fraction, which the page does not show.
    const double hp = number(record, "hp");
    const std::string hpMost = quorin::toText(std::floor(hp));
    const double current = number(soul, "hp");
    std::string hpText;
    // An untamed soul has no health of its own, so the page gives just the most. With 250.6 at
    // most, a dead one reads "0 / 250" and one with 80.9 left "80 / 250"; missing or 0 health on a
    // living one is shown as full.
    if (!isTamed(soul)) {
        hpText = hpMost;
    } else if (soul.opt("isDie").truthy()) {
        hpText = "0 / " + hpMost;
    } else {
        const double shown = std::isnan(current) || current == 0 ? hp : current;
        hpText = quorin::toText(std::floor(shown)) + " / " + hpMost;
    }
    setChildText(page, "hp_txt", hpText);
    setChildText(page, "atk_txt",
                 ceilText(number(record, "minAtk")) + " - " + ceilText(number(record, "maxAtk")));
    setChildText(page, "def_txt",
                 isGiven(record, "btdef")
                     ? ceilText(number(record, "def")) + " - " + ceilText(number(record, "btdef"))
                     : ceilText(number(record, "def")));
    setChildText(page, "crit_txt", ceilText(number(record, "crit")) + "%");
    // A record without armor leaves this text to fillSize(), which makes the same test and reckons
    // it from the clip.
    if (isGiven(record, "armor")) setChildText(page, "bati_txt", ceilText(number(record, "armor")));
    fillSize(page, monster, record);

    if (const auto backdrop = findChild(page, "背景")) backdrop->setVisible(true);
    guardQuietly([&] {
        // A redraw of the same soul keeps the portrait it has.
        if (page->getChildByName(kPortraitName)) return;
        const Rect area = areaRect(page->getCurrAreaById("背景"));
        // The portrait fills its box and is cut to it.
        const auto frame = make<ZSprite>();
        frame->name = kPortraitName;
        frame->setPosition(area.x, area.y);
        frame->setClipRect(Rect{0, 0, area.width, area.height});
        const auto portrait = frame->addNew<DisplayLoading>();
        portrait->autoScaleType = DisplayLoading::kFillLongerSide;
        portrait->setSize(area.width, area.height);
        portrait->setAlpha(0);
        // Added before showLib() starts the load, so that a picture that is ready at once still
        // fades in.
        portrait->addEventListener(DisplayLoading::EVENT_LOADING_FIN, [portrait] {
            Tween::to(Value(portrait), kContentFadeSeconds, {{"alpha", kPortraitAlpha}});
        });
        // At index 0 the portrait lies behind the page's texts and buttons, and it stays half
        // transparent.
        page->addChildAt(frame, 0);
        portrait->showLib("h_" + HandbookIco::modelLibrary(model), "res/talkface");
    });
    fillBlocks(page, soul, record);
}

void Handbook::fillSize(const Ref<ZClip>& page, const Value& monster, const Value& record) {
    guardQuietly([&] {
        const std::string model = monster.opt("model").str();
        const Value library =
            ZAssetManager::getInstance()->readLibObj(HandbookIco::modelLibrary(model), "person");
        const Value clip = library["mcObjs"][Key(modelClip(model))];
        const Value property = clip.opt("property");
        // Here bati is a percentage of the most health: 30 with 250 gives 75. Where the record has
        // no maxHP, its hp is used.
        const double maxHP = givenOr(number(record, "maxHP"), number(record, "hp"));
        if (!isGiven(record, "armor")) {
            const double bati = number(property, "bati");
            setChildText(page, "bati_txt", std::isnan(bati) ? "0" : ceilText(bati / 100 * maxHP));
        }
        // The test below is put as "not above 0" so that NaN fails it too, along with 0 and less.
        // By then the armor is already written.
        const double height = Util::getPersonHeight(clip);
        // A figure whose height cannot be told has no size to show.
        if (!(height > 0)) {
            setChildText(page, "tall_txt", "—");
            setChildText(page, "weight_txt", "—");
            return;
        }
        // wbl scales the height for the weight alone; the height shown is the measured one.
        const double wbl = givenOr(number(property, "wbl"), 1);
        setChildText(page, "tall_txt", fmt::format("{:.1f} 厘米", height));
        // A small figure weighs what a fight weighs it with, never nothing or less.
        const double weight = std::max(ZGameUtil::getWeight(height * wbl), ZGameUtil::kLeastWeight);
        setChildText(page, "weight_txt", fmt::format("{:.2f} 公斤", weight));
    });
}

// Picks the block that suits the soul. In the arena an untamed soul gets the challenge and a tamed
// one nothing; elsewhere an untamed soul gets nothing, a dead one the tip, or the revival in
// kRevive, and a living one the control buttons. A redraw reuses the page, so blocks shown earlier
// have to be hidden again.
void Handbook::fillBlocks(const Ref<ZClip>& page, const Value& soul, const Value& record) {
    (void)record;
    const auto control = findChild(page, "控制");
    const auto reviveBlock = findChild<ZClip>(page, "复活");
    const auto tip = findChild(page, "tip_txt");
    const auto challenge = findChild<ZClip>(page, "挑战");
    for (const auto& block : {reviveBlock.as<DisplayObject>(), tip}) {
        if (block) block->setVisible(false);
    }
    // Cleared first, so that tutorials do not find the button of an earlier page when this one has
    // none.
    tzbtn = nullptr;
    const bool tamed = isTamed(soul);
    const bool dead = soul.opt("isDie").truthy();

    if (showType == kContractArena) {
        if (control) control->setVisible(false);
        if (!challenge) return;
        if (tamed) return challenge->setVisible(false);
        challenge->setVisible(true);
        setChildText(challenge, "money_txt", kChallengeFee);
        tzbtn = findChild(challenge, "挑战_btn_弹动");
        if (tzbtn) tzbtn->addEventListener("EVENT_CLICK", bind(&Handbook::startFight));
        return;
    }
    if (challenge) challenge->setVisible(false);
    if (!tamed) {
        if (control) control->setVisible(false);
        return;
    }
    if (dead) {
        if (control) control->setVisible(false);
        if (showType != kRevive) {
            if (tip) tip->setVisible(true);
            return;
        }
        if (!reviveBlock) return;
        reviveBlock->setVisible(true);
        int level = 1;
        // Called for the level alone; the record it returns is dropped.
        fightRecord(soul, level);
        // Kept, so revive() charges the price that the page shows: level 51 costs 2505.
        expend_ = static_cast<int>(getExpendFromLV(level));
        setChildText(reviveBlock, "money_txt", expend_);
        listenToChild(reviveBlock, "复活_btn_弹动", "EVENT_CLICK", bind(&Handbook::revive));
        return;
    }
    if (!control) return;
    control->setVisible(true);
    const bool isSummoned = role().getEquipItem().opt(kSoulSlot).opt("soulId") == soul.opt("id");
    setChildVisible(control, "装备_btn_弹动", !isSummoned);
    setChildVisible(control, "卸下_btn_弹动", isSummoned);
    setChildVisible(control, "使用_btn_弹动", true);
    const std::pair<std::string_view, Function> buttons[] = {{"装备_btn_弹动", bind(&Handbook::equip)},
                                                             {"卸下_btn_弹动", bind(&Handbook::takeOff)},
                                                             {"使用_btn_弹动", bind(&Handbook::openItems)}};
    for (const auto& [path, listener] : buttons) listenToChild(control, path, "EVENT_CLICK", listener);
}

// ---- Actions ----

void Handbook::storeFightBag(const Value& bag) {
    guardQuietly([&] { Util::callPlugin("setFightObj", "equipItem", bag, true); });
    role().announce(RoleInfo::EVENT_DATA_CHANGE);
}

void Handbook::equip() {
    if (!soul_.isRecord()) return;
    const Value bag = role().getEquipItem();
    const Value slot = Value::record({{"soulId", soul_["id"]}});
    bag.set(kSoulSlot, slot);
    Util::saveSDK("装备召唤兽", Value::record({{"装备召唤兽", slot}}));
    storeFightBag(bag);
    // The book closes on the choice, with nothing on the screen behind it to show it: the toast says it.
    Util::showTip(soulName(soul_["id"].str()) + "会随你出战了。");
    close();
}

void Handbook::takeOff() {
    const Value bag = role().getEquipItem();
    // Read before the key goes, because the toast needs the soul id; an empty slot gives no toast.
    const Value slot = bag.opt(kSoulSlot);
    bag.remove(kSoulSlot);
    storeFightBag(bag);
    if (slot.isRecord()) Util::showTip(soulName(slot.opt("soulId").str()) + "不再随你出战了。");
    close();
}

std::string Handbook::soulName(const std::string& id) const {
    const Value monster = role().getMosterData(id);
    const Value name = monster.opt("name");
    return name.isPresent() ? name.str() : monster.opt("model").str();
}

void Handbook::revive() {
    if (!soul_.isRecord()) return;
    // Nothing has been changed before this: when the gold cannot be taken, the soul stays dead and
    // the book open.
    if (!role().modifyGold(-expend_)) {
        Util::showTip("钱不够，无法复活:(");
        return;
    }
    const Value soul = soul_;
    // With both fields gone the soul reads as living at full health, since fillContent() takes a
    // missing hp for the most.
    soul.remove("isDie");
    soul.remove("hp");
    role().saveSoul(soul);
    close();
    guardQuietly([&] { Util::callPlugin("复活动画"); });
    const Value monster = role().getMosterData(soul.opt("id").str());
    const std::string name = monster.opt("name").str();
    // The name is captured by value because the book may be disposed by the time the timer fires:
    // its closing takes the same second.
    ZSetTimeout::setTimeout(Function([name] { Util::showTip("已经成功复活:“" + name + "”"); }),
                            kReviveToastMs);
}

void Handbook::startFight() {
    if (!soul_.isRecord()) return;
    if (!role().modifyGold(-kChallengeFee)) {
        Util::showTip("<font color='#ff0000'>钱不够:(</font>");
        return;
    }
    close();
    // Written before either route below starts, so the tag is in place when they run.
    role().setTagValue("ArenaSoul", soul_);
    const auto stage = ShowStageLogic::instance;
    // In the arena hall the contract walk starts directly; from another scene, or with no stage at
    // all, the arena's script is run instead.
    if (stage && stage->stageObj.opt("sceneID") == Value(kArenaHall)) {
        ArenaLogic::getInstance()->cstart(kContractWalk);
    } else {
        ShowCurrScriptLogic::getInstance()->parse({}, std::string(kArenaField));
    }
}

}  // namespace quorin
