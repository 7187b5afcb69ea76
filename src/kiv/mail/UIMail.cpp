/*
 * Runs the mail box screen: it picks the table's mails this player may see, lists them by expiry,
 * shows the chosen one and claims or deletes rewards. Both the list and the new-mail notice put
 * the table's rows and the player's record through the same check, which also stores a mail's
 * first sighting. A select event on the list carries a row to the right-hand side, which then
 * becomes the target of the action button. The layout must be bound before the list is built,
 * since rebuilding does nothing until then. Opening and closing animate two layout parts around
 * resting places read once at binding.
 */
#include "kiv/mail/UIMail.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/ZUI.h"
#include "kiv/ShowPropTip.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/mail/MailList.h"
#include "logic/rules/Conditions.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/store/SaveLogic.h"
#include "tooles/util/Display.h"
#include "tooles/util/GainTips.h"
#include "tooles/util/Instances.h"
#include "tooles/util/ScreenEffects.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/ButtonLogic.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kLayout = "UIMail";
constexpr std::string_view kCellLibrary = "UIBag";
constexpr std::string_view kCell = "道具框";
constexpr double kMaskAlpha = 0.8;
// Longer than the parts' own flight, which ends after 0.1 + 0.3 = 0.4 seconds on leaving. As
// disposal waits for the mask's fade, the parts have gone by then.
constexpr double kMaskSeconds = 1;
constexpr double kPartSeconds = 0.3;
constexpr double kFrontDelay = 0.2;
constexpr double kFrontLeaveDelay = 0.1;
// In radians: 0.3 of a half turn, or 54 degrees. The parts come in from minus this angle and leave
// towards plus it.
constexpr double kTurn = 0.3 * std::numbers::pi;
constexpr Point kBackOffset = {1000, 500};
constexpr Point kFrontOffset = {1000, -500};
constexpr double kFontSize = 36;
constexpr uint32_t kTextColor = 0x190800;
constexpr double kRowGap = 30;
constexpr double kStripGap = 10;
/// The expiry of a done mail: after every other.
constexpr double kDoneCloseTime = 10000000000000000;
// Kept as text because it goes through the same time parser as a row's own `endTime`, with the
// mail's start as the base.
constexpr std::string_view kDefaultEnd = "30";
constexpr std::string_view kClaimLabel = "领   取";
constexpr std::string_view kDeleteLabel = "删   除";
constexpr std::string_view kPageSound = "翻页";
/// A claim turns the action button into the delete: a click that follows the claim within a double click's
/// span is the rest of that double click, and deletes nothing.
constexpr double kDoubleClickMs = 500;

Ref<ColorMatrixFilter> greyFilter() {
    const auto filter = make<ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    return filter;
}

/// The claimed entries fly to the top of the screen, and each is named by a toast, since the icons show
/// neither name nor count.
void showClaimed(const Value& entries) {
    Util::showGetEffectByArr(entries);
    Util::tellGains(entries);
}

}  // namespace

Ref<UIMail> UIMail::instance;

Ref<UIMail> UIMail::getInstance() {
    return Util::managedInstance(instance);
}

// The table and the state.

Value UIMail::readTable() {
    // A read that fails inside the guard leaves `sheet` absent, and a value that is no record is
    // turned into absent too, so callers need one test for both.
    Value sheet;
    guardQuietly([&] { sheet = ZAssetManager::getInstance()->readJson(kTable)["Sheet1"]; });
    return sheet.isRecord() ? sheet : Value();
}

Value UIMail::readState() {
    const Value state = SaveLogic::getInstance()->readFromSql(kStateKey);
    // The empty record is new and not yet stored. It reaches the store when check writes a first
    // sighting into it and saves.
    return state.isRecord() ? state : Value::record();
}

void UIMail::saveState(const Value& state) {
    SaveLogic::getInstance()->saveToSql(kStateKey, state);
}

