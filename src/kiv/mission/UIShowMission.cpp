/*
 * Runs the mission book: two tabs listing missions and commissions, and a third for notes of
 * finished missions. show() settles the tab and the mission to open on, and build() wires the
 * layout and selects that tab. selectRB() fills a tab's list on first use, turns the book and
 * moves the tab buttons; turning by hand comes back through pageMoveEndHandle() to the same method
 * without another turn. Lists are rebuilt by flush() when missions change, and the entry clicked
 * for each tab is kept in currItemObj_. label_ names the tab in front and decides who may drive
 * the shared current-mission button.
 */
#include "kiv/mission/UIShowMission.h"

#include <algorithm>
#include <cmath>

#include "flipbook/ZBookClip.h"
#include "flipbook/ZFlipBook.h"
#include "game/actor/ZGameSprite.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/kit/BookZoom.h"
#include "kiv/mission/CheckTarget.h"
#include "kiv/mission/MissionItem.h"
#include "kiv/mission/NotBookContentLogic.h"
#include "logic/mission/MissionLogic.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ButtonLogic.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "UIMission";
constexpr std::string_view kTabs[] = {UIShowMission::kMissions, UIShowMission::kCommissions,
                                      UIShowMission::kNotebook};
constexpr std::string_view kBoxes[] = {"目标", "任务奖励"};
constexpr double kSlideShare = 0.3;
/// It leaves upwards by half its height, after a pause on arriving.
constexpr double kLeaveShare = 0.5;
constexpr double kEnterDelay = 0.3;
/// The game under the book is only slightly blurred.
constexpr double kBlur = 3;
constexpr double kOpeningSpeed = 0;
constexpr double kTurnSpeed = 0.5;
constexpr double kFadeSeconds = 0.5;
constexpr double kTabSeconds = 0.3;
constexpr double kDoubleTapMs = 200;
constexpr double kDescriptionSize = 36;
constexpr double kTargetOverlap = 30;
constexpr double kLeftShare = 0.9;
constexpr int kMainKind = 1;
constexpr std::string_view kIndent = "\u3000\u3000";
constexpr std::string_view kNoIntroduce = "没有详细介绍:(";

/// The tab of a page of the book: 1, 2 and 3, and beyond them the notebook's own pages.
std::string_view tabOf(int page) {
    if (page == 1) return UIShowMission::kMissions;
    if (page == 2) return UIShowMission::kCommissions;
    return UIShowMission::kNotebook;
}

// Anything but the first two tabs counts as page 3, in line with tabOf().
int pageOf(std::string_view tab) {
    if (tab == UIShowMission::kMissions) return 1;
    if (tab == UIShowMission::kCommissions) return 2;
    return 3;
}

// Absent, null and empty text all count as not filled, so a caller can go on to its next choice
// with one test.
bool isFilled(const Value& value) {
    return value.isPresent() && !value.isNull() && !value.toText().empty();
}

// Accepts a null display, which lets build() pass optional children straight in. It reacts to the
// touch going down, not to its release.
void onTouchBegin(const Ref<DisplayObject>& display, const std::function<void(const TouchEvent&)>& handle) {
    if (!display) return;
    display->setTouchable(true);
    display->addEventListener(TouchEvent::TOUCH, Function([display, handle](const Event& event) {
                                  const auto& touch = static_cast<const TouchEvent&>(event);
                                  if (touch.getTouch(display, TouchPhase::began)) handle(touch);
                              }));
}

}  // namespace

Ref<UIShowMission> UIShowMission::instance;

Ref<UIShowMission> UIShowMission::getInstance() {
    return Util::managedInstance(instance);
}

