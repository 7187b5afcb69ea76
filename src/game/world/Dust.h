#pragma once

#include <vector>

#include "movie/display/ZQuadBatch.h"
#include "platform/geometry/Matrix.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class Event;
class Image;
class Texture;

/// Dust that drifts in a scene area while the area is on the screen: faint specks of one picture, drawn as
/// one batched mesh, that drift down and right, fade out and are born again elsewhere in the area.
class Dust : public ZQuadBatch, public Animatable {
public:
    static constexpr int kSpecks = 500;

    /// Every live dust checks again whether its area is on the screen.
    static void checkDust();
    static const std::vector<Ref<Dust>>& dustCatch();

    void construct();
    void dispose() override;
    void advanceTime(double time) override;
    /// The area's size; nothing is scaled.
    double width() const override { return w_; }
    double height() const override { return h_; }
    void setWidth(double width) override;
    void setHeight(double height) override;
    void setDisable(bool isDisabled);

    bool isOut() const { return isOut_; }
    bool isRunning() const { return isStarted_; }
    double maxWH() const { return maxWH_; }

    /// How many specks a field has.
    int fcNum = kSpecks;

private:
    struct Speck {
        double x;
        double y;
        double speedX;
        double speedY;
        double al;
        double m_a;
        Matrix m;
    };

    void addedToStage(const Event& event);
    void tryStart();
    void seed(Speck& speck) const;
    void checkVisible();

    double w_ = 0;
    double h_ = 0;
    bool hasWidth_ = false;
    bool hasHeight_ = false;
    Ref<Texture> d_t_;
    Ref<Image> tmpImg_;
    std::vector<Speck> fcArr_;
    double maxWH_ = 0;
    double parentTime_ = -1e300;
    double sw_ = 0;
    double sh_ = 0;
    bool isOut_ = true;
    bool disable_ = false;
    bool isStarted_ = false;
    bool isOnClock_ = false;
};

}  // namespace quorin
