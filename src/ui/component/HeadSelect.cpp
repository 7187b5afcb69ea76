/*
 * Builds the scrolling list of heads once two things have happened in either order: the head
 * library has loaded and the picker is on the stage. tryBuild then turns the candidates into
 * heads, and addHead fills rows of colNum heads each. The set of heads is fixed from then on;
 * changes in the role data only redraw them. Selection lives in currSelect, which the heads
 * themselves update, while ch, headW and headH carry the size of the first head to all the rest.
 */
#include "ui/component/HeadSelect.h"

#include <algorithm>

#include "game/role/RoleInfo.h"
#include "movie/clip/ZClip.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr std::string_view kLibrary = "HeadIco";
/// Monster-table types that are no partner of the draw pool.
constexpr std::string_view kNotInPool[] = {"3", "4", "6"};

// A bound of 0 is no bound: minQ 3 with maxQ 0 lets through 3 and everything above.
bool passes(int quality, int minQ, int maxQ) {
    return (minQ == 0 || quality >= minQ) && (maxQ == 0 || quality <= maxQ);
}

}  // namespace

void HeadSelect::construct(int colNumber, int listType, double scale, const Value& defSel, int scroll,
                           const Value& headClip, int lowest, int highest) {
    ZScrollPanel::construct(scroll);
    // At least one head per row; a value of -1 would make the divisor in the gap computation zero.
    colNum = std::max(1, colNumber);
    type = listType;
    itemScale = scale;
    defSelID = defSel;
    headMC = headClip;
    minQ = lowest;
    maxQ = highest;
    name = "HeadSelect";
    addEventListener(EVENT_ADDED_TO_STAGE, bind(&HeadSelect::stageHandle));
    RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_DATA_CHANGE,
                                              bind(&HeadSelect::dataChangeHandle));
    // Stones drawn or spent change the counts that the heads show.
    RoleInfo::getInstance()->addEventListener(RoleInfo::EVENT_SOUL_MODIFY,
                                              bind(&HeadSelect::dataChangeHandle));
    ZAssetManager::load(kLibrary, "ui", bind(&HeadSelect::libLoaded));
}

void HeadSelect::libLoaded(const Value& libObj) {
    // Loading may finish after the picker was disposed, and nothing must be built then.
    if (isPickerDisposed_ || libObj.isAbsent()) return;
    libObj_ = libObj;
    tryBuild();
}

void HeadSelect::stageHandle() {
    tryBuild();
}

void HeadSelect::tryBuild() {
    if (isBuilt_ || libObj_.isAbsent() || !stage()) return;
    // Set before the heads are added, because building them sends events whose listeners could
    // lead back here. It also keeps a return to the stage from adding the heads twice.
    isBuilt_ = true;
    if (type == 1) addHead(nullptr);
    for (const Value& candidate : candidates()) addHead(candidate);
    dispatchEventWith(Util::EVENT_INIT_FIN);
}

// Filters the souls by list type and quality, then sorts in descending order. Since the source is
// walked from the end and the sort is stable, equal entries come out in reverse: A3, B5, C3 become
// B5, C3, A3.
std::vector<Value> HeadSelect::candidates() const {
    const auto role = RoleInfo::getInstance();
    std::vector<Value> found;
    const Value souls = role->getSoulArr();
    for (int i = souls.size() - 1; i >= 0; --i) {
        const Value soul = souls[i];
        const std::string id = soul.opt("id").toText();
        const Value row = role->getMosterData(id);
        if (!row) continue;
        const bool isRecruited = soul.opt("isShow").truthy();
        if ((type == 0 || type == 1) && !isRecruited) continue;
        if (type == 2 && isRecruited) continue;
        if (type == 3 && std::ranges::find(kNotInPool, row.opt("type").toText()) != std::end(kNotInPool))
            continue;
        const int quality = row.opt("quality").toInt();
        if (!passes(quality, minQ, maxQ)) continue;
        found.push_back(Value::record({{"id", id}, {"num", soul.opt("num").toNumber()}, {"q", quality}}));
    }
    // The full pool adds the partners for whom no entry was found above. Those already listed are
    // skipped, so that they keep their real stone count instead of 0.
    if (type == 3) {
        const Value pool = const_cast<RoleInfo&>(*role).getAllSoulArr();
        for (int i = pool.size() - 1; i >= 0; --i) {
            const Value definition = pool[i];
            const int kind = definition.opt("type").toInt();
            const std::string id = definition.opt("id").toText();
            const bool isListed =
                std::ranges::any_of(found, [&](const Value& each) { return each["id"].toText() == id; });
            const int quality = definition.opt("quality").toInt();
            if ((kind != 1 && kind != 2) || isListed || !passes(quality, minQ, maxQ)) continue;
            found.push_back(Value::record({{"id", id}, {"num", 0}, {"q", quality}}));
        }
    }
    // Partners still to be recruited are ordered by stones held, the other lists by quality.
    const Key order = type == 2 ? Key("num") : Key("q");
    std::ranges::stable_sort(
        found, [&](const Value& a, const Value& b) { return a[order].toNumber() > b[order].toNumber(); });
    return found;
}