Value UIShowMission::show(const Value& label, const Value& mo) {
    const auto missions = MissionLogic::getInstance();
    Value mission = mo.isRecord() ? mo : missions->getMainMission();
    // Kept even when the screen is already open and the call returns below; a later
    // flushMissions() still looks for it.
    currMO_ = mission.isRecord() ? mission : Value(nullptr);
    Value tab = label;
    // Without a label the mission picks the tab: one with a star opens the commissions, another
    // the missions. With neither label nor mission, init() falls back to the missions tab.
    if ((tab.isAbsent() || tab.isNull()) && currMO_.isRecord()) {
        tab = Value(currMO_.opt("star").isPresent() ? kCommissions : kMissions);
    }
    if (isShowing() || isDispose()) return Value(this);
    label_ = tab.isPresent() && !tab.isNull() ? tab.toText() : "";
    open({.layout = std::string(kLayout),
          .entry = kit::Entry::slide,
          .slideShare = kSlideShare,
          .leaveShare = kLeaveShare,
          .enterDelay = kEnterDelay,
          .isFullScreen = true,
          .blur = kBlur});
    return Value(this);
}

// Building.

void UIShowMission::build() {
    ui()->onClick("close_btn_弹动", bind(&UIShowMission::close));
    zbook = ui()->child<ZBookClip>("zbook");
    prev = ui()->child("上一页");
    next = ui()->child("下一页");
    // They stay hidden on the mission tabs; NotBookContentLogic brings them up once the notebook
    // is open.
    for (const auto& arrow : {prev, next}) {
        arrow->setAlpha(0);
        arrow->setVisible(false);
    }
    setCurrMission_ = ui()->child("设置为当前任务");
    onTouchBegin(ui()->optionalChild("上一页热区"), [this](const TouchEvent&) { zbook->prev(); });
    onTouchBegin(ui()->optionalChild("下一页热区"), [this](const TouchEvent&) { zbook->next(); });
    onTouchBegin(setCurrMission_, [this](const TouchEvent&) {
        guardQuietly([&] {
            // label_ is read at the time of the touch, so the one button acts on the entry of
            // whichever tab is in front.
            if (const auto item = getCurrItem(label_)) item->setCurrMission();
        });
    });
    onTouchBegin(zbook, [this](const TouchEvent&) {
        const double now = Clock::now();
        if (now - parendClickTime_ < kDoubleTapMs) {
            // Reset so that a third quick tap opens a new pair: taps at 1000, 1150 and 1300 ms
            // give one double tap, at 1150, and the last counts as a first.
            parendClickTime_ = 0;
            doubleClick();
        } else {
            parendClickTime_ = now;
        }
    });
    // Both have to be attached before init(), which can already turn the book: selectRB() then
    // sets isNoCheckListener_, and only the end handler clears it.
    zbook->addEventListener(ZFlipBook::EVENT_PAGE_MOVIE_END, bind(&UIShowMission::pageMoveEndHandle));
    zbook->addEventListener(ZFlipBook::EVENT_PAGE_MOVIE_START, bind(&UIShowMission::pageMoveStartHandle));
    // Holds just for the turn made while opening; the reader's own turns run at kTurnSpeed.
    zbook->setSpeed(kOpeningSpeed);
    guard("showMissionErr:", [&] { init(); });
    zbook->setSpeed(kTurnSpeed);
    // Only the first tab shows; the others are reached by turning pages, or by the label of the opening.
    for (const auto name : {kCommissions, kNotebook}) ui()->setChildVisible(name, false);
    if (UIRoleInfo3::instance) {
        // Remembered so that forget() gives the bag back only if it was taken here.
        holdsHudBag_ = true;
        UIRoleInfo3::instance->showBag(Value(this));
    }
    listen(MissionLogic::getInstance(), MissionLogic::EVENT_MISSION_MODIFY,
           bind(&UIShowMission::missionModifyHandle));
}

// The buttons come first, as selectByLabel() searches rarr_. Both x values must be read before a
// tab is selected, because selectRB() moves the buttons: the missions tab stands at the selected
// place and the commissions tab at the unselected one.
void UIShowMission::init() {
    for (const auto name : kTabs) addRedioButton(name);
    if (const auto first = ui()->optionalChild(kMissions)) sx_ = first->x();
    if (const auto second = ui()->optionalChild(kCommissions)) usx_ = second->x();
    if (!selectByLabel(Value(label_))) selectByLabel(Value(kMissions));
}

