/*
 * Shows one scene clip as a room and stands characters in its named areas. Setting a scene
 * measures the clip at its natural size, and `layout()` then fits it to the view; every later
 * change of width or height runs that fit again. `addPersion()` loads a library when it is given a
 * name, and then hands over to `place()`, which finds the area, adds the character and reports
 * through the callback. The areas read with the scene serve all placements until the next scene is
 * set.
 */
#include "game/world/ZHouse.h"

#include <cmath>

#include "movie/ZGameClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

using C = ZHouse;

constexpr std::string_view kRootClip = "root";
constexpr std::string_view kNoTouchPrefix = "禁止点击";
constexpr std::string_view kDefaultPlace = "位置1";
constexpr std::string_view kBubbleArea = "气泡位置";
constexpr std::string_view kPersonFolder = "hperson";
constexpr std::string_view kLibraryExtension = ".zmc";
/// Read at once, not in the background.
constexpr int kSyncRead = 1;

// The strings are the names by which scripts reach the members, so they have to stay as they are
// when the C++ side is renamed. Width and height go through their setters, so a script that
// assigns them also triggers `layout()`.
const auto kMembers = defineClass<C, Sprite>("game.ZHouse")
                          .method("setMovieObject", &C::setMovieObject)
                          .method("addPersion", &C::addPersion, {{}, {}, nullptr, nullptr})
                          .method("getCurrArea", &C::getCurrArea)
                          .method("getAreaByName", &C::getAreaByName)
                          .method("getChildByNameRecursion", &C::getChildByNameRecursion, {{}, nullptr})
                          .property("width", &C::width, &C::setWidth)
                          .property("height", &C::height, &C::setHeight)
                          .field("libObj", &C::libObj)
                          .field("mcName", &C::mcName)
                          .field("mcObj", &C::mcObj)
                          .field("defaultD", &C::defaultD);

/// The centre of an area, halves cut to whole units.
Point centreOf(const Value& area) {
    return {area.opt("x").numberOr(0) + std::trunc(area.opt("w").numberOr(0) / 2),
            area.opt("y").numberOr(0) + std::trunc(area.opt("h").numberOr(0) / 2)};
}

// The loop does not stop at a match, so of several areas with one id the last wins, as in
// `getAreaByName()`. Without a match the result is absent.
Value lastAreaNamed(const Value& areas, std::string_view name) {
    Value found;
    for (const Value& area : areas.items())
        if (area.opt("id").equalsText(name)) found = area;
    return found;
}

// Only text can be blank: an absent position or a number gives false here.
bool isBlank(const Value& position) {
    return position.isText() && text::trim(position.str()).empty();
}

/// No name, or a blank one while the library keeps places: the first place it keeps for this house.
Value positionName(const Value& position, const Value& stored, std::string_view prefix) {
    // A blank name is replaced only if the library has a record of places; without one it goes on
    // as it is and is looked up as an area id.
    if (!position.isAbsent() && !(isBlank(position) && stored.isRecord())) return position;
    // Keys are the prefix followed by the area name: with the prefix "home_bob_", the key
    // "home_bob_door" gives "door". `place()` joins the two again to read the stored place.
    for (const auto& [key, value] : stored.entries())
        if (key.view().starts_with(prefix)) return Value(std::string(key.view().substr(prefix.size())));
    return position;
}

/// Where a character's speech bubble hangs: its frame's area, else that of the first frame read that has one.
Value bubbleArea(ZGameClip& person) {
    const Value shown = lastAreaNamed(person.getCurrArea(true), kBubbleArea);
    if (shown.isPresent()) return shown;
    for (const Value& frame : person.mcObj().opt("frameLayer").items()) {
        const Value bubble = lastAreaNamed(frame.opt("area"), kBubbleArea);
        if (bubble.isPresent()) return bubble;
    }
    return {};
}

}  // namespace

