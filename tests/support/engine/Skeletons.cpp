/*
 * Builds a loaded skeleton entry in memory from two JSON texts, one for the figure and one for its
 * frames and labels, and a plain texture of 8 by 8 as the atlas page. The animation names in the
 * first text and the labels in the second have to agree.
 */
#include "support/engine/Skeletons.h"

#include "platform/gpu/Texture.h"
#include "platform/skeleton/SkeletonAtlas.h"
#include "runtime/codec/Json.h"

namespace quorin::test {
namespace {

// Up is negative. The body covers y from -90 to 0 and the head from -120 to -90, which makes 120
// in height. The arm turns about its upper end at -80.
constexpr std::string_view kFigure = R"({
  "bones": [{"name": "feet"}, {"name": "arm", "parent": "feet", "y": -80}],
  "slots": [{"name": "body", "bone": "feet", "shows": "part", "color": "#3060c0"},
            {"name": "head", "bone": "feet", "shows": "part", "color": "#f0c090"},
            {"name": "arm", "bone": "arm", "shows": "part", "color": "#e04030"}],
  "skins": {"default": {"body": {"part": {"y": -45, "width": 40, "height": 90}},
                        "head": {"part": {"x": 5, "y": -105, "width": 30, "height": 30}},
                        "arm": {"part": {"y": 30, "width": 10, "height": 60}}}},
  "animations": {"idle": {"duration": 0.4},
                 "swing": {"bones": {"arm": {"angle": [[0, 0], [0.4, -180]]}}},
                 "fall": {"bones": {"feet": {"angle": [[0, 0], [0.4, -90]]}}},
                 "empty": {}}
})";

// `end` is the first frame after a label. Four frames of 0.1 s match the 0.4 s that the animations
// above last.
constexpr std::string_view kEntry = R"({
  "fps": 0.1, "totalFrame": 12,
  "labels": [{"label": "idle", "rname": "待机", "begin": 0, "end": 4},
             {"label": "swing", "begin": 4, "end": 8},
             {"label": "fall", "begin": 8, "end": 12, "noLoop": true}]
})";

}  // namespace

Value skeletonEntry(std::string_view more) {
    const Value pages = Value::record({{"page", Texture::fromColor(8, 8)}});
    const Value entry = json::parse(kEntry);
    entry.set("j", kFigure);
    entry.set("skeletonAtlas", make<SkeletonAtlas>(R"({"part": {"page": "page"}})", pages));
    // Comes last so that `more` wins. A key is replaced whole: new `labels` drop all three above.
    for (const auto& [key, value] : json::parse(more).entries()) entry.set(key, value);
    return entry;
}

}  // namespace quorin::test