void UIShowMission::addRedioButton(std::string_view name) {
    const auto button = ui()->optionalChild(name);
    // A tab missing from the layout is skipped, and selectByLabel() then answers false for it.
    if (!button) return;
    rarr_.push_back(button);
    onTouchBegin(button, [this, button](const TouchEvent&) { selectRB(button); });
}

// Null when the book, the spread or the side is missing; callers test for it.
Ref<ZClip> UIShowMission::face(std::string_view spread, std::string_view side) const {
    if (!zbook) return nullptr;
    const auto pages = zbook->getChildByName(spread);
    return pages ? findChild<ZClip>(pages, side) : nullptr;
}

// A tab gets its entry in isInit_ when its list is built, so null also means that the tab has not
// been opened yet.
Ref<ZScrollPanel> UIShowMission::listOf(std::string_view tab) const {
    const auto found = isInit_.find(tab);
    return found == isInit_.end() ? nullptr : found->second;
}

// Tabs.

bool UIShowMission::selectByLabel(const Value& label, bool isTurnPage) {
    if (label.isAbsent() || label.isNull()) return false;
    const std::string name = label.toText();
    for (auto it = rarr_.rbegin(); it != rarr_.rend(); ++it) {
        if ((*it)->name != name) continue;
        selectRB(*it, isTurnPage);
        // True as well when that tab was selected already and selectRB() had nothing to do; false
        // means only that no such button exists.
        return true;
    }
    return false;
}

void UIShowMission::selectRB(const Ref<DisplayObject>& tab, bool isTurnPage) {
    // Also ends the round trip: the end of a turn reports a page whose tab may be selected
    // already.
    if (!tab || tab == currSelect_) return;
    currSelect_ = tab;
    label_ = tab->name;
    // Before the turn, so that the page is filled by the time it comes into view.
    initPage(label_);
    const int page = pageOf(label_);
    fadeBoxesFor(page);
    for (const auto& button : rarr_) {
        const bool isSelected = button == tab;
        // Stops a slide still running from an earlier selection, which would pull the button
        // towards its old place.
        Tween::stopAllOf(Value(button));
        Tween::to(Value(button), kTabSeconds, {{"x", isSelected ? sx_ : usx_}}, {.transition = "easeOut"});
        if (const auto mark = findChild(button, "选中")) mark->setVisible(isSelected);
    }
    if (isTurnPage) {
        // The flag is set only when a turn really follows. Set without one, it would stay up and
        // swallow the end of the reader's next turn, leaving the tabs behind.
        if (page != currPage_) {
            currPage_ = page;
            isNoCheckListener_ = true;
            zbook->gotoPage(page);
        }
    } else {
        currPage_ = page;
    }
    const auto item = getCurrItem(label_);
    // The notebook has no current mission to set, and an entry without a parent is no longer in a
    // list.
    if (page == 3 || !item || !item->parent()) return setCurrButton(false, false);
    setCurrButton(true, item->isCurrMission);
}

void UIShowMission::setMovie(std::string_view spread, double alpha) {
    const auto right = face(spread, "right");
    for (const auto name : kBoxes) {
        const auto box = right ? findChild(right, name) : nullptr;
        if (!box) continue;
        // Keyed by spread and box, so each box has one fade at a time and a new one replaces it
        // wherever it stands.
        auto& tween = tCatch_[std::string(spread) + "/" + std::string(name)];
        Tween::cancel(tween);
        tween = Tween::to(Value(box), kFadeSeconds, {{"alpha", alpha}});
    }
}

// Page 2 fades the mission boxes to 0 and the commission boxes to 1; from page 3 on both go to 0.
void UIShowMission::fadeBoxesFor(int page) {
    setMovie(kMissions, page == 1 ? 1 : 0);
    setMovie(kCommissions, page == 2 ? 1 : 0);
}

