/*
 * Drives a skill screen for the hero's job: a tabbed grid of skills, a description of the selected
 * one, and buttons to learn, raise, reset and equip it. SkillBook loads its library, pauses the
 * game, builds the page and calls flush, which rebuilds the grid from the skill table and the
 * role's learnt skills. A selected cell reports its row to showContent, and that row is what the
 * buttons act on. Changes go to RoleInfo first, then flush redraws the page from it. Static maps
 * remember the selection by tab, and their names outlive the book, while dispose drops the cells,
 * the pause and the instance.
 */
#include "ui/book/SkillBook.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "game/text/ZTextField.h"
#include "game/ui/DisplayLoading.h"
#include "game/ui/ZUI.h"
#include "logic/rules/Presentation.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/input/Touch.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Analytics.h"
#include "tooles/util/Display.h"
#include "tooles/util/Forwarding.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"
#include "ui/ButtonLogic.h"
#include "ui/ZAlert.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "UISkillBook";
constexpr std::string_view kCellClip = "技能图标";
constexpr std::string_view kActiveTab = "主动技能";
constexpr std::string_view kConditionalTab = "条件技能";
// The price to learn a skill whose row names none; showContent writes it into the row.
constexpr int kDefaultPoint = 5;
// Columns of the grid, and also the number of rows that the vertical gap is worked out for.
constexpr int kPerRow = 4;
constexpr double kDimAlpha = 0.7;
constexpr double kDimSeconds = 0.5;
constexpr double kEnterSeconds = 1;
constexpr double kEnterDelay = 0.5;
constexpr double kLeaveSeconds = 1;
constexpr double kPopupDim = 0.8;
constexpr double kPopupFade = 0.3;
constexpr double kUnlearntAlpha = 0.8;
constexpr std::string_view kGreen = "<font color='#66ff99'>";

const auto kMembers = defineClass<SkillBook, EventDispatcher>("ui.SkillBook").staticProperty("instance", [] {
    return SkillBook::instance;
});

Value skillTable() {
    return ZAssetManager::getInstance()->getLibObj("jinengbiao.jobj");
}

/// The first action row of a skill.
Value actionOf(const Value& skillId) {
    // The table may hold a list of rows or a single one; an empty list or a missing skill ends as
    // null, so callers read the result with opt.
    const Value rows = skillTable().opt("技能动作").opt(skillId.toKey());
    const Value first = rows.isList() ? (rows.size() > 0 ? rows[0] : Value()) : rows;
    return first.isRecord() ? first : Value(nullptr);
}

/// The library and clip of a skill's icon. The row is shared with the fighters, whose skill buttons turn its
/// "library:clip" into {libObj, mcName} in place, so it is read in either form and never written.
std::pair<std::string, std::string> iconOf(const Value& action) {
    const Value ico = action.opt("ico");
    if (ico.isRecord()) return {ico.opt("libObj").str(), ico.opt("mcName").str()};
    const std::string text = ico.toText();
    const size_t colon = text.find(':');
    // "lib:pic" gives "lib" and "pic". Without a colon, substr takes the whole text as the library
    // and the clip name stays empty.
    return {text.substr(0, colon), colon == std::string::npos ? "" : text.substr(colon + 1)};
}

// A hook that is not registered is skipped, so the book also works where no HUD has set one.
void callHud(Key key, const Value& owner) {
    guardQuietly([&] {
        if (const Function hook = Util::plugin(key)) hook(owner);
    });
}

std::string effectLine(const std::string& key, const Value& value) {
    // This key is tested first because its value may be the word "false", which the rounding below
    // could not show as a number.
    if (key == "dps") {
        const std::string text = value.toText();
        return text == "false" || text == "1" ? "无视攻击间隔衰减" : "攻击间隔衰减:" + text;
    }
    // An effect without a value is a plain property, so its key stands alone. Numbers are rounded
    // up: 12.2 is shown as 13.
    if (value.isAbsent() || value.isNull() || value.toText().empty()) return key;
    return fmt::format("{}:{}", key, std::ceil(value.toNumber()));
}

}  // namespace

// The cells.

void SkillBookIco::construct(const Value& libObj, std::string_view mcName) {
    clip = addNew<ZClip>(libObj, mcName);
    // A clip takes no touches of its own, and the cell has nothing else to be touched by.
    clip->setTouchable(true);
}