void ZHouse::construct(const Value& library, std::string_view clipName) {
    instance = this;
    setMovieObject(library, clipName);
    // `setMovieObject()` ran its own `layout()` while both sizes were still NaN, which does
    // nothing, so the clip is fitted here for the first time.
    w_ = Util::stageW;
    h_ = Util::stageH;
    layout();
    defaultD = nullptr;
}

void ZHouse::setMovieObject(const Value& library, std::string_view clipName) {
    mcName = clipName.empty() ? std::string(kRootClip) : std::string(clipName);
    libObj = library.isText() && ZAssetManager::instance ? ZAssetManager::instance->getLibObj(library.view())
                                                         : library;
    mcObj = libObj.opt("mcObjs").opt(mcName);
    // The clip is made once and later only given another scene, so it remains the same child of
    // the house.
    if (!clip_) {
        clip_ = make<ZClip>(libObj, mcName, ClipOptions{.isInSkeleton = true});
        addChild(clip_);
    } else {
        clip_->setMovieObject(libObj, mcName);
    }
    clip_->setTouchable(true);
    for (int i = 0; i < clip_->numChildren(); ++i) {
        const auto child = clip_->getChildAt(i);
        if (child->name.starts_with(kNoTouchPrefix)) child->setTouchable(false);
    }
    // The natural size has to be measured at scale 1. With the scale of an earlier `layout()`
    // still applied, the next fit would be worked out from an already scaled width.
    clip_->setScale(1);
    naturalW_ = clip_->width();
    naturalH_ = clip_->height();
    clip_->play();
    layout();
    areas_ = clip_->getCurrArea(true);
    // `getCurrArea()` thus gives an empty list, not an absent value, for a scene without areas.
    if (areas_.isAbsent()) areas_ = Value::list();
}

void ZHouse::setWidth(double width) {
    w_ = width;
    layout();
}

void ZHouse::setHeight(double height) {
    h_ = height;
    layout();
}

void ZHouse::layout() {
    // Waits until both sizes are known. The negated comparison turns away a zero width, by which
    // the next line would divide, and NaN as well.
    if (!clip_ || isNaN(w_) || isNaN(h_) || !(naturalW_ > 0)) return;
    const double scale = w_ / naturalW_;
    clip_->setScale(scale);
    // The scale comes from the width alone, so the height may leave a gap or overflow. A clip of
    // 1000 by 500 in a view of 1500 by 900 gets scale 1.5, is 750 high and starts at y 75; in a
    // view 700 high it starts at -25.
    clip_->setY(std::floor(std::trunc(h_ - naturalH_ * scale) / 2));
}

Value ZHouse::getAreaByName(const Value& name) const {
    Value found = nullptr;
    // An absent name matches an area without an id, so a character without any position can still
    // find a place.
    for (const Value& area : areas_.items())
        if (area.opt("id") == name || (name.isAbsent() && area.opt("id").isAbsent())) found = area;
    return found;
}

Ref<DisplayObject> ZHouse::getChildByNameRecursion(std::string_view name, const Ref<Sprite>& recSp) {
    const Ref<Sprite> holder = recSp ? recSp : Ref<Sprite>(this);
    if (const auto direct = holder->getChildByName(name)) return direct;
    // The whole subtree of a later child is searched before an earlier child is entered, so a deep
    // match in the last container beats a shallower one in the first.
    for (int i = holder->numChildren() - 1; i >= 0; --i) {
        if (const auto inner = holder->getChildAt(i).as<Sprite>()) {
            if (const auto found = getChildByNameRecursion(name, inner)) return found;
        }
    }
    return nullptr;
}

