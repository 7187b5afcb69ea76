#pragma once

#include <string_view>

#include "runtime/Object.h"

namespace quorin {

class Sprite;

/// The speech boxes of the "UIHomeTalk" layout, which the portrait dialogue and the house bubble share.
namespace SpeechBox {

/// The part of a box that holds its texts: the child "talk", or null when it has none.
Ref<Sprite> holderOf(const Ref<Sprite>& box);

/// Writes the name into "名字_txt" and the line into "内容_txt", which is centred vertically in the area
/// "内容". The name "-1" stands for none.
void initTalk(const Ref<Sprite>& holder, std::string_view name, std::string_view text);

}  // namespace SpeechBox
}  // namespace quorin
