/*
 * Small helpers for showing rewards: splitting amounts into scaled pieces, finding the player's
 * actor and layers, and playing sounds.
 */
#include "game/reward/RewardPieces.h"

#include "game/actor/ZGameSprite.h"
#include "game/role/RoleInfo.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

namespace quorin::reward {

double pieceScale(int num, double step) {
    int reached = 0;
    // Counts the sizes that num reaches; three of them with a step of 0.1 give a scale of 1.3.
    for (const int size : Util::checkNumArr)
        if (size <= num) ++reached;
    return 1 + step * reached;
}

std::vector<Piece> splitIntoPieces(int amount, double step) {
    std::vector<Piece> pieces;
    for (const int num : Util::numberToArr(amount)) pieces.push_back({num, pieceScale(num, step)});
    return pieces;
}

Ref<Sprite> laneLayer(const ZGameSprite& actor) {
    if (const auto layer = actor.getTopParent()) return layer;
    // Without a top parent, the actor's own parent serves, but only if he is placed in a world.
    return actor.placedWorld() ? actor.parent() : nullptr;
}

Ref<ZGameSprite> playerActor() {
    return RoleInfo::instance ? RoleInfo::instance->user() : nullptr;
}

void showQuality(const Ref<DisplayObject>& group, const Value& quality) {
    const auto holder = group.as<Sprite>();
    if (!holder) return;
    const std::string shown = "q_" + quality.toText();
    // Quality 3 leaves only the child q_3 visible; a quality with no such child hides them all.
    for (const auto& child : holder->children()) child->setVisible(child->name == shown);
}

void playSound(std::string_view name, double volume) {
    if (Util::getSound(name, {}, true)) Util::playSound(name, {}, {.volume = volume});
}

bool isFightStage() {
    return Util::uiType == "4" || Util::uiType == "5";
}

}  // namespace quorin::reward
