#pragma once

#include <map>
#include <unordered_map>
#include <unordered_set>

#include "movie/clip/ZClip.h"

// The state and the steps that only one facet of a clip uses. A clip that never meets a facet does not carry
// it; one that has keeps it until it is freed, since any step may dispose the clip through a listener.

namespace quorin {

class FollowTileX;

/// A name that is no blend mode leaves the display as it is.
inline void trySetBlendMode(DisplayObject& display, std::string_view name) {
    if (const auto mode = BlendMode::find(name)) display.setBlendMode(*mode);
}

/// Recorded colours, link colours, image groups and hidden pictures.
struct ZClip::Tints {
    /// Tints the pictures whose link name contains `imgLinkName`.
    struct LinkColor {
        std::string imgLinkName;
        uint32_t col;
        std::string blendMode;
    };
    struct Format {
        uint32_t color;
        BlendMode blendMode;
    };
    struct GroupProperty {
        uint32_t col;
        double al;
        std::optional<BlendMode> b;
    };
    /// The filter of an image group, what it is a copy of, and the one picture that carries it.
    struct FilterItem {
        const Ref<Filter>& source() const { return srcFF ? srcFF : ff; }
        void takeOff();
        void dispose();

        Ref<Filter> ff;
        Ref<Filter> srcFF;
        Ref<ZImage> pimg;
    };
    using GroupFilters = std::map<std::string, FilterItem, std::less<>>;

    explicit Tints(ZClip& owner) : clip(owner) {}

    void backColor();
    void formatLinkColor();
    void formatLinkVisible();
    void hide(Ref<List>& list, std::string_view linkName);
    bool hides(std::string_view linkName) const;
    /// The `groupName` of the atlas page that the picture came from.
    Value imageGroupOf(const ZImage& img) const;
    void formatGroupFilter();
    void updateGroupFilter(const GroupFilters& parentFilters);
    static FilterItem cloneFilterItem(const FilterItem& o);
    static void updateFilterItem(FilterItem& copy, const FilterItem& parentItem);

    ZClip& clip;
    /// The colours that the clip's own tint covers.
    std::unordered_map<Ref<DisplayObject>, uint32_t> colorCatchV;
    /// The last request for each link text, as {col, bm, imgLinkName}.
    Value imgLinkColorCatch;
    /// What the pictures looked like before a link colour took them.
    std::unordered_map<Ref<ZImage>, Format> srcFromatCatch;
    std::map<std::string, GroupProperty, std::less<>> imgGroupPropertyCatch;
    GroupFilters imgGroupFilterCatch;
    /// The pictures that were given a group's filter, and those that were hidden.
    std::unordered_set<Ref<ZImage>> filterImgCatch;
    std::unordered_set<Ref<ZImage>> formatImgVisibleCatch;

    // These three are shared with the nested clips.

    std::shared_ptr<std::vector<LinkColor>> imgLinkNameColor;
    /// The link texts that are hidden for the current label, and until told otherwise.
    Ref<List> hiddenImgLV;
    Ref<List> hiddenImgV;
};

/// The kept, named and following effects, with their timers. `p` is an effect's property record, and its
/// identity is what ties the frames that show one effect together.
struct ZClip::Effects {
    struct Shown {
        Value p;
        Ref<ZClip> mc;
    };
    /// What is remembered of a record; holding the record keeps its identity its own.
    template <class T>
    using ByRecord = std::unordered_map<Ref<Counted>, T>;

    explicit Effects(ZClip& host) : clip(host) {}

    void show(const Value& entry, Stepped& stepped);
    bool hasTrail(const Value& p);
    Value libraryFor(const Value& libName, const Value& p) const;
    bool continueKept(const Value& p);
    bool isTooSoon(const Value& p) const;
    bool continueNamed(const Value& libObj, const Value& entry, const Value& p, Stepped& stepped);
    void applyOverride(const Value& libName, ZClip& effect) const;
    void coverScreen(const Ref<ZClip>& effect) const;

