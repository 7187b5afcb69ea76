#pragma once

#include <string_view>
#include <vector>

#include "runtime/Ref.h"

namespace quorin {
class DisplayObject;
class Sprite;
class Value;
class ZGameSprite;
}  // namespace quorin

namespace quorin::reward {

/// How a gain of coins or experience is shown: the portions of `numberToArr`, each a picture whose size
/// grows by `step` for every size of `checkNumArr` that the portion reaches.
struct Piece {
    int num = 0;
    double scale = 1;
};

std::vector<Piece> splitIntoPieces(int amount, double step);
/// The size factor of one portion.
double pieceScale(int num, double step);
/// The layer over the actor's lane, where its drops, coins and orbs go; the lane itself in a world that has
/// no layers over its lanes; null outside a world.
Ref<Sprite> laneLayer(const ZGameSprite& actor);
/// The player's actor in the stage, or null.
Ref<ZGameSprite> playerActor();
/// Of the children of a group by quality, only "q_" + the quality stays visible.
void showQuality(const Ref<DisplayObject>& group, const Value& quality);
/// Plays a sound of the default library; a sample without it stays silent, and says nothing of it.
void playSound(std::string_view name, double volume = 1);
/// The fight stages, where the settlement grants the experience of the fight.
bool isFightStage();

}  // namespace quorin::reward
