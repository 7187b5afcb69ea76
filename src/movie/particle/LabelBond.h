#pragma once

#include <string>

#include "runtime/Function.h"

namespace quorin {

class DisplayObject;
class Tween;
class ZClip;

/// What ties a particle effect to the clip that started it and, for a record with `fld`, to that clip's
/// label.
class LabelBond {
public:
    const Ref<ZClip>& host() const { return host_; }
    /// Whether `zm` is the host, and its label the recorded one. Without a bond, no label was recorded.
    bool isUnchanged(const Ref<ZClip>& zm) const;

    /// Takes a new host, or none, and forgets the label.
    void setHost(const Ref<ZClip>& zm);
    /// Records the host's label, if there is a host, and has `listener` hear of its labels and its disposal.
    void bind(const Function& listener);
    /// For that listener: true once the host has left the label, after which it is heard no more.
    bool breaks();
    void stopListening();

    /// Fades the effect away and then disposes it.
    void fadeOut(const Ref<DisplayObject>& effect);
    void cancelFade();
    /// Lets go of everything.
    void release();

private:
    Ref<ZClip> host_;
    std::string label_;
    Function listener_;
    Ref<Tween> fade_;
};

}  // namespace quorin
