/*
 * Lets the player pick a stage of a scene at one of three difficulties, see its likely rewards,
 * and then fight it or sweep it for a ticket. show() reads the scene's rows and starts two loads,
 * the saved progress and the layout; build() does its work only when both have arrived. The cells
 * share the static StageItem::currSelect, and flush() redraws the detail panel from it. estimate()
 * fills the gold, experience, drop and soul totals that the panel displays and sweep() later pays
 * out, so the two must stay in step.
 */
#include "kiv/UIShowStageSelect.h"

#include <cmath>

#include <fmt/format.h>

#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "game/world/ZWorld.h"
#include "kiv/UIRoleInfo.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/component/StageItem.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/Scenes.h"
#include "logic/stage/ParseMosterLogic.h"
#include "logic/stage/ShowCurrScriptLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Drops.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Looks.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/ShowGoLogic.h"
#include "ui/ZMaskLoading.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "关卡选择";
constexpr std::string_view kPanel = "详细信息";
constexpr double kBackdropAlpha = 0.8;
constexpr double kFadeInSeconds = 1;
constexpr double kFadeOutSeconds = 0.5;
constexpr double kRefreshMs = 100;
constexpr int kDropSlots = 5;
constexpr double kCellGap = 12;
constexpr int kSoulChance = 1;
// Share of the sweep's experience offered to the summoned partners. It is not taken from the hero,
// who still receives the full amount.
constexpr double kPartnerShare = 0.7;
constexpr double kFlyTo = 100;
constexpr std::string_view kChallenge = "按钮_btn_弹动";
constexpr std::string_view kSweep = "按钮2_btn_弹动";

/// The difficulty of each tab.
int difficultyOf(std::string_view tab) {
    if (tab == "普通") return 1;
    if (tab == "困难") return 2;
    if (tab == "传奇") return 3;
    // Zero stands for an unknown tab, and tabHandle() then leaves the difficulty as it is.
    return 0;
}

// Cuts off the fraction at each addition: 10 plus 2.7 gives 12, and another 0.7 still gives 12. An
// amount that is not a number, such as the product with a missing count, leaves the sum alone.
int addWhole(int sum, double amount) {
    return std::isnan(amount) ? sum : toInt(std::trunc(sum + amount));
}

// Rows spell this key in two ways; the lower-case one wins when both are there.
Value warIdOf(const Value& row) {
    return row.opt("warid").isPresent() ? row["warid"] : row.opt("warID");
}

// The filter is made the first time grey is needed and kept in the caller's reference for reuse.
// Grey and touch go together, so a greyed button cannot be pressed.
void setGrey(const Ref<DisplayObject>& display, bool isGrey, Ref<ColorMatrixFilter>& filter) {
    if (!display) return;
    if (isGrey && !filter) {
        filter = make<ColorMatrixFilter>();
        filter->adjustSaturation(-1);
    }
    display->setFilter(isGrey ? Ref<Filter>(filter) : nullptr);
    display->setTouchable(!isGrey);
}

}  // namespace

Ref<UIShowStageSelect> UIShowStageSelect::instance;

Ref<UIShowStageSelect> UIShowStageSelect::getInstance() {
    return Util::managedInstance(instance);
}

void UIShowStageSelect::construct() {
    Util::addTurnStageDispose(Value(this));
    // Starts invisible, because build() fades the screen in from the current alpha.
    setAlpha(0);
    guardQuietly([&] {
        // Worked out once per screen. Later changes of the role's data refresh the panel but not
        // this figure.
        ownPower_ = Util::callPlugin("getFightingCapacity", RoleInfo::getInstance()->getFightData()).toInt();
    });
}

// Progress is nested by difficulty, written as text, and then by stage group: level 2 looks under
// "2" and there for the group. An absent result means nothing is recorded for that stage.
Value UIShowStageSelect::groupRecord(int level, const Value& group) const {
    const Value byGroup = progress_.opt(Key(std::to_string(level)));
    return byGroup.isRecord() && group.isPresent() ? byGroup.get(group) : Value();
}

// Opening.

