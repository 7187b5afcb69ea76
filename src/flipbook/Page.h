#pragma once

#include <string_view>

#include "platform/display/Sprite.h"

namespace quorin {

/// The two faces of a sheet, one lying still and the other in a holder that the curl moves and turns.
class Page : public Sprite {
public:
    void construct(const Ref<DisplayObject>& pa, const Ref<DisplayObject>& pb, double w, double h);

    /// Places the faces and holders for a grabbed corner ("TL", "TR", "BL" or "BR").
    void setCor(std::string_view cor);
    /// Turns the moving holder by twice the direction from the dragged corner to the rest corner.
    void updateRotation(double x, double y);

    /// The moving holder.
    const Ref<Sprite>& target() const { return target_; }
    Point targetPoint() const { return targetPoint_; }
    const Ref<DisplayObject>& pageA() const { return pa_; }
    const Ref<DisplayObject>& pageB() const { return pb_; }
    /// Replaces a face in its holder. The old one is taken out, not disposed.
    void setPageA(const Ref<DisplayObject>& pa);
    void setPageB(const Ref<DisplayObject>& pb);
    /// Puts a face back into its holder, on top.
    void flush_pa();
    void flush_pb();

    /// The moving holder's rotation as computed, not brought into a half turn.
    double _rotation = 0;
    double angle = 0;

private:
    Ref<DisplayObject> pa_;
    Ref<DisplayObject> pb_;
    double wid_ = 0;
    double hei_ = 0;
    /// The front holder and the back holder.
    Ref<Sprite> c_mc1_;
    Ref<Sprite> c_mc2_;
    Ref<Sprite> target_;
    Point targetPoint_;
};

}  // namespace quorin
