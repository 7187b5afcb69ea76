#pragma once

#include <string>

#include "platform/geometry/Rect.h"
#include "runtime/Value.h"

namespace quorin {

class HeadSelect;
class ZClip;
class ZEmitterSystem;
class ZUI;

/// What the summon altar and partner recruitment share: both stand on the layout "伙伴招募", with a head
/// list along the top, a figure in the middle and a burst where a partner comes.
namespace recruitLayout {

/// The layout's "内容", where the figure stands; null without a layout.
Ref<ZClip> content(const Ref<ZUI>& ui);
/// Lays the head list over the area "头像" of "头像选择".
void placeHeads(const Ref<ZUI>& ui, const Ref<HeadSelect>& heads);
/// Loads a partner's person library; `ret(libObj)` gets null when it cannot be had.
void loadFigure(const std::string& model, const Function& ret);
/// The burst "抽中", pointing up from `at`, in the layout's library; the caller gives it a parent.
Ref<ZEmitterSystem> makeBurst(const Ref<ZUI>& ui, double scale, Point at);
/// Starts the magic circle "法阵特效" again.
void playCircle(const Ref<ZUI>& ui);
/// Lets go of the light layer, the backdrop and the information panel as the screen leaves.
void strip(const Ref<ZUI>& ui);

}  // namespace recruitLayout
}  // namespace quorin