// Fills a freshly built cell. It is meant to run once per cell, since a second call would add
// another picture and another touch listener. It must come before checkSelect, which compares the
// name set here.
void SkillBookIco::show(const Value& row, const Value& tabName) {
    obj = row;
    // Without a tab, select and checkSelect return at once, so a popup cell leaves the shared
    // selection maps alone.
    tabName_ = tabName.isPresent() && !tabName.isNull() ? MaybeText(tabName.toText()) : std::nullopt;
    const auto role = RoleInfo::getInstance();
    const std::string id = row["id"].toText();
    skillObj = role->getSkillObjById(id);
    const Value action = actionOf(row["id"]);
    if (const auto icon = findChild<Sprite>(clip, "图标")) {
        const auto place = findChild(icon, "ico");
        const auto picture = make<DisplayLoading>();
        picture->name = "dl";
        if (place) {
            // The placeholder's box is measured in the icon's coordinates because the picture
            // becomes the icon's child; the placeholder then only has to be hidden.
            const Rect box = place->getBounds(icon);
            picture->setPosition(box.x, box.y);
            picture->setSize(box.width, box.height);
            place->setVisible(false);
        }
        picture->autoScaleType = DisplayLoading::kFitShorterSide;
        icon->addChild(picture);
        // Skill icons are drawn about their origin, for the fight's round buttons: centre them in the box.
        const Weak<DisplayLoading> loading = picture;
        // The listener goes on before showLib asks for the picture, so a finish event sent during
        // that call is not missed. It holds the picture weakly: the picture owns the listener, and
        // a strong reference back would keep both alive.
        picture->addEventListener(
            DisplayLoading::EVENT_LOADING_FIN, Function([loading] {
                const auto shown = loading.lock();
                if (!shown || !shown->sd) return;
                const Rect bounds = shown->sd->getBounds(shown);
                // Subtracting bounds.x undoes the offset of the drawing. In a box 60 wide, a
                // picture drawn from -20 to 20 moves by (60 - 40) / 2 + 20 = 30 and then spans 10
                // to 50.
                shown->sd->setX(shown->sd->x() + (shown->width() - bounds.width) / 2 - bounds.x);
                shown->sd->setY(shown->sd->y() + (shown->height() - bounds.height) / 2 - bounds.y);
            }));
        if (action.opt("ico").isPresent()) {
            const auto [library, clipName] = iconOf(action);
            picture->showLib(library, "res/ui", clipName);
        }
        if (!skillObj) {
            // The filter sits on the icon sprite rather than on the picture, so it also covers a
            // picture that finishes loading later.
            const auto grey = make<ColorMatrixFilter>();
            grey->adjustSaturation(-1);
            icon->setFilter(grey);
            icon->setAlpha(kUnlearntAlpha);
        }
    }
    // This display name is also the key that currSelectName remembers, so the selection is found
    // again by the skill's name and not by its id.
    name = row.opt("name").toText();
    setChildText(clip, "name_txt", name);
    const MaybeText slot = role->getEquipSkill(id);
    // A slot of "0" or an empty text counts as not equipped, and the badge stays hidden.
    const bool isSlotted = slot && *slot != "0" && !slot->empty();
    setChildVisible(clip, "装备中", isSlotted);
    if (isSlotted) setChildText(clip, "装备中/label_txt", *slot);
    setChildText(clip, "lv_txt", skillObj ? skillObj.opt("lv").toText() : "0");
    setChildVisible(clip, "选择", false);
    setTouchable(true);
    addEventListener(TouchEvent::TOUCH, Function([this](const Event& event) {
                         const auto& touch = static_cast<const TouchEvent&>(event).touch();
                         if (touch->phase == TouchPhase::began) select();
                     }));
}

// Moves the tab's mark from the previous cell to this one and has the book show its skill. A cell
// that is already the selected one returns early, so its content is not redrawn.
void SkillBookIco::select() {
    if (!tabName_) return;
    const auto previous = currSelect[*tabName_];
    if (previous == this) return;
    if (previous && previous->clip) setChildVisible(previous->clip, "选择", false);
    currSelectName[*tabName_] = name;
    currSelect[*tabName_] = this;
    setChildVisible(clip, "选择", true);
    if (SkillBook::instance) SkillBook::instance->showContent(obj);
}

