#pragma once

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;

/// Runs the frame scripts of one clip.
class ExecZScript : public Object {
public:
    /// Gives the clip its variables, `zobj`, when it has none.
    void construct(const Ref<DisplayObject>& zmc);
    void exeScript(std::string_view str, int index);
    /// Normal play leaves that frame.
    void frameComplete(int index);
};

}  // namespace quorin