Value UIShowStageSelect::show(const MaybeText& sceneID) {
    const std::string scene = sceneID ? std::string(*sceneID) : std::string();
    const auto assets = ZAssetManager::getInstance();
    // The installed table holds the scenes' rows by scene id, with no sheet around them.
    const Value map = assets->readJson(Util::tablePath("ditupeizhibiao.jobj"));
    // Both tables are checked before any member changes, so a bad scene id leaves the state of the
    // screen as it was.
    if (map.opt(Key(scene)).isAbsent()) {
        Util::showTip("没有找到ID为:" + scene + "的场景");
        return Value(this);
    }
    const std::string path = Util::tablePath("zhanchangbiao/stage_" + PinYinUtil::toPinyin(scene) + ".jobj");
    const Value rows = assets->readJson(path);
    if (!rows.isList()) {
        Util::showTip("没有找到ID为:" + scene + "的场景具体内容数据");
        return Value(this);
    }
    // Copied before disposeLib() lets go of the file, and so that formatWarArr() works on this
    // screen's own rows.
    rows_ = rows.deepCopy();
    assets->disposeLib(Value(path));
    ShowCurrScriptLogic::formatWarArr(rows_);

    progress_ = nullptr;
    // Makes build() wait for the progress of this scene instead of drawing with that of an earlier
    // one.
    hasProgress_ = false;
    sceneID_ = scene;
    key_ = "ff_" + scene;
    isShowing = true;
    // The hero stands still while the screen is open. closeClick() and giveUp() hand control back.
    if (const auto hero = RoleInfo::getInstance()->user().as<BasicPerson>()) hero->contralStop();

    ZMaskLoading::getInstance()->show({}, "正在从服务器获取场景数据");
    SaveLogic::getInstance()->checkServerVerFromKey(key_, bind(&UIShowStageSelect::progressRet));
    if (!backdrop_) {
        backdrop_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
        backdrop_->setAlpha(kBackdropAlpha);
        // Index 0 keeps the backdrop beneath the layout, whichever is added first.
        addChildAt(backdrop_, 0);
    }
    ZAssetManager::load(kLayout, "ui", bind(&UIShowStageSelect::layoutRet));
    return Value(this);
}

void UIShowStageSelect::progressRet() {
    if (isDispose_) return;
    ZMaskLoading::getInstance()->close();
    const Value record = SaveLogic::getInstance()->readFromSql(key_);
    // A scene never saved has no record. An empty one stands in for it, so that every lookup
    // simply finds nothing.
    progress_ = record.isRecord() ? record : Value::record();
    hasProgress_ = true;
    build();
}

void UIShowStageSelect::layoutRet(const Value& libObj) {
    if (isDispose_) return;
    if (libObj.isAbsent()) {
        giveUp();
        return;
    }
    libObj_ = libObj;
    build();
}

// Without a usable layout the screen cannot be closed: give the hero back and go, or every later scene
// change would be refused for a screen that is not there.
void UIShowStageSelect::giveUp() {
    isShowing = false;
    ZMaskLoading::getInstance()->close();
    if (const auto hero = RoleInfo::getInstance()->user().as<BasicPerson>()) hero->contralStart();
    dispose();
}

void UIShowStageSelect::build() {
    // Called by both loads in whichever order they finish; the first call returns here and the
    // second goes on.
    if (!hasProgress_ || libObj_.isAbsent() || isDispose_) return;
    // Must be set before makeLayout(), since buildCells() reads it to choose the records.
    difficult = 1;
    if (!ui_ && !guard("UIShowStageSelectErr:", [&] { makeLayout(); })) {
        giveUp();
        return;
    }
    if (const auto arrows = ShowGoLogic::instance) arrows->hiddenAll();
    setTouchable(true);
    RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_DATA_CHANGE,
                                              bind(&UIShowStageSelect::dataHandle));
    flush();
    // A fade still running would work against the new one on the same alpha.
    Tween::cancel(tween_);
    tween_ = Tween::to(Value(this), kFadeInSeconds, {{"alpha", 1}}, {.transition = "easeOut"});
    Util::root()->addChild(Ref<DisplayObject>(this));
    if (const auto bar = UIRoleInfo3::instance) bar->showBag(Value(this));
    if (const auto hud = UIRoleInfo::instance) hud->toTop();
}