void SkillBookIco::checkSelect(const Ref<SkillBookIco>& cell) {
    if (!cell->tabName_) return;
    const auto remembered = currSelectName.find(*cell->tabName_);
    // With nothing remembered, the first cell placed is selected and stores its name; the cells
    // after it are then compared with that name.
    if (remembered == currSelectName.end() || remembered->second == cell->name) {
        // Forgetting the current cell first keeps select from returning early, so the content is
        // redrawn even if this cell was already selected.
        currSelect.erase(*cell->tabName_);
        cell->select();
    }
}

// The slot popup.

void SkillBookEquip::construct(const Value& libObj) {
    libObj_ = libObj;
}

// Opens the popup for the skill in the row. The dim and the clip are made once and kept between
// openings, while the slot cells are rebuilt to match the present equipment. The dim is added
// before the clip and so lies beneath it.
void SkillBookEquip::show(const Value& row) {
    row_ = row;
    if (!dim_) dim_ = addNew<Quad>(Util::stageW, Util::stageH, 0x000000);
    dim_->setAlpha(0);
    Tween::cancel(dimTween_);
    dimTween_ = Tween::to(Value(dim_), kDimSeconds, {{"alpha", kPopupDim}});
    Util::root()->addChild(Ref<DisplayObject>(this));
    if (!clip) {
        clip = addNew<ZClip>(libObj_, "装备选项");
        clip->name = "装备选项";
        clip->setTouchable(true);
        clip->setPosition(std::floor((Util::stageW - clip->width()) / 2),
                          std::floor((Util::stageH - clip->height()) / 2));
        if (const auto close = findChild(clip, "close_btn_弹动"))
            close->addEventListener(ButtonLogic::EVENT_CLICK, bind(&SkillBookEquip::close));
    }
    clip->setAlpha(0);
    // The fade of an earlier close may still be running, and its end would take the reopened popup
    // off the stage.
    Tween::cancel(tween_);
    tween_ = Tween::to(Value(clip), kPopupFade, {{"alpha", 1}});
    setTouchable(true);

    if (cells_) Util::disposeDisplay(cells_);
    cells_ = clip->addNew<Sprite>();
    const auto role = RoleInfo::getInstance();
    std::vector<std::pair<std::string, std::string>> slotted;
    for (const auto& [id, skill] : role->getSkill().entries()) {
        // Only skills with an "order" sit in a slot; the pair keeps the order first for sorting.
        if (skill.opt("order").isPresent()) slotted.emplace_back(skill["order"].toText(), id.str());
    }
    // Orders are compared as text, which follows the numbers as long as they have one digit.
    std::ranges::stable_sort(slotted, [](const auto& a, const auto& b) { return a.first < b.first; });
    const Rect area = areaRect(clip->getCurrAreaById("图标"));
    double x = area.x;
    // NaN means not yet measured: the width is known once the first cell is built.
    double step = kNaN;
    for (const auto& [order, id] : slotted) {
        const Value bookRow = role->getSkillContentByBook(id);
        // A skill without a row in the book is passed over before x moves, so it leaves no gap.
        if (!bookRow) continue;
        const auto cell = cells_->addNew<SkillBookIco>(libObj_, kCellClip);
        cell->show(bookRow, nullptr);
        // Replaces the listener that show added: a touch here picks a slot instead of selecting a
        // skill.
        cell->removeEventListeners(TouchEvent::TOUCH);
        cell->addEventListener(TouchEvent::TOUCH, bind(&SkillBookEquip::cellTouch));
        // Four cells have three gaps between them. For an area 400 wide and cells of 70, the step
        // is 70 + (400 - 280) / 3 = 110, and the fourth cell ends exactly at 400.
        if (std::isnan(step)) step = cell->width() + (area.width - kPerRow * cell->width()) / 3;
        cell->setPosition(x, area.y);
        x += step;
    }
}

void SkillBookEquip::cellTouch(const Event& event) {
    const auto& touch = static_cast<const TouchEvent&>(event).touch();
    if (touch->phase != TouchPhase::began) return;
    if (const auto cell = event.currentTarget.as<SkillBookIco>()) touchDown(cell);
}

