/*
 * Shows the souls as a flip book, with a grid of pNum frames on each face. construct sorts the
 * rows, show loads the bag library and opens the screen, and build sizes the book and listens to
 * it. The book announces papers as they are made; their data is kept in pageCache_, and fillFace
 * gives a face its grid when its spread comes into view. A tap opens another screen and empties
 * the faces, and that screen's close event fills them again. grids_ lists what has been built, so
 * that freeGrids can clear it in one go.
 */
#include "kiv/Handbook2.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "flipbook/ZBookClip.h"
#include "flipbook/ZFlipBook.h"
#include "game/role/RoleInfo.h"
#include "game/ui/Children.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "kiv/UIRoleInfo3.h"
#include "kiv/kit/ItemCell.h"
#include "kiv/recruit/UIRandZhaomu.h"
#include "kiv/recruit/UIZhaomu.h"
#include "logic/rules/Presentation.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/input/Touch.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Instances.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {

namespace {

constexpr std::string_view kHeroStone = "主角魂石";
constexpr std::string_view kGridName = "内容";
constexpr double kBadgeScale = 0.5;
constexpr double kBadgeInset = 12;
constexpr uint32_t kSilhouette = 0x000000;

RoleInfo& role() {
    return *RoleInfo::getInstance();
}

/// The row of the hero's own stones: so named, or drawn as the hero's job, as the record tells them from the
/// partners' souls and keeps them apart, on the hero.
bool isHeroRow(const Value& row) {
    const std::string job = std::to_string(role().job());
    return row.opt("name") == Value(kHeroStone) || row.opt("id").toText() == job ||
           row.opt("model").toText() == job;
}

}  // namespace

Ref<Handbook2> Handbook2::instance;

Ref<Handbook2> Handbook2::getInstance() {
    return Util::managedInstance(instance);
}

void Handbook2::construct() {
    const Value rows = role().getAllSoulArr();
    std::vector<Value> sorted;
    for (const Value& row : rows.items()) sorted.push_back(row);
    // A row's position in this order fixes its face and place in the book, so it must not change
    // while the book is open.
    stableSort(sorted, [](const Value& a, const Value& b) {
        return a.opt("index").toNumber() < b.opt("index").toNumber();
    });
    for (const Value& row : sorted) itemArr_.push(row);
}

Value Handbook2::show() {
    if (isShowing()) {
        // Called back while it fades out, the book stays.
        stayOpen();
        if (const auto hud = UIRoleInfo3::instance) hud->showBag(Value(this));
        Util::root()->addChild(Ref<DisplayObject>(this));
        return {};
    }
    // The frames are cut from the bag's library, so the screen opens only once that has arrived.
    ZAssetManager::load("UIBag.zmc", "ui", bind(&Handbook2::bagLibraryRet));
    return {};
}

void Handbook2::bagLibraryRet(const Value& libObj) {
    // The book may have been disposed while the library was loading.
    if (isDispose()) return;
    bagLibrary_ = libObj;
    open({.layout = "Handbook2",
          .maskAlpha = 0.5,
          .entry = kit::Entry::fadeWhole,
          .sendsClose = false,
          .isSceneBound = true});
}

void Handbook2::build() {
    const auto zbook = book();
    if (!zbook) throw std::runtime_error("Handbook2 has no book \"zbook\"");
    // The listeners go on before setMaxPaper and setCurrPaper, so that no event raised by those
    // calls is missed.
    zbook->addEventListener(ZFlipBook::EVENT_PAPER_INIT, bind(&Handbook2::paperInitHandle));
    zbook->addEventListener(ZFlipBook::EVENT_PAGE_MOVIE_START, bind(&Handbook2::moveStartHandle));
    // Rounded up, so a last, partly filled face counts too: with a pNum of 6, 13 rows give 3. An
    // empty list still gives 1.
    zbook->setMaxPaper(std::max(1, static_cast<int>(std::ceil(itemArr_.size() / double(pNum)))));
    zbook->setCurrPaper(1);
    ui()->onClick("close_btn_弹动", bind(&Handbook2::close));
    role().addEventListener(RoleInfo::EVENT_SOUL_MODIFY, bind(&Handbook2::soulModifyHandle));
    if (const auto hud = UIRoleInfo3::instance) hud->showBag(Value(this));
}

void Handbook2::soulModifyHandle(const Event&) {
    // Stones drawn or spent, or a partner won, while the book is up: the spread in view shows them at once.
    // While a screen opened from a tap is up the faces stay empty; its close redraws them.
    if (isDispose() || opened_) return;
    // The old grids must go first, because fillFace leaves a face alone that already has one.
    freeGrids();
    fillShownFaces();
}