void UIShowStageSelect::makeLayout() {
    ui_ = make<ZUI>(libObj_);
    ui_->setTouchable(true);
    // Leaves the padding free on both sides: a stage 1000 wide with a padding of 40 gives a layout
    // 920 wide at x 40.
    ui_->setSize(Util::stageW - 2 * Util::uiPaddingX, Util::stageH);
    ui_->setX(Util::uiPaddingX);
    addChild(ui_);
    // Has to precede buildCells(), which returns at once as long as there is no list.
    bindLayout();
    buildCells();
}

void UIShowStageSelect::bindLayout() {
    panel_ = needChild(ui_, kPanel);
    listenToChild(panel_, "close_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIShowStageSelect::closeClick));
    listenToChild(panel_, kChallenge, ButtonLogic::EVENT_CLICK, bind(&UIShowStageSelect::challenge));
    listenToChild(panel_, kSweep, ButtonLogic::EVENT_CLICK, bind(&UIShowStageSelect::sweep));
    if (const auto tabs = findChild<Sprite>(panel_, "left_btnGroup")) {
        // The label repeats the tab's name, and that name is also what difficultyOf() matches.
        // Renaming a tab in the layout changes both.
        for (const auto& tab : tabs->children()) setChildText(tab, "label_txt", tab->name);
        tabs->addEventListener(ButtonLogic::EVENT_RADIO_BUTTON_SELECT, bind(&UIShowStageSelect::tabHandle));
        if (const auto normal = tabs->getChildByName("普通")) ButtonLogic::radioButtonSelect(normal);
    }
    const Value area = ui_->getCurrAreaById(Value(std::string(kLayout)));
    list_ = make<ZScrollPanel>(ZScrollPanel::kHorizontal);
    const Rect box = areaRect(area);
    list_->setX(box.x);
    list_->setY(box.y);
    list_->setSize(box.width, box.height);
    ui_->addChild(list_);
}

void UIShowStageSelect::tabHandle(const Event& event) {
    const auto tab = event.data.as<DisplayObject>();
    const int chosen = tab ? difficultyOf(tab->name) : 0;
    if (chosen == 0) return;
    difficult = chosen;
    // Before flush(), because rebuilding selects the first cell and flush() draws whichever cell
    // is selected.
    buildCells();
    flush();
}

// The cells.

void UIShowStageSelect::buildCells() {
    if (!list_) return;
    // The old cells go first, as they belong to the previous difficulty's records.
    for (const auto& cell : cells_) cell->dispose();
    cells_.clear();
    list_->clear();

    std::vector<Value> stages;
    Value current;
    for (const Value& row : rows_.items()) {
        if (row.opt("uiType").toInt() == 1) continue;
        // Neighbouring rows of one group make up a stage: groups 1, 1, 2 give two stages, of two
        // rows and one. Only the stage in progress is compared, so rows of a group must stand
        // together. The list is stored before it is filled and goes on growing through the shared
        // reference.
        if (current.isAbsent() || !current[0].opt("group").equals(row.opt("group"))) {
            current = Value::list();
            stages.push_back(current);
        }
        current.push(row);
    }

    bool isFrontierFound = false;
    for (size_t i = 0; i < stages.size(); ++i) {
        const Value group = stages[i][0].opt("group");
        Value record = groupRecord(difficult, group);
        // The frontier is the first stage without a recorded win. With wins on stages 1 and 2 and
        // nothing on 3 and 4, stage 3 receives an empty record, which opens it, and stage 4 gets
        // null. The very first stage is left out here; above normal it is opened by the check at
        // the end.
        if (!isFrontierFound && (record.isAbsent() || record.opt("fightTime").isAbsent())) {
            isFrontierFound = true;
            if (i > 0 && record.isAbsent()) record = Value::record();
        }
        const auto cell =
            make<StageItem>(stages[i], record.isPresent() ? record : Value(nullptr), list_, group);
        // Cells stand side by side with the gap between them: at a width of 200 they start at 0,
        // 212 and 424.
        cell->setX(static_cast<double>(i) * (cell->width() + kCellGap));
        cell->onSelect = bind(&UIShowStageSelect::flush);
        list_->addChild(cell);
        cells_.push_back(cell);
        // Gives the detail panel a stage to show from the start.
        if (i == 0) cell->selectFun();
    }
    // Nothing to unlock at normal, without cells, or when the first stage already has data.
    if (difficult <= 1 || cells_.empty() || cells_[0]->data.isPresent()) return;

    // Hard opens once every stage of normal has three stars, legendary likewise after hard.
    const Value lower = progress_.opt(Key(std::to_string(difficult - 1)));
    if (!lower.isRecord()) return;
    for (const auto& cell : cells_) {
        // Matched by group, so a single stage that is missing from the lower difficulty or has
        // fewer than three stars keeps this one shut.
        const Value record = lower.get(cell->group);
        if (!record.isRecord() || GameUtil::getFightStar(record) < 3) return;
    }
    cells_[0]->setData(Value::record());
    // Selected a second time because the first selection was made before the cell had any data.
    cells_[0]->selectFun();
}

void UIShowStageSelect::dataHandle(const Event&) {
    // Each change restarts the wait, so changes at 0, 50 and 90 ms lead to one redraw at 190 ms.
    // Waiting also keeps estimate() from rewriting the totals while sweep() is still paying them
    // out.
    ZSetTimeout::clearTimeout(flushTimer_);
    flushTimer_ = ZSetTimeout::setTimeout(bind(&UIShowStageSelect::delayedFlush), kRefreshMs);
}

void UIShowStageSelect::delayedFlush() {
    // The timer has run out, so its id is forgotten and not cleared again later.
    flushTimer_ = 0;
    flush();
}

// The detail panel.

void UIShowStageSelect::flush() {
    // The order matters below: estimate() must run before the gold and experience texts and before
    // fillSlots(), which read what it leaves in the members.
    const auto cell = StageItem::currSelect;
    if (!cell || !panel_ || isDispose_) return;
    flushButtons(cell);
    estimate(cell);
    const Value first = cell->arr[0];
    if (const auto money = findChild<ZTextField>(panel_, "money_txt")) {
        money->setBeforeText("+");
        money->setText(std::to_string(gold_));
    }
    if (const auto experience = findChild<ZTextField>(panel_, "exp_txt")) {
        experience->setBeforeText("+");
        experience->setText(std::to_string(exp_));
    }
    setChildText(panel_, "title_txt", first.opt("name"));
    int enemyPower = 0;
    guardQuietly([&] {
        // The opponent is rated as a boss at the level of the stage's first row, for the chosen
        // difficulty.
        const Value enemy = Value::record({{"lv", first.opt("lv").toInt()}, {"boss", "1"}});
        enemyPower = Util::callPlugin("getFightingCapacity", enemy, difficult).toInt();
    });
    setChildText(panel_, "敌方战力_txt", enemyPower);
    if (const auto own = findChild<ZTextField>(panel_, "我方战力_txt")) {
        own->setText(std::to_string(ownPower_));
        // Red only when the enemy is stronger; equal strength stays white.
        own->setColor(enemyPower > ownPower_ ? 0xFF0000 : 0xFFFFFF);
    }
    fillStars(cell);
    fillSlots();
}

void UIShowStageSelect::flushButtons(const Ref<StageItem>& cell) {
    const auto stages = ShowStageLogic::getInstance();
    const auto sweepButton = findChild<Sprite>(panel_, kSweep);
    // The setting counts only as the exact text "true", and it bars sweeping at normal alone.
    const bool noSweepAtNormal = difficult == 1 && Util::staticObj.opt("普通难度禁止扫荡").str() == "true";
    // Sweeping has to be earned with three stars on this stage.
    const bool isSweep = cell->starNum >= 3 && !noSweepAtNormal;
    if (sweepButton) {
        sweepButton->setVisible(isSweep);
        if (isSweep) {
            const int tickets = RoleInfo::getInstance()->getItemNum(kSweepTicket);
            setChildText(sweepButton, "label_txt", fmt::format("扫荡({})", tickets));
            setChildVisible(sweepButton, "bg1", false);
            // Clears the grey of a stage shown before; it is set again below if this one has no
            // attempts left.
            setGrey(sweepButton, false, greySweep_);
        }
    }
    const auto challengeButton = findChild<Sprite>(panel_, kChallenge);
    if (!challengeButton) return;
    // A stage without data is still locked, so there is nothing to challenge.
    challengeButton->setVisible(cell->data.isPresent());
    if (cell->data.isAbsent()) return;
    const int left = stages->getStageDataNum(cell->group, Value(sceneID_), difficult);
    setChildText(challengeButton, "label_txt",
                 difficult > 1 ? fmt::format("挑战({}/{})", left, kMaxStageNum) : std::string("挑   战"));
    const bool isSpent = left <= 0;
    setGrey(challengeButton, isSpent, greyChallenge_);
    // Fights and sweeps draw on the same attempts, so both buttons go grey together.
    if (sweepButton && isSweep) setGrey(sweepButton, isSpent, greySweep_);
}

// Starts from zero each time, so it can be called on every redraw without adding up. The base for
// the level comes first, then the monsters, and the difficulty scales the sum last.
void UIShowStageSelect::estimate(const Ref<StageItem>& cell) {
    dropList_ = Value::list();
    dropNames_.clear();
    souls_.clear();
    gold_ = 0;
    exp_ = 0;
    const Value rows = cell->arr;
    for (int i = rows.size() - 1; i >= 0; --i) {
        const Value rewardpa = rows[i].opt("rewardpa");
        addDrops(rewardpa);
        // Keeps repeats, unlike dropList_: "a|b" followed by "a" becomes "a|b|a|". sweep() draws
        // from this text, while the slots only need each drop once.
        dropNames_ += rewardpa.str() + "|";
    }
    // Level 0 means the stage has no base reward, and the totals then come from the monsters
    // alone.
    if (const int level = rows[0].opt("lv").toInt(); level != 0) {
        const Value base = GameUtil::getStageObjFromLV(level);
        gold_ = base["money"].toInt();
        exp_ = base["exp"].toInt();
    }
    for (int i = rows.size() - 1; i >= 0; --i) addMonsters(rows[i]);
    if (difficult > 1) {
        exp_ = toInt(std::trunc(exp_ * Util::getExpScale));
        gold_ = toInt(std::trunc(gold_ * Util::getMoneyScale));
        // Hard gets half of what the scale gives, legendary all of it. If the scale were 3, 1000
        // experience would become 3000 and then 1500 at hard, but stay 3000 at legendary. The
        // factor of the difficulty is applied afterwards, and fractions are dropped at every step.
        if (difficult == 2) {
            exp_ = toInt(std::trunc(exp_ / 2.0));
            gold_ = toInt(std::trunc(gold_ / 2.0));
        }
    }
    gold_ = toInt(std::trunc(gold_ * Util::getDifficultScale(difficult)));
    exp_ = toInt(std::trunc(exp_ * Util::getDifficultScale(difficult)));
}

void UIShowStageSelect::addMonsters(const Value& row) {
    const auto role = RoleInfo::getInstance();
    const Value table = ZAssetManager::getInstance()->readJson(Util::tablePath("guaiwuNPCbiao.jobj"));
    const Value entries = table.opt("怪物组").get(GameUtil::getWarID(row));
    for (int i = entries.size() - 1; i >= 0; --i) {
        const Value entry = entries[i];
        // Monsters whose condition does not hold now are left out of the reward as well.
        if (!GameUtil::checkCon(entry.opt("con"))) continue;
        const std::string id = entry.opt("monsterId").str();
        const Value monster = role->getMosterData(id);
        if (!monster.isRecord()) {
            Log::debug("没有找到怪物ID:" + id, Log::ERROR);
            continue;
        }
        const double num = entry.opt("num").toNumber();
        Value soulId = monster.opt("gid");
        if (soulId.isAbsent()) {
            // A monster without its own soul id may share its model with a partner, whose id is
            // then used unless its type is -1.
            const Value partner = role->getGidDataFramoModel(monster.opt("model").str());
            if (partner.isRecord() && partner.opt("type").toInt() != -1) soulId = partner.opt("id");
        }
        // Adds up per soul across all rows: 3 and then 2 of one kind give 5, which grantSouls()
        // turns into 5 separate draws.
        if (soulId.isPresent()) souls_[soulId.str()] += std::isnan(num) ? 0 : toInt(num);

        const Value rewardpa =
            entry.opt("rewardpa").isPresent() ? entry["rewardpa"] : monster.opt("rewardpa");
        addDrops(rewardpa);
        dropNames_ += rewardpa.str() + "|";

        // A coin amount on the entry is the total for the group, while the monster's is per head:
        // 20 coins and 3 monsters give 60. The level-based coins further down are added in both
        // cases.
        if (entry.opt("coin").isPresent())
            gold_ = addWhole(gold_, entry["coin"].toNumber());
        else if (entry.opt("num").isPresent())
            gold_ = addWhole(gold_, monster.opt("coin").toNumber() * num);
        if (monster.opt("lvcoin").isPresent())
            gold_ = addWhole(gold_, Util::callPlugin("getLVOutMoney", monster["lvcoin"]).toNumber() * num);
        // Same rule as for coins: the entry's figure is taken whole, the monster's is multiplied
        // by the count, and the level-based part comes on top.
        if (entry.opt("exp").isPresent())
            exp_ = addWhole(exp_, entry["exp"].toNumber());
        else
            exp_ = addWhole(exp_, monster.opt("exp").toNumber() * num);
        if (monster.opt("lvexp").isPresent())
            exp_ = addWhole(exp_, Util::callPlugin("getLVOutEXP", monster["lvexp"]).toNumber() * num);
    }
}

void UIShowStageSelect::addDrops(const Value& rewardpa) {
    if (rewardpa.isAbsent() || rewardpa.str().empty()) return;
    const auto names = text::split(rewardpa.str(), "|");
    const auto assets = ZAssetManager::getInstance();
    // Lets the drop conditions be judged for the difficulty being viewed.
    const Value context = Value::record({{"difficult", difficult}});
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (name->empty()) continue;
        const Value table =
            assets->readJson(Util::tablePath("wpdlb/" + PinYinUtil::toPinyin(*name) + ".jobj"));
        for (int i = table.size() - 1; i >= 0; --i) {
            const Value drop = table[i];
            if (drop.opt("pid").isAbsent() || !GameUtil::checkCon(drop.opt("con"), {}, true, {}, context))
                continue;
            bool isListed = false;
            // Type and pid are compared together, because fillSlots() looks up type 2 in the
            // equipment table and the rest among the items, where the same pid can mean something
            // else.
            for (const Value& listed : dropList_.items())
                if (listed["pid"].equals(drop["pid"]) && listed.opt("type").equals(drop.opt("type")))
                    isListed = true;
            if (!isListed) dropList_.push(drop);
        }
    }
}