// Works on touch and alpha only. Visibility is set apart, in flushMissions(), so the button
// appears only when both allow it. The tick is left alone while hiding, or it would change during
// the fade.
void UIShowMission::setCurrButton(bool isShown, bool isTicked) {
    if (!setCurrMission_) return;
    setCurrMission_->setTouchable(isShown);
    Tween::cancel(setCurrT_);
    setCurrT_ = Tween::to(Value(setCurrMission_), kFadeSeconds, {{"alpha", isShown ? 1.0 : 0.0}});
    if (isShown) setChildVisible(setCurrMission_, "勾", isTicked);
}

// The lists.

void UIShowMission::initPage(std::string_view tab) {
    // Builds a list once; later changes go through flush(). When the left face is missing nothing
    // is recorded, so the next call tries again.
    if (isInit_.contains(tab)) return;
    const auto left = face(tab, "left");
    if (!left) return;
    const Rect box = areaRect(left->getCurrAreaById(Value("内容")));
    const auto panel = make<ZScrollPanel>(ZScrollPanel::kVertical);
    panel->name = "内容";
    panel->setPosition(box.x, box.y);
    panel->setSize(box.width, box.height);
    left->addChild(panel);
    // A touch on an entry belongs to the list: it neither drags the page nor counts toward a double tap.
    panel->addEventListener(TouchEvent::TOUCH, Function([panel](const Event& event) {
                                const auto& touch = static_cast<const TouchEvent&>(event);
                                const auto began = touch.getTouch(panel, TouchPhase::began);
                                if (began && panel->checkClickItem(began->global)) event.stopPropagation();
                            }));
    // Must come before flush(), which does nothing for a tab that listOf() cannot find.
    isInit_.emplace(std::string(tab), panel);
    flush(tab);
}

void UIShowMission::flush(std::string_view tab) {
    // Tabs not opened yet are skipped, so a change of missions does not build lists that nobody
    // has looked at.
    if (!listOf(tab)) return;
    if (tab == kNotebook) return flushNotebook();
    flushMissions(tab);
}

void UIShowMission::flushMissions(std::string_view tab) {
    const auto panel = listOf(tab);
    const auto shown = getCurrItem(tab);
    // Taken before the entries are disposed. The new list consists of new objects, so the
    // selection can be carried over only by its label.
    std::string toSelect = shown ? shown->label : "";
    for (const auto& item : panel->items()) item->dispose();
    panel->clear();

    const auto missions = MissionLogic::getInstance();
    const Value state = missions->getCurrMission();
    if (!state.isRecord() || state.size() == 0) return initContent(tab);
    // Off until the number of entries is known.
    setCurrMission_->setVisible(false);

    const bool isDebug = ZGameSprite::isDebugArea;
    const bool wantsStar = tab == kCommissions;
    // One entry per mission name, holding the rows that share it. A vector keeps the names in the
    // order they were met, which a map would not.
    std::vector<std::pair<std::string, Value>> groups;
    std::string fromMO;
    for (const auto& [id, record] : state.entries()) {
        const Value rows = missions->renwu.opt(id);
        if (!rows.isList()) continue;
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows[i];
            if (!isFilled(row.opt("name"))) continue;
            const std::string type = row.opt("missionType").toText();
            // The debug area lists these types and finished missions too.
            if (!isDebug && (type == "2" || type == "4" || type == "9")) continue;
            // This is what divides the two tabs: rows with a star go to the commissions, the rest
            // to the missions.
            if (row.opt("star").isPresent() != wantsStar) continue;
            if (!isDebug && missions->getIsFinMO(row)) continue;
            const std::string name = row["name"].toText();
            auto group =
                std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == name; });
            if (group == groups.end()) group = groups.insert(groups.end(), {name, Value::list()});
            group->second.push(row);
            // The mission asked for in show() is used up when found, so later rebuilds do not jump
            // back to it. If it belongs to the other tab, the star test above has skipped it and
            // it waits for that tab's list.
            if (currMO_.isRecord() && currMO_.opt("id").equals(row.opt("id"))) {
                fromMO = name;
                currMO_ = nullptr;
            }
        }
    }
    // An entry already on show wins over the mission asked for.
    if (toSelect.empty()) toSelect = fromMO;

    const Value library = ZAssetManager::getInstance()->getLibObj(std::string(kLayout) + ".zmc");
    const std::string_view symbol = wantsStar ? "item2" : "item1";
    std::vector<Ref<MissionItem>> items;
    for (const auto& [name, rows] : groups) {
        // An entry that fails to build is left out, and the others still appear.
        guard("showMissionErr:", [&] {
            items.push_back(make<MissionItem>(library, symbol, name, rows, panel, std::string(tab)));
        });
    }
    stableSort(items, [&](const Ref<MissionItem>& a, const Ref<MissionItem>& b) {
        // On the missions tab the main kind stands ahead of other kinds, and entries of the same
        // kind go by label. Commissions go by label alone.
        if (!wantsStar && a->missionType() != b->missionType()) return a->missionType() == kMainKind;
        return text::compare(a->label, b->label) < 0;
    });
    if (items.empty()) return initContent(tab);
    // With a single entry there is nothing to choose between.
    setCurrMission_->setVisible(items.size() >= 2);
    for (const auto& item : items) panel->addChild(item);
    const auto chosen =
        std::find_if(items.begin(), items.end(), [&](const auto& i) { return i->label == toSelect; });
    (chosen == items.end() ? items.front() : *chosen)->click();
}