// Gives the popup's skill the slot of the touched cell, then redraws the book so that the badges
// and the equip button match before the popup closes.
void SkillBookEquip::touchDown(const Ref<SkillBookIco>& cell) {
    if (!cell || !row_.isRecord() || !cell->skillObj) return;
    const std::string id = row_["id"].toText();
    RoleInfo::getInstance()->equipSkill(id, cell->skillObj.opt("order").toText());
    Util::saveSDK("equipSkill", Value::record({{"id", id}}));
    if (SkillBook::instance) SkillBook::instance->flush();
    close();
}

// Fades the popup out and takes it off the stage without disposing it, because the book keeps it
// in kbe for the next opening. Touches go off first so that a tap during the fade cannot equip
// again.
void SkillBookEquip::close() {
    setTouchable(false);
    Tween::cancel(dimTween_);
    Tween::cancel(tween_);
    if (dim_) dimTween_ = Tween::to(Value(dim_), kPopupFade, {{"alpha", 0}});
    if (clip)
        tween_ = Tween::to(Value(clip), kPopupFade, {{"alpha", 0}},
                           {.onComplete = Function([self = Ref(this)] { self->removeFromParent(); })});
}

void SkillBookEquip::dispose() {
    Tween::cancel(dimTween_);
    Tween::cancel(tween_);
    removeFromParent();
    Sprite::dispose();
}

// The book.

Ref<SkillBook> SkillBook::instance;

// Makes a new book when there is none, which is also the case after dispose has cleared the
// instance.
Ref<SkillBook> SkillBook::getInstance() {
    if (!instance) instance = make<SkillBook>();
    return instance;
}

void SkillBook::construct() {
    Util::addTurnStageDispose(Value(this));
}

// Darkens the screen at once and loads the library; loadRet does the rest. The dim takes touches
// while the load runs. The callback holds the book, so it lives until the answer arrives even if
// it is disposed meanwhile.
Value SkillBook::show() {
    if (isDisposed_ || isClosing_) return Value(this);
    if (!dim_) {
        dim_ = make<Quad>(Util::stageW, Util::stageH, 0x000000);
        dim_->setAlpha(0);
    }
    dim_->setTouchable(true);
    Util::root()->addChild(dim_);
    const Ref<SkillBook> self = this;
    ZAssetManager::load(std::string(kLibrary), "ui",
                        Function([self](const Value& lib) { self->loadRet(lib); }));
    return Value(this);
}

void SkillBook::loadRet(const Value& libObj) {
    // The book may have been closed or disposed while the library was loading.
    if (isDisposed_ || isClosing_) return;
    if (libObj.isAbsent()) {
        // Nothing could close the dark rectangle: the screen goes at once.
        dispatchEventWith(Util::EVENT_CLOSE);
        return dispose();
    }
    libObj_ = libObj;
    // The flag pairs one pause with one release: showing again does not pause twice, and of close
    // and dispose only the first to run releases it.
    if (!holdsPause_) {
        holdsPause_ = true;
        Util::pauseAll(true, Value(this));
        Util::setIsPauseing(false);
    }
    Tween::cancel(dimTween_);
    dimTween_ = Tween::to(Value(dim_), kDimSeconds, {{"alpha", kDimAlpha}});
    callHud("showBagLogic", Value(this));
    if (!ui) {
        ui = Util::root()->addNew<ZUI>(libObj);
        ui->setTouchable(true);
        ui->setAlpha(0);
        ui->onClick("close_btn_弹动", bind(&SkillBook::close));
        // The static type outlives the book, so a new book opens on the tab that was last in
        // force.
        typeName = type.isNull() || type.isAbsent() ? std::string(kActiveTab) : std::string(kConditionalTab);
        ui->setChildText(fmt::format("内容/left_btnGroup/{}/label_txt", kConditionalTab), kConditionalTab);
        const auto tabs = ui->child<Sprite>("内容/left_btnGroup");
        // The tab is chosen before the listener is attached, so this choice does not reach
        // tabHandle and the grid is built once, by the flush below.
        ButtonLogic::radioButtonSelectByName(tabs, typeName);
        tabs->addEventListener(ButtonLogic::EVENT_RADIO_BUTTON_SELECT, bind(&SkillBook::tabHandle));
        ui->onClick("内容/ok_btn_弹动", bind(&SkillBook::okClick));
        ui->onClick("内容/重置/重置_btn_弹动", bind(&SkillBook::resetClick));
        ui->onClick("内容/装备_btn_弹动", bind(&SkillBook::equipClick));
        flush();
    }
    dispatchEventWith(Util::EVENT_INIT);
    Tween::cancel(tween_);
    tween_ = Tween::to(
        Value(ui), kEnterSeconds, {{"alpha", 1}, {"x", 0}, {"y", 0}},
        {.transition = "easeOutBack", .delay = kEnterDelay, .onComplete = Function([self = Ref(this)] {
                                                                self->dispatchEventWith(Util::EVENT_INIT_FIN);
                                                            })});
}

