#pragma once

#include "movie/clip/ClipFrames.h"
#include "movie/clip/ZClip.h"

namespace quorin {

class LargeImage;
class ZEmitterSystem;
class ZShap;
class ZSprite3D;
class ZTextField;

/// What a clip keeps for one of its layers: at most one display of each kind. One that a frame does not need
/// leaves the display list and waits here for the next item of its kind.
struct ClipLayer final : Counted {
    /// Those that exist, in the order in which they count as the one that the layer shows.
    std::vector<Ref<DisplayObject>> displays() const;

    /// The item that was applied last.
    Value applied;
    /// The link name of `img`, for as long as the next plain item of that name need only move it. Such
    /// items are noted in the picture's `cfo` alone.
    Text movingLink;

    Ref<ZImage> img;
    Ref<ZClip> mc;
    Ref<LargeImage> li;
    /// The particle emitter.
    Ref<ZEmitterSystem> pdc;
    /// The vector drawing.
    Ref<ZShap> c;
    Ref<ZTextField> tf;
    Ref<ZSprite3D> sp3d;
    /// The circular wipe that stands in for the layer's display.
    Ref<DisplayObject> wipe;
    /// Never shown. It wears the layer's pixel mask, which would be drawn once nothing else did.
    Ref<DisplayObject> maskWearer;
    /// Finishing has moved or stretched the display, which therefore is not where its last matrix put it.
    bool isDisplaced = false;
};

/// One walk over a clip's layers, which brings their displays to the clip's frame.
class ZClip::LayerPass {
public:
    LayerPass(ZClip& clip, bool isInit);

    /// Applies the layers that are left, then runs the frame's actions.
    void run();

private:
    class Suspended;

    /// The items that a merge library has for this frame.
    struct Merge {
        Value libObj;
        Ref<const ClipFrames> frames;
        std::span<const LayerItem> items;
    };
    /// The layer being applied.
    struct Job {
        ClipLayer& layer;
        int index;
        const LayerItem& item;
        /// The item's library, and the name to look for there; a link rule may have replaced both.
        Value libObj;
        Text linkName;
        /// A link colour has claimed the picture; the picture is drawn without blending.
        bool isTinted = false;
        bool isOpaque = false;
    };
    /// A display that masks the next ones of this pass.
    struct Mask {
        Ref<DisplayObject> display;
        Ref<ClipLayer> layer;
        double remaining = 0;
        MaskKind kind = MaskKind::alpha;
        bool isInUse = false;
    };

    // LayerPass.cpp
    void collectMerges();
    void movePictures();
    bool applyLayer(int index);
    void keepLayer(ClipLayer& layer);
    void changeLayer(Job job);
    void stepNested(const Ref<ZClip>& mc);
    void finish();

    // LayerKinds.cpp
    bool showLink(Job& job);
    Value findTexture(const Job& job) const;
    void showPicture(Job& job, const Ref<Texture>& texture);
    void tintPicture(Job& job);
    void showEmitter(const Job& job);
    Ref<ZEmitterSystem> adoptEmitter(const Job& job, bool isBound);
    bool showTiledPicture(const Job& job);
    bool spawnProp(const Job& job);
    void showEffectProp(const Job& job);
    void showNestedClip(const Job& job);
    Ref<ZClip> makeNestedClip(const Job& job) const;
    void startNestedClip(const Ref<ZClip>& mc);
    void showDrawing(const Job& job);
    void showText(const Job& job);
    template <class Display>
    void enrol(const Job& job, const Ref<Display>& display) const;
    void place(const Job& job, DisplayObject& display) const;
    void takeOff(ClipLayer& layer, const Ref<DisplayObject>& display) const;
    void takeOffNestedClip(ClipLayer& layer) const;
    void takeOffAllBut(ClipLayer& layer, const Ref<DisplayObject>& kept);
    void letEmitterLeave(const ClipLayer& layer, bool fromAnyParent);

    // Finishing.cpp
    void finishDisplay(const Job& job);
    void applyStyle(const Job& job, DisplayObject& display) const;
    void apply3D(const Job& job, const Ref<DisplayObject>& display) const;
    void applyMask(DisplayObject& display);
    static void preparePixelMask(const Mask& mask);
    void readMaskTable(const Job& job, const Ref<DisplayObject>& display);
    void applyName(const Job& job, const Ref<DisplayObject>& display);
    Ref<DisplayObject> putOnWipe(const Job& job, const Ref<DisplayObject>& display) const;
    void takeOffWipe(ClipLayer& layer);
    void applyLinkRules(const Ref<DisplayObject>& display) const;
    bool isInJpgGroup(Key libName) const;

    ZClip& clip_;
    Ref<const ClipFrames> frames_;
    std::span<const LayerItem> items_;
    bool isInit_;
    /// No skin, rule, tint or mask table has a say in how a picture looks.
    bool isBare_;
    int next_ = 0;
    std::vector<Merge> merges_;
    Stepped stepped_;
    std::vector<Ref<ZEmitterSystem>> leaving_;
    Mask mask_;
    /// Masks are inverted (fanxiang) from here on.
    bool isFXMask_ = false;
    /// How far the wipe that was just taken off had come.
    double wipeRatio_ = kNaN;
};

}  // namespace quorin
