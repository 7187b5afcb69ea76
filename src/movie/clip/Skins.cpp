/*
 * Applies merge libraries and link rules to a clip and the clips nested in it. A link rule is
 * stored on the clip and then spread by spreadRule, which makes nested clips store and spread it
 * in turn. mergeV lists what was merged into this clip directly, while mergeLibV also takes in
 * what an outer clip handed down.
 */
#include <algorithm>

#include "movie/clip/ZClip.h"
#include "movie/display/ZImage.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

/// The position mode that shifts a display as it is scaled.
constexpr int kShiftPosition = 1;

bool holds(const std::vector<Value>& libs, const Value& lib) {
    return std::ranges::any_of(libs, [&](const Value& held) { return held.same(lib); });
}

void erase(std::vector<Value>& libs, const Value& lib) {
    std::erase_if(libs, [&](const Value& held) { return held.same(lib); });
}

bool showsLink(const Ref<DisplayObject>& display, std::string_view linkName) {
    const IDisplay* const linked = IDisplay::of(display);
    // An empty name matches nothing, so displays without a link name are not caught by a rule.
    return linked && !linkName.empty() && linked->displaySrcLibName() == linkName;
}

/// How a link rule spreads: it acts on the children that show the link, and is handed to the other clips.
template <class Act, class HandOn>
void spreadRule(const ZClip& clip, Key linkName, Act act, HandOn handOn) {
    // A nested clip that shows the link itself is acted on as a whole; the rule does not go inside
    // it.
    for (const auto& child : clip.childrenFromTop()) {
        if (showsLink(child, linkName.view())) {
            act(child);
        } else if (const auto nested = child.as<ZClip>()) {
            handOn(*nested);
        }
    }
}

void storeRule(Value& rules, Key linkName, const Value& rule) {
    // The record is made with the first rule, which is why rules comes in by reference and
    // deleteRule tests for it.
    if (rules.isAbsent()) rules = Value::record();
    rules.set(linkName, rule);
}

void deleteRule(const Value& rules, Key linkName) {
    if (rules.isPresent()) rules.remove(linkName);
}

}  // namespace

// Merge libraries and skins.

void ZClip::addMerge(const Value& libObj) {
    guardQuietly([&] {
        const Value lib = resolveLib(libObj);
        if (lib.isAbsent()) return;

        if (!holds(mergeV, lib)) mergeV.push_back(lib);
        // Passes no flush, so the nested clips do not each redraw before the single forced redraw
        // below.
        addMergeTextureLib(lib, false);
        redraw(true);
    });
}

void ZClip::removeMerge(const Value& libObj) {
    const Value lib = resolveLib(libObj);
    // A library that merely came down from an outer clip is not in mergeV, so it cannot be removed
    // here.
    if (!holds(mergeV, lib)) return;

    removeMergeTextureLib(lib);
    erase(mergeV, lib);
}

void ZClip::addMergeTextureLib(const Value& libObj, bool isFlush) {
    const Value lib = resolveLib(libObj);
    if (lib.isAbsent()) return;

    if (!holds(mergeLibV, lib)) mergeLibV.push_back(lib);
    for (const auto& clip : childClips()) clip->addMergeTextureLib(lib, isFlush);
    if (isFlush) redraw(false);
}

void ZClip::removeMergeTextureLib(const Value& libObj) {
    const Value lib = resolveLib(libObj);
    if (lib.isAbsent()) return;

    for (const auto& clip : childClips()) clip->removeMergeTextureLib(lib);
    erase(mergeLibV, lib);
}

// Link rules.

void ZClip::replaceLinkDisplay(Key srcLinkName, std::string_view newLinkName, const Value& newLinkObj) {
    // Settled once and passed on, so without newLinkObj the nested clips take the new link from
    // this clip's library and not from their own.
    const Value lib = newLinkObj.isPresent() ? resolveLib(newLinkObj) : libObj_;
    if (lib.isAbsent()) return;

    storeRule(replaceLinkCatch, srcLinkName, Value::record({{"linkName", newLinkName}, {"libObj", lib}}));
    spreadRule(
        *this, srcLinkName, [&](const auto& d) { IDisplay::of(d)->setDisplayLinkName(newLinkName, lib); },
        [&](ZClip& nested) { nested.replaceLinkDisplay(srcLinkName, newLinkName, lib); });
}

void ZClip::scaleLinkDisplay(Key linkName, double s, int position) {
    // A factor of 1 changes nothing, so it is kept as the absence of a rule.
    if (s == 1) {
        deleteRule(scaleLink, linkName);
    } else {
        storeRule(scaleLink, linkName, Value::record({{"s", s}, {"p", position}}));
    }
    spreadRule(
        *this, linkName, [&](const auto& d) { setDisplayScale(*d, s, position); },
        [&](ZClip& nested) { nested.scaleLinkDisplay(linkName, s, position); });
}

// The factor multiplies the present scale, so applying 2 twice gives 4. In the shifting mode, a
// display that doubles from 40 by 30 to 80 by 60 moves 20 to the right and 30 up.
void ZClip::setDisplayScale(DisplayObject& d, double s, int p) {
    const double width = d.width();
    const double height = d.height();
    d.setScaleX(d.scaleX() * s);
    d.setScaleY(d.scaleY() * s);
    if (p != kShiftPosition) return;

    // The growth is cut to a whole number before halving, so the shift in x is whole too: a growth
    // of 5 gives 2.
    const int halfGrowth = toInt(d.width() - width) >> 1;
    d.setPosition(d.x() + halfGrowth, d.y() - (d.height() - height));
}

void ZClip::visibleLinkDisplay(Key linkName, bool visible) {
    if (visible) {
        deleteRule(visibleLink, linkName);
    } else {
        storeRule(visibleLink, linkName, false);
    }
    spreadRule(
        *this, linkName, [&](const auto& d) { d->setVisible(visible); },
        [&](ZClip& nested) { nested.visibleLinkDisplay(linkName, visible); });
}

// Searches depth first: a child is tested itself, then everything inside it, and then the next
// sibling. Null means that no display shows the link.
Ref<DisplayObject> ZClip::getLinkDisplay(std::string_view linkName) const {
    for (const auto& child : childrenFromTop()) {
        if (showsLink(child, linkName)) return child;

        const auto nested = child.as<ZClip>();
        if (const auto found = nested ? nested->getLinkDisplay(linkName) : nullptr) return found;
    }
    return nullptr;
}

// Texture groups.

Value ZClip::getTextureGroupName(Key libName) const {
    const Value group = libObj_.opt("otherGroup").opt(libName);
    return group.isPresent() ? group : nullptr;
}

// Looks at direct children alone and does not enter nested clips.
Ref<ZImage> ZClip::getChildByTextureGroupName(std::string_view name) const {
    for (const auto& child : childrenFromTop()) {
        const auto img = child.as<ZImage>();
        if (img && getTextureGroupName(img->displayLibName()) == name) return img;
    }
    return nullptr;
}

}  // namespace quorin
