#pragma once

#include <vector>

#include "platform/display/Quad.h"

namespace quorin {

class Tween;
class ZWorld;

/// The follow camera of the world: a list of followed displays, one of them the main target. Each time it
/// is asked it works out the camera point and, for a group, the zoom that frames it: the main target always
/// in view with a margin, the nearest other brought in where possible, the zoom following the group's spread
/// within the limits that the scene and the story set. It drives the camera through the world alone.
///
/// A 10 by 10 red square that is never shown; its x and y are the camera point.
class MutilePersonCamera : public Quad {
public:
    /// At the end of every framing that had a main target.
    static constexpr Key EVENT_MOVE = "zmove_camera";
    /// After every change of the followed list.
    static constexpr Key EVENT_MODIFY_CAMERA_NUM = "EVENT_MODIFY_CAMERA_NUM";

    void construct(const Ref<ZWorld>& zw);
    void dispose() override;

    /// Adds or promotes a target. Every call ramps the follow speed up from 0.01 over `tween` seconds.
    void addDisplayObject(const Ref<DisplayObject>& d, double followSpeed = 0.2, bool isSetDefault = false,
                          double tween = 2);
    /// Gives the number of targets left.
    int removeDisplayObjec(const Ref<DisplayObject>& d);
    /// Empties the list; gives [{zg, isMainFollow}] for the followed actors, the last added first.
    Value removeAllFollowCameraDisplay();
    /// Works out and applies the framing.
    void flushCamera();
    bool getIsMainFollow(const Ref<DisplayObject>& d) const;
    int getCameraNum() const { return static_cast<int>(disV.size()); }

    /// It keeps the present zoom and only moves.
    bool stopCameraScale() const { return stopCameraScale_; }
    void setStopCameraScale(bool isStopped) { stopCameraScale_ = isStopped; }
    /// The main target's own frame zoom is in force.
    bool isCameraModify() const;
    bool isFollowCamera() const;

    /// The camera point.
    double x() const override { return x_; }
    double y() const override { return y_; }

    /// The main target; null when none.
    Ref<DisplayObject> followDisplay;
    /// The followed displays, in the order of adding.
    std::vector<Ref<DisplayObject>> disV;
    double followSpeed = 0.2;
    bool isDispose = false;

private:
    double targetX(const DisplayObject& d) const;
    double halfXOf(const DisplayObject& d) const;
    void frameGroup(double cameraY);
    void stopRamp();

    Ref<ZWorld> zw_;
    double x_ = 0;
    double y_ = 0;
    /// Half the world's view width, in whole pixels.
    double checkW_ = 0;
    bool stopCameraScale_ = false;
    /// The last framing centred on the main target because the group did not fit.
    bool isMiddle_ = false;
    Ref<Tween> ramp_;
};

}  // namespace quorin
