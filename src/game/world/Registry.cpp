/*
 * Keeps the lists of actors, fighters and props, and orders the actors' displays by depth. Adding
 * an actor picks its lane and height, gives it a rank within the lane and asks for a depth pass.
 * The pass sorts the list from nearest to farthest, then hands out child places in the two lane
 * layers in the reverse order, and finishes with the borders and an event. Lookups by name, user
 * or group read the same lists. The number of fighters also sets how often actors check their
 * areas.
 */
#include <algorithm>

#include "game/actor/ZMoster.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZBackground.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldBackground.h"
#include "movie/clip/ZClip.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Sort.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"

// The register of everything that acts in the scene, the actors' lanes and their depth order.

namespace quorin {
namespace {

using C = ZWorld;

// Depth passes treat any other lane value as the back lane.
constexpr int kFrontLane = 1;
/// How soon a new actor is sorted into its lane.
constexpr double kAddedDepthDelay = 100;
/// A newcomer's shadow waits for its place.
constexpr double kShadowDelay = 10;
/// From this many fighters on, actors check their attack areas less often.
constexpr size_t kCrowd = 6;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("addGameSprite", &C::addGameSprite, {{}, 1, true})
                          .method("addPerson", &C::addPerson, {{}, 1, true})
                          .method("addMoster", &C::addMoster, {{}, 1, true})
                          .method("removeGameSprite", &C::removeGameSprite)
                          .method("addProp", &C::addProp)
                          .method("removeProp", &C::removeProp)
                          .method("flushDepth", &C::flushDepth)
                          .method("checkWorldBorder", &C::checkWorldBorder)
                          .method("updateFloor", &C::updateFloor)
                          .method("getChildByGameSpriteName", &C::getChildByGameSpriteName)
                          .method("getChildByGameSpriteNameArr", &C::getChildByGameSpriteNameArr)
                          .method("getChildByGameSpritePropUser", &C::getChildByGameSpritePropUser)
                          .method("getAllChildByName", &C::getAllChildByName)
                          .method("getGroupNum", &C::getGroupNum)
                          .method("setAutoCheckAreaTime", &C::setAutoCheckAreaTime)
                          .field("worldSprites", &C::worldSprites)
                          .field("persons", &C::persons)
                          .field("mosters", &C::mosters)
                          .field("propV", &C::propV)
                          .field("isJumpLine", &C::isJumpLine)
                          .field("flushDepthEnable", &C::flushDepthEnable)
                          .field("minAreaMinTime", &C::minAreaMinTime)
                          .field("maxAreaMinTime", &C::maxAreaMinTime)
                          .field("isStopAutoCheckAreaTime", &C::isStopAutoCheckAreaTime);

// Compares addresses, so two actors with the same name are still two entries.
template <class T>
bool isListed(const std::vector<Ref<T>>& list, const T* item) {
    return std::ranges::find(list, item, &Ref<T>::get) != list.end();
}

// Takes out the first match and tells whether there was one, which lets callers act on a real
// removal alone.
template <class T>
bool erase(std::vector<Ref<T>>& list, const T* item) {
    const auto found = std::ranges::find(list, item, &Ref<T>::get);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

/// Nearer actors, lower on the screen, come first; of two at one height the later-ranked one.
bool isNearer(const Ref<ZGameSprite>& a, const Ref<ZGameSprite>& b) {
    // An actor at y 500 comes before one at 400; at equal heights a rank of 7 comes before 3. If
    // both values are equal neither is nearer, and the stable sort leaves the two as they stood.
    if (a->y() != b->y()) return a->y() > b->y();
    return a->defaultDepth > b->defaultDepth;
}

}  // namespace

// The main group's children are those of its inner container, which only its own accessors reach.
void ZWorld::forEachLayer(const std::function<void(ZWorldBackground&)>& work) const {
    // Runs from the last child to the first and tests the index again at each step, because the
    // work may take children out of the group. Children of other types are passed over.
    if (!bgSp) return;
    for (int i = bgSp->numChildren() - 1; i >= 0; --i) {
        if (i >= bgSp->numChildren()) continue;
        if (const auto layer = bgSp->getChildAt(i).as<ZWorldBackground>()) work(*layer);
    }
}

// Holds what the depth pass needs between calls. A flushDepthID of 0 means that no pass is
// pending.
struct ZWorld::Registry : WorldFacet {
    using WorldFacet::WorldFacet;

    void runDepthPass();
    void place(const Ref<ZGameSprite>& actor, const Ref<Sprite>& layer, int index) const;

