#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class Xml;

/// A box that shows a spinner until a library's picture or clip is loaded, and then that.
class DisplayLoading : public Sprite {
public:
    /// Shows what a rich text's `img` element names.
    void showXML(const Ref<Xml>& xml, const MaybeText& res_path = {});
};

}  // namespace quorin