void ZHouse::addPersion(const Value& library, const Value& position, const Function& addFin,
                        const Value& argas) {
    if (!library.isText()) {
        place(library, position, addFin, argas);
        return;
    }
    std::string fileName = library.str();
    if (!fileName.ends_with(kLibraryExtension)) fileName += kLibraryExtension;
    const auto assets = ZAssetManager::getInstance();
    // The callback holds this reference, which keeps the house alive until the load reports back.
    // The house may have been disposed by then, which `place()` checks.
    const Ref<ZHouse> self(this);
    assets->addLoad(fileName, kPersonFolder, Function([self, position, addFin, argas](const Value& loaded) {
                        self->place(loaded, position, addFin, argas);
                    }),
                    nullptr, nullptr, "/res", false, kSyncRead);
    assets->loadStart();
}

void ZHouse::place(const Value& library, const Value& position, const Function& addFin, const Value& argas) {
    Ref<ZGameClip> person;
    if (library.isPresent() && !isDisposed()) {
        guard("ZHouseAddErr:", [&] {
            const std::string prefix =
                libObj.opt("fileName").str() + "_" + library.opt("fileName").str() + "_";
            const Value stored = library.opt("positionObj");
            const Value name = positionName(position, stored, prefix);
            const Value area = getAreaByName(name);
            // Leaves only the lambda: `addFin` below still runs, with null for the character.
            if (area.isAbsent()) return;

            const Value place = stored.isRecord() ? stored.opt(prefix + name.toText()) : Value();
            person = make<ZGameClip>(library);
            // Each stored coordinate replaces its own default independently. By default the
            // character stands at the middle of the area's bottom edge: an area at 100, 200 of 51
            // by 80 gives x 125 and y 280.
            const double x = place.opt("x").isPresent()
                                 ? place["x"].toNumber()
                                 : area.opt("x").numberOr(0) + std::trunc(area.opt("w").numberOr(0) / 2);
            const double y = place.opt("y").isPresent()
                                 ? place["y"].toNumber()
                                 : area.opt("y").numberOr(0) + area.opt("h").numberOr(0);
            person->setPosition(x, y);
            if (place.opt("s").isPresent()) person->setScale(place["s"].toNumber());
            // Without a sprite of its own, the area hands the character to the scene clip, whose
            // scale from `layout()` then applies to it too.
            const auto owner = area.opt("zm").as<Sprite>();
            (owner ? owner : Ref<Sprite>(clip_))->addChild(person);

            // Sets the first bubble point; `bubbleHandle()` renews it on the library record when
            // the character's areas change.
            if (const Value bubble = bubbleArea(*person); bubble.isPresent())
                library.set("homePopP", Value(centreOf(bubble)));
            person->addEventListener(ZClip::EVENT_AREA, Function(this, &ZHouse::bubbleHandle));
            person->play();
            if (area.opt("id").equalsText(kDefaultPlace)) defaultD = person;
        });
    }
    if (!addFin) return;
    // The character comes first and the extra arguments follow: `argas` of [1, 2] calls
    // `addFin(person, 1, 2)`.
    std::vector<Value> values{person ? Value(person) : Value(nullptr)};
    for (const Value& item : argas.items()) values.push_back(item);
    // A standard exception from the callback is logged here and does not reach the loader that
    // called `place()`.
    try {
        addFin.apply(Args(values.data(), values.size()));
    } catch (const std::exception& error) {
        Log::debug(std::string("ZHouse addFin: ") + error.what());
    }
}

void ZHouse::bubbleHandle(const Event& event) {
    const auto person = event.currentTarget.as<ZGameClip>();
    if (!person) return;
    const Value bubble = lastAreaNamed(event.data, kBubbleArea);
    // An event without a bubble area leaves the last point standing.
    if (bubble.isPresent()) person->libObj().set("homePopP", Value(centreOf(bubble)));
}

void ZHouse::dispose() {
    removeFromParent();
    // The member is emptied before the clip is disposed, so a `layout()` that runs meanwhile finds
    // no clip and returns.
    if (const auto clip = std::exchange(clip_, nullptr)) clip->dispose();
    // A newer house may have taken over `instance`, and it must keep it.
    if (instance == this) instance = nullptr;
    defaultD = nullptr;
    Sprite::dispose();
}

}  // namespace quorin
