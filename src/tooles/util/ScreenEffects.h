#pragma once

#include <optional>
#include <string_view>

#include "platform/geometry/Point.h"
#include "runtime/Value.h"

namespace quorin {
class ZGameSprite;
}

/// Effects that stories, scripts and screens lay over the whole scene.
namespace quorin::Util {

/// Loads an effect library and plays one of its clips once, stretched over the screen.
void showFullScreenEffect(std::string_view libName, std::string_view mcName = {});

/// Teleports (chuansong) an actor into view, or out of it, which disposes it. One plays at a time.
void chuansong(const Ref<ZGameSprite>& zg, bool isShow = false);
/// For a scene change: forgets the teleport that plays and those that wait.
void abandonTeleports();

/// Appends what a cave stage needs to a load list of {model, dir}. Without a list the files are queued, but
/// the queue is not started.
void addLoadCave(const Value& loadArr = {});

/// Flies gold, diamonds, experience and the icons of item rows from `p` to `toP`.
void showGetEffect(Point p, double gold, double diamonds, double exp, const Value& items,
                   std::optional<Point> toP = {}, bool isFightGet = true);
/// Flies reward rows {pid, num, ptype} from the middle of the screen to its top.
void showGetEffectByArr(const Value& rows);

}  // namespace quorin::Util