bool UIMail::check(const Value& row, const Value& state, bool isNewTest) {
    if (row.opt("title").isAbsent() || row["title"].isNull()) return false;
    // This test comes before the first sighting is written, so the clock of a mail without a
    // `time` starts when its condition first holds, not while it is still locked.
    if (row.opt("con").isPresent() && !GameUtil::checkCon(row["con"])) return false;
    const Text id = row["id"].toKey();
    Value entry = state.opt(id);
    const std::string type = entry.isRecord() ? entry.opt("type").toText() : "";
    // A deleted mail is out for both callers. A done one is dropped for the notice but stays in
    // the list, where it can still be deleted.
    if (type == kDeleted || (isNewTest && type == kDone)) return false;

    const double now = ZSetTimeout::getNow();
    double start = 0;
    // A row without a `time` starts when this player first sees it, so its start is read from the
    // player's record. A row with one starts at the same moment for all players.
    if (row.opt("time").isAbsent()) {
        if (!entry.isRecord()) {
            entry = Value::record();
            state.set(id, entry);
        }
        // An entry may exist with a type but no time. Setting the one field keeps the type, and
        // the save happens just on this first sighting, not on later checks.
        if (!entry.opt("time").isNumber()) {
            // The first sighting is the mail's start, kept before the mail is ever shown.
            entry.set("time", now);
            saveState(state);
        }
        start = entry["time"].toNumber();
    } else {
        start = Util::formatTimeFromString(row["time"].toText());
    }
    // Both ends of the span count as inside: a mail whose start or expiry equals `now` is still
    // listed.
    if (start > now) return false;
    const Value end = row.opt("endTime").isPresent() ? row["endTime"] : Value(kDefaultEnd);
    const double expiry = Util::formatTimeFromString(end.toText(), start);
    if (expiry < now) return false;
    // The real expiry was tested above, so a done mail also leaves the list when its time is up.
    // The far value written here affects nothing but its place in the sort.
    row.set("closeTime", type == kDone ? kDoneCloseTime : expiry);
    // Done mails have already returned under isNewTest, so a forced mail stops opening the screen
    // once it is done. The list's own pass has isNewTest false and so never calls show from here.
    if (isNewTest && row.opt("params").equalsText(kForced)) getInstance()->show(row["id"]);
    return true;
}

bool UIMail::checkIsNew() {
    const Value sheet = readTable();
    if (sheet.isAbsent()) return false;
    const Value state = readState();
    // The loop goes on after the first new mail, because check also stores first sightings and
    // opens forced mails. Stopping early would skip both for the remaining rows.
    bool isNew = false;
    for (const auto& [id, rows] : sheet.entries()) {
        // Guarded row by row, so that one bad row does not keep the others from being tested.
        guard("mailCheckErr:", [&] {
            if (check(rows[0], state, true)) isNew = true;
        });
    }
    return isNew;
}

// Opening and closing.

Value UIMail::show(const Value& id) {
    if (isClosing_ || isDispose()) return Value(this);
    // Stored before the test for an open screen. The next flush reads it to choose the row;
    // replaying the opening below does not rebuild the list.
    defShowID_ = id;
    if (isShowing()) {
        if (ui()) {
            Util::root()->addChild(Ref<DisplayObject>(this));
            flyIn();
        }
        return Value(this);
    }
    // The cells of the rewards come from the bag's library, which is asked for first.
    ZAssetManager::load(std::string(kCellLibrary) + ".zmc", "ui", nullptr);
    open({.layout = std::string(kLayout),
          .maskAlpha = kMaskAlpha,
          .maskFadeSeconds = kMaskSeconds,
          .entry = kit::Entry::fade,
          .isRegistered = false,
          .isSceneBound = true});
    return Value(this);
}

void UIMail::build() {
    // The order matters: flush returns at once until bindLayout has set isBuilt_.
    bindLayout();
    flush();
}

void UIMail::enter() {
    ui()->setPosition(restingPlace());
    if (UIRoleInfo3::instance) UIRoleInfo3::instance->showBag(Value(this));
    // The rows were built off the stage, where their subtitles are not written.
    for (const auto& item : list_->items()) {
        if (const auto row = item.as<MailList>()) row->flushTime();
    }
    flyIn();
}

void UIMail::flyIn() {
    Util::playSound(kPageSound);
    // Cancels the part's running tween and puts it back at the start pose, so the opening can be
    // replayed at any moment. With a resting place of (400, 300), the back starts at (1400, 800)
    // and the front at (1400, -200).
    const auto start = [](Ref<Tween>& holder, const Part& part, Point offset, double delay) {
        if (!part.display) return;
        Tween::cancel(holder);
        part.display->setPosition(part.place.x + offset.x, part.place.y + offset.y);
        part.display->setRotation(-kTurn);
        part.display->setAlpha(0);
        holder = Tween::to(Value(part.display), kPartSeconds,
                           {{"x", part.place.x}, {"y", part.place.y}, {"rotation", 0}, {"alpha", 1}},
                           {.delay = delay});
    };
    start(backTween_, back_, kBackOffset, 0);
    start(frontTween_, front_, kFrontOffset, kFrontDelay);
}

