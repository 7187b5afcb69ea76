#pragma once

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/geometry/Point.h"

namespace quorin {

class Image;
class LoadEntry;
class Quad;
class TextField;
class Texture;

/// A developer's viewer that pages through every texture page the asset manager holds, largest first, with
/// its size and the GPU memory it takes. A tap shows the next page, a long drag closes it.
class ViewTexture : public Sprite {
public:
    static Ref<ViewTexture> instance;
    static Ref<ViewTexture> getInstance();

    void construct();
    /// Over the game, at the page it was on.
    void show();
    void dispose() override;

    /// A byte count as the viewer writes it: "B", "KB" or "MB", with two decimals.
    static std::string formatMemory(double bytes);

    struct Page {
        Ref<Texture> t;
        Ref<LoadEntry> o;
        /// NaN when it was not measured.
        double gpuMemory;
    };
    const std::vector<Page>& pages() const { return pages_; }
    int i = 0;
    /// The caption.
    const Ref<TextField>& caption() const { return caption_; }
    const Ref<Image>& picture() const { return picture_; }

private:
    void collectPages();
    void showPage();
    std::string captionText(const Page& page) const;
    void placePicture();
    void touchHandle(const Event& event);

    Ref<Quad> backdrop_;
    Ref<TextField> caption_;
    Ref<Image> picture_;
    std::vector<Page> pages_;
    Point touchStart_;
};

}  // namespace quorin
