#pragma once

#include <string_view>
#include <vector>

#include "movie/display/ZQuadBatch.h"
#include "platform/display/Sprite.h"
#include "platform/time/AnimationClock.h"

namespace quorin {

class Image;
class Tween;

/// The numbers, combo counters and word pictures that float up over a fight. All of them are stamped into
/// one batch, which is drawn at once and rebuilt every frame.
///
/// The glyphs are pictures of the library "effect": "_0" to "_9" for numbers, "h_0" to "h_9" and "hit"
/// for combo counters, and a word picture under its own text.
class HitTextEffect : public ZQuadBatch, public Animatable {
public:
    /// Shows over `root`.
    void construct(const Ref<Sprite>& root);
    void dispose() override;

    void loadRet(const Value& libObj, const Value& cs = {});
    /// A number is drawn in `color` at the size `scale`; so is a combo counter ("15hit"), untinted; any other
    /// text is a word picture.
    void showEffectText(std::string_view str, double x, double y, uint32_t color = 0xFFFFFF,
                        double scale = 1);
    void advanceTime(double time) override;

    /// The live entries, oldest first.
    int numEntries() const { return static_cast<int>(moveV.size()); }

private:
    struct Entry {
        /// A stamped number or counter and its tween, or a word picture.
        Ref<MeshBatch> d;
        Ref<Tween> tw;
        Ref<Image> i;
        double my = 0;
    };
    struct Request {
        std::string str;
        double x = 0;
        double y = 0;
        uint32_t color = 0xFFFFFF;
        double scale = 1;
    };

    Ref<MeshBatch> stampNumber(std::string_view str, uint32_t color);
    Ref<MeshBatch> stampCombo(std::string_view str);
    Ref<Image> stampImage(Ref<Image>& stamp, Key picture);
    void popBatch(const Ref<MeshBatch>& batch, double x, double y, double scale);
    void popWord(const Ref<Image>& word, double x, double y);
    void fadeOut(const Ref<MeshBatch>& batch);
    void removeBatch(const Ref<MeshBatch>& batch);
    void showOnTop();
    void hide();

    Value libObj;
    std::vector<Request> showCatch;
    std::vector<Entry> moveV;
    Ref<Sprite> root;
    /// The only two stamps: every number digit is drawn with the first, every combo glyph with the second.
    Ref<Image> numImg;
    Ref<Image> hitNum;
    double hitNumScale = kNaN;
    double hitFontScale = kNaN;

    double upNum = 0;
    double numImgH = 0;
    double speed = 0;
    double maxMoveNum = 0;
    double textH = 0;
    double textH2 = 0;
    double space = 0;
};

/// Pops a display handed to it: it grows in with a flash, waits, and falls away.
class HitTextEffect2 : public Sprite {
public:
    void construct(const Ref<Sprite>& root);
    void dispose() override;

    /// `d` is placed in the space of the root already. The direction and the kind do not change the pop.
    void show(const Ref<DisplayObject>& d, int dir = 1, int moveType = 0);

    int numEntries() const { return static_cast<int>(showCatch.size()); }

private:
    struct Entry {
        Ref<DisplayObject> d;
        Ref<Tween> t;
        Ref<Tween> t2;
    };

    void fall(const Ref<DisplayObject>& d);
    void remove(const Ref<DisplayObject>& d);

    Ref<Sprite> root;
    std::vector<Entry> showCatch;
};

}  // namespace quorin
