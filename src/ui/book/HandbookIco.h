#pragma once

#include "movie/clip/ZClip.h"

namespace quorin {

class DisplayLoading;

/// One cell of the summon handbook's grid: the soul's head in its quality frame, a cross while it is dead,
/// and a question mark for a soul that the player has never met.
class HandbookIco : public ZClip {
public:
    void construct(const Value& libObj, std::string_view mcName = "ico");
    void dispose() override;

    /// Binds the cell to the soul "b_" + index.
    void setIcoIndex(int index);
    /// Shows the cell's soul on the content page; nothing without a soul.
    void click();
    void showEffect();

    const Value& soul() const { return soul_; }
    /// The library of a model "library:clip".
    static std::string modelLibrary(std::string_view model) {
        return std::string(model.substr(0, model.find(':')));
    }
    const std::string& soulId() const { return id_; }

private:
    void touchHandle(const Event& event);
    void showQuality(int quality);

    Value soul_;
    std::string id_;
    Ref<DisplayLoading> head_;
};

}  // namespace quorin
