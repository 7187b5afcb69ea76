/*
 * Colours, filters, groups and hides the pictures of a clip and of the clips nested in it. A
 * public setter records its rule in the clip's `Tints` facet, then a pass built on `spread`
 * applies it to the direct pictures and repeats itself in nested clips. Link colour rules and
 * hidden lists are shared by reference down the tree, while group filters are copied for nested
 * clips. What a colour rule, a tint or hiding replaces is noted per display so that it can be
 * given back. Several of the helpers use `tints_` unchecked, so their callers must have made the
 * facet first.
 */
#include <algorithm>

#include "game/text/ZTextField.h"
#include "movie/clip/Facets.h"
#include "movie/display/ZImage.h"
#include "platform/gpu/filters/Filter.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/util/Looks.h"

namespace quorin {
namespace {

/// The link name of the item that a picture shows; no text when it has none.
Value linkNameOf(const ZImage& img) {
    return img.cfo.opt("libName");
}

/// How a setting spreads over a clip's children, the topmost first.
template <class OnPicture, class OnClip>
void spread(const ZClip& clip, OnPicture onPicture, OnClip onClip) {
    for (const auto& child : clip.childrenFromTop()) {
        if (const auto img = child.as<ZImage>()) {
            onPicture(img);
        } else if (const auto nested = child.as<ZClip>()) {
            onClip(*nested);
        }
    }
}

// Run before a new entry goes in, so that records of displays disposed in the meantime do not pile
// up.
template <class Map>
void dropDisposedKeys(Map& byDisplay) {
    std::erase_if(byDisplay, [](const auto& entry) { return entry.first->isDisposed(); });
}

// Goes through every `Sprite`, not only clips as `spread` does. Children are set before their
// container.
void setTreeVisible(const Ref<DisplayObject>& display, bool visible) {
    if (const auto container = display.as<Sprite>())
        for (const auto& child : container->childrenFromTop()) setTreeVisible(child, visible);
    display->setVisible(visible);
}

}  // namespace

// Makes the facet on first use. Methods that call this once may then use `tints_` directly.
ZClip::Tints& ZClip::tints() {
    if (!tints_) tints_ = std::make_unique<Tints>(*this);
    return *tints_;
}

// The parent must have its facet, which `inheritFrom` checks. The colour rules and both hidden
// lists are shared, so a rule added later to the parent's list is visible here too; the filters
// become copies of this clip's own.
void ZClip::inheritTints(const ZClip& parentZM) {
    const Tints& inherited = *parentZM.tints_;
    // A clip without tints is quicker to show, and the parent's recorded colours are nothing to it.
    if (!inherited.imgLinkNameColor && !inherited.hiddenImgLV && !inherited.hiddenImgV &&
        inherited.imgGroupFilterCatch.empty()) {
        return;
    }
    tints().imgLinkNameColor = inherited.imgLinkNameColor;
    tints_->hiddenImgLV = inherited.hiddenImgLV;
    tints_->hiddenImgV = inherited.hiddenImgV;
    tints_->updateGroupFilter(inherited.imgGroupFilterCatch);
}

// The colour rules and hidden lists are not emptied, since other clips may hold the same objects.
void ZClip::disposeTints() {
    // A filter that is no copy is still its giver's.
    for (auto& [group, item] : tints_->imgGroupFilterCatch) item.srcFF ? item.dispose() : item.takeOff();
    tints_->imgGroupFilterCatch.clear();
    tints_->imgGroupPropertyCatch.clear();
    tints_->imgLinkColorCatch = nullptr;
    tints_->colorCatchV.clear();
    tints_->srcFromatCatch.clear();
    tints_->filterImgCatch.clear();
    tints_->formatImgVisibleCatch.clear();
}

// The whole tree.

void ZClip::setAllVisible(bool visible) {
    setTreeVisible(this, visible);
}

void ZClip::setTouchable(bool touchable) {
    ZSprite::setTouchable(touchable);
    for (const auto& child : children()) child->setTouchable(touchable);
}

// The clip's tint.

void ZClip::setColor(uint32_t color) {
    // Old colours go back first, so that the loop reads the children's own colours and not the
    // last tint. A child of 0x112233 tinted red and then green is returned to 0x112233, recorded
    // as that again, and only then turned green.
    tints().backColor();
    color_ = color;
    for (const auto& child : childrenFromTop()) {
        if (child.as<ZTextField>()) continue;
        // A picture that a link colour rule matches keeps the rule's colour and is not recorded
        // under the clip's tint.
        if (const auto img = child.as<ZImage>(); img && formatImageCol(img)) continue;

        tints_->colorCatchV.emplace(child, child->color());
        child->setColor(color);
    }
}

// `emplace` keeps an existing entry, so a second call for a display that is already tinted does
// not replace its recorded colour with the tint.
void ZClip::colorCatch(const Ref<DisplayObject>& d) {
    dropDisposedKeys(tints().colorCatchV);
    tints_->colorCatchV.emplace(d, d->color());
}

// The map is emptied before the loop starts, so the next tint records from scratch. Disposed
// displays are passed over.
void ZClip::Tints::backColor() {
    for (const auto& [d, col] : std::exchange(colorCatchV, {}))
        if (!d->isDisposed()) d->setColor(col);
}

// Link colours.

Value ZClip::setImageColor(Key imgLinkName, uint32_t col, std::string_view b) {
    Tints& state = tints();
    const std::string blendMode(b.empty() ? BlendMode::AUTO.name() : b);
    // Read before the record is overwritten below. With no earlier record the result is made up
    // from `kNoTint` and has no `bm`.
    Value previous = getImageColor(imgLinkName);
    if (previous.isAbsent()) previous = Value::record({{"imgLinkName", imgLinkName}, {"col", kNoTint}});

    if (state.imgLinkColorCatch.isAbsent()) state.imgLinkColorCatch = Value::record();
    // Two stores are kept: this record answers `getImageColor` by the exact name, while the rule
    // list below is what pictures are matched against.
    state.imgLinkColorCatch.set(
        imgLinkName, Value::record({{"col", col}, {"bm", blendMode}, {"imgLinkName", imgLinkName}}));

    if (!state.imgLinkNameColor) state.imgLinkNameColor = std::make_shared<std::vector<Tints::LinkColor>>();
    auto& rules = *state.imgLinkNameColor;
    const Tints::LinkColor rule{imgLinkName.str(), col, blendMode};
    // A known name is changed in place and keeps its position, which matters because the last
    // matching rule wins. With the rules "arm" and then "arm_l", recolouring "arm" still leaves a
    // picture "arm_left" to "arm_l".
    const auto known = std::ranges::find(rules, rule.imgLinkName, &Tints::LinkColor::imgLinkName);
    if (known == rules.end()) {
        rules.push_back(rule);
    } else if (known->col != col) {
        *known = rule;
    } else {
        return previous;  // Another blend mode alone is not applied.
    }
    state.formatLinkColor();
    return previous;
}

// "arm|ff0000|add" gives the name "arm", the number of "0xff0000", which is 16711680, and the
// blend mode "add". A colour that comes out as NaN becomes `kNoTint`.
Value ZClip::setImageColorByStr(std::string_view tmpStr) {
    const double col = toNumber("0x" + text::piece(tmpStr, "|", 1));
    return setImageColor(text::piece(tmpStr, "|", 0), toUint(givenOr(col, kNoTint)),
                         text::piece(tmpStr, "|", 2));
}

// Does not create the facet. A clip without one, or without a record of that exact name, gives
// null.
Value ZClip::getImageColor(Key imgLinkName) const {
    const Value record = tints_ ? tints_->imgLinkColorCatch.opt(imgLinkName) : Value();
    return record.isPresent() ? record : nullptr;
}

uint32_t ZClip::getImgLinkColor(Key imgLinkName) const {
    return toUint(getImageColor(imgLinkName).opt("col").numberOr(kNoTint));
}

// A nested clip takes over the pointer to this clip's list in place of any list that it had, then
// goes on to its own children.
void ZClip::Tints::formatLinkColor() {
    spread(
        clip, [&](const auto& img) { clip.formatImageCol(img); },
        [&](ZClip& nested) {
            nested.tints().imgLinkNameColor = imgLinkNameColor;
            nested.tints_->formatLinkColor();
        });
}

// True when a rule was applied, which tells `setColor` to leave the picture alone.
bool ZClip::formatImageCol(const Ref<ZImage>& img) {
    if (!tints_->imgLinkNameColor) return false;

    const Value linkName = linkNameOf(*img);
    if (!linkName.isText()) return false;

    const auto& rules = *tints_->imgLinkNameColor;
    // Searched from the back, so that of several rules contained in the link name the one added
    // last applies.
    const auto rule = std::find_if(rules.rbegin(), rules.rend(), [&](const Tints::LinkColor& candidate) {
        return text::contains(linkName.view(), candidate.imgLinkName);
    });
    if (rule == rules.rend()) return false;

    dropDisposedKeys(tints_->srcFromatCatch);
    // Only the first save counts. A white picture coloured red and then blue still has white on
    // record, because `emplace` does not overwrite.
    tints_->srcFromatCatch.emplace(img, Tints::Format{img->color(), img->blendMode()});
    img->setColor(rule->col);
    trySetBlendMode(*img, rule->blendMode);
    return true;
}

// Taking the entry out is as important as restoring: if it stayed, the next `formatImageCol` would
// keep the format of the old item.
void ZClip::restoreImageFormat(const Ref<ZImage>& img) {
    const auto saved = tints_->srcFromatCatch.extract(img);
    if (!saved) return;

    img->setColor(saved.mapped().color);
    img->setBlendMode(saved.mapped().blendMode);
}

// Image groups.

Value ZClip::Tints::imageGroupOf(const ZImage& img) const {
    // The link name leads to a texture entry in `ts`, whose `src_t` is its page; the `imgArr`
    // entry with the same page names the group. A gap before the search, or a page that is not
    // listed, gives an empty value.
    const Value linkName = linkNameOf(img);
    const Value table = clip.libObj_.opt("ts");
    const Value page = linkName.isText() && table ? table.get(linkName).opt("src_t") : Value();
    if (page.isAbsent()) return {};

    for (const Value& entry : clip.libObj_["imgArr"].items())
        if (entry.opt("t").same(page)) return entry["groupName"];
    return {};
}

void ZClip::setImgGroupProperty(Key groupName, uint32_t col, double al, const MaybeText& b) {
    // No text leaves the blend mode of the pictures as it is. Nested clips get the original text
    // and store a property entry of their own.
    const auto mode = b ? std::optional(Util::getBlendMode(*b)) : std::nullopt;
    tints().imgGroupPropertyCatch.insert_or_assign(groupName.str(), Tints::GroupProperty{col, al, mode});
    spread(
        *this, [&](const auto& img) { formatGroupPropertyImg(img); },
        [&](ZClip& nested) { nested.setImgGroupProperty(groupName, col, al, b); });
}

// Gives false when the picture's group has no entry. The former colour, alpha and blend mode are
// not recorded here.
bool ZClip::formatGroupPropertyImg(const Ref<ZImage>& img) {
    const auto& properties = tints_->imgGroupPropertyCatch;
    const Value group = properties.empty() ? Value() : tints_->imageGroupOf(*img);
    const auto found = group.isText() ? properties.find(group.view()) : properties.end();
    if (found == properties.end()) return false;

    const auto& [col, al, b] = found->second;
    img->setColor(col);
    img->setAlpha(al);
    if (b) img->setBlendMode(*b);
    return true;
}

void ZClip::setImgGroupFilter(Key groupName, const Ref<Filter>& ff) {
    if (ff) {
        Tints::FilterItem& item = tints().imgGroupFilterCatch[groupName.str()];
        // Giving the same filter again keeps the item and the picture it sits on. A new item has
        // no `srcFF`, which marks its filter as given and not copied.
        if (item.ff != ff) {
            item.dispose();
            item = {.ff = ff};
        }
        return tints_->formatGroupFilter();
    }

    if (!tints_) return;
    const auto removed = tints_->imgGroupFilterCatch.extract(groupName.str());
    // Nested clips are visited only if this clip had the group. Each one visited then removes its
    // own copy.
    if (!removed) return;

    removed.mapped().dispose();
    for (const auto& clip : childClips()) clip->setImgGroupFilter(groupName, nullptr);
}

void ZClip::Tints::formatGroupFilter() {
    spread(
        clip, [&](const auto& img) { clip.formatGroupFilterImg(img); },
        [&](ZClip& nested) {
            nested.tints().updateGroupFilter(imgGroupFilterCatch);
            nested.tints_->formatGroupFilter();
        });
}

void ZClip::Tints::updateGroupFilter(const GroupFilters& parentFilters) {
    // `[]` makes an empty item for a group that is new here. If no copy could be made it stays
    // without a filter, and the sweep below removes it, so that `formatGroupFilterImg` finds only
    // items with a filter. Groups that the parent lacks are kept.
    for (const auto& [group, parentItem] : parentFilters)
        updateFilterItem(imgGroupFilterCatch[group], parentItem);
    std::erase_if(imgGroupFilterCatch, [](const auto& entry) { return !entry.second.ff; });
}

/// Without a filter when the source is of a kind that cannot be copied.
ZClip::Tints::FilterItem ZClip::Tints::cloneFilterItem(const FilterItem& o) {
    FilterItem copy;
    guardQuietly([&] { copy = {.ff = o.source()->clone(), .srcFF = o.source()}; });
    return copy;
}

void ZClip::Tints::updateFilterItem(FilterItem& copy, const FilterItem& parentItem) {
    // With the same source, only the values are refreshed, and the copy stays on its picture.
    // Another source means a new copy.
    if (copy.srcFF == parentItem.source()) return copy.ff->copyValuesFrom(*parentItem.ff);

    copy.dispose();
    copy = cloneFilterItem(parentItem);
}

void ZClip::Tints::FilterItem::takeOff() {
    // A picture that has been given a different filter since then keeps it.
    if (pimg && pimg->filter() == ff) pimg->setFilter(nullptr);
    pimg = nullptr;
}

// Taken off first, so that the remembered picture does not go on holding a disposed filter.
void ZClip::Tints::FilterItem::dispose() {
    takeOff();
    if (ff) ff->dispose();
}

bool ZClip::formatGroupFilterImg(const Ref<ZImage>& img) {
    auto& filters = tints_->imgGroupFilterCatch;
    const Value group = filters.empty() ? Value() : tints_->imageGroupOf(*img);
    const auto found = group.isText() ? filters.find(group.view()) : filters.end();
    if (found == filters.end()) return false;

    // Marked even when the filter is already in place, since `dropGroupFilter` clears only marked
    // pictures.
    tints_->filterImgCatch.insert(img);
    Tints::FilterItem& item = found->second;
    if (img->filter() != item.ff) {
        // An item remembers one picture in `pimg`, so its filter leaves the former picture before
        // it goes to this one.
        item.takeOff();
        img->setFilter(item.ff);
        item.pimg = img;
    }
    return true;
}

void ZClip::dropGroupFilter(const Ref<ZImage>& img) {
    if (tints_->filterImgCatch.erase(img)) img->setFilter(nullptr);
}

// Hidden pictures.

void ZClip::hiddenImgFromLabel(std::string_view linkName) {
    // The list is passed by reference, because `hide` creates it in the facet when it is still
    // null.
    tints().hide(tints().hiddenImgLV, linkName);
}

void ZClip::hiddenImg(std::string_view linkName) {
    tints().hide(tints().hiddenImgV, linkName);
}

void ZClip::removeHiddenImg(std::string_view linkName) {
    // Works only for texts in `hiddenImgV`; one hidden just for the label stays. After "arm" is
    // removed, a picture "arm_hand" remains hidden if "hand" is still listed.
    if (!tints_ || !tints_->hiddenImgV || !tints_->hiddenImgV->remove(linkName)) return;

    if (tints_->hiddenImgLV) tints_->hiddenImgLV->remove(linkName);
    tints_->formatLinkVisible();
}

// Drops only this clip's reference, since nested clips may share the list. No picture is shown
// again at this point.
void ZClip::dropLabelHiddenImgs() {
    tints_->hiddenImgLV = nullptr;
}

void ZClip::Tints::hide(Ref<List>& list, std::string_view linkName) {
    if (!list) list = make<List>();
    // A text that is already listed needs no new pass over the tree.
    if (list->contains(linkName)) return;

    list->push(linkName);
    formatLinkVisible();
}

// One contained text from either list is enough: "hand" hides "left_hand".
bool ZClip::Tints::hides(std::string_view linkName) const {
    for (const Value list : {hiddenImgLV, hiddenImgV})
        for (const Value& part : list.items())
            if (text::contains(linkName, part.view())) return true;
    return false;
}

void ZClip::Tints::formatLinkVisible() {
    spread(
        clip, [&](const auto& img) { clip.formatImageVisible(img); },
        [&](ZClip& nested) {
            // Both references are handed down even when null, so they replace whatever the nested
            // clip had.
            nested.tints().hiddenImgLV = hiddenImgLV;
            nested.tints_->hiddenImgV = hiddenImgV;
            nested.tints_->formatLinkVisible();
        });
}

void ZClip::formatImageVisible(const Ref<ZImage>& img) {
    if (!tints_->hiddenImgLV && !tints_->hiddenImgV) return;

    const Value linkName = linkNameOf(*img);
    if (!linkName.isText()) return;
    // A picture that matches no text any longer is shown again here, which is how
    // `removeHiddenImg` takes effect.
    if (!tints_->hides(linkName.view())) return restoreImageVisible(img);

    img->setVisible(false);
    tints_->formatImgVisibleCatch.insert(img);
}

// Only a picture marked by `formatImageVisible` is shown, so one made invisible for some other
// reason stays that way.
void ZClip::restoreImageVisible(const Ref<ZImage>& img) {
    if (tints_->formatImgVisibleCatch.erase(img)) img->setVisible(true);
}

}  // namespace quorin
