#pragma once

#include <string_view>

#include "runtime/Object.h"

namespace quorin {

class DisplayLoader;
class Image;
class LoadFile;
class TextField;

/// The notice that covers the game while its textures are being restored.
class TextureRestoryDisplay : public Object {
public:
    static Ref<TextureRestoryDisplay> getInstance();

    void show();
    /// Ignored unless it is showing.
    void showLabel(std::string_view str);
    void close();
    bool isShowing() const { return isShowing_; }

private:
    void loadRet(int result, const Ref<DisplayLoader>& loader, bool isLoadTmp);
    void showPicture();

    static Ref<TextureRestoryDisplay> instance;

    Ref<LoadFile> lf_;
    Ref<Image> picture_;
    Ref<TextField> label_;
    bool isShowing_ = false;
};

}  // namespace quorin