void UIShowStageSelect::fillStars(const Ref<StageItem>& cell) {
    const Value record = cell->data;
    // An opened but unfought stage has an empty record, whose missing item count would read as
    // none used. Requiring a fight time keeps it from earning a star.
    const bool isWon = record.isRecord() && record.opt("fightTime").isPresent();
    const bool ticks[] = {
        isWon && record.opt("useItemNum").toInt() == 0,
        isWon && record.opt("hpBl").toNumber() <= 0.3,
        isWon && record.opt("fightTime").toNumber() <= GameUtil::minFightTime,
    };
    const std::string_view texts[] = {"不使用道具", "消耗的生命值在30%以下", "3分钟以内过关"};
    for (int i = 0; i < 3; ++i) {
        const auto line = findChild(panel_, fmt::format("item{}", i + 1));
        if (!line) continue;
        setChildText(line, "label_txt", std::string(texts[i]));
        if (const auto tick = findChild(line, "星/ok")) tick->setVisible(ticks[i]);
    }
}

void UIShowStageSelect::fillSlots() {
    const auto role = RoleInfo::getInstance();
    // All slots are emptied first, since a stage with fewer drops than the last one would
    // otherwise keep old pictures.
    for (int i = 1; i <= kDropSlots; ++i) {
        const auto slot = findChild<Sprite>(panel_, fmt::format("p{}", i));
        if (!slot) continue;
        if (const auto frames = slot->getChildByName("品质").as<Sprite>())
            for (const auto& frame : frames->children()) frame->setVisible(frame->name == "q_0");
        if (const auto soulMark = slot->getChildByName("魂石")) soulMark->setVisible(false);
        if (const auto old = slot->getChildByName("ico")) old->removeFromParent(true);
    }
    int filled = 0;
    for (int i = dropList_.size() - 1; i >= 0 && filled < kDropSlots; --i) {
        const Value drop = dropList_[i];
        const Value definition = drop.opt("type").toInt() == 2 ? role->wuqi().opt(drop["pid"].toKey())
                                                               : role->prop.opt(drop["pid"].toKey());
        // A drop without a table row is passed over without using up a slot, so the filled ones
        // stay next to each other.
        if (!definition.isRecord()) continue;
        ++filled;
        const auto slot = findChild<ZClip>(panel_, fmt::format("p{}", filled));
        if (!slot) continue;
        const std::string quality = "q_" + definition.opt("quality").str();
        if (const auto soulMark = slot->getChildByName("魂石")) soulMark->setVisible(false);
        if (const auto frames = slot->getChildByName("品质").as<Sprite>())
            for (const auto& frame : frames->children()) frame->setVisible(frame->name == quality);
        const auto picture = make<DisplayLoading>();
        picture->name = "ico";
        const Rect box = areaRect(slot->getCurrAreaById(Value("ico")));
        picture->setX(box.x);
        picture->setY(box.y);
        picture->setSize(box.width, box.height);
        if (definition.opt("color").isPresent()) picture->setColor(Util::toColor(definition["color"]));
        picture->showLib(definition.opt("model").str(), "res/prop");
        // Places the picture just above the slot's lowest child and under the others; in a slot
        // without children the index falls to 0.
        slot->addChildAt(picture, std::min(1, slot->numChildren()));
        slot->setTouchable(true);
        slot->addEventListener(TouchEvent::TOUCH, [definition, slot](const Event& event) {
            const auto& touch = static_cast<const TouchEvent&>(event).touch();
            if (touch->phase == TouchPhase::began) Util::callPlugin("showPropTip", definition);
        });
    }
}

