#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Object.h"

namespace quorin {

struct HitArea;
class Sprite;
class ZGameSprite;
class ZParticle;
class ZWorld;
class ZWorldMCHitCheck;

/// The scene's one hit test: offers an attack box of one actor to the scene areas, to the attack boxes of the
/// others (a clash) and to their body boxes, nearest first, and tells whom it struck.
///
/// A hit entry is a record {zgs: the actor, o: its struck body box, hitTime: game clock, hitNum}; an actor
/// that was tried and not struck has no `o` and no `hitTime`. The caller keeps the entries in its list of
/// past hits, which a check reads and takes entries out of.
class GameHitCheck : public Object {
public:
    /// While set, nothing is hit. Story rows switch it.
    static inline bool banCheckPoint = false;

    void construct(const Ref<ZWorld>& world);
    void dispose() override;

    /// The box placed where the attacker stands. A list of hit entries, or null.
    Value check(const Value& box, const Ref<ZGameSprite>& attacker, const Value& passHits = {},
                const Value& group = {});
    /// The rectangle from (x, y) to `p`, or without `p` the point (x, y). `group` defaults to the
    /// attacker's, and `hi` is the least time between two hits on one actor.
    Value checkPoint(std::optional<Point> p, double x, double y, const Value& box,
                     const Ref<ZGameSprite>& attacker, const Value& passHits = {}, const Value& group = {},
                     double hi = 0, bool isPoint = false);

    /// Whether the box would reach a body box of the target just now.
    static bool checkTarget(const Value& box, const Ref<ZGameSprite>& attacker,
                            const Ref<ZGameSprite>& target);
    /// Whether two records {x, y, x2, y2} overlap.
    static bool checkObject(const Value& a, const Value& b);

    /// A new record of a burst of sparks, its lengths at that scale.
    static Value getPobj(double scale);
    /// A burst in `layer`, whose particles stop at the line `floor` of the layer. `dir` 1 or -1 sends them
    /// all one way.
    static Ref<ZParticle> showSparkByPoint(double x, double y, double scale, double floor,
                                           const Ref<Sprite>& layer, int num = 50,
                                           std::string_view textures = "光点",
                                           std::string_view color = "0xff6600",
                                           std::string_view blend = "add", double smax = 0.6,
                                           double smin = 0.1, int dir = 0);
    /// A burst at the middle of the actor's body.
    static Ref<ZParticle> showSpark(const Ref<ZGameSprite>& actor, int num = 50,
                                    std::string_view textures = "光点", std::string_view color = "0xff6600",
                                    std::string_view blend = "add", double smax = 0.6, double smin = 0.1,
                                    int dir = 0);
    /// Blades that meet: a ripple, a clang, a shake, sparks and a buzz.
    static void collisionEffect(const Ref<ZGameSprite>& actor);

    Ref<ZWorld> world;

private:
    /// The stamps of a box, one for each actor that has checked it.
    struct BoxStamps {
        Value box;
        std::vector<std::pair<Weak<ZGameSprite>, double>> byAttacker;
    };

    bool isThrottled(const Value& box, const Ref<ZGameSprite>& attacker);
    void orderByDistance(const Ref<ZGameSprite>& attacker);
    void checkSceneAreas(const HitArea& rect, const Value& box, const Ref<ZGameSprite>& attacker, double hi);
    /// True when the clash ends the check.
    bool checkClashes(const HitArea& rect, const Value& box, const Ref<ZGameSprite>& attacker,
                      const std::string& group, const std::vector<Ref<ZGameSprite>>& actors);
    Value checkHits(const HitArea& rect, const Value& box, const Ref<ZGameSprite>& attacker,
                    const std::string& group, const std::vector<Ref<ZGameSprite>>& actors,
                    const Value& passHits, double hi, bool isPoint);
    void drawDebugRect(const HitArea& rect) const;

    /// Wall clock, by box; each attacker has its own, so that actors of one clip do not hold each other up.
    std::unordered_map<const Counted*, BoxStamps> pCheckTime;
    Ref<ZWorldMCHitCheck> mcHitCheck;
};

}  // namespace quorin
