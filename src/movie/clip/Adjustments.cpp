/*
 * Adjusts a clip while it runs: filters made by name, global effects, labels and volume. The
 * settings of a global effect are kept in records under the pinyin of its name, so each access
 * must convert the name in the same way. Label edits go to a private copy of the label map, made
 * by `cloneLabel` at the first edit and given up by `recoverLabel`.
 */
#include "movie/clip/ZClip.h"
#include "platform/gpu/filters/Filter.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/Display.h"
#include "tooles/util/ErrorLine.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

/// From a blur along one axis, as clip data gives it, to that of a filter that has one for both.
constexpr double kAxisBlurFactor = 0.2;

// A field that the filter lacks, or refuses by throwing, is passed over. For blurX and blurY the
// single "blur" is then tried: blurX 10 becomes blur 2. If both fall back, the later entry
// decides.
void updateFragmentFilterVal(Filter& c, const Value& fo) {
    const auto trySet = [&](Key key, const Value& value) {
        return c.hasMember(key) && guardQuietly([&] { c.setMember(key, value); });
    };
    for (const Entry& entry : fo.entries()) {
        if (!trySet(entry.key, entry.value) && (entry.key == "blurX" || entry.key == "blurY"))
            trySet("blur", entry.value.toNumber() * kAxisBlurFactor);
    }
}

}  // namespace

// Null when the name leads to no class that can be created.
Ref<Filter> ZClip::getFramentFilterByString(std::string_view nameStr, const Value& fo) {
    const auto kind = Util::getClassByString(Filter::qualifiedName(nameStr));
    const auto filter = kind && kind->canCreate() ? kind->create().as<Filter>() : nullptr;
    if (filter) updateFragmentFilterVal(*filter, fo);
    return filter;
}

// Global effects.

Value ZClip::setGlobalEffect(std::string_view geName, const MaybeText& libName) {
    // The former alias is read before the map changes, so the caller can put it back later.
    // "color" stays null unless the library is already loaded.
    const Value replaced = Value::record({{"str", getAliasEffectLib(geName)}, {"color", nullptr}});
    try {
        const std::string key = PinYinUtil::toPinyin(geName);
        if (aliasEffectLib.isAbsent()) aliasEffectLib = Value::record();
        if (!libName) {
            aliasEffectLib.remove(key);
            return replaced;
        }

        const std::string fileName = PinYinUtil::toPinyin(*libName);
        // Stored before the library is looked up, so the alias holds even if it is not loaded, or
        // loading throws.
        aliasEffectLib.set(key, fileName);
        if (const Value lib = resolveLib(fileName)) {
            replaced.set("color", loadGlobalEffectRet(lib));
        } else if (isInitLoad) {
            // The colour arrives later through the callback, when the record has long been
            // returned with a null "color".
            const auto assets = ZAssetManager::getInstance();
            assets->addLoad(fileName + ".zmc", "effect", bind(&ZClip::loadGlobalEffectRet));
            assets->loadStart();
        }
    } catch (const std::exception& error) {
        Util::showErrToStage(fmt::format("setGlobalEffectErr:{}", error.what()));
    }
    return replaced;
}

Value ZClip::loadGlobalEffectRet(const Value& lo) {
    const Value color = globalPropertyOf(lo).opt("color");
    // As a load callback this may run after the clip was disposed, hence the second test.
    return color.isPresent() && !isDispose() ? setImageColorByStr(color.str()) : nullptr;
}

MaybeText ZClip::getAliasEffectLib(std::string_view geName) const {
    return aliasEffectLib.opt(PinYinUtil::toPinyin(geName)).maybeText();
}

void ZClip::hiddenGlobalEffect(std::string_view geName, bool isHidden) {
    // Does nothing until the clip has been given a `hiddenEffect` record; none is made here.
    if (hiddenEffect.isPresent()) hiddenEffect.set(PinYinUtil::toPinyin(geName), isHidden);
}

bool ZClip::isHiddenGlobalEffect(std::string_view geName) const {
    return hiddenEffect.opt(PinYinUtil::toPinyin(geName)).truthy();
}

void ZClip::setGlobalEffectProperty(std::string_view geName, const MaybeText& value) {
    const std::string key = PinYinUtil::toPinyin(geName);
    if (aliasEffectProperty_.isAbsent()) aliasEffectProperty_ = Value::record();
    if (!value) {
        aliasEffectProperty_.remove(key);
        return;
    }

    // The form is colour|alpha|b, with the colour in hex digits without a prefix: "0000ff|0.5|3"
    // gives col 255, al 0.5 and b "3". With "0000ff" alone, al is 1.
    const Value parts = text::split(*value, "|");
    const double col = toNumber("0x" + parts[0].str());
    aliasEffectProperty_.set(key,
                             Value::record({{"col", col}, {"al", parts[1].numberOr(1)}, {"b", parts[2]}}));
}

Value ZClip::getGlobalEffectProperty(std::string_view geName) const {
    const Value override = aliasEffectProperty_.opt(PinYinUtil::toPinyin(geName));
    return override.isPresent() ? override : nullptr;
}

// Label editing.

// The record's own map is shared by every clip that shows the record.
void ZClip::cloneLabel() {
    // A present `srcLabelObj_` means that the copy exists, so later edits keep the first original.
    // The copy is shallow: label records are still shared, so replace entries in the map and never
    // alter a record's fields.
    if (srcLabelObj_.isPresent() || mcLabelObj.isAbsent()) return;

    srcLabelObj_ = mcLabelObj;
    mcLabelObj = srcLabelObj_.shallowCopy();
}

void ZClip::replaceLabel(Key srcLabel, Key newLabel) {
    cloneLabel();
    // Afterwards `newLabel` leads to the record of `srcLabel`, which keeps its own entry too. An
    // unknown `srcLabel` changes no entry.
    if (const Value record = mcLabelObj.opt(srcLabel); record.isPresent()) mcLabelObj.set(newLabel, record);
}

void ZClip::removeLabel(Key label) {
    cloneLabel();
    if (mcLabelObj.isPresent()) mcLabelObj.remove(label);
}

void ZClip::recoverLabel(std::string_view label) {
    if (label.empty()) {
        // Emptying `srcLabelObj_` along with this lets the next edit make a fresh copy.
        if (srcLabelObj_.isPresent()) mcLabelObj = std::exchange(srcLabelObj_, nullptr);
        currTurnFrontLabel.clear();
    } else if (const Value record = srcLabelObj_.opt(label); record.isPresent()) {
        // Only labels of the original map can be restored singly; one that `replaceLabel` added
        // under a new name stays until the whole map is recovered.
        mcLabelObj.set(label, record);
    }
    autoReplace.clear();
}

// Small controls.

void ZClip::setVolumeScale(double scale) {
    if (scale == volumeScale_) return;

    // Children pass the scale on to their own children. `playCurrSound` reads it when a sound
    // starts, so a sound that is already playing is not changed here.
    for (const auto& clip : childClips()) clip->setVolumeScale(scale);
    volumeScale_ = scale;
}

Ref<DisplayObject> ZClip::findDisplayByName(std::string_view name) {
    return Util::findDisplayByName(this, name);
}

}  // namespace quorin