// The buttons of the tab group are named after their tabs, so the name can go straight to select.
void SkillBook::tabHandle(const Event& event) {
    if (const auto option = event.data.as<DisplayObject>()) select(option->name);
}

void SkillBook::select(std::string_view name) {
    typeName = std::string(name);
    if (name == kActiveTab) type = nullptr;
    if (name == kConditionalTab) type = "1";
    flush();
}

// Finds the skill groups of the hero's job and keeps them for the life of this book. The search
// runs from the end, so the last row for the job wins.
Value SkillBook::groups() {
    if (groups_.isPresent()) return groups_;
    const Value book = skillTable().opt("技能书");
    const std::string job = std::to_string(RoleInfo::getInstance()->job());
    // The empty list is stored before the search, so a job without a book is remembered too and
    // not looked up again.
    groups_ = Value::list();
    if (book.isList()) {
        for (int i = book.size() - 1; i >= 0; --i) {
            if (book[i].opt("job").toText() != job) continue;
            if (book[i].opt("arr").isList()) groups_ = book[i]["arr"];
            break;
        }
    }
    return groups_;
}

// Rebuilds the current tab from the role's data: points, cells and selection. It runs after each
// change that the book makes to a skill. Selecting a cell at the end refreshes the description and
// the buttons through showContent.
void SkillBook::flush() {
    if (!ui) return;
    const auto role = RoleInfo::getInstance();
    const auto content = ui->child<ZClip>("内容");
    // The old cells leave the page too: a disposed cell left in it would still be found by name.
    for (const auto& child : content->children()) {
        if (child.as<SkillBookIco>()) Util::disposeDisplay(child);
    }
    // The cell has just been disposed, and select would otherwise treat it as the previous one.
    // Its name stays in currSelectName, so the same skill is selected again.
    SkillBookIco::currSelect.erase(typeName);
    ui->setChildText("内容/技能点/num_txt", role->skillPoint());

    // Sorting a separate vector leaves the order of the shared table as it is.
    std::vector<Value> sorted;
    for (const Value& group : groups().items()) sorted.push_back(group);
    std::ranges::stable_sort(sorted, [](const Value& a, const Value& b) {
        return a.opt("group").toNumber() < b.opt("group").toNumber();
    });
    const std::string wanted = type.isNull() || type.isAbsent() ? "" : type.toText();
    std::vector<Value> shown;
    for (const Value& group : sorted) {
        guardQuietly([&] {
            const std::string kind = group.opt("type").isPresent() ? group["type"].toText() : "";
            // The return leaves just the lambda, so the loop goes on with the next group. A group
            // without a type counts as "", which is the active tab.
            if (kind != wanted) return;
            const Value skills = group["arr"];
            bool isAnyLearnt = false;
            for (const Value& skill : skills.items()) {
                if (!role->getSkillObjById(skill["id"].toText())) continue;
                shown.push_back(skill);
                isAnyLearnt = true;
            }
            // A group shows its learnt skills, or its first skill while none is learnt. Of three
            // skills with the second learnt, only the second appears.
            if (!isAnyLearnt && skills.size() > 0) shown.push_back(skills[0]);
        });
    }

    const Rect area = areaRect(content->getCurrAreaById("内容"));
    double x = area.x;
    double y = area.y;
    double gapX = kNaN;
    double gapY = kNaN;
    for (const Value& row : shown) {
        guardQuietly([&] {
            // A skill without an icon gets no cell and takes no place in the grid.
            if (actionOf(row["id"]).opt("ico").isAbsent()) return;
            const auto cell = content->addNew<SkillBookIco>(libObj_, kCellClip);
            cell->show(row, Value(typeName));
            if (std::isnan(gapX)) {
                // For an area 460 wide and cells of 100, the gap is (460 - 400) / 3 = 20. Cells
                // start at 0, 120, 240 and 360 from the left edge; the next start, 480, is past
                // the edge and wraps to a new row.
                gapX = (area.width - kPerRow * cell->width()) / 3;
                gapY = (area.height - kPerRow * cell->height()) / 3;
            }
            cell->setPosition(x, y);
            x += cell->width() + gapX;
            if (x >= area.right()) {
                x = area.x;
                y += cell->height() + gapY;
            }
            SkillBookIco::checkSelect(cell);
        });
    }
}

