/*
 * Turns one designer row into a person standing in the world. init looks up the library, builds
 * the person, sets x, facing and scale, adds it to the world in the front lane, and only then
 * applies y, jump height, patrol and mask. The patrol takes the finished position as its home, so
 * it has to follow the placing steps. Row numbers are multiplied by Util::powerScale, while scene
 * areas are converted from global coordinates into those of mosterSp.
 */
#include "logic/stage/InitFormatNPC.h"

#include "game/actor/ZGameSprite.h"
#include "game/ai/ZAI.h"
#include "game/fighter/BasicPerson.h"
#include "game/world/ZWorld.h"
#include "platform/display/Quad.h"
#include "platform/geometry/Point.h"
#include "runtime/Strings.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Chance.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr int kFrontLane = 1;
constexpr int kBackLane = 2;

/// "a_b", with the "_" after the first character: a draw from a (inclusive) to b (exclusive).
std::optional<double> drawRange(const Value& text) {
    // A plain number is no range, so callers fall back to their own reading of the value.
    if (text.isNumber() || !text.isText()) return std::nullopt;
    const std::string range = text.str();
    // Searching from index 1 leaves the first character to the lower bound. "-50_150" splits into
    // -50 and 150, and a random 0.25 gives -50 + 0.25 * 200 = 0.
    const size_t cut = range.find('_', 1);
    if (cut == std::string::npos) return std::nullopt;
    const double from = Value(range.substr(0, cut)).toNumber();
    const double to = Value(range.substr(cut + 1)).toNumber();
    return from + Util::getRandom() * (to - from);
}

/// Walks between two points for ever: each arrival sends it to the other.
class Patrol final : public Object {
public:
    Patrol(const Ref<ZGameSprite>& person, Point home, Point target)
        : person_(person), home_(home), target_(target) {}

    // Serves as both the first step and the arrival callback. The person is held weakly, so the
    // walk ends by itself once the person is gone or disposed.
    void walk() {
        const auto person = person_.lock();
        if (!person || person->isDispose()) return;
        const Point goal = isOut_ ? home_ : target_;
        // Flipped before the move is ordered, so the callback finds the other end as its goal
        // whenever it comes.
        isOut_ = !isOut_;
        person->getAi()->moveToXY(goal.x, goal.y, bind(&Patrol::walk));
    }

private:
    Weak<ZGameSprite> person_;
    Point home_;
    Point target_;
    bool isOut_ = false;
};

}  // namespace

Ref<ZGameSprite> InitFormatNPC::init(const Value& npcObj, const Ref<ZWorld>& zw, const MaybeText& model,
                                     bool isCheckFloorY) {
    // A given model replaces only the library name; the clip name still comes from the row.
    const Value lib = ZAssetManager::getInstance()->getLibObj(model ? *model : npcObj.opt("model").str());
    if (lib.isAbsent()) return nullptr;

    const auto person = Util::newPerson(lib, npcObj.opt("data").opt("mcName").str());
    person->isCheckFloorY = isCheckFloorY;
    person->isDelayGetWorker = true;

    if (npcObj.opt("x").isPresent()) placeX(person, npcObj["x"], zw);
    const std::string direction = npcObj.opt("direction").str();
    if (direction == "左") person->turnLeft(true);
    if (direction == "右") person->turnRight(true);
    if (npcObj.opt("s").isPresent()) person->setScale(npcObj["s"].toNumber());
    // Fighters and plain sprites join the world through different calls, both in the front lane.
    if (const auto fighter = person.as<BasicPerson>()) {
        zw->addPerson(fighter, kFrontLane);
    } else {
        zw->addGameSprite(person, kFrontLane);
    }
    // Runs after the person has joined the world, so the row's lane or height replaces the front
    // lane given there.
    if (npcObj.opt("y").isPresent()) placeY(person, npcObj["y"]);
    if (const auto height = drawRange(npcObj.opt("randJumpY"))) {
        // Heights are negated: "40_80" drawn halfway is 60, stored as -60 * powerScale. A row with
        // a plain number here draws nothing and leaves the jump height alone.
        person->initJumpY = -*height * Util::powerScale;
        person->setJumpY(person->initJumpY);
    }
    // One of the two is enough; startPatrol fills the other axis from the person's position.
    if (npcObj.opt("roundX").isPresent() || npcObj.opt("roundY").isPresent()) startPatrol(person, npcObj);
    if (npcObj.opt("mask").isPresent()) addMask(person, npcObj["mask"].str(), zw);
    return person;
}