    Ref<ZClip> createEffect(const Value& e_libObj, const Value& e_o, const Value& p);
    void keep(const Ref<ZClip>& effect, const Value& p);
    void setEffectProperty(const Value& p, const Ref<ZClip>& effectMC);
    void placeInside(const Value& p, const Ref<ZClip>& effect);
    void placeOnFloor(const Value& p, const Ref<ZClip>& effect);
    bool placeBeside(const Value& p, const Ref<ZClip>& effect) const;
    /// Sets a matrix even if it is the one that was set last: the effect has been moved or flipped since.
    static void setMatrix(ZClip& effect, const Matrix& matrix);
    static void setPlacement(ZClip& effect, const Value& p);
    void appendHostMatrix(ZClip& effect) const;
    void formatFollow();

    void disposeOnComplete(ZClip& effect) const;
    bool playEndLabel(ZClip& effect, std::initializer_list<Key> labels) const;
    /// Lets an effect play its way out, or disposes it when it has no label for that.
    void endEffect(const Ref<ZClip>& effect);
    void forgetKept(const Ref<ZClip>& effect);
    void disposeEffect(const Ref<ZClip>& zmc);
    void stopFld(bool isDispose = false);

    ZClip& clip;
    /// The effects that are kept from frame to frame. A label change ends effects only once one was asked
    /// for.
    std::vector<Shown> flD;
    bool keepsEffects = false;
    /// When each record last made an effect, and the timer that ends its effect.
    ByRecord<double> rcD;
    ByRecord<int> ded;
    /// The live effects by name, and the names that were made since the last label change.
    std::map<std::string, Ref<ZClip>, std::less<>> cEffectObj;
    std::unordered_set<std::string> labelCNameCatch;
    std::vector<Shown> followArr;
    /// The floor trails that grow as the clip moves.
    std::vector<Ref<FollowTileX>> ftxCatch;
};

/// The particle systems that react to the clip's moves or have left it.
struct ZClip::Particles {
    explicit Particles(ZClip& host) : clip(host) {}

    void start(const Value& item);
    void moveFollowers();
    void setParticleFloor(ZParticle& zp) const;
    void splitDisplayParent(const Ref<DisplayObject>& d) const;

    ZClip& clip;
    /// The items that emit whenever the clip moves.
    std::vector<Value> movePeoCatch;
    /// Of the systems that were moved out to the clip's parent: those that follow, and those known by name.
    std::vector<Ref<ZParticle>> followPeo;
    std::map<std::string, Ref<ZParticle>, std::less<>> splitParentCatch;
    /// Tells this clip's systems from those of the other clips in the same parent.
    std::string zpTmpName;
    /// The timers of the refresh that is due after a move, or 0; and when the last one ran.
    int delayMovePeoX = 0;
    int delayMovePeoY = 0;
    double parentCreatTime = kNaN;
};

/// The displays that follow the clip in its parent.
struct ZClip::BoundDisplays {
    struct Entry {
        Ref<DisplayObject> d;
        Point p;
        bool isBehind;
        bool isBindIndex;
    };

    std::vector<Entry> bindDisplayV;
};

/// What follows the record's binding points.
struct ZClip::BindingPoints {
    /// An effect `mc`, a floor trail `ftx` or, with neither, a stream of particles.
    struct Bound {
        Value p;
        Ref<ZClip> mc;
        Ref<FollowTileX> ftx;
        /// The effect's offset from the point and its unscaled width, both taken at its first placement.
        std::optional<Point> offset;
        double srcW = kNaN;
    };

    explicit BindingPoints(ZClip& host) : clip(host) {}

    void add(Bound bound) { bindEffectArr.push_back(std::make_shared<Bound>(std::move(bound))); }
    static void moveEffect(Bound& bound, const Value& point);
    void emitBurst(const Value& item) const;
    void disposeBind(const std::shared_ptr<Bound>& bo);

    ZClip& clip;
    std::vector<std::shared_ptr<Bound>> bindEffectArr;
};

/// The displays that areas have asked for.
struct ZClip::AreaDisplays {
    struct Entry {
        Value area;
        /// Null where the id names nothing, so that it is not tried again.
        Ref<DisplayObject> zcs;
    };

    std::vector<Entry> a_o_catch;
};

}  // namespace quorin
