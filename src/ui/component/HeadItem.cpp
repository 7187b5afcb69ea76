/*
 * Draws one roster head, handles its selection and puts off the work for heads that scroll into
 * view later. A head builds its clip in construct if it is the first measured or the default one;
 * otherwise checkWindow builds it once its row reaches the picker's window. Building, data changes
 * and the return of a detached clip all go through flush, which waits for a displayed clip,
 * repeats the selection if this head holds it, and then calls draw. Heads share state through the
 * picker: headW and headH come from the first head, and currSelect holds the selected one. Without
 * a picker a head builds at once and can't be selected.
 */
#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "platform/input/Touch.h"
#include "platform/time/Timer.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/GameData.h"
#include "tooles/util/State.h"
#include "ui/component/HeadSelect.h"

namespace quorin {
namespace {

// Names given to the children that draw and drawBadge add, so that the next redraw finds them
// again instead of adding a second one.
constexpr std::string_view kPortrait = "dl";
constexpr std::string_view kBadge = "tip";
constexpr int kHeroQuality = 5;
constexpr int kMostStars = 5;
/// The depth of the selection frame in the clip: above its first two children.
constexpr int kFrameDepth = 2;
constexpr double kBadgeScale = 2;

// An absent job and a job without a name both end in the same default, so the result is never
// empty.
std::string jobNameOf(const Value& job) {
    const std::string named = job.isPresent() ? Util::getJobName(job.toText()) : "";
    return named.empty() ? "战士" : named;
}

/// A model "名字:变体" names its library by the part before the colon.
std::string portraitLibrary(const std::string& model) {
    // The search starts at the second character, so a leading colon doesn't cut the name to
    // nothing: "12:3" gives "头像_12", while ":3" stays whole.
    const size_t colon = model.find(':', 1);
    return "头像_" + (colon == std::string::npos ? model : model.substr(0, colon));
}

}  // namespace

void HeadItem::construct(const Value& candidate, HeadSelect* picker) {
    candidate_ = candidate;
    picker_ = picker;
    sid = isHero() ? std::to_string(RoleInfo::getInstance()->job()) : candidate["id"].toText();
    name = sid;
    // A NaN headW means that no head has been measured yet. The first one must build its clip now,
    // because the others take their size from it before they have a clip of their own.
    const bool isFirst = !picker_ || std::isnan(picker_->headW);
    // The default head is built at once even if its row lies far outside the window; it is
    // buildClip that makes it the current selection.
    const bool isDefault = picker_ && picker_->defSelID.isPresent() && !picker_->defSelID.isNull() &&
                           picker_->defSelID.toText() == sid;
    if (isFirst || isDefault) {
        buildClip();
        if (picker_ && isFirst) {
            // Measures the real clip through the base class; from here on width() and height()
            // answer with the stored size.
            picker_->headW = Sprite::width();
            picker_->headH = Sprite::height();
        }
    }
    if (picker_) {
        w_ = picker_->headW;
        h_ = picker_->headH;
    }
    // Only a head still without a clip watches the scrolling, so one built above keeps its clip on
    // display wherever the picker scrolls.
    if (!initZM) waitForWindow();
    // Makes up for the scroll that select could not do while the head had no row or stage. The
    // flag is cleared as it is read, so a later return to the stage leaves the scroll position
    // alone.
    addEventListener(EVENT_ADDED_TO_STAGE, Function([this] {
                         if (!std::exchange(wantsScroll_, false)) return;
                         checkScrollY();
                     }));
}

Value HeadItem::o() const {
    if (isHero()) return nullptr;
    return RoleInfo::getInstance()->getSoul(sid);
}

// Null until the head has been added to a column, which is still the case while construct runs.
HeadColumn* HeadItem::row() const {
    return parent().as<HeadColumn>().get();
}

double HeadItem::width() const {
    return picker_ && !std::isnan(w_) ? w_ : Sprite::width();
}

double HeadItem::height() const {
    return picker_ && !std::isnan(h_) ? h_ : Sprite::height();
}

// Under a picker this changes only the size used for layout; the clip itself is not scaled.
void HeadItem::setWidth(double width) {
    if (picker_) {
        w_ = width;
        return;
    }
    Sprite::setWidth(width);
}

void HeadItem::setHeight(double height) {
    if (picker_) {
        h_ = height;
        return;
    }
    Sprite::setHeight(height);
}

// Building the clip when it first comes into the window.

void HeadItem::waitForWindow() {
    isWaiting_ = true;
    // The row has a place in the picker only once it is on the stage, so the first check waits for
    // that and later ones follow each scroll move.
    addEventListener(EVENT_ADDED_TO_STAGE, Function([this] {
                         if (!picker_ || isDisposed_) return;
                         picker_->addEventListener(ZScrollPanel::EVENT_SCROLL_MOVE,
                                                   bind(&HeadItem::checkWindow));
                         checkWindow();
                     }));
}

void HeadItem::checkWindow() {
    if (isDisposed_ || !picker_) return;
    const HeadColumn* const column = row();
    if (!column) return;
    const bool isVertical = picker_->scrollType != ZScrollPanel::kHorizontal;
    // The scroll offset is zero or negative once the content has moved up or left, so adding it
    // gives the row's place within the window. With y 300 and scrollY -250 the row starts at 50; a
    // window 200 high shows it.
    const double start = isVertical ? column->y() + picker_->scrollY() : column->x() + picker_->scrollX();
    const double length = isVertical ? height() : width();
    const double window = isVertical ? picker_->height() : picker_->width();
    const bool isInWindow = start < window && start + length >= 0;
    if (!isInWindow) {
        // The clip is detached, not disposed, so its drawn state and the frame_ and mark_ taken
        // from it survive until the row comes back.
        if (initZM && initZM->parent()) removeChild(initZM);
        return;
    }
    if (!initZM) return buildClip();
    if (!initZM->parent()) {
        addChild(initZM);
        // Catches up on a redraw that flush had to put off while the clip was detached.
        if (isFlushDue_) flush(0);
    }
}

void HeadItem::buildClip() {
    const auto role = RoleInfo::getInstance();
    const Value libObj = picker_ ? picker_->libObj() : ZAssetManager::getInstance()->getLibObj("HeadIco");
    if (libObj.isAbsent()) return;
    const std::string clipName = picker_ && picker_->headMC.isPresent() && !picker_->headMC.isNull()
                                     ? picker_->headMC.toText()
                                     : "root";
    initZM = make<ZClip>(libObj, clipName);
    initZM->setScale(picker_ ? picker_->itemScale : 1);
    // The frame and the mark are lifted out of the clip and held here, so that selecting or
    // dispatching a head is just a matter of adding them back.
    if ((frame_ = findChild(initZM, "选中"))) frame_->removeFromParent();
    if ((mark_ = findChild(initZM, "派遣中"))) mark_->removeFromParent();
    // A head marked as dispatched before its clip was built wears the mark from the start.
    if (paiqian_ && mark_) initZM->addChild(mark_);
    addChild(initZM);
    if (!isHero()) row_ = role->getMosterData(sid);
    if (!picker_) return flush(0);

    const Value wanted = picker_->defSelID;
    // Without a default the first head to be built takes the selection. One already made is never
    // replaced here.
    if (!picker_->currSelect && (wanted.isAbsent() || wanted.isNull() || wanted.toText() == sid))
        picker_->currSelect = this;
    picker_->addEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&HeadItem::clickHandle));
    // Drawing precedes the event, so listeners to EVENT_HEAD_INIT_FIN get a head that is filled in
    // and, if it is the current one, already selected.
    flush(0);
    picker_->dispatchEventWith(HeadSelect::EVENT_HEAD_INIT_FIN, false, Value(this));
}

