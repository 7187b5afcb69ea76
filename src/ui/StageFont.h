#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorin {

class DisplayObject;
class Tween;
class ZClip;

/// The title of a stage or a bout: two lines that slide in between two ornaments, hold for a second and slide
/// out. It then disposes itself; a title that is asked for until then is not shown.
class StageFont : public Object {
public:
    static Ref<StageFont> instance;
    static Ref<StageFont> getInstance();

    void construct();
    void dispose() override;
    void show(std::string_view chineseName, std::string_view englishName = {});

private:
    void loadRet(const Value& libObj);
    void addLine(const Value& area, const std::string& text, std::string_view lineName);
    void slideIn(const Ref<DisplayObject>& part, double delay);
    void slideOut(const Ref<DisplayObject>& part);

    std::string chineseName_;
    std::string englishName_;
    Ref<ZClip> clip_;
    /// The part whose exit ends the title.
    Ref<DisplayObject> lastPart_;
    std::vector<Ref<Tween>> tweens_;
};

}  // namespace quorin