void UIMail::close() {
    if (isClosing_ || isDispose()) return;
    // Set before anything else is called, so that a second close, or a show that comes while the
    // screen is leaving, returns without effect.
    isClosing_ = true;
    if (UIRoleInfo3::instance) {
        UIRoleInfo3::instance->hiddenBag(Value(this));
        UIRoleInfo3::instance->checkMailNew();
    }
    kit::Screen::close();
}

void UIMail::leave() {
    setTouchable(false);
    Util::playSound(kPageSound);
    // Unlike the opening, this sets no start pose: the parts leave from wherever they are, even
    // halfway through flying in.
    const auto away = [](Ref<Tween>& holder, const Part& part, Point offset, double delay) {
        if (!part.display) return;
        Tween::cancel(holder);
        holder = Tween::to(Value(part.display), kPartSeconds,
                           {{"x", part.place.x + offset.x},
                            {"y", part.place.y + offset.y},
                            {"rotation", kTurn},
                            {"alpha", 0}},
                           {.delay = delay});
    };
    away(backTween_, back_, kBackOffset, 0);
    away(frontTween_, front_, kFrontOffset, kFrontLeaveDelay);
    // Without a mask there is no fade to wait for, so the screen goes at once. Otherwise the end
    // of the mask's fade disposes of it.
    if (!mask()) return dispose();
    // Stops the opening fade if it is still running, since two tweens would otherwise both write
    // the mask's alpha.
    Tween::stopAllOf(Value(mask()));
    playTween(Tween::to(Value(mask()), kMaskSeconds, {{"alpha", 0}}, {.onComplete = bind(&UIMail::dispose)}));
}

void UIMail::forget() {
    Tween::cancel(backTween_);
    Tween::cancel(frontTween_);
    // close has already done this on the usual way out. It is repeated for a screen that is
    // disposed without having been closed.
    if (UIRoleInfo3::instance) UIRoleInfo3::instance->hiddenBag(Value(this));
    // currSelect is static and shared by all rows, so it is cleared only when the selected row
    // belongs to this screen's list.
    if (MailList::currSelect && MailList::currSelect->list() == list_) MailList::currSelect = nullptr;
    currObj_ = nullptr;
    Util::releaseInstance(instance, this);
}

// The layout.

