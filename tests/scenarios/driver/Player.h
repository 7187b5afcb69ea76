#pragma once

namespace quorin::play {

/// One run of the game, off screen and on virtual time from `date` on. It reads the scenario's commands from
/// the standard input, and answers each with "ok DATE", "ended DATE" (the game has quit) or "failed WHY".
int playGame(double date, int argc, const char* const* argv);

}  // namespace quorin::play