// Challenge, sweep and close.

void UIShowStageSelect::challenge() {
    const auto cell = StageItem::currSelect;
    if (!cell) return;
    const Value warID = warIdOf(cell->arr[0]);
    isShowing = false;
    const Value fight = ParseMosterLogic::fightInfo;
    if (fight.isAbsent()) return;
    // Only hard and legendary count attempts, as in sweep().
    if (difficult > 1) ShowStageLogic::getInstance()->addFightNum(cell->group, Value(sceneID_), difficult);
    // The difficulty has to be in the saved fight data before parse() starts the stage's script.
    fight.set("difficult", difficult);
    ParseMosterLogic::saveFightInfo();
    ShowCurrScriptLogic::getInstance()->parse({}, warID.maybeText());
}

void UIShowStageSelect::sweep() {
    const auto cell = StageItem::currSelect;
    if (!cell) return;
    const auto role = RoleInfo::getInstance();
    // Checked before anything is counted or spent, so running out of tickets costs no attempt; the
    // shop opens instead.
    if (role->getItemNum(kSweepTicket) <= 0) {
        Util::callPlugin("uiShowBuyNew", "商城道具", "商城界面2", nullptr, "小扫荡药水礼包");
        Util::showTip("扫荡券已经没有了，是否要购买一些？");
        return;
    }
    if (difficult > 1) ShowStageLogic::getInstance()->addFightNum(cell->group, Value(sceneID_), difficult);
    role->sellItem(kSweepTicket, 1, 0);
    Util::saveSDK("扫荡", Value::record({{"扫荡战场", fmt::format("{}_{}_{}", sceneID_, cell->group.str(),
                                                                  Util::getdifficultName(difficult))}}));
    const Value context = difficult > 1 ? Value::record({{"difficult", difficult}}) : Value(nullptr);
    const Value drawn = Util::getPropByStr(dropNames_, context);
    // A list of its own, because grantSouls() appends to it for the closing effect.
    std::vector<Value> granted;
    for (const Value& row : drawn.items()) granted.push_back(row);

    if (const auto world = ZWorld::instance) {
        // With 1000 experience the partners are offered 700, and those returned are saved one by
        // one.
        for (const Value& partner : world->addZhaohuanEXP(exp_ * kPartnerShare).items())
            role->saveSoul(partner);
    }
    role->addExpLogic(exp_);
    role->modifyGold(gold_, true, "扫荡获得金币");
    Util::playSound("交钱", {}, {.volume = 3});
    for (const Value& row : granted) {
        if (row.opt("type").toInt() == 2)
            role->buyEquip(row["pid"].str(), nullptr, 0);
        else
            role->buyItem(row["pid"].str(), row.opt("num").intOr(1), 0);
    }
    // After the loop above, as the soul rows added here would otherwise be granted again as
    // ordinary items.
    grantSouls(granted);

    const Value items = Value::list();
    for (const Value& row : granted) items.push(row);
    const auto button = findChild(panel_, kSweep);
    // The effect starts at the sweep button, or at the origin if the layout has none.
    const Point from = button ? button->localToGlobal({0, 0}) : Point{};
    Util::showGetEffect(from, gold_, 0, exp_, items,
                        Point{kFlyTo * Util::powerScale, kFlyTo * Util::powerScale});
    // Shows the new ticket count and the attempts left without waiting for the delayed refresh.
    flush();
}

