#pragma once

#include "movie/particle/LabelBond.h"
#include "platform/display/Sprite.h"

namespace quorin {

/// A particle effect made of small clips, each picked, turned, scaled and paced at random, and replaced by
/// another when it has played. See docs/particles.md for its record.
class ZParticleClip : public Sprite {
public:
    void construct();
    /// Also leaves its parent.
    void dispose() override;
    bool isDispose() const { return isDisposed(); }

    /// Loads the record's library, and then adds `num` clips to those that it has. Nothing happens when it
    /// runs already for this host and its label.
    void start(const Value& obj, const Ref<ZClip>& zm = nullptr);

private:
    void loadRet(double progress);
    void addParticle();
    void completeHandle(const Event& event);
    void labelHandle();

    Value obj_;
    std::string libName_;
    LabelBond bond_;
};

}  // namespace quorin