// Makes the row the one that the buttons act on and redraws the text, the cost and the buttons. A
// skill not yet learnt offers learning only; a learnt one adds its effects at the present level, a
// reset and a slot.
void SkillBook::showContent(const Value& row) {
    if (!ui || !row.isRecord()) return;
    currO_ = row;
    const auto role = RoleInfo::getInstance();
    const std::string id = row["id"].toText();
    const Value skill = role->getSkillObjById(id);
    ui->setChildText("内容/name_txt", row.opt("name"));
    std::string description = row.opt("description").toText();
    if (skill) {
        const Value effect = role->getSkillEffect(id, skill.opt("lv").toInt());
        if (effect.isRecord()) {
            for (const auto& [key, value] : effect.entries()) {
                // This entry of the effect record is left out of the description.
                if (key.view() == "区域数值") continue;
                description += fmt::format("\n{}{}</font>", kGreen, effectLine(key.str(), value));
            }
        }
    }
    ui->setChildText("内容/cont_txt", description);
    if (ui->optionalChild("内容/重置/num_txt")) ui->setChildText("内容/重置/num_txt", resetDNum);
    const auto ok = ui->child<ZClip>("内容/ok_btn_弹动");
    ok->setVisible(true);
    const bool isActive = typeName == kActiveTab;
    if (!skill) {
        // Stored in the row and not just shown, because okClick reads the price from there.
        if (row.opt("point").isAbsent()) row.set("point", kDefaultPoint);
        ui->setChildText("内容/tip3_txt", fmt::format("所需技能点 : {}", row["point"].toText()));
        ui->setChildVisible("内容/重置", false);
        ui->setChildVisible("内容/装备_btn_弹动", false);
        setChildText(ok, "label_txt", "学习");
        ui->setChildText("内容/lv_txt", "尚未学习");
    } else {
        const int level = skill.opt("lv").toInt();
        const bool isFull = level >= RoleInfo::maxSkillPoint;
        ui->setChildText("内容/tip3_txt", isFull ? "已经满级" : "所需技能点 : 1");
        ok->setVisible(!isFull);
        // On the active tab the reset appears from level 2 on; a conditional skill can be reset at
        // level 1 already.
        ui->setChildVisible("内容/重置", !(isActive && level <= 1));
        ui->setChildVisible("内容/装备_btn_弹动", true);
        setChildText(ok, "label_txt", "升级");
        ui->setChildText("内容/lv_txt", fmt::format("等级 : {}", level));
    }
    // Stands after both branches because it overrides the button that the learnt branch has just
    // shown.
    if (role->getEquipSkill(id)) ui->setChildVisible("内容/装备_btn_弹动", false);
}

// The buttons.

void SkillBook::okClick() {
    if (!currO_.isRecord()) return;
    const auto role = RoleInfo::getInstance();
    const std::string id = currO_["id"].toText();
    const Value skill = role->getSkillObjById(id);
    const int cost = skill ? 1 : currO_.opt("point").toInt();
    if (cost == 0) return;
    if (cost > role->skillPoint()) return Util::showTip("<font color='#ff99ff'>技能点数不足:(</font>");
    if (!skill) {
        role->learnSkill(id, 1);
        Util::saveSDK("技能学习", Value::record({{"id", id}}));
        Util::saveSDK("技能点数消耗", Value::record({{"技能学习", cost}}));
        // Only the active tab asks about equipping. The answer arrives later, and equipClick then
        // uses the row selected at that time.
        if (typeName == kActiveTab)
            ZAlert::show("是否要装备该技能?", ZAlert::OK | ZAlert::CANCEL, bind(&SkillBook::learnAnswer));
    } else {
        const int level = skill.opt("lv").toInt() + 1;
        skill.set("lv", level);
        Util::saveSDK("技能升级", Value::record({{"id", id}, {"lv", fmt::format("lv:{}", level)}}));
        Util::saveSDK("技能点数消耗", Value::record({{"技能升级", 1}}));
        role->saveSkill();
    }
    announcePoints();
    flush();
}