// Selection.

void HeadItem::clickHandle(const Event& event) {
    if (isDisposed_ || !stage()) return;
    const auto touch = event.data.as<Touch>();
    if (!touch) return;
    // The picker reports a click to every head that has a clip, and each finds out for itself
    // whether the touch fell within its bounds.
    if (getBounds(nullptr).contains(touch->global)) select();
}

void HeadItem::select() {
    if (isDisposed_ || !picker_) return;
    // A head outside the window can be selected by id before it was ever shown; its frame_ exists
    // only after the build.
    if (!initZM) buildClip();
    // Holds a reference through the events below, whose listeners may drop the head.
    const Ref<HeadItem> self = this;
    const auto previous = picker_->currSelect;
    if (previous && previous != this) previous->unSelect();
    picker_->currSelect = this;
    // The depth is capped at the number of children, so a clip with a single child takes the frame
    // at 1 instead of 2.
    if (frame_ && initZM) initZM->addChildAt(frame_, std::min(kFrameDepth, initZM->numChildren()));
    picker_->dispatchEventWith(HeadSelect::EVENT_HEAD_SELECT, false, Value(this));
    if (row() && stage()) {
        checkScrollY();
    } else {
        wantsScroll_ = true;
    }
    picker_->moveUpdate();
}

void HeadItem::unSelect() {
    if (frame_) frame_->removeFromParent();
}