void HeadSelect::addHead(const Value& candidate) {
    if (currRow_ && currRow_->num < colNum) {
        currRow_->addHead(candidate);
        return;
    }
    // A new row gets its first head before it joins the panel, so its height is known when it
    // does. Seven heads with colNum 3 make rows of 3, 3 and 1.
    currRow_ = make<HeadColumn>(this);
    currRow_->addHead(candidate);
    addChild(currRow_);
}

std::vector<Ref<HeadItem>> HeadSelect::heads() const {
    std::vector<Ref<HeadItem>> found;
    for (const auto& each : items()) {
        const auto row = each.as<HeadColumn>();
        if (!row) continue;
        for (const auto& child : row->children()) {
            if (const auto head = child.as<HeadItem>()) found.push_back(head);
        }
    }
    return found;
}

Ref<HeadItem> HeadSelect::select(const Value& sid) {
    // Kept even if no head matches, so a call made before the list is built still decides which
    // head starts out selected.
    defSelID = sid;
    const std::vector<Ref<HeadItem>> all = heads();
    // Searches from the end, while getItemByID searches from the start; the two differ only if
    // heads share an sid.
    for (auto head = all.rbegin(); head != all.rend(); ++head) {
        if ((*head)->sid != sid.toText()) continue;
        (*head)->select();
        return *head;
    }
    return nullptr;
}

Ref<HeadItem> HeadSelect::getItemByID(std::string_view id) const {
    for (const auto& head : heads()) {
        if (head->sid == id) return head;
    }
    return nullptr;
}

void HeadSelect::setPaiqianList(const Value& list) {
    for (const auto& head : heads()) {
        // The comparison is by soul record, not by id. The hero has none and so never gets the
        // mark.
        const Value soul = head->o();
        bool isListed = false;
        if (list.isList() && soul) {
            for (const Value& each : list.items()) isListed = isListed || each.same(soul);
        }
        head->setPaiqian(isListed);
    }
}

void HeadSelect::dataChangeHandle() {
    // The selected head's own request and the picker's for it are one.
    for (const auto& head : heads()) head->flush();
}

void HeadSelect::dispose() {
    if (isPickerDisposed_) return;
    isPickerDisposed_ = true;
    // Reads the instance directly and tests it, as there is nothing to unregister from once the
    // role data is gone.
    if (RoleInfo::instance) {
        RoleInfo::instance->removeEventListener(RoleInfo::EVENT_DATA_CHANGE,
                                                bind(&HeadSelect::dataChangeHandle));
        RoleInfo::instance->removeEventListener(RoleInfo::EVENT_SOUL_MODIFY,
                                                bind(&HeadSelect::dataChangeHandle));
    }
    libObj_ = nullptr;
    currSelect = nullptr;
    currRow_ = nullptr;
    ZScrollPanel::dispose();
}

// Rows.

void HeadColumn::construct(HeadSelect* picker) {
    picker_ = picker;
    // A row spans the picker's whole width; in a horizontal picker the column takes its width from
    // its first head instead.
    if (picker_->scrollType != ZScrollPanel::kHorizontal) w_ = picker_->width();
}

double HeadColumn::height() const {
    return picker_ ? picker_->ch : Sprite::height();
}

Ref<HeadItem> HeadColumn::addHead(const Value& candidate) {
    const auto head = make<HeadItem>(candidate, picker_);
    addChild(head);
    ++num;
    // The first head of the whole list sets the height that every row reports.
    if (std::isnan(picker_->ch)) picker_->ch = head->height();
    if (picker_->scrollType == ZScrollPanel::kHorizontal) {
        if (num == 1) w_ = head->width();
        return head;
    }
    // Spreads the leftover width evenly: a row 400 wide with three heads of 100 leaves 100 for
    // four gaps of 25, which puts the heads at 25, 150 and 275. The division uses colNum, not the
    // heads present, so a short last row lines up with those above.
    if (std::isnan(gap_)) gap_ = (w_ - head->width() * picker_->colNum) / (picker_->colNum + 1);
    head->setX(nextX_ + gap_);
    nextX_ = head->x() + head->width();
    return head;
}

}  // namespace quorin
