#pragma once

#include <set>
#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

class Quad;
class Tween;
class ZClip;

/// The half-dark cover with a spinner that takes every touch while a request is under way. It lies above the
/// whole root, outlives scene changes, and stays for as long as any caller's id is open.
class ZMaskLoading : public Sprite {
public:
    static Ref<ZMaskLoading> instance;
    static Ref<ZMaskLoading> getInstance();

    void construct();
    void dispose() override;

    /// No id is an id like any other, and opening one twice counts once. The last text given is shown.
    void show(std::string_view id = {}, const MaybeText& tipStr = {});
    void close(std::string_view id = {});

private:
    void loadRet(const Value& libObj);
    void showTip();

    Ref<Quad> cover_;
    Ref<ZClip> clip_;
    std::set<std::string> ids_;
    std::string tipStr_;
    Ref<Tween> fade_;
};

}  // namespace quorin
