/*
 * Fills a speech box's name and line by looking its parts up by name; a missing name field doesn't
 * keep the line from being written.
 */
#include "game/talk/SpeechBox.h"

#include <cmath>

#include "game/talk/LargeTalk.h"
#include "game/text/ZTextField.h"
#include "movie/clip/ZClip.h"

namespace quorin::SpeechBox {
namespace {

constexpr std::string_view kNoName = "-1";

}  // namespace

Ref<Sprite> holderOf(const Ref<Sprite>& box) {
    return LargeTalk::partNamed(box, "talk").as<Sprite>();
}

void initTalk(const Ref<Sprite>& holder, std::string_view name, std::string_view text) {
    if (!holder) return;
    if (const auto nameTf = LargeTalk::partNamed(holder, "名字_txt").as<ZTextField>())
        nameTf->setText(std::string(name == kNoName ? "" : name));
    const auto line = LargeTalk::partNamed(holder, "内容_txt").as<ZTextField>();
    if (!line) return;
    line->setText(std::string(text));
    const Rect area = LargeTalk::areaOf(holder.as<ZClip>(), "内容");
    if (area.height > 0) line->setY(area.y + std::trunc((area.height - line->height()) / 2));
}

}  // namespace quorin::SpeechBox
