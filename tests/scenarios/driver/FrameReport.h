#pragma once

#include <string>

namespace quorin::play {

/// Measures the frames of one run of the game for the frame benchmark: what each frame's game logic cost the
/// game thread, leaving out the frames under the loading overlay, and the peak memory of the process; and
/// what each stretch under the overlay cost, for timing loads. It is on when the variable
/// ASHVALE_FRAME_REPORT names a file, to which the run's figures are added at its end.
namespace frames {

void startIfAsked();
/// The scenario's command that the frames to come belong to, for naming where the longest ones were.
void setCommand(const std::string& command);
void writeReport();

}  // namespace frames

}  // namespace quorin::play
