#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class ZGameSprite;
class ZWorld;

/// Puts one person of a designer row into the world: a town NPC, a placed monster or its cage. The row says
/// where it stands (a number, a random range or a scene area), its facing, size, lane or height, an endless
/// patrol, and an area that clips it. Distances are in design units.
class InitFormatNPC {
public:
    /// The person, or null when the library of `model` (the row's own by default) is not loaded.
    /// `isCheckFloorY` lets its height follow raised floors as it moves.
    static Ref<ZGameSprite> init(const Value& npcObj, const Ref<ZWorld>& zw, const MaybeText& model = {},
                                 bool isCheckFloorY = true);

private:
    static void placeX(const Ref<ZGameSprite>& person, const Value& x, const Ref<ZWorld>& zw);
    static void placeY(const Ref<ZGameSprite>& person, const Value& y);
    static void startPatrol(const Ref<ZGameSprite>& person, const Value& npcObj);
    static void addMask(const Ref<ZGameSprite>& person, std::string_view areaName, const Ref<ZWorld>& zw);
};

}  // namespace quorin
