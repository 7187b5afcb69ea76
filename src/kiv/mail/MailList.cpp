/*
 * Shows one mail as a row of a scroll list and moves it through its states, which live under the
 * mail's id in the store that `UIMail` reads and saves. A row starts without a clip; `checkInView`
 * or `select` makes it when needed. After a change of state `flush` reads the store again,
 * repaints the clip and restarts the countdown that `flushTime` writes each second. The rows share
 * the measured row size and `currSelect`, the one selected row.
 */
#include "kiv/mail/MailList.h"

#include <algorithm>
#include <cmath>

#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "hitcheck/ZHitCheck.h"
#include "kiv/mail/UIMail.h"
#include "movie/clip/ZClip.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Params.h"
#include "tooles/util/State.h"
#include "tooles/util/Time.h"
#include "ui/scrollpanel/ZScrollPanel.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "UIMail.zmc";
constexpr std::string_view kClip = "item";
constexpr double kTickMs = 1000;
constexpr std::string_view kExpiresIn = "到期时间 : ";
constexpr std::string_view kViewed = "已查看";
constexpr std::string_view kClaimed = "已领取";

void setGrey(const Ref<DisplayObject>& display, bool isGrey) {
    if (!display) return;
    if (!isGrey) return display->setFilter(nullptr);
    const auto filter = make<ColorMatrixFilter>();
    filter->adjustSaturation(-1);
    display->setFilter(filter);
}

/// A count that is absent, no number, or 0 or less is one.
int countOf(std::string_view text) {
    const double count = Value(text::trim(text)).toNumber();
    return count > 0 ? toInt(count) : 1;
}

}  // namespace

void MailList::construct(const Value& row, const Ref<ZScrollPanel>& list) {
    // `flush` looks the state up by the id in `o`, so the record has to be in place first.
    o = row;
    list_ = list;
    flush();
    // The first row ever made measures the size that every row reports.
    if (rowH_ <= 0) makeClip();
}

void MailList::dispose() {
    stopTimer();
    // Otherwise the next `select` would call `unSelect` on a disposed row.
    if (currSelect == this) currSelect = nullptr;
    if (zm_) zm_->dispose();
    zm_ = nullptr;
    Sprite::dispose();
}

// Terms are split at ";" and each at its first colon. "钻:50;x:a:2,b:3" gives 钻 with 50, then a
// with 2 and b with 3, both with the `ptype` "x".
Value MailList::getPropArr(const Value& rewardpa) {
    const Value entries = Value::list();
    if (!rewardpa.isPresent() || rewardpa.isNull()) return entries;
    std::string reward = rewardpa.toText();
    // A reward with this prefix is the key of a configured text; a key that is not found gives an
    // empty list.
    if (reward.starts_with(Util::kPeizhiPrefix)) reward = Util::getPeizhi(reward).value_or("");
    for (const std::string& term : text::split(reward, ";")) {
        const size_t colon = term.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = text::trim(term.substr(0, colon));
        const std::string value = term.substr(colon + 1);
        // For these two the whole value is the amount. It does not pass through `countOf`, so a 0
        // stays 0, and the entry has no `ptype`.
        if (key == "钻" || key == "金币") {
            entries.push(Value::record({{"pid", key}, {"num", Value(text::trim(value)).toInt()}}));
            continue;
        }
        for (const std::string& item : text::split(value, ",")) {
            const std::string id = text::trim(text::before(item, ":"));
            if (id.empty()) continue;
            const int num = item.find(':') == std::string::npos ? 1 : countOf(text::after(item, ":"));
            entries.push(Value::record({{"pid", id}, {"num", num}, {"ptype", key}}));
        }
    }
    return entries;
}

// Looks at the raw text alone, so it is true even for a text from which `getPropArr` takes no
// entry.
bool MailList::hasReward() const {
    const Value reward = o.opt("rewardpa");
    return reward.isPresent() && !reward.isNull() && !reward.toText().empty();
}

// The clip.

void MailList::makeClip() {
    if (zm_ || isDisposed()) return;
    const Value library = ZAssetManager::getInstance()->getLibObj(kLibrary);
    // The row stays without a clip, and the next `checkInView` or `select` tries again.
    if (library.isAbsent()) return;
    zm_ = make<ZClip>(library, kClip);
    if (rowH_ <= 0) {
        rowW_ = zm_->width();
        rowH_ = zm_->height();
    }
    // The row may have been selected while the library was still absent, so the mark follows
    // `currSelect`.
    setChildVisible(zm_, "bg/选中", currSelect == this);
    addChild(zm_);
    // Comes after `addChild`, because `flushTime` writes nothing while the clip has no stage.
    flush();
}

void MailList::checkInView() {
    if (isDisposed() || !list_) return;
    // Scrolling down makes `scrollY` negative. With a row height of 100, a row at y 300 and
    // `scrollY` -250 has its top at 50 and shows; at -450 the top is -150, the bottom -50, and the
    // clip is taken off.
    const double top = y() + list_->scrollY();
    const bool isInView = top < list_->height() && top + rowH_ >= 0;
    if (!isInView) {
        if (zm_) zm_->removeFromParent();
        return;
    }
    if (!zm_) return makeClip();
    if (!zm_->parent()) {
        addChild(zm_);
        // The ticks skipped the clip while it was off the stage, so its subtitle is out of date.
        flushTime();
    }
}