// Draws once for each counted soul and credits the hits together, so a kind yields one message and
// one row however many were won. Kinds without a hit leave no trace.
void UIShowStageSelect::grantSouls(std::vector<Value>& drawn) {
    const auto role = RoleInfo::getInstance();
    for (const auto& [soulId, count] : souls_) {
        int gained = 0;
        for (int i = 0; i < count; ++i)
            if (Util::randomProbability(kSoulChance)) ++gained;
        if (gained == 0) continue;
        role->addSoulNum(soulId, gained);
        const Value partner = role->getMosterData(soulId);
        Util::showTip(fmt::format("<font color='#{}'>获得魂石：{}({}个)</font>",
                                  Util::getQualityColor(partner.opt("quality").str()),
                                  partner.opt("name").str(), gained));
        drawn.push_back(Value::record({{"pid", soulId}, {"num", gained}, {"type", "魂石"}}));
    }
}

void UIShowStageSelect::closeClick() {
    if (list_) list_->clear();
    // Leaves no cells for dispose() to go through once the fade has ended.
    cells_.clear();
    isShowing = false;
    // Control returns at the start of the fade, not at its end.
    if (const auto hero = RoleInfo::getInstance()->user().as<BasicPerson>()) hero->contralStart();
    // Keeps the buttons from being pressed while the screen fades out.
    setTouchable(false);
    Tween::cancel(tween_);
    tween_ = Tween::to(Value(this), kFadeOutSeconds, {{"alpha", 0}},
                       {.transition = "easeOut", .onComplete = bind(&UIShowStageSelect::closed)});
    ShowStageLogic::getInstance()->checkShowGo();
}