// Tries a random range, then a number or numeric text, and last the name of a scene area. An
// unknown area leaves x as it was.
void InitFormatNPC::placeX(const Ref<ZGameSprite>& person, const Value& x, const Ref<ZWorld>& zw) {
    if (const auto drawn = drawRange(x)) return person->setX(*drawn * Util::powerScale);
    const double number = x.toNumber();
    if (x.isNumber() || !std::isnan(number)) return person->setX(number * Util::powerScale);

    const Value centre = zw->getBgAreaPoint(x.str());
    if (centre.isAbsent()) return;
    // The area's point is global, so it is converted to the monster layer and not multiplied by
    // powerScale.
    person->setX(zw->mosterSp->globalToLocal(fromValue<Point>(centre)).x);
}

void InitFormatNPC::placeY(const Ref<ZGameSprite>& person, const Value& y) {
    const std::string word = y.str();
    // Either lane with even odds; the words below pick the back or the front lane outright.
    if (word == "随机") return person->setLine(Util::getRandom() < 0.5 ? kFrontLane : kBackLane);
    if (word == "上界") return person->setLine(kBackLane);
    if (word == "下界") return person->setLine(kFrontLane);
    person->setY(y.toNumber() * Util::powerScale);
}

void InitFormatNPC::startPatrol(const Ref<ZGameSprite>& person, const Value& npcObj) {
    const Point home{person->x(), person->y()};
    const Value roundX = npcObj.opt("roundX");
    const Value roundY = npcObj.opt("roundY");
    // The target is an absolute position, not an offset: roundX 300 at powerScale 2 walks to x
    // 600. A missing axis keeps its home value, so the walk is straight along the other.
    const Point target{roundX.isPresent() ? roundX.toNumber() * Util::powerScale : home.x,
                       roundY.isPresent() ? roundY.toNumber() * Util::powerScale : home.y};
    const auto patrol = make<Patrol>(person, home, target);
    // The person's AI holds the walk's callback, and so the patrol, for as long as it walks.
    patrol->walk();
}

void InitFormatNPC::addMask(const Ref<ZGameSprite>& person, std::string_view areaName,
                            const Ref<ZWorld>& zw) {
    const Value found = zw->getBgAreaByName(areaName);
    if (found.isAbsent()) return;

    const auto clip = found["zm"].as<DisplayObject>();
    const Value area = found["o"];
    const double x = area.opt("x").toNumber();
    const double y = area.opt("y").toNumber();
    const auto corner = [&](double cx, double cy) {
        // Without a clip the area's numbers count as global already.
        const Point global = clip ? clip->localToGlobal({cx, cy}) : Point{cx, cy};
        return zw->mosterSp->globalToLocal(global);
    };
    const Point topLeft = corner(x, y);
    // Both corners are converted separately, so a scaled clip also scales the size of the mask.
    // Corners landing at x 100 and 260 give a quad 160 wide.
    const Point bottomRight = corner(x + area.opt("w").toNumber(), y + area.opt("h").toNumber());
    const auto quad = make<Quad>(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
    quad->setX(topLeft.x);
    quad->setY(topLeft.y);
    // The quad joins the layer whose coordinates it was measured in.
    zw->mosterSp->addChild(quad);
    person->setMask(quad);
}

}  // namespace quorin
