/*
 * Turns the text cells of story rows into places and objects of the running world. getNameDisplay
 * is the shared lookup: getZgsX, getYByStr and initZGSY split a cell at its colon, try numbers and
 * fixed words, and otherwise take their bearings from the actor that the name finds. Numbers read
 * by these three are design units and are multiplied by the power scale, while mapPlace hands its
 * numbers back unscaled. An x that can't be worked out comes back as NaN, which keeps it apart
 * from a real 0.
 */
#include <cmath>
#include <optional>

#include "game/actor/ZGameSprite.h"
#include "game/fighter/BasicPerson.h"
#include "game/plugin/story/manager/RowParams.h"
#include "game/plugin/story/manager/StoryManager.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "logic/stage/ShowMapLogic.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/stage/map/MapIco.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Display.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

// Names and position texts of story rows turned into displays, x values, lanes and heights, and small
// helpers for keys, partners, reward lists and camera zooms.

namespace quorin {
namespace {

using story::numberIn;
using story::splitAtColon;

/// How far outside the camera an off-screen place lies, in design units.
constexpr double kOffScreen = 300;
/// A swipe this soon after leaving the idle label lets go of the held movie.
constexpr double kSwipeReleaseMs = 200;

constexpr std::string_view kSummon = "召唤兽";
constexpr std::string_view kFarthestOut = "最远外";
constexpr std::string_view kFrontOut = "前外";
constexpr std::string_view kOut = "外";
constexpr std::string_view kLeftOut = "左外";
constexpr std::string_view kRightOut = "右外";
constexpr std::string_view kDistance = "距离";
constexpr std::string_view kFront = "前";
constexpr std::string_view kBack = "后";
constexpr std::string_view kUpperBound = "上界";
constexpr std::string_view kLowerBound = "下界";

double unit() {
    return Util::powerScale;
}

// Rounds down to a whole unit, so a width of 75 gives 37.
int halfOf(double width) {
    return static_cast<int>(std::floor(width / 2));
}

// A display that is neither a sprite nor a clip counts as facing 1, so "前" then means towards
// larger x.
int facingOf(const Ref<DisplayObject>& d) {
    if (const auto actor = d.as<ZGameSprite>()) return actor->gameDirection();
    if (const auto clip = d.as<ZClip>()) return clip->direction();
    return 1;
}

Ref<ZGameSprite> player() {
    const auto stage = ShowStageLogic::instance;
    return stage ? stage->user : nullptr;
}

/// An x form's offset part: a distance with its direction, or a word.
struct Offset {
    double d = 0;
    /// 1 in front, -1 behind, 0 none.
    int dir = 0;
    // Tells a written 0 from a missing number: a name followed by ":0" means exactly the actor's
    // x, while the bare name means a place beside it.
    bool hasNumber = false;
    std::string word;
};

// A plain number gives no direction, "前50" gives 50 scaled units with dir 1, and "后50" the same
// with dir -1. "前外" also starts with "前", but no number follows, so it falls through the loop and
// is kept whole as a word.
Offset readOffset(const std::optional<std::string>& part) {
    Offset offset;
    if (!part) return offset;
    if (const auto n = numberIn(*part)) {
        offset.d = *n * unit();
        offset.hasNumber = true;
        return offset;
    }
    for (const auto& [word, dir] : {std::pair{kFront, 1}, std::pair{kBack, -1}}) {
        if (!part->starts_with(word)) continue;
        if (const auto n = numberIn(std::string_view(*part).substr(word.size()))) {
            offset.d = *n * unit();
            offset.dir = dir;
            offset.hasNumber = true;
            return offset;
        }
    }
    offset.word = *part;
    return offset;
}

}  // namespace

// Drops what follows the colon, so "name:50" and "name" find the same display. Without a world the
// result is null, even for displays that hang elsewhere under the root.
Ref<DisplayObject> StoryManager::getNameDisplay(std::string_view name) {
    if (!ZWorld::instance) return nullptr;

    const std::string bare = splitAtColon(name).first;
    Ref<DisplayObject> found;
    if (bare == kSummon) {
        found = RoleInfo::getInstance()->getZhaohuanMoster();
    } else if (bare == "#this" || bare == "this") {
        found = player();
    } else {
        found = ZWorld::instance->getChildByGameSpriteName(bare);
    }
    // These fallbacks also run when the summon or the player is missing, and then search for the
    // literal word. The stage's NPCs come before the search through the whole display tree.
    if (!found && ShowStageLogic::instance)
        found = ShowStageLogic::instance->getNPCByName(bare).as<DisplayObject>();
    if (!found) found = Util::findDisplayByName(Util::root(), bare);
    return found;
}

// An absent or empty text gives 0, and a plain number is an absolute x. isCreate matters only for
// a bare actor name with zgs given: a new actor is put in front of the named one, an existing one
// walks up to its nearer side.
double StoryManager::getZgsX(const Value& str, const Ref<ZGameSprite>& zgs, bool isCreate) {
    if (str.isAbsent() || (str.isText() && str.str().empty())) return 0;
    if (const auto n = numberIn(str)) return *n * unit();

    const std::string text = str.str();
    double x = kNaN;
    try {
        const auto world = ZWorld::instance;
        if (!world) return kNaN;
        auto [actorPart, offsetPart] = splitAtColon(text);
        const Offset offset = readOffset(offsetPart);
        // The prefix is cut off before the lookup, so "距离" plus a name and ":100" searches for the
        // name alone.
        const bool isDistance = actorPart.starts_with(kDistance);
        if (isDistance) actorPart = actorPart.substr(kDistance.size());
        const auto actor = getNameDisplay(actorPart);

        const double w = zgs ? zgs->width() : 0;
        const double left = world->getCameraLeft();
        const double right = world->getCameraRight();
        // Half the placed actor's width is added to the margin. With a scale of 1, a camera left
        // edge of 1000 and a width of 80, this is 1000 - 300 - 40 = 660.
        const double leftOut = left - kOffScreen * unit() - halfOf(w);
        const double rightOut = right + kOffScreen * unit() + halfOf(w);

        // With no such actor, the text may still name a side of the camera. A written number is
        // added to that edge with its sign, so for "左外" a negative one leads out of view and a
        // positive one into it. "外" without a side gives NaN.
        if (!actor) {
            if (!text::contains(actorPart, kOut)) return kNaN;
            const bool isLeft = text::contains(actorPart, kLeftOut);
            const double d = offset.hasNumber ? offset.d
                                              : (isLeft ? -kOffScreen * unit() - halfOf(w)
                                                        : kOffScreen * unit() + halfOf(w));
            if (isLeft) return left + d;
            if (text::contains(actorPart, kRightOut)) return right + d;
            return kNaN;
        }

        const double ax = actor->x();
        const double aw = actor->width();
        if (offset.word == kFarthestOut) {
            // Picks the side with the longer way to the border: with borders 0 and 2000 and the
            // actor at 1500, 1500 > 500 sends it out on the left.
            x = ax - world->leftBorder > world->rightBorder - ax ? leftOut : rightOut;
        } else if (offset.word == kOut || offset.word == kFrontOut) {
            // For the player, "前外" is the side faced and "外" the side behind. For another actor
            // both words mean the side turned away from the player, and without a player the left.
            bool isRight = false;
            if (const auto user = player(); user && actor == user) {
                isRight = offset.word == kFrontOut ? user->gameDirection() == 1 : user->gameDirection() != 1;
            } else if (const auto user = player()) {
                isRight = user->x() < ax;
            }
            x = isRight ? rightOut : leftOut;
        } else if (!offset.hasNumber && zgs) {
            if (isCreate) {
                // Stands one width of the named actor in front of it, or behind it if the new
                // actor would cross the border. With ax 1900, aw 100, w 80 and a right border of
                // 2000, 2000 + 80 is too far, so x becomes 1800.
                if (facingOf(actor) == 1) {
                    x = ax + aw;
                    if (x + w > world->rightBorder) x = ax - aw;
                } else {
                    x = ax - aw;
                    if (x - w < world->leftBorder) x = ax + aw;
                }
            } else if (std::abs(ax - zgs->x()) > aw) {
                // Stops one width short on the side it comes from: from 300 towards an actor at
                // 500 that is 100 wide, x is 400. An actor already within that width stays put.
                x = ax > zgs->x() ? ax - aw : ax + aw;
            } else {
                x = zgs->x();
            }
        } else if (isDistance) {
            // Caught below: the text is logged and the result stays NaN.
            if (!zgs) throw std::runtime_error("距离 needs the actor that it places");
            const double d = offset.d;
            // Keeps the side on which zgs stands unless that place comes too near the border. With
            // ax 1900, d 100, aw 50 and a right border of 2000, 2050 is past it, so x is 1800.
            if (zgs->x() > ax) {
                x = ax + d + aw >= world->rightBorder ? ax - d : ax + d;
            } else {
                x = ax - d - aw <= world->leftBorder ? ax + d : ax - d;
            }
        } else {
            // A number without direction is added as it is, while "前" and "后" follow the facing:
            // "前50" for an actor facing -1 is ax - 50 at a scale of 1.
            x = ax + offset.dir * facingOf(actor) * offset.d + (offset.dir == 0 ? offset.d : 0);
        }
    } catch (const std::exception& error) {
        Log::debug(
            "getZgsX异常:" + text + " zgs:" + (zgs ? zgs->name : std::string("null")) + " " + error.what(),
            Log::ERROR);
    }
    return x;
}

Value StoryManager::getYByStr(const Value& ystr) {
    const auto world = ZWorld::instance;
    int line = 1;
    double y = 0;
    if (ystr.isPresent() && !(ystr.isText() && ystr.str().empty()) && world) {
        const auto [first, second] = splitAtColon(ystr.str());
        if (first == kUpperBound) {
            line = 2;
            y = world->line2;
        } else if (first == kLowerBound) {
            y = world->line1;
        } else if (const auto n = numberIn(first)) {
            y = *n * unit();
        } else if (const auto actor = getNameDisplay(first).as<ZGameSprite>()) {
            // Takes the height of the actor's lane, not the actor's own y.
            line = actor->line();
            y = line == 2 ? world->line2 : world->line1;
        }
        if (second) {
            if (const auto n = numberIn(*second)) y = *n * unit();
        }
    }
    const Ref<DisplayObject> layer = world ? (line == 2 ? world->mosterSp2 : world->mosterSp) : nullptr;
    return Value::record({{"line", line}, {"y", y}, {"dc", layer}});
}

void StoryManager::initZGSY(const Value& ystr, const Ref<ZGameSprite>& zgs) {
    if (!zgs || ystr.isAbsent()) return;

    const auto [first, second] = splitAtColon(ystr.str());
    if (first == kUpperBound) {
        zgs->setLine(2);
    } else if (first == kLowerBound) {
        zgs->setLine(1);
    } else if (const auto n = numberIn(first)) {
        zgs->setY(*n * unit());
    } else if (const auto actor = getNameDisplay(first).as<ZGameSprite>()) {
        zgs->setLine(actor->line());
    }
    // Floor checking goes back on for each form of the text, and only a number after the colon
    // turns it off again. A height given in the first part is therefore still subject to it.
    zgs->isCheckFloorY = true;
    if (second) {
        if (const auto n = numberIn(*second)) {
            zgs->setY(*n * unit());
            zgs->isCheckFloorY = false;
        }
    }
}

void StoryManager::keyContral(const Ref<ZGameSprite>& bp, std::string_view key, bool isKeyDown) {
    const auto fighter = bp.as<BasicPerson>();
    if (!fighter) return;

    std::string name(key);
    try {
        // addKeyList stands first so that it sees each key, released ones too; only for "a" does
        // its result end the handling here.
        if (fighter->addKeyList(name, isKeyDown) && name == "a") return;
        if (name == "上滑" || name == "下滑") {
            name = "y";
            if (!fighter->isUnderAttack() &&
                ZSetTimeout::getNow() - fighter->gotoNoWaitTime < kSwipeReleaseMs)
                fighter->isHoleMovie = false;
        }
        // The handler is looked up by name on the fighter, so both swipes reach "key_y", and a key
        // without a handler does nothing.
        const Value handler = Value(fighter).opt(Key("key_" + name));
        if (const Function call = handler.asFunction()) call(isKeyDown);
    } catch (const std::exception& error) {
        Log::debug(std::string("keyErr:") + error.what() + " " + name, Log::ERROR);
    }
}

void StoryManager::modifySoulX(double x, int dir) {
    const auto world = ZWorld::instance;
    if (!world) return;
    // Walks a copy, so a change to the world's list during the moves can't upset the loop. Either
    // mark of a soul, on the person or in its fight data, is enough.
    for (const auto& person : std::vector(world->persons)) {
        guardQuietly([&] {
            if (person->soulId.empty() && !person->fightData().opt("soulId").truthy()) return;
            person->setX(dir == 1 ? x - person->width() : x + person->width());
        });
    }
}

Value StoryManager::addString(std::string_view str) {
    Value list = Value::list();
    const auto items = text::split(str, "|");
    // Read from the end, so "a:2|b" gives b with 1 and then a with 2. A count that is unreadable
    // or 0 becomes 1.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        const auto [key, count] = splitAtColon(*item);
        double num = 1;
        if (count) {
            const double n = toNumber(text::trim(*count));
            num = isNaN(n) || toInt(n) == 0 ? 1 : toInt(n);
        }
        list.push(Value::record({{"k", count ? key : *item}, {"num", num}}));
    }
    return list;
}

void StoryManager::cameraScaleUpdate(const Ref<ZGameSprite>& zgs) {
    const auto world = ZWorld::instance;
    if (!world || !zgs) return;
    // Applies the present zoom again, only with the actor's camera point as its centre.
    world->cameraScale(world->cameraScaleNum(), zgs->cameraX(), zgs->cameraY(), 1);
}

Ref<ShowMapLogic> story::shownMap() {
    const auto map = ShowMapLogic::instance;
    return map && map->zm && !map->isDisposed() ? map : nullptr;
}

// A cell that is no number names a person's icon on the map, and NaN means that there is no such
// icon.
double story::mapPlace(const ShowMapLogic& map, const Value& cell, bool isX) {
    if (const auto n = numberIn(cell)) return *n;
    const auto ico = map.getPersonIco(cell.str());
    if (!ico) return kNaN;
    return isX ? ico->x() : ico->y();
}

}  // namespace quorin