void UIMail::bindLayout() {
    const auto holder = ui()->child("内容");
    back_ = {needChild(holder, "背景1"), {}};
    content_ = needChild(holder, "内容");
    front_ = {content_, {}};
    // The resting places are read here, before a tween has moved the parts. flyIn and leave both
    // work from them, so a later reading could take a pose in mid-flight for the resting one.
    for (Part* part : {&back_, &front_}) part->place = part->display->position();
    const auto content = content_;
    listenToChild(content, "close_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIMail::close));
    listenToChild(content, "按钮_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIMail::actionClick));
    listenToChild(content, "全部领取_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIMail::claimAll));
    listenToChild(content, "全部删除_btn_弹动", ButtonLogic::EVENT_CLICK, bind(&UIMail::deleteAll));

    const auto clip = content.as<ZClip>();
    const Rect listBox = areaRect(clip->getCurrAreaById(Value("列表")));
    list_ = make<ZScrollPanel>(ZScrollPanel::kVertical);
    list_->name = "list";
    list_->setPosition(listBox.x, listBox.y);
    list_->setSize(listBox.width, listBox.height);
    clip->addChild(list_);
    list_->addEventListener(Util::EVENT_SELECT, bind(&UIMail::selectHandle));
    list_->addEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&UIMail::listClick));
    list_->addEventListener(ZScrollPanel::EVENT_SCROLL_MOVE, bind(&UIMail::scrollHandle));

    const Rect textBox = areaRect(clip->getCurrAreaById(Value("内容")));
    contZSP_ = make<ZScrollPanel>(ZScrollPanel::kVertical);
    contZSP_->name = "contZSP";
    contZSP_->setPosition(textBox.x, textBox.y);
    contZSP_->setSize(textBox.width, textBox.height);
    clip->addChild(contZSP_);
    text_ = make<ZTextField>("", kFontSize, kTextColor, textBox.width, false, Util::defFontName);
    text_->addEventListener(ZTextField::EVENT_DISPLAY_IMG, bind(&UIMail::displayImg));
    contZSP_->addChild(text_);

    const Rect rewardBox = areaRect(clip->getCurrAreaById(Value("道具")));
    // Given a place but no size: its width comes from the cells put into it, and showMail uses
    // that width to centre them.
    rewards_ = make<Sprite>();
    rewards_->name = "道具";
    rewards_->setPosition(rewardBox.x, rewardBox.y);
    clip->addChild(rewards_);
    // Comes last, because flush and showMail test it before they touch the list, the text and the
    // reward holder made above.
    isBuilt_ = true;
}

void UIMail::setListVisible(bool isVisible) {
    for (const auto name :
         {"全部删除_btn_弹动", "全部领取_btn_弹动", "title_txt", "label_txt", "按钮_btn_弹动"})
        setChildVisible(content_, name, isVisible);
    setChildVisible(content_, "空邮件提示_txt", !isVisible);
    // With mails to show nothing needs clearing, as flush goes on to select a row and showMail
    // replaces the old content. An empty box has no such step, so it is cleared here.
    if (isVisible) return;
    rewards_->removeChildren(true);
    text_->setText("");
    currObj_ = nullptr;
}

// The list.

void UIMail::flush() {
    if (!isBuilt_ || isDispose()) return;
    // The rows are about to be disposed, so the references to them are dropped: this one here and
    // the static selection after the list is cleared.
    currObj_ = nullptr;
    for (const auto& row : list_->items()) row->dispose();
    list_->clear();
    MailList::currSelect = nullptr;

    std::vector<Value> mails;
    if (const Value sheet = readTable()) {
        // One record serves the whole pass. A sighting written for an earlier row is thus still in
        // it when a later row saves, and is not overwritten.
        const Value state = readState();
        for (const auto& [id, rows] : sheet.entries()) {
            guard("mailCheckErr:", [&] {
                if (check(rows[0], state, false)) mails.push_back(rows[0]);
            });
        }
    }
    setListVisible(!mails.empty());
    if (mails.empty()) return;

    // Soonest expiry first: rows closing at 2000, done and 1000 come out as 1000, 2000, done. Done
    // mails share one value, and the stable sort keeps them in the order they were collected.
    stableSort(mails, [](const Value& a, const Value& b) {
        return a["closeTime"].toNumber() < b["closeTime"].toNumber();
    });
    Ref<MailList> chosen;
    for (const Value& mail : mails) {
        const auto row = make<MailList>(mail, list_);
        list_->addChild(row);
        row->checkInView();
        if (!chosen && defShowID_.isPresent() && mail["id"].equalsText(defShowID_.toText())) chosen = row;
    }
    // Taken when no id was asked for or the mail with that id is not listed, as after its
    // deletion. front() is valid because an empty `mails` has already returned.
    if (!chosen) chosen = list_->items().front().as<MailList>();
    chosen->select();
}

void UIMail::listClick(const Event& event) {
    const auto touch = event.data.as<Touch>();
    if (!touch) return;
    for (const auto& item : list_->items()) {
        const auto row = item.as<MailList>();
        // The touch's stage point is tested against the rows in list order, and the first one hit
        // is selected. A click between rows changes nothing.
        if (row && row->isHit(touch->global)) return row->select();
    }
}

void UIMail::scrollHandle() {
    for (const auto& item : list_->items()) {
        if (const auto row = item.as<MailList>()) row->checkInView();
    }
}

void UIMail::selectHandle(const Event& event) {
    if (const auto row = event.data.as<MailList>()) showMail(row);
}

// The shown mail.

void UIMail::showMail(const Ref<MailList>& row) {
    if (!isBuilt_ || !row || row->isDisposed()) return;
    currObj_ = row;
    const Value mail = row->o;
    setChildText(content_, "title_txt", mail.opt("title"));
    text_->setText(mail.opt("description").isPresent() ? mail["description"] : Value(""));
    // The same text field serves all mails. The panel goes back to the top for the new text, then
    // the field is taken out and added again; clear(false) must leave it usable for that.
    contZSP_->setScrollY(0);
    contZSP_->clear(false);
    contZSP_->addChild(text_);

    const bool isDone = row->stateType() == kDone;
    const Rect box = areaRect(content_.as<ZClip>()->getCurrAreaById(Value("道具")));
    rewards_->removeChildren(true);
    fillRewards(rewards_, MailList::getPropArr(mail.opt("rewardpa")), box.height, kRowGap, isDone);
    // Centres the cells, so it must follow fillRewards. In a box 600 wide, cells 400 wide start
    // 100 in; cells 700 wide start 50 to the left of the box and overhang both sides equally.
    rewards_->setX(box.x + std::floor((box.width - rewards_->width()) / 2));

    const auto button = findChild(content_, "按钮_btn_弹动");
    setChildText(button, "label_txt", isDone ? kDeleteLabel : kClaimLabel);
    setChildVisible(button, "删除_btn", isDone);
}

void UIMail::fillRewards(const Ref<Sprite>& holder, const Value& entries, double height, double gap,
                         bool isGrey) {
    const Value library = ZAssetManager::getInstance()->getLibObj(std::string(kCellLibrary) + ".zmc");
    if (library.isAbsent()) return;
    double scale = 1;
    double x = 0;
    for (const Value& entry : entries.items()) {
        const auto cell = make<ZClip>(library, kCell);
        // The first cell, the one at x 0, sets the scale for the whole row. A cell 125 high in a
        // box of 100 gives 0.8.
        if (x == 0 && cell->height() > 0) scale = height / cell->height();
        cell->setScale(scale);
        cell->setX(x);
        GameUtil::formatPropIco(cell, entry["pid"].toText(), entry.opt("num"));
        const Value id = entry["pid"];
        cell->setTouchable(true);
        cell->addEventListener(TouchEvent::TOUCH, Function([cell, id](const Event& event) {
                                   const auto& touch = static_cast<const TouchEvent&>(event);
                                   if (!touch.getTouch(cell, TouchPhase::began)) return;
                                   ShowPropTip::getInstance()->show(id);
                               }));
        if (isGrey) cell->setFilter(greyFilter());
        holder->addChild(cell);
        // The width is read after scaling and after the icon is in. Cells 80 wide with a gap of 30
        // lie at 0, 110 and 220.
        x += cell->width() + gap;
    }
}

// Draws a mail's reward inside a text, where the text field asks for an image. `script` is the
// mail's id, `dc` the sprite to fill and `h` the height of the strip.
void UIMail::displayImg(const Event& event) {
    const Value data = event.data;
    const auto box = data.opt("dc").as<Sprite>();
    const Value sheet = readTable();
    if (!box || sheet.isAbsent()) return;
    const Text id = data.opt("script").toKey();
    const Value rows = sheet.opt(id);
    if (!rows.isList() || rows.size() == 0) return;
    const Value entry = readState().opt(id);
    // A mail with no entry counts as opened here, so its reward is drawn in colour. Done and
    // deleted mails are drawn grey.
    const std::string type = entry.isRecord() ? entry.opt("type").toText() : std::string(kOpened);
    const bool isGrey = type == kDone || type == kDeleted;
    fillRewards(box, MailList::getPropArr(rows[0].opt("rewardpa")), data.opt("h").toNumber(), kStripGap,
                isGrey);
}

// The buttons.

void UIMail::actionClick() {
    // Keeps its own reference to the row, since flush clears currObj_.
    const auto row = currObj_;
    if (!row || row->isDisposed()) return;
    if (row->stateType() == kDone) {
        // After a claim at 10000, a click at 10300 is ignored and one at 10500 deletes. Zero means
        // that nothing has been claimed with this button yet.
        if (claimedAt_ > 0 && ZSetTimeout::getNow() - claimedAt_ < kDoubleClickMs) return;
        row->del();
        flush();
        return;
    }
    const Value got = row->lingqu();
    // Null means nothing was claimed, so the time is not noted. A list, even an empty one, counts
    // as a claim, but the empty one shows no icons or toasts.
    if (got.isNull()) return;
    claimedAt_ = ZSetTimeout::getNow();
    if (got.isList() && got.size() > 0) showClaimed(got);
}

void UIMail::claimAll() {
    const Value all = Value::list();
    bool isClaimed = false;
    // A copy of the list, walked from the bottom row up, so the gathered entries follow that
    // order. A row that has nothing to claim gives null and is passed over.
    const auto rows = list_->items();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const auto row = it->as<MailList>();
        if (!row) continue;
        const Value got = row->lingqu();
        if (!got.isList()) continue;
        isClaimed = true;
        for (const Value& entry : got.items()) all.push(entry);
    }
    // The rewards are shown together once the loop is over, rather than mail by mail.
    if (isClaimed && all.size() > 0) showClaimed(all);
}

void UIMail::deleteAll() {
    // Which rows may go is left to del. The rebuild waits until after the loop because flush
    // disposes the very rows being walked.
    for (const auto& item : list_->items()) {
        if (const auto row = item.as<MailList>()) row->del();
    }
    flush();
}

}  // namespace quorin
