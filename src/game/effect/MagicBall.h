#pragma once

#include "runtime/Function.h"

namespace quorin {

class ZGameSprite;

/// A mage's spell for the hero: the mage plays "突击", and at its point "坐标点_魔法球" a crystal ball leaves
/// its hand, rises to above the hero and fades.
namespace magicBall {

/// `done` is called once: when the ball has faded, or at once when the mage has no point or no scene.
/// An error on the way is logged under `errorLabel`.
void cast(const Ref<ZGameSprite>& mage, const Function& done, std::string_view errorLabel);

}  // namespace magicBall
}  // namespace quorin