void Handbook2::close() {
    if (isDispose()) return;
    // Guarded, so that a failing plugin can't keep the book from closing.
    guardQuietly([&] { Util::callPlugin("hiddenBagLogic", Value(this)); });
    kit::Screen::close();
}

void Handbook2::dispose() {
    if (isDispose()) return;
    pageCache_.clear();
    // Reads `instance` so that no new role object is made just to remove a listener from it.
    if (RoleInfo::instance)
        RoleInfo::instance->removeEventListener(RoleInfo::EVENT_SOUL_MODIFY,
                                                bind(&Handbook2::soulModifyHandle));
    if (const auto hud = UIRoleInfo3::instance) hud->hiddenBag(Value(this));
    freeGrids();
    // This tip state is shared with other screens and would otherwise outlast the book.
    GameUtil::tipsType = 0;
    GameUtil::useLogic = nullptr;
    GameUtil::showTipLogic = nullptr;
    // The opened screen can outlive the book, and its close event must not call back into it.
    if (opened_) opened_->removeEventListener(Util::EVENT_CLOSE, bind(&Handbook2::openedScreenClosed));
    opened_ = nullptr;
    kit::Screen::dispose();
}

void Handbook2::forget() {
    // The shared instance is let go before the event goes out, so a listener doesn't find this
    // book there.
    Util::releaseInstance(instance, this);
    dispatchEventWith(Util::EVENT_DISPOSE);
}

Ref<ZBookClip> Handbook2::book() const {
    return ui() ? findChild<ZBookClip>(ui(), "zbook") : nullptr;
}

// ---- Faces ----

void Handbook2::paperInitHandle(const Event& event) {
    const int index = event.data["i"].toInt();
    // Kept even when the face is out of view; moveStartHandle fills it when the book turns to it.
    pageCache_[index] = event.data;
    // Pages count from 1 and faces from 0, two to a spread: page 2 shows faces 2 and 3.
    const int shownLeft = (book()->currPage() - 1) * 2;
    if (index == shownLeft || index == shownLeft + 1) fillFace(index);
}

void Handbook2::moveStartHandle(const Event& event) {
    // The event carries the page being turned to, so its faces are filled as the movement starts.
    const int left = (event.data.toInt() - 1) * 2;
    for (const int index : {left, left + 1}) {
        // Asked with contains because the index operator in fillFace would add an empty entry for
        // an unknown face.
        if (pageCache_.contains(index)) fillFace(index);
    }
}

void Handbook2::fillShownFaces() {
    const auto zbook = book();
    if (!zbook) return;
    const int left = (zbook->currPage() - 1) * 2;
    for (const int index : {left, left + 1}) {
        if (pageCache_.contains(index)) fillFace(index);
    }
}

void Handbook2::fillFace(int index) {
    const auto face = pageCache_[index]["zm"].as<ZClip>();
    if (!face) return;
    // Face 0 of a book of 5 reads "1/5".
    if (findChild(face, "页码_txt"))
        setChildText(face, "页码_txt", fmt::format("{}/{}", index + 1, book()->maxPaper()));
    // The grid's name marks a face as filled, which makes repeated calls harmless.
    if (face->getChildByName(kGridName)) return;
    buildGrid(face, index);
}

void Handbook2::buildGrid(const Ref<ZClip>& face, int index) {
    const Value area = face->getCurrAreaById(Value(kGridName));
    if (area.isAbsent()) return;
    const Rect box = areaRect(area);
    const auto grid = face->addNew<Sprite>();
    grid->name = std::string(kGridName);
    grid->setPosition(box.x, box.y);
    grids_.push_back(grid);

    const int first = index * pNum;
    // Face 2 with a pNum of 6 takes rows 12 to 17, or fewer where the list ends. A face past the
    // end gets an empty grid.
    const int last = std::min(first + pNum, static_cast<int>(itemArr_.size()));
    double scale = 1;
    Point step;
    for (int k = first; k < last; ++k) {
        // Guarded one by one, so a row that fails leaves a gap and the others still appear.
        guard("Handbook2Err:", [&] {
            const auto frame = makeFrame(itemArr_[k]);
            const double frameW = frame->width();
            const double frameH = frame->height();
            // The first frame sets the measure for the whole grid. Take a box of 600 by 300,
            // frames of 100 by 100, three columns and two rows: the width allows scale 2, but two
            // rows would then need 400, so it drops to 1.5. The step is (600 - 450) / 2 + 150 =
            // 225 across and 150 down. Both wNum and hNum must be above 1, as the spare room is
            // divided among the gaps.
            if (k == first) {
                scale = box.width / (wNum * frameW);
                if (hNum * frameH * scale > box.height) scale = box.height / (hNum * frameH);
                step = {(box.width - wNum * frameW * scale) / (wNum - 1) + frameW * scale,
                        (box.height - hNum * frameH * scale) / (hNum - 1) + frameH * scale};
            }
            const int place = k - first;
            frame->setScale(scale);
            // With three columns, place 4 lands in column 1 of row 1, counted from 0.
            frame->setPosition((place % wNum) * step.x, (place / wNum) * step.y);
            grid->addChild(frame);
        });
    }
}

