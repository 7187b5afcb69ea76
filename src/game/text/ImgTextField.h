#pragma once

#include <vector>

#include "game/text/RichMarkup.h"
#include "platform/display/Sprite.h"

namespace quorin {

class Picture;

/// The empty container of an inline picture that the text's owner draws.
class ImgSprite : public Sprite {};

/// Sets a rich text into one picture for `ZTextField`. Inline pictures and the areas of links stay displays
/// of their own, so that they can move and be touched without the text being drawn again.
class ImgTextField : public EventDispatcher {
public:
    void dispose() override;

    /// Raises `ZTextField::EVENT_DISPLAY_IMG` for each picture that the owner draws, and calls the `oninit`
    /// hooks of `scriptObj`. Without a width, nothing wraps and nothing is aligned.
    Ref<Picture> getImgTextFieldBitmapData(std::string_view text, const PageStyle& style,
                                           const MaybeText& res_path = {}, const Value& scriptObj = {});

    /// The pictures and link areas of the last text, each at its place over the picture.
    const std::vector<Ref<DisplayObject>>& showZM() const { return showZM_; }
    /// The last picture of that name, or null.
    Ref<DisplayObject> getChildByName(std::string_view name) const;
    /// Disposes them.
    void clearShowZM();

    /// Some line of the last text was centred or right-aligned.
    bool isHCenter = false;

private:
    class Composer;

    std::vector<Ref<DisplayObject>> showZM_;
};

}  // namespace quorin