bool MailList::isHit(Point global) const {
    return zm_ && zm_->stage() && ZHitCheck::checkHitDisplay(Ref<DisplayObject>(zm_), global);
}

// The state.

void MailList::setState(std::string_view type) {
    // Read afresh, so that saving the whole store does not undo what other rows have written
    // since. Other fields of an existing entry are kept.
    const Value state = UIMail::readState();
    const Text id = o["id"].toKey();
    Value entry = state.opt(id);
    if (!entry.isRecord()) {
        entry = Value::record();
        state.set(id, entry);
    }
    entry.set("type", type);
    UIMail::saveState(state);
}

void MailList::select() {
    if (isDisposed()) return;
    makeClip();
    if (currSelect && currSelect != this) currSelect->unSelect();
    const Value entry = UIMail::readState().opt(o["id"].toKey());
    if (!entry.isRecord() || entry.opt("type").isAbsent()) {
        // A mail without a reward has nothing left to claim, so opening it already finishes it.
        setState(hasReward() ? UIMail::kOpened : UIMail::kDone);
        flush();
    }
    // Set only after the `flush` above, which dispatches the select event itself for the selected
    // row; the list would hear it twice.
    currSelect = this;
    if (zm_) setChildVisible(zm_, "bg/选中", true);
    if (list_) list_->dispatchEventWith(Util::EVENT_SELECT, false, Value(this));
}

void MailList::unSelect() {
    if (zm_) setChildVisible(zm_, "bg/选中", false);
}

void MailList::flush() {
    const Value entry = UIMail::readState().opt(o["id"].toKey());
    type_ = entry.isRecord() && entry.opt("type").isPresent() ? entry["type"].toText() : "";
    // A mail with no stored type counts as 0 and gets the unopened look.
    objType_ = type_.empty() ? 0 : Value(type_).toInt();
    if (!zm_) return;

    const bool isDone = type_ == UIMail::kDone;
    if (const auto badge = findChild<ZClip>(zm_, "新")) {
        badge->setVisible(objType_ == 0);
        if (objType_ == 0) {
            badge->play();
        } else {
            badge->stop();
        }
    }
    setChildVisible(zm_, "ico/打开", objType_ != 0);
    setChildVisible(zm_, "ico/关闭", objType_ == 0);
    setChildVisible(zm_, "ico/打开/宝箱", !isDone);
    const auto background = findChild<Sprite>(zm_, "bg");
    // Greys the lowest child rather than all of `bg`, which also holds the selection mark.
    if (background && background->numChildren() > 0) setGrey(background->getChildAt(0), isDone);
    setGrey(findChild(zm_, "ico"), isDone);
    setChildText(zm_, "标题_txt", o.opt("title"));

    // `flush` runs many times in a row's life; without this each run would leave another interval
    // ticking.
    stopTimer();
    if (objType_ < 2) interval_ = ZSetTimeout::setInterval(bind(&MailList::flushTime), kTickMs);
    flushTime();
    // Lets whoever shows the selected mail follow its change of state, as after `lingqu`.
    if (currSelect == this && list_) list_->dispatchEventWith(Util::EVENT_SELECT, false, Value(this));
}

void MailList::flushTime() {
    if (!zm_ || !zm_->stage()) return;
    std::string subtitle;
    if (objType_ < 2) {
        // A mail past its time shows 0 rather than a negative rest: 5000 less a present time of
        // 8000 is -3000, raised to 0.
        const double left = std::max(0.0, o.opt("closeTime").toNumber() - ZSetTimeout::getNow());
        subtitle = std::string(kExpiresIn) + Util::getTimeToString(left) + "后";
    } else if (type_ == UIMail::kDone) {
        subtitle = hasReward() ? kClaimed : kViewed;
    }
    setChildText(zm_, "副标题_txt", subtitle);
}

void MailList::stopTimer() {
    if (!interval_) return;
    ZSetTimeout::clearInterval(Value(interval_));
    interval_ = 0;
}

Value MailList::lingqu() {
    const Value state = UIMail::readState();
    const Value entry = state.opt(o["id"].toKey());
    const std::string type = entry.isRecord() && entry.opt("type").isPresent() ? entry["type"].toText() : "";
    // Null means that the claim was refused, while a mail without a reward returns an empty list.
    if (!type.empty() && type != UIMail::kOpened) return nullptr;
    // Saved before the reward is paid out, so a second call finds the mail done and pays nothing.
    setState(UIMail::kDone);
    const Value entries = getPropArr(o.opt("rewardpa"));
    RoleInfo::getInstance()->getParr(entries);
    flush();
    return entries;
}

void MailList::del() {
    const Value entry = UIMail::readState().opt(o["id"].toKey());
    if (!entry.isRecord() || !entry.opt("type").equalsText(UIMail::kDone)) return;
    // The entry is marked, not removed: a mail without an entry would count as new again.
    setState(UIMail::kDeleted);
}

}  // namespace quorin