bool HeadItem::isSelect() const {
    return picker_ && picker_->currSelect == this;
}

// Moves the picker by the least amount that shows the whole row. With scrollY -100 and a height of
// 300 the window spans 100 to 400; a row from 350 to 450 overshoots by 50, so scrollY becomes
// -150. A row starting above the window is aligned to its top instead.
void HeadItem::checkScrollY() {
    const HeadColumn* const column = row();
    if (!picker_ || !column) return;
    if (picker_->scrollType == ZScrollPanel::kHorizontal) {
        const double left = column->x();
        const double right = left + width();
        const double windowRight = -picker_->scrollX() + picker_->width();
        if (-picker_->scrollX() > left) {
            picker_->setScrollX(-left);
        } else if (right > windowRight) {
            picker_->setScrollX(picker_->scrollX() - (right - windowRight));
        }
        return;
    }
    const double top = column->y();
    const double bottom = top + height();
    const double windowBottom = -picker_->scrollY() + picker_->height();
    if (-picker_->scrollY() > top) {
        picker_->setScrollY(-top);
    } else if (bottom > windowBottom) {
        picker_->setScrollY(picker_->scrollY() - (bottom - windowBottom));
    }
}

// Drawing.

void HeadItem::flush(double delay) {
    // Each call replaces the pending timer, so a burst of requests ends in one redraw, counted
    // from the last of them.
    Timer::clear(std::exchange(flushTimer_, 0));
    if (isDisposed_) return;
    if (delay != 0) {
        flushTimer_ = Timer::setTimeout(Function([this, self = Ref(this)] { flush(0); }), delay);
        return;
    }
    if (!initZM) return;
    if (initZM->parent() != this) {
        // The work is only noted here; checkWindow does it when the clip returns.
        isFlushDue_ = true;
        return;
    }
    isFlushDue_ = false;
    // Runs the whole selection again, which sends EVENT_HEAD_SELECT on each redraw of the current
    // head, so screens learn of its changed data. A listener must not answer with flush(0) on that
    // head, as this would recurse.
    if (isSelect()) select();
    draw();
}

