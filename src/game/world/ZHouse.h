#pragma once

#include "platform/display/Sprite.h"

namespace quorin {

class ZClip;
class ZGameClip;

/// The inside of a home: one scene clip fitted to the screen's width and centred in its height, with named
/// areas where characters are stood. It stands in for a world on home stages.
class ZHouse : public Sprite {
public:
    /// The live house, set by the newest one and cleared by its disposal.
    static inline Ref<ZHouse> instance;

    /// `libObj` is a library or the name of a loaded one; no `mcName` means "root".
    void construct(const Value& libObj, std::string_view mcName = {});
    void setMovieObject(const Value& libObj, std::string_view mcName = {});
    /// Stands a character in the area named `position`, or at its stored place, once its library is
    /// there; then `addFin(character or null, ...argas)`.
    void addPersion(const Value& libObj, const Value& position, const Function& addFin = nullptr,
                    const Value& argas = nullptr);
    Value getCurrArea() const { return areas_; }
    /// The last area of that id, or null.
    Value getAreaByName(const Value& name) const;
    /// A direct child first, then the child containers depth first, the last child first.
    Ref<DisplayObject> getChildByNameRecursion(std::string_view name, const Ref<Sprite>& recSp = nullptr);
    double width() const override { return w_; }
    void setWidth(double width) override;
    double height() const override { return h_; }
    void setHeight(double height) override;
    void dispose() override;

    Value libObj;
    std::string mcName;
    Value mcObj;
    /// The character stood in "位置1".
    Ref<ZGameClip> defaultD;

private:
    void layout();
    void place(const Value& library, const Value& position, const Function& addFin, const Value& argas);
    void bubbleHandle(const Event& event);

    Ref<ZClip> clip_;
    Value areas_;
    double w_ = kNaN;
    double h_ = kNaN;
    double naturalW_ = 0;
    double naturalH_ = 0;
};

}  // namespace quorin
