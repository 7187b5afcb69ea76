#pragma once

namespace quorin {
class BasicPerson;
}

/// How an AI walks a fighter: by the same side keys that a player holds.
namespace quorin::ai {

/// Holds the key of one side, letting go of the other first.
void pressSide(BasicPerson& bp, bool right);
/// Lets go of both side keys.
void releaseSides(BasicPerson& bp);

}  // namespace quorin::ai
