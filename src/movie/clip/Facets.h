#pragma once

#include "movie/clip/ZClip.h"

// The state that only one facet of a clip uses. A clip that never meets the facet does not carry it.

namespace quorin {

/// Recorded colours, link colours, image groups and hidden pictures.
struct ZClip::Tints {};

/// The kept, named and following effects, with their timers.
struct ZClip::Effects {};

/// The particle systems that react to the clip's moves or have left it.
struct ZClip::Particles {};

/// The displays that follow the clip in its parent.
struct ZClip::BoundDisplays {};

/// What follows the record's binding points.
struct ZClip::BindingPoints {};

/// The displays that areas have asked for.
struct ZClip::AreaDisplays {};

}  // namespace quorin
