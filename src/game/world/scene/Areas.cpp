/*
 * Keeps the world's border areas, its named points and its frozen layer clips, and answers lookups
 * on them. Border areas live in areaBorders, a list of tables that each map an id to a list of
 * border records; the layers register their tables here and go on filling them. Lookups search
 * from the newest entry back. Changing an area's state makes the persons check their borders
 * again, while removing one tells the actors inside it and sends an event.
 */
#include <algorithm>
#include <cmath>

#include "game/fighter/BasicPerson.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldBackground.h"
#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

using C = ZWorld;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("addBorderAreaObject", &C::addBorderAreaObject)
                          .method("getAreaBorderArrById", &C::getAreaBorderArrById)
                          .method("getAreaBorderObjectById", &C::getAreaBorderObjectById)
                          .method("removeArea", &C::removeArea)
                          .method("updateBorderObject", &C::updateBorderObject, {nullptr})
                          .method("setAreaState", &C::setAreaState)
                          .method("addBgAreaPoint", &C::addBgAreaPoint)
                          .method("getBgAreaByName", &C::getBgAreaByName)
                          .method("getBgAreaPoint", &C::getBgAreaPoint)
                          .method("addBackageFlatten", &C::addBackageFlatten)
                          .method("getBackageFlatten", &C::getBackageFlatten)
                          .field("areaBorders", &C::areaBorders);

}  // namespace

struct ZWorld::Areas : WorldFacet {
    using WorldFacet::WorldFacet;

    /// Name -> {zm, o}; a later registration replaces an earlier one.
    Value points = Value::record();
    /// The frozen layer clips, oldest first.
    std::vector<Ref<ZClip>> flattens;
};

void ZWorld::addBorderAreaObject(const Value& table) {
    if (!table.isRecord()) return;
    // Compared by identity, not content. A layer registers its table while it is still empty and
    // adds records later, so the list has to hold that very table for them to be found.
    for (const Value& known : areaBorders)
        if (known.same(table)) return;
    areaBorders.push_back(table);
}

Value ZWorld::getAreaBorderArrById(const Value& id) const {
    const Text key = id.toKey();
    for (auto table = areaBorders.rbegin(); table != areaBorders.rend(); ++table) {
        if (!table->has(key)) continue;
        const Value list = (*table)[key];
        // The newest table that has the id settles the answer: if its list is empty the result is
        // null, and older tables are not asked.
        return list.isList() && list.size() > 0 ? list : Value(nullptr);
    }
    return nullptr;
}

Value ZWorld::getAreaBorderObjectById(const Value& id) const {
    const Value list = getAreaBorderArrById(id);
    return list.isList() ? list[0] : Value(nullptr);
}

void ZWorld::removeArea(const Value& o) {
    if (!o.isRecord()) return;
    const Value inside = o.opt("inD");
    if (inside.isList()) {
        // Walks a copy, since onAreaIn may take the actor out of the "inD" list during the loop.
        const Value copy = inside.shallowCopy();
        guard("removeAreaErr:", [&] {
            for (const Value& actor : copy.items())
                if (const auto zg = actor.as<ZGameSprite>()) zg->onAreaIn(o, false);
        });
    }
    // An area that is gone is no longer there to be stood in and entered.
    dropTouchEntry(o);
    for (int t = static_cast<int>(areaBorders.size()) - 1; t >= 0; --t) {
        const Value table = areaBorders[t];
        for (const auto& [id, list] : table.entries()) {
            for (int i = 0; i < list.size(); ++i) {
                if (!list[i].same(o)) continue;
                list.as<List>()->removeAt(i);
                // An emptied list must go, or getAreaBorderArrById would stop at it and hide the
                // same id in an older table.
                if (list.size() == 0) table.remove(id);
                if (table.size() == 0) areaBorders.erase(areaBorders.begin() + t);
                dispatchEventWith(EVENT_REMOVE_AREA, false, o);
                // Leaving at once is required: the list, the table and areaBorders may all have
                // just changed under the loops that walk them.
                return;
            }
        }
    }
}

void ZWorld::updateBorderObject(const Value& table) {
    for (int i = static_cast<int>(persons.size()) - 1; i >= 0; --i) {
        // A border check may shorten persons. If five shrink to two while index 4 is handled, 3
        // and 2 are skipped and the walk goes on at 1.
        if (i >= static_cast<int>(persons.size())) continue;
        // The Ref keeps the person alive through its own check, even if that takes it off the
        // list.
        const Ref<BasicPerson> person = persons[i];
        if (person && !person->isDispose()) person->checkWorldBorder(table);
    }
}

bool ZWorld::setAreaState(const Value& id, int type) {
    const Text key = id.toKey();
    bool isFound = false;
    forEachLayer([&](ZWorldBackground& layer) {
        if (!layer.areaObject.isRecord() || !layer.areaObject.has(key)) return;
        isFound = true;
        // Type 0 disables, any other value enables. A record with "autoEnable" that is disabled
        // here is enabled again by updateObj once the camera reaches it.
        for (const Value& o : layer.areaObject[key].items()) o.set("disable", type == 0);
    });
    // Runs once after all layers are done, so no person is checked against a half-changed state.
    if (isFound) updateBorderObject();
    return isFound;
}

void ZWorld::addBgAreaPoint(const Ref<ZClip>& zm, const Value& o, std::string_view name) {
    areas_->points.set(name, Value::record({{"zm", zm}, {"o", o}}));
}

Value ZWorld::getBgAreaByName(std::string_view name) const {
    const Value found = areas_->points.opt(name);
    return found.isPresent() ? found : Value(nullptr);
}

// Gives the centre of a named area in global coordinates, or null for an unknown name.
Value ZWorld::getBgAreaPoint(std::string_view name) const {
    const Value found = areas_->points.opt(name);
    if (found.isAbsent()) return nullptr;
    const Value area = found["o"];
    // The clip set on the area itself goes before the one it was registered with, as its x and y
    // are local to that clip.
    const auto clip =
        area.opt("zm").isPresent() ? area["zm"].as<DisplayObject>() : found["zm"].as<DisplayObject>();
    // Half the size is cut to a whole number: x 10 and w 25 give 22, not 22.5.
    const double cx = area.opt("x").numberOr(0) + std::trunc(area.opt("w").numberOr(0) / 2);
    const double cy = area.opt("y").numberOr(0) + std::trunc(area.opt("h").numberOr(0) / 2);
    // Without a clip there is nothing to convert from, so the local centre is returned as it is.
    const Point p = clip ? clip->localToGlobal({cx, cy}) : Point{cx, cy};
    return Value(p);
}

void ZWorld::addBackageFlatten(const Ref<ZClip>& zm) {
    if (!zm) return;
    auto& list = areas_->flattens;
    // A clip is listed once; adding it again does not make it the newest.
    if (std::ranges::find(list, zm) == list.end()) list.push_back(zm);
}

Ref<ZClip> ZWorld::getBackageFlatten(std::string_view name) const {
    const auto& list = areas_->flattens;
    // Where several clips share a name, the one added last is returned.
    for (auto clip = list.rbegin(); clip != list.rend(); ++clip)
        if ((*clip)->name == name) return *clip;
    return nullptr;
}

}  // namespace quorin