void UIShowStageSelect::closed() {
    dispose();
}

void UIShowStageSelect::dispose() {
    if (isDispose_) return;
    // Set before anything is taken apart: a second call returns above, and a progress or layout
    // load that finishes late sees it and stops.
    isDispose_ = true;
    // Holds the screen until the end of the method, since leaving the parent and releasing the
    // instance may drop the last other references.
    const Ref<UIShowStageSelect> self = this;
    // The selection is static and outlives the screen, so the next one must not find a disposed
    // cell in it.
    StageItem::currSelect = nullptr;
    for (const auto& cell : cells_) cell->dispose();
    cells_.clear();
    if (ui_) ui_->removeFromParent(true);
    ui_ = nullptr;
    greyChallenge_ = nullptr;
    greySweep_ = nullptr;
    // A refresh still waiting would otherwise run on the dismantled screen.
    ZSetTimeout::clearTimeout(flushTimer_);
    RoleInfo::getInstance()->removeEventListener(RoleInfo::EVENT_DATA_CHANGE,
                                                 bind(&UIShowStageSelect::dataHandle));
    if (const auto bar = UIRoleInfo3::instance) bar->hiddenBag(Value(this));
    Tween::cancel(tween_);
    // Undoes the registration made in construct().
    Util::removeTurnStageDispose(Value(this));
    if (backdrop_) backdrop_->removeFromParent(true);
    backdrop_ = nullptr;
    removeFromParent();
    Util::releaseInstance(instance, this);
    Sprite::dispose();
}

}  // namespace quorin