void HeadItem::draw() {
    const auto role = RoleInfo::getInstance();
    std::string jobName;
    std::string level;
    std::string shownName;
    std::string model;
    int quality = 0;
    int stars = 0;
    if (isHero()) {
        jobName = jobNameOf(role->job());
        level = std::to_string(role->level());
        // A hero not named yet has a stand-in name that is nobody's to read.
        shownName = role->roleName();
        if (shownName.starts_with(Util::emptyName)) shownName.clear();
        quality = kHeroQuality;
        stars = role->star();
        model = std::to_string(role->job());
    } else {
        // The table row may have been missing when the clip was built, so it is looked up again;
        // until it is found the head stays undrawn.
        if (!row_) row_ = role->getMosterData(sid);
        if (!row_) return;
        const Value soul = o();
        stars = role->getSoulStar(soul);
        jobName = jobNameOf(row_.opt("job"));
        level = Util::callPlugin("getSoulLevelInfo", soul).opt("lv").toText();
        shownName = row_.opt("name").toText();
        quality = row_.opt("quality").toInt();
        model = row_.opt("model").toText();
    }
    for (const char* frame : {"品质背景", "品质"})
        GameUtil::formatQ(findChild<Sprite>(initZM, frame), quality);
    if (const auto jobs = findChild<Sprite>(initZM, "职业")) {
        for (const auto& each : jobs->children()) each->setVisible(each->name == jobName);
    }
    if (const auto portrait = findChild<Sprite>(initZM, "头像")) {
        // The old loader goes first, or the portraits would pile up with each redraw.
        if (const auto old = findChild(portrait, kPortrait)) portrait->removeChild(old, /*dispose=*/true);
        const auto loader = make<DisplayLoading>();
        loader->name = std::string(kPortrait);
        if (const auto bg = findChild(portrait, "bg")) {
            const Rect box = bg->getBounds(portrait);
            loader->setPosition(box.x, box.y);
            loader->setSize(box.width, box.height);
        }
        loader->autoScaleType = DisplayLoading::kFitShorterSide;
        portrait->addChild(loader);
        loader->showLib(portraitLibrary(model), "res/head");
    }
    if (findChild(initZM, "等级_txt")) setChildText(initZM, "等级_txt", "等级 : " + level);
    if (findChild(initZM, "name_txt")) setChildText(initZM, "name_txt", shownName);
    for (int i = 1; i <= kMostStars; ++i) {
        if (const auto star = findChild(initZM, fmt::format("星{}", i))) star->setVisible(stars >= i);
    }

    if (isHero()) return drawBadge(role->getIsNew(), 0, 0, true);
    const Value soul = o();
    // A partner without a soul record is treated like a recruited one: no stone count and no
    // invitation to recruit.
    const bool isRecruited = !soul || soul.opt("isShow").truthy();
    // The live record's count, since a draw adds stones while the list stands.
    const int count = isRecruited ? 0 : soul.opt("num").toInt();
    const int need = isRecruited ? 0 : Util::staticObj.opt("星级1").toInt();
    drawBadge(role->getIsNew(sid), count, need, isRecruited);
}

// The badge clip is made the first time the head is new, then kept and only shown or hidden. It
// therefore also signals that a partner can be recruited, but only if the clip already has a
// badge. The text is set apart from it: 12 stones of 30 read "12/30" with the 12 in red, and 30 of
// 30 read "可招募".
void HeadItem::drawBadge(bool isNew, int count, int need, bool isRecruited) {
    auto badge = findChild(initZM, kBadge);
    if (isNew && !badge) {
        const Value library = ZAssetManager::getInstance()->getLibObj("UIRoleInfo3");
        if (library.isPresent() && library.opt("mcObj").opt("新").isPresent()) {
            const auto made = make<ZClip>(library, "新");
            made->name = std::string(kBadge);
            made->setScale(kBadgeScale);
            made->play();
            initZM->addChild(made);
            badge = made;
        }
    }
    if (badge) {
        const bool canRecruit = !isRecruited && picker_ && picker_->type != 3 && count >= need;
        badge->setVisible(isNew || canRecruit);
    }
    if (const auto text = findChild<ZTextField>(initZM, "tip_txt")) {
        // What a partner still needs means nothing once it has joined.
        if (isRecruited) {
            text->setText("");
        } else if (count >= need) {
            text->setText("可招募");
        } else {
            text->setText(fmt::format("<font color='#ff0000'>{}</font>/{}", count, need));
        }
    }
}

void HeadItem::setPaiqian(bool isDispatched) {
    // Remembered even without a clip, since buildClip reads it to put the mark on later.
    paiqian_ = isDispatched;
    if (!initZM || !mark_) return;
    if (isDispatched) {
        initZM->addChild(mark_);
    } else {
        mark_->removeFromParent();
    }
}

void HeadItem::dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    Timer::clear(std::exchange(flushTimer_, 0));
    removeFromParent();
    // The mark and the frame are usually detached from the clip, so disposing the clip would not
    // reach them.
    if (mark_) mark_->dispose();
    if (frame_) frame_->dispose();
    if (initZM) initZM->dispose();
    if (picker_) {
        // The listeners and the selection must be released while picker_ is still set; otherwise
        // the picker would go on calling and holding a disposed head.
        picker_->removeEventListener(ZScrollPanel::EVENT_SCROLL_MOVE, bind(&HeadItem::checkWindow));
        picker_->removeEventListener(ZScrollPanel::EVENT_SCROLL_PANEL_CLICK, bind(&HeadItem::clickHandle));
        if (picker_->currSelect == this) picker_->currSelect = nullptr;
    }
    picker_ = nullptr;
    Sprite::dispose();
}

}  // namespace quorin
