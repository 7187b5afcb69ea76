#pragma once

#include "kiv/kit/Screen.h"

namespace quorin {

class Sprite;
class ZScrollPanel;

/// The reward list: a grid of item frames, the best quality first, with a title, a close button and a
/// confirm button whose label the caller chooses. A tapped frame opens the item's details; the caller hears
/// which button closed the list.
class UIShowProp : public kit::Screen {
public:
    static Ref<UIShowProp> instance;
    static Ref<UIShowProp> getInstance();

    /// A null `label` hides the confirm button. `clickRet(answer, clickArgas...)` hears `ZAlert::OK` or
    /// `ZAlert::CANCEL`. An open list takes the new entries, title and callback.
    Value show(const Value& parr, const Value& label = "确   认", const Value& title = nullptr,
               const Function& clickRet = nullptr, const Value& clickArgas = nullptr);
    /// The entries in the order they are laid out from.
    const Value& entries() const { return entries_; }
    const Ref<Sprite>& frames() const { return frames_; }
    const Ref<ZScrollPanel>& scroller() const { return scroller_; }

protected:
    void build() override;
    void forget() override;

private:
    void layOut();
    void answer(int answer);
    void frameTouch(const Event& event);
    void scrollClick(const Event& event);

    Value entries_;
    Value label_;
    Value title_;
    Function clickRet_;
    Value clickArgas_;
    Ref<Sprite> frames_;
    Ref<ZScrollPanel> scroller_;
    Value bagLib_;
};

}  // namespace quorin