void UIShowMission::flushNotebook() {
    const auto panel = listOf(kNotebook);
    for (const auto& item : panel->items()) item->dispose();
    panel->clear();

    const auto missions = MissionLogic::getInstance();
    const Value state = missions->getCurrMission();
    if (!state.isRecord() || state.size() == 0) return initContent(kNotebook);

    std::vector<std::pair<std::string, Value>> groups;
    for (const auto& [id, record] : state.entries()) {
        const Value rows = missions->renwu.opt(id);
        if (!rows.isList()) continue;
        for (int i = rows.size() - 1; i >= 0; --i) {
            const Value row = rows[i];
            // Takes what the mission tabs leave out: finished missions, and of those only the ones
            // with a note. Rows under the same title share an entry, notTitle going before name,
            // so missions of different names can be gathered under one heading.
            if (!isFilled(row.opt("name")) || !isFilled(row.opt("notepad"))) continue;
            if (!missions->getIsFinMO(row)) continue;
            const std::string title =
                isFilled(row.opt("notTitle")) ? row["notTitle"].toText() : row["name"].toText();
            auto group =
                std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == title; });
            if (group == groups.end()) group = groups.insert(groups.end(), {title, Value::list()});
            group->second.push(row);
        }
    }

    const Value library = ZAssetManager::getInstance()->getLibObj(std::string(kLayout) + ".zmc");
    std::vector<Ref<BookItem>> items;
    for (const auto& [title, rows] : groups) {
        guard("showMissionErr:", [&] { items.push_back(make<BookItem>(library, title, rows, panel)); });
    }
    stableSort(items, [](const Ref<BookItem>& a, const Ref<BookItem>& b) {
        return text::compare(a->id(), b->id()) < 0;
    });
    if (items.empty()) return initContent(kNotebook);
    bool isSelected = false;
    for (const auto& item : items) {
        panel->addChild(item);
        // The selection is static and so survives the rebuild; it is matched by label because the
        // entries are new. It is read again for each entry, so a change made by click() counts for
        // the next one.
        const auto& current = BookItem::currSelect;
        if (!current || current->label == item->label) {
            item->click();
            isSelected = true;
        }
    }
    // The selected note is no longer listed, so the last entry takes its place.
    if (!isSelected) items.back()->click();
}

void UIShowMission::missionModifyHandle() {
    for (const auto tab : kTabs) flush(tab);
}

