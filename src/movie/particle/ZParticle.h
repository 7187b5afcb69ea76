#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class ZClip;

/// A system of picture particles, made from a designer's particle record. It raises
/// `ZClip::EVENT_MC_DISPOSE` when it is disposed.
class ZParticle : public Sprite {
public:
    /// False when it runs for that clip and label already, or the record holds it back.
    bool start(const Value& record, const Ref<ZClip>& host = nullptr);
    /// Adds particles at the record's point of the host, and keeps those that it has.
    void addStart(const Value& record, const Ref<ZClip>& host);

    /// The record of the last start.
    Value pobj;
    /// Where its particles land, in its own space; NaN for nowhere.
    double floorY = kNaN;
    bool isBomb = false;
    /// Its host's label has ended, and it with it.
    bool isLabelModifyDispose = false;
};

}  // namespace quorin
