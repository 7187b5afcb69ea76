#pragma once

#include "platform/geometry/Matrix.h"
#include "runtime/Value.h"

namespace quorin {

class ZClip;

/// What frame clips and skeleton clips read alike in the effect entries {libName, mcName, p} of their frames.
/// `p` is the entry's property record.
namespace EffectRecord {

/// Fills in the position, scale and rotation that the record leaves out.
void writeDefaultPlace(const Value& p);
void writeDefaultAlpha(const Value& p);
/// From `a`, `b`, `c`, `d`, `x` and `y`.
Matrix matrixOf(const Value& p);

/// Whether the entry is an object for the actor to spawn, and no effect.
bool isProp(const Value& p);
/// The data of the `ZClip::EVENT_MC_PROP` that asks for it.
Value propRequest(const Value& libObj, const Value& entry);

/// Plays the label with which an effect that stays for a while begins, if it has one.
void playOpeningLabel(ZClip& effect);

}  // namespace EffectRecord
}  // namespace quorin