// The right face.

void UIShowMission::showContent(const Ref<MissionItem>& item) {
    if (!item || isDispose()) return;
    const std::string tab = item->paperName;
    // The same entry again changes nothing, so its face is not laid out twice.
    if (getCurrItem(tab) == item) return;
    setCurrItem(tab, item);
    const auto right = face(tab, "right");
    if (!right) return;
    const Value row = item->dmo;
    const Rect area = areaRect(right->getCurrAreaById(Value("内容")));

    if (const auto title = findChild(right, "title_mc")) {
        if (const auto text = findChild<ZTextField>(title, "title_txt")) {
            text->setItalic(true);
            text->isAutoSize = true;
            // The text has to be in place before the title's width is used for centring: an area
            // at x 50, 600 wide, with a title of 240 puts it at 50 + 180 = 230.
            text->setText(isFilled(row.opt("title")) ? row["title"] : Value(item->label));
        }
        setChildVisible(title, "ico", true);
        title->setX(area.x + std::floor((area.width - title->width()) / 2));
        // An icon that fails is passed over, and the rest of the face is still filled.
        guardQuietly([&] { MissionItem::showIcon(findChild(title, "ico"), row); });
    }

    const auto target = findChild<ZClip>(right, "目标");
    const auto reward = findChild<ZClip>(right, "任务奖励");
    if (target) CheckTarget::check(target, row);
    if (reward) CheckReward::check(reward, row);
    // Stacks the target box on the reward box only when the checks have left both visible. Reward
    // at y 500 and a background of 200 give 500 - 200 + 30 = 330, so the lower edge at 530
    // overlaps the reward by 30.
    if (target && reward && target->visible() && reward->visible()) {
        const auto background = findChild(target, "bg");
        target->setY(reward->y() - (background ? background->height() : 0) + kTargetOverlap);
    }

    // One field per tab, made at the first content and reused afterwards; initContent() empties it
    // and does not remove it.
    auto& description = descriptions_[tab];
    if (!description) {
        description = make<ZTextField>("", kDescriptionSize, 0, area.width, false, Util::defFontName,
                                       RasterFilters{}, kNaN, area.height);
        description->name = "内容";
        description->setPosition(area.x, area.y);
        right->addChild(description);
    }
    Value body = row.opt("introduce");
    // The introduction comes first, then the comment, then the fixed line saying that there is
    // none.
    if (!isFilled(body)) body = row.opt("comment");
    description->setText(std::string(kIndent) + (isFilled(body) ? body.toText() : std::string(kNoIntroduce)));

    // Placed after the checks, so that it has the last word on both boxes.
    if (row.opt("showReward").isAbsent() && row.opt("reward").isAbsent()) {
        if (target) target->setVisible(false);
        if (reward) reward->setVisible(false);
    }
    // A rebuild can fill a tab that lies behind; that one must not touch the button, which speaks
    // for the tab in front.
    if (tab == label_) setCurrButton(true, item->isCurrMission);
}

// The empty state of a tab. nbc_ may not exist yet, as it is made with the first note shown.
void UIShowMission::initContent(std::string_view tab) {
    if (tab == kNotebook) {
        if (nbc_) nbc_->init();
        return;
    }
    const auto right = face(tab, "right");
    if (right) {
        if (const auto title = findChild(right, "title_mc")) {
            setChildText(title, "title_txt", "");
            setChildVisible(title, "ico", false);
        }
        if (const auto found = descriptions_.find(tab); found != descriptions_.end())
            found->second->setText("");
        for (const auto name : kBoxes) setChildVisible(right, name, false);
    }
    // Without this the next rebuild would try to select an entry that is gone.
    currItemObj_.erase(std::string(tab));
    if (tab == label_) setCurrButton(false, false);
}