void SkillBook::learnAnswer(int answer) {
    if (answer == ZAlert::OK) equipClick();
}

// An exception from a listener is logged here, so the flush that follows in okClick still runs.
void SkillBook::announcePoints() {
    try {
        RoleInfo::getInstance()->dispatchEventWith(RoleInfo::EVENT_MODIFY_SKILL_POINT);
    } catch (const std::exception& error) {
        Log::debug(fmt::format("EVENT_MODIFY_SKILL_POINT_ERR:{}", error.what()), Log::ERROR);
    }
}

void SkillBook::resetClick() {
    ZAlert::show(fmt::format("是否确定花费{}钻石重置该技能", resetDNum), ZAlert::OK | ZAlert::CANCEL,
                 bind(&SkillBook::resetAnswer));
}

void SkillBook::resetAnswer(int answer) {
    if (answer != ZAlert::OK || !currO_.isRecord()) return;
    const auto role = RoleInfo::getInstance();
    // The diamonds are taken first, and the skill is removed only if that succeeded.
    if (!role->modifyDiamond(-resetDNum, true, "技能重置消耗钻")) {
        return Util::showTip("<font color='#ff99ff'>没有足够的钻石来重置:(</font>");
    }
    const std::string id = currO_["id"].toText();
    role->removeSkill(id, typeName != kActiveTab);
    Util::saveSDK("技能重置", Value::record({{"id", id}}));
    flush();
}

// Opens the slot popup for the selected skill, making it on first use; dispose releases it with
// the book.
void SkillBook::equipClick() {
    if (!currO_.isRecord() || !libObj_.isPresent()) return;
    if (!kbe) kbe = make<SkillBookEquip>(libObj_);
    kbe->show(currO_);
}

// Leaving.

void SkillBook::close() {
    if (isClosing_ || isDisposed_) return;
    isClosing_ = true;
    if (std::exchange(holdsPause_, false)) Util::pauseAll(false, Value(this));
    callHud("hiddenBagLogic", Value(this));
    if (dim_) {
        // The dim fades out over the town, which takes the taps from now on.
        dim_->setTouchable(false);
        Tween::cancel(dimTween_);
        dimTween_ = Tween::to(Value(dim_), kLeaveSeconds, {{"alpha", 0}});
    }
    dispatchEventWith(Util::EVENT_CLOSE);
    // Without a page the library has not arrived yet, so there is no fade to wait for.
    if (!ui) return dispose();
    ui->setTouchable(false);
    Tween::cancel(tween_);
    tween_ = Tween::to(Value(ui), kLeaveSeconds, {{"alpha", 0}},
                       {.transition = "easeOutBack", .onComplete = bind(&SkillBook::dispose)});
}

// Releases what the book holds, whether reached after the fade, from a failed load or directly,
// and runs once.
void SkillBook::dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    // Clearing the instance below may drop the last other reference, so this one keeps the book
    // alive to the end of the method.
    const Ref<SkillBook> self = this;
    Util::removeTurnStageDispose(Value(this));
    if (std::exchange(holdsPause_, false)) Util::pauseAll(false, Value(this));
    Tween::cancel(tween_);
    Tween::cancel(dimTween_);
    if (kbe) std::exchange(kbe, nullptr)->dispose();
    GameUtil::tipsType = 0;
    GameUtil::useLogic = nullptr;
    GameUtil::showTipLogic = nullptr;
    Util::disposeDisplay(std::exchange(dim_, nullptr));
    Util::disposeDisplay(std::exchange(ui, nullptr));
    // After close this is the second call of the hook; when dispose comes directly, it is the only
    // one.
    callHud("hiddenBagLogic", Value(this));
    // The map holds strong references to cells that are now disposed.
    SkillBookIco::currSelect.clear();
    if (instance == this) instance = nullptr;
    // The instance is already cleared, so a listener that calls getInstance here gets a new book.
    // The event must go out before the dispatcher itself is disposed.
    dispatchEventWith(Util::EVENT_DISPOSE);
    EventDispatcher::dispose();
}

}  // namespace quorin
