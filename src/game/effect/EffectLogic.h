#pragma once

#include "runtime/Function.h"
#include "runtime/Number.h"
#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class Image;
class Texture;
class RenderTexture;
class Tween;
class ZAssetManager;

/// Lays a snapshot of the screen over it while the scene behind changes, and then wipes or fades that away.
class EffectLogic : public Object {
public:
    /// The brush edge of the wipe, in the resource folder "other".
    static constexpr std::string_view kBrushFile = "shuaxiao.png";
    static constexpr std::string_view kBrushFolder = "other";

    static Ref<EffectLogic> instance;
    static Ref<EffectLogic> getInstance();
    static Ref<ZAssetManager> effectAssetManager;

    /// Takes the snapshot, over an opaque fill when there is a colour.
    void show(double color = kNaN);
    /// Type 0 wipes; any other fades over `time` ms. The callback runs once the snapshot is gone.
    void start(const Function& startFinFun = nullptr, double time = 1000, int type = 0);
    /// Ends the transition at once, and runs the callback.
    void dispose() override;

    /// The snapshot, and the picture of it on top of the display root.
    Ref<RenderTexture> rt;
    Ref<Image> img;
    /// The strip that the wipe erases the snapshot with.
    Ref<Image> shuaImg;
    Ref<Tween> startT;
    Function startFinFun;

private:
    void brushLoaded(const Value& content);
    void buildStrip(const Ref<Texture>& brush);
    void wipe();
    void wipeStep();

    Ref<RenderTexture> stripTexture_;
    Value brushLib_;
    bool isDispose_ = false;
};

}  // namespace quorin
