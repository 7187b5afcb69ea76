#pragma once

#include "game/hero/persons/RMBasicPerson.h"
#include "platform/geometry/Matrix.h"

namespace quorin {

/// "Longzi", a cage: it holds a captive monster or ally in a stage until the player breaks it. It is struck
/// and damaged like any fighter, but never moves sideways, is never grabbed or turned, and takes no part in
/// the AI's choices. Its death frees the captive, and it shatters away from the blow.
class Longzi : public RMBasicPerson {
public:
    /// The name of its child that is drawn behind the captive.
    static constexpr std::string_view kBackName = "bg";

    void construct(const Value& libObj, std::string_view mcName = {}, double scale = 1,
                   bool delayInit = false, bool isInSkeleton = false);
    /// Cages `captive`, in its world, on its lane and at its place.
    void setPerson(const Ref<ZGameSprite>& captive);
    const Ref<ZGameSprite>& getPerson() const { return bp; }
    void die() override;
    void dispose() override;

    /// The captive; null before `setPerson`.
    Ref<ZGameSprite> bp;
    /// The part of the cage behind the captive, and its transformation inside the cage.
    Ref<DisplayObject> bg;
    Matrix bgSrcMatrix;

protected:
    void hitFin(const Value& cs) override;

private:
    void moveCheckHandle();
    void release();
};

}  // namespace quorin
