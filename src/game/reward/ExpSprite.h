#pragma once

#include <string_view>
#include <vector>

#include "platform/geometry/Point.h"
#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class DisplayObject;
class Image;
class MeshBatch;

/// What an orb of `ExpSprite` is made with besides its batch and start point.
struct OrbOptions {
    uint32_t color = 0xFFFFFF;
    double scale = 1;
    int imageNum = 5;
    /// Null is the player's actor at the time the orb is made.
    Ref<DisplayObject> followD;
    Function finRet;
    std::vector<Value> argas;
    std::string_view libName = "effect";
    std::string_view picName = "光点";
    /// 1 bursts in any upward direction, 2 straight up.
    int randType = 1;
};

/// An orb of experience on its way to the hero: a glowing head and a trail of smaller images, drawn into the
/// draw batch of its layer. It bursts out, slows, then homes on the display that it follows. On arrival it
/// grants its experience, runs its item's skill, or calls its owner back.
class ExpSprite : public Object {
public:
    /// Where the orb's burst points.
    static constexpr int kBurstScatter = 1;
    static constexpr int kBurstUp = 2;

    using Options = OrbOptions;

    /// Presents the hero's new level.
    static void userLevelUPLogic();

    /// The experience that orbs have added on fight stages since the last settlement took it: it is the
    /// fight's own tally, shown early, and not a gain beside it.
    static inline double fightStageExp = 0;

    void construct(const Ref<MeshBatch>& mb, Point p, const Options& options = {});
    /// One frame: moves the orb and draws it into its batch.
    void flush();
    void dispose() override;

    /// The experience amount, an item row, or nothing.
    Value obj;
    Ref<MeshBatch> mb;
    Ref<DisplayObject> followD;
    Function finRet;
    std::vector<Value> argas;
    bool isFin = false;
    /// 1 until it arrives, then falling to 0, which means finished.
    double al = 1;
    /// It followed the player's actor from the start.
    bool isForPlayer = false;

    Point headPosition() const;

private:
    struct Trail {
        Ref<Image> image;
        Point at;
    };

    static std::vector<Ref<Image>> makeImages(const Options& options, double& arrivalWidth);
    void burstStep(double now);
    void homeStep(double now);
    std::optional<Point> targetPoint() const;
    void fin();
    void grantExperience() const;

    static inline double srcS_ = kNaN;

    std::vector<Trail> trail_;
    double vx_ = 0;
    double vy_ = 0;
    double burstEnd_ = 0;
    double fraction_ = 0.01;
    double lastChange_ = 0;
    double arrivalWidth_ = 0;
};

}  // namespace quorin