void UIShowMission::bookShowContent(const std::string& text) {
    // Made late, because it takes zbook, prev and next from this screen and these are set only in
    // build(). It then lives until forget(), keeping the pages it has cut.
    if (!nbc_) nbc_ = make<NotBookContentLogic>(Ref<UIShowMission>(this));
    nbc_->show(text);
}

Ref<MissionItem> UIShowMission::getCurrItem(std::string_view tab) const {
    const auto found = currItemObj_.find(tab);
    return found == currItemObj_.end() ? nullptr : found->second;
}

void UIShowMission::setCurrItem(std::string_view tab, const Ref<MissionItem>& item) {
    const auto previous = getCurrItem(tab);
    // The new entry is stored before the old one is told, so anything that unClick() looks up
    // already sees the new selection.
    currItemObj_[std::string(tab)] = item;
    if (previous && previous != item) previous->unClick();
}

// Turning and zooming.

void UIShowMission::pageMoveStartHandle(const Event& event) {
    const int page = event.data.toInt();
    fadeBoxesFor(page);
    // A turn by hand can reach a tab never opened; its list is built as the turn starts. Pages
    // beyond 3 belong to the notebook text and need no list.
    if (page <= 3) initPage(tabOf(page));
}

void UIShowMission::pageMoveEndHandle(const Event& event) {
    const int page = event.data.toInt();
    fadeBoxesFor(page);
    // The flag is read and cleared in one go, so it covers exactly one turn, the one selectRB()
    // asked for.
    if (std::exchange(isNoCheckListener_, false)) return;
    // Passes false because the book is already there: only the tab follows. Beyond page 3 the
    // notebook tab simply stays selected.
    if (page <= 3) selectByLabel(Value(tabOf(page)), false);
}

void UIShowMission::doubleClick() {
    // A zoom still running is stopped, so a double tap in the middle of it turns it round.
    Tween::cancel(t3_);
    if (isScale_) {
        isScale_ = false;
        t3_ = kit::zoomBack(ui());
        return;
    }
    const auto faces = zbook->getCurrPaperArr();
    // A spread with a face missing cannot be zoomed; isScale_ stays false, and the next double tap
    // tries again.
    if (faces.size() < 2) return;
    const auto left = faces[0].as<ZClip>();
    const auto right = faces[1].as<ZClip>();
    if (!left || !right) return;
    isScale_ = true;
    const Rect a = areaRect(left->getCurrAreaById(Value("内容")));
    const Rect b = areaRect(right->getCurrAreaById(Value("内容")));
    // The list face's text is allowed to run a little below the zoomed view. Here the page number's room
    // is measured on the page.
    const double height = std::max(kLeftShare * a.height, b.height);
    t3_ = kit::zoomOnFaces(ui(), left, a, right, {b.x + b.width, b.y + height + kit::kBelowText}, 0);
}

// Closing.

void UIShowMission::close() {
    // Nothing before the layout has come.
    if (!ui() || isDispose()) return;
    // Taken off before the slide out, so that missions changing meanwhile do not rebuild lists on
    // a screen that is leaving.
    MissionLogic::getInstance()->removeEventListener(MissionLogic::EVENT_MISSION_MODIFY,
                                                     bind(&UIShowMission::missionModifyHandle));
    // No tab, arrow or list entry can be touched during the slide.
    ui()->setTouchable(false);
    Tween::cancel(t3_);
    kit::Screen::close();
}

void UIShowMission::forget() {
    Tween::cancel(t3_);
    Tween::cancel(setCurrT_);
    // The box fades run on parts of the book, so none may outlast the screen.
    for (auto& [key, tween] : tCatch_) Tween::cancel(tween);
    // Takes its listeners off the book and the arrows; the arrow listeners hold a reference to it,
    // so clearing nbc_ alone would not free it.
    if (nbc_) nbc_->dispose();
    nbc_ = nullptr;
    if (holdsHudBag_ && UIRoleInfo3::instance) UIRoleInfo3::instance->hiddenBag(Value(this));
    currItemObj_.clear();
    Util::releaseInstance(instance, this);
}

}  // namespace quorin