Ref<ZClip> Handbook2::makeFrame(const Value& row) {
    const auto frame = make<ZClip>(bagLibrary_, "道具框");
    const std::string id = row["id"].toText();
    const Value soul = role().getSoul(id);
    const bool isRecruited = soul.opt("isShow").truthy();
    // The record keeps every stone ever gathered; a recruited partner's screens count those left over the
    // stars he has, and so does his frame here.
    const bool isHero = isHeroRow(row);
    const int stones = isHero ? role().getSoulNumByObj() : role().getSoulNum(id);
    const int held = isRecruited ? role().getSoulNumByObj(soul) : stones;
    kit::fill(frame, Value::record({{"id", Value(Text(id))}, {"num", held}}));
    // frameTouchHandle reads the row back from here to know what was tapped.
    frame->obj = row;

    const auto head = findChild<DisplayLoading>(frame, "ico");
    bool isBadged = false;
    // A partner with no stones who isn't recruited shows only as a black shape; one with some
    // stones is drawn in grey. The hero's row is never greyed or badged.
    if (stones == 0 && !isRecruited) {
        if (head) head->setColor(kSilhouette);
    } else if (!isHero) {
        if (!isRecruited) {
            if (head) {
                const auto grey = make<ColorMatrixFilter>();
                grey->adjustSaturation(-1);
                head->setFilter(grey);
            }
            // The badge says that there are enough stones for the first star.
            isBadged = stones >= Util::staticObj.opt("星级1").toNumber();
        } else {
            // Compares the star that all gathered stones amount to with the one he has, so it uses
            // `stones` and not the remainder in `held`.
            isBadged = Util::getStarByNum(stones) > role().getSoulStar(soul);
        }
    }
    if (isBadged) {
        const auto badge = make<ZClip>(ui()->libObj(), "新");
        // The frame has not been scaled yet, so its width is in its own units; buildGrid later
        // scales frame and badge together.
        badge->setScale(kBadgeScale);
        // At the frame's upper right corner.
        badge->setPosition(frame->width() - kBadgeInset, kBadgeInset);
        frame->addChild(badge);
        badge->play();
    }
    if (const auto mark = findChild(frame, "魂石")) mark->setVisible(false);
    frame->setTouchable(true);
    frame->addEventListener(TouchEvent::TOUCH, bind(&Handbook2::frameTouchHandle));
    return frame;
}

// ---- Taps ----

void Handbook2::frameTouchHandle(const Event& event) {
    const auto& touchEvent = static_cast<const TouchEvent&>(event);
    const auto frame = event.currentTarget.as<ZClip>();
    const auto zbook = book();
    // Taps are ignored while a page is turning.
    if (!frame || !zbook || zbook->getIsMoveing()) return;
    const auto touch = touchEvent.getTouch(frame, TouchPhase::ended);
    if (!touch) return;
    event.stopPropagation();

    const Value row = frame->obj;
    const std::string id = row["id"].toText();
    const Value soul = role().getSoul(id);
    Value opened;
    // A row without a soul record, or the hero's own, leads to UIRandZhaomu; a recruited partner
    // leads to his bag, and one not yet recruited to UIZhaomu.
    if (!soul.isRecord() || isHeroRow(row)) {
        opened = UIRandZhaomu::getInstance()->start();
    } else if (soul.opt("isShow").truthy()) {
        opened = Util::callPlugin("showBag", nullptr, Value(Text(id)));
    } else {
        opened = UIZhaomu::getInstance()->start(nullptr, Value(Text(id)));
    }
    if (const auto screen = opened.as<EventDispatcher>()) {
        // While this is set, soulModifyHandle leaves the faces empty.
        opened_ = screen;
        screen->addEventListener(Util::EVENT_CLOSE, bind(&Handbook2::openedScreenClosed));
    }
    // Comes last, because the tapped frame lies in one of these grids and its row was needed
    // above.
    freeGrids();
}

void Handbook2::openedScreenClosed(const Event&) {
    if (opened_) opened_->removeEventListener(Util::EVENT_CLOSE, bind(&Handbook2::openedScreenClosed));
    // Cleared before the faces are filled, so that later soul changes redraw them again.
    opened_ = nullptr;
    fillShownFaces();
}

void Handbook2::freeGrids() {
    // The list is emptied before the grids are removed, so a second call finds nothing to do.
    for (const auto& grid : std::exchange(grids_, {})) grid->removeFromParent(true);
}

}  // namespace quorin
