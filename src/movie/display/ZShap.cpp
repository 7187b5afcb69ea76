/*
 * Enters the shape in the list for the scene change on construction, and takes it out again before
 * the base class disposes.
 */
#include "movie/display/ZShap.h"

#include "runtime/ClassInfo.h"
#include "tooles/util/Lifecycle.h"

namespace quorin {
namespace {

const auto kClass =
    withDisplayLink(defineClass<ZShap, Shape>("movie.display.ZShap")).constructor<>().field("op", &ZShap::op);

}  // namespace

void ZShap::construct() {
    Util::addTurnStageDispose(this);
}

void ZShap::dispose() {
    Util::removeTurnStageDispose(this);
    Shape::dispose();
}

}  // namespace quorin