    int flushDepthID = 0;
    /// Kept between passes, so that a pass allocates nothing once the crowd has been seen.
    std::vector<Ref<ZGameSprite>> walk;
};

// Can be called again for a listed actor: it then gets a lane, height and rank anew but no second
// entry. With isJumpLine the lane comes from forceLine, if that is not 0, or from addLine. Without
// it both are replaced below by the actor's own lane.
void ZWorld::addGameSprite(const Ref<ZGameSprite>& gsp, int addLine, bool isFlushDepth) {
    if (!gsp) return;
    if (forceLine != 0) addLine = forceLine;

    if (isJumpLine) {
        gsp->setY(addLine == kFrontLane ? line1 : line2);
    } else {
        // An actor with a propTarget takes that target's lane, others use sepLine. A lane of 0
        // means none: the actor goes to the front lane but stands at the height of line.
        const int lane = gsp->propTarget ? gsp->propTarget->line() : gsp->sepLine;
        if (lane != 0) {
            addLine = lane;
            gsp->setY(lane == kFrontLane ? line1 : line2);
        } else {
            addLine = kFrontLane;
            gsp->setY(line);
        }
    }
    gsp->setWorld(this);
    gsp->setLine(addLine);

    // The new rank is one above the highest in the lane, so ranks 1 and 4 give 5 and the newcomer
    // is drawn over others at its height. The actor itself is left out of the search, or adding it
    // again would raise its rank each time.
    int depth = 0;
    for (const auto& other : worldSprites)
        if (other != gsp && other->line() == addLine) depth = std::max(depth, other->defaultDepth);
    gsp->defaultDepth = depth + 1;
    if (!isListed(worldSprites, gsp.get())) worldSprites.push_back(gsp);
    if (isFlushDepth) flushDepth(kAddedDepthDelay);
}

// Whether the fighter is new must be settled before it is pushed. The event goes out after
// addGameSprite, so listeners find the fighter listed, with its world and lane set, and adding a
// listed fighter again sends none.
void ZWorld::addPerson(const Ref<BasicPerson>& bp, int addLine, bool isFlushDepth) {
    if (!bp) return;
    const bool isNew = !isListed(persons, bp.get());
    if (isNew) persons.push_back(bp);
    addGameSprite(bp, addLine, isFlushDepth);
    flushShadows(kShadowDelay);
    if (isNew) guard("addPerson:", [&] { dispatchEventWith(EVENT_ADD_PERSON, false, Value(bp)); });
    setAutoCheckAreaTime();
}

// Sends no event and does not touch the area check time, which depends on the number of persons
// alone.
void ZWorld::addMoster(const Ref<ZMoster>& zm, int addLine, bool isFlushDepth) {
    if (!zm) return;
    mosters.push_back(zm);
    addGameSprite(zm, addLine, isFlushDepth);
    flushShadows(kShadowDelay);
}

// Takes the actor off the lists but leaves its display where it is. The event and the new area
// check time follow only if a listed fighter was removed, so a second call does nothing.
void ZWorld::removeGameSprite(const Ref<ZGameSprite>& gsp) {
    if (!gsp) return;
    erase(worldSprites, gsp.get());
    const auto person = gsp.as<BasicPerson>();
    if (person && erase(persons, person.get())) {
        guard("removeGameSprite:", [&] { dispatchEventWith(EVENT_REMOVE_PERSON); });
        setAutoCheckAreaTime();
    }
}

// Props have a list of their own, which depth passes do not read.
void ZWorld::addProp(const Ref<ZGameSprite>& prop) {
    if (prop && !isListed(propV, prop.get())) propV.push_back(prop);
}

void ZWorld::removeProp(const Ref<ZGameSprite>& prop) {
    if (prop) erase(propV, prop.get());
}

// Requests are absorbed while one is pending, so a crowd that moves every frame is sorted about once in
// 50 ms rather than once per actor and frame.
void ZWorld::flushDepth(double flushTime) {
    // A pending pass keeps its time: if one is due in 100 ms, a request for 10 ms does not bring
    // it forward. A time of 0 or less sorts at once.
    if (flushTime > 0) {
        if (registry_->flushDepthID == 0) {
            registry_->flushDepthID =
                ZSetTimeout::setTimeout(registry_->bind(&Registry::runDepthPass), flushTime);
        }
        return;
    }
    registry_->runDepthPass();
}

void ZWorld::Registry::runDepthPass() {
    // Clears the timer, which also drops a pending pass when this one was asked for directly. With
    // the id back at 0, requests made during the pass can set a new timer.
    ZSetTimeout::clearTimeout(std::exchange(flushDepthID, 0));
    auto& zw = world;
    // With sorting switched off the list keeps its order, yet the displays are still placed by it.
    if (zw.flushDepthEnable) stableSort(zw.worldSprites, isNearer);

    // From the farthest actor to the nearest, each takes the next place from the bottom of its lane's layer.
    walk.assign(zw.worldSprites.rbegin(), zw.worldSprites.rend());
    // Each lane counts for itself, since its layer has its own children. Front actors at y 500,
    // 400 and 300 are walked as 300, 400, 500 and get places 0, 1 and 2, so the one at 500 is
    // drawn on top.
    int frontIndex = 0;
    int backIndex = 0;
    for (const auto& actor : walk) {
        if (actor->line() == kFrontLane) {
            if (zw.mosterSp) place(actor, zw.mosterSp, frontIndex++);
        } else if (zw.mosterSp2) {
            place(actor, zw.mosterSp2, backIndex++);
        }
    }
    // Runs in a second loop, once the actors have been given their places.
    for (const auto& actor : walk) actor->flushBindDisplay();
    // Lets go of the actors, so that the kept buffer does not hold removed ones alive.
    walk.clear();

    zw.checkWorldBorder();
    zw.dispatchEventWith(EVENT_FLUSH_DEPTH);
}

void ZWorld::Registry::place(const Ref<ZGameSprite>& actor, const Ref<Sprite>& layer, int index) const {
    // A child of the layer is moved, any other actor is inserted. The index is cut to the number
    // of children, because a layer with fewer children than the count has no such place.
    const bool isPlaced = guardQuietly([&] {
        if (actor->isChildOf(*layer)) {
            layer->setChildIndex(actor, index);
        } else {
            layer->addChildAt(actor, std::min(index, layer->numChildren()));
        }
    });
    // If placing fails, the actor still goes on top of the layer and is not lost from view.
    if (!isPlaced) guardQuietly([&] { layer->addChild(actor); });
}

void ZWorld::checkWorldBorder() {
    // Layers are updated before the fighters are checked. The fighters are walked in a copy, so
    // the loop stays valid if a check changes persons.
    forEachLayer([](ZWorldBackground& layer) { layer.updateX(); });
    const std::vector<Ref<BasicPerson>> fighters(persons.rbegin(), persons.rend());
    for (const auto& fighter : fighters) {
        fighter->checkBorderWorld();
        fighter->checkWorldBorder();
    }
}

void ZWorld::updateFloor(const Ref<ZClip>& zm) {
    forEachLayer([&](ZWorldBackground& layer) { layer.updateFloor(zm); });
}

Ref<DisplayObject> ZWorld::getChildByGameSpriteName(std::string_view name) const {
    // Listed actors win over other children of the lane layers, and the front layer is asked
    // before the back one.
    for (auto actor = worldSprites.rbegin(); actor != worldSprites.rend(); ++actor)
        if ((*actor)->name == name) return *actor;
    if (mosterSp)
        if (const auto child = mosterSp->getChildByName(name)) return child;
    if (mosterSp2) return mosterSp2->getChildByName(name);
    return nullptr;
}

Value ZWorld::getChildByGameSpriteNameArr(std::string_view name) const {
    std::vector<Ref<ZGameSprite>> found;
    for (auto actor = worldSprites.rbegin(); actor != worldSprites.rend(); ++actor)
        if ((*actor)->name == name) found.push_back(*actor);
    // A prop that is also a listed actor appears once in the result.
    for (auto prop = propV.rbegin(); prop != propV.rend(); ++prop)
        if ((*prop)->name == name && !isListed(found, prop->get())) found.push_back(*prop);
    // No match gives null and not an empty list, so callers must test for it. Matches are returned
    // oldest first.
    if (found.empty()) return nullptr;

    stableSort(found, [](const Ref<ZGameSprite>& a, const Ref<ZGameSprite>& b) {
        return a->createTime < b->createTime;
    });
    const Value list = Value::list();
    for (const auto& actor : found) list.push(Value(actor));
    return list;
}

Ref<ZGameSprite> ZWorld::getChildByGameSpritePropUser(const Ref<ZGameSprite>& zg) const {
    // A null user ends here, or it would match every actor that has no user.
    if (!zg) return nullptr;
    for (auto actor = worldSprites.rbegin(); actor != worldSprites.rend(); ++actor)
        if ((*actor)->prop_user == zg) return *actor;
    for (auto prop = propV.rbegin(); prop != propV.rend(); ++prop)
        if ((*prop)->prop_user == zg) return *prop;
    return nullptr;
}

Ref<DisplayObject> ZWorld::getAllChildByName(std::string_view name) const {
    // Searches the display tree from the world itself instead of the lists, so it can find
    // displays that are not actors.
    return Util::findDisplayByName(const_cast<ZWorld*>(this), name);
}

int ZWorld::getGroupNum(std::string_view group) const {
    return static_cast<int>(
        std::ranges::count_if(persons, [&](const auto& fighter) { return fighter->group() == group; }));
}

void ZWorld::setAutoCheckAreaTime() {
    if (isStopAutoCheckAreaTime) return;
    // Five fighters give minAreaMinTime, six give maxAreaMinTime. The value is shared by all
    // actors, so it is set again whenever persons grows or shrinks.
    ZGameSprite::checkAreaMinTime = persons.size() < kCrowd ? minAreaMinTime : maxAreaMinTime;
}

}  // namespace quorin
