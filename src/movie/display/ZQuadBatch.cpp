/*
 * Registers the batch and its methods in the class table, where the alpha of both adding methods
 * defaults to 1, as in the C++ signatures.
 */
#include "movie/display/ZQuadBatch.h"

#include "runtime/ClassInfo.h"

namespace quorin {
namespace {

const auto kClass = defineClass<ZQuadBatch, MeshBatch>("movie.display.ZQuadBatch")
                        .constructor<>()
                        .method("reset", &ZQuadBatch::reset)
                        .method("addImage", &ZQuadBatch::addImage, {{}, 1})
                        .method("addQuadBatch", &ZQuadBatch::addQuadBatch, {{}, 1});

}  // namespace
}  // namespace quorin
