#pragma once

#include "runtime/Ref.h"

namespace quorin {

class Texture;

/// The small drawn textures that every book shares. Each is made when first asked for, and forgotten when the
/// asset manager lets go of everything.
namespace BookTextures {

/// The curl mask: the left half of an opaque disc of radius 50, its straight edge on the right, 50 by 100.
Ref<Texture> alignT();
/// The highlight on a turning flap: a horizontal gradient of white, 126 by 200.
Ref<Texture> shadowF();
/// The shadow on the page beneath: a horizontal gradient of black, 100 by 100.
Ref<Texture> shadowFR();

}  // namespace BookTextures

}  // namespace quorin
