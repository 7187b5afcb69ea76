#pragma once

#include <string>

#include "logic/guide/GuideOverlay.h"

namespace quorin {

class HeadItem;
class HeadSelect;

/// "Zhaomu yindao": the guide to recruiting. On the recruitment screen it points at the partner's head and
/// the recruit button; then it opens the bag and points at that partner's head, the button that sends it into
/// fights and the close button. Each tap it carries out for the player.
class ZMYD : public GuideOverlay {
public:
    static Ref<ZMYD> instance;
    static Ref<ZMYD> getInstance();

    void construct();
    /// Null on a guide that has ended.
    Value show();
    void dispose() override;

    /// The layout of the screen being guided, and the screen that its key returned: the recruitment screen,
    /// then the bag.
    Ref<Sprite> zui;
    Value ed;
    /// The partner that the guide is about.
    std::string gid;
    /// The partner's head while a step points at it.
    Ref<HeadItem> findHead;
    /// The pending step run.
    int delayID = 0;

private:
    void chooseGid();
    void screenReady(const Value& layout);
    void recruitClosed();
    void libraryArrived() override;
    /// A step run 100 ms later; a newer request replaces the pending one.
    void requestStep();
    void runStep();
    void headStep();
    Ref<HeadItem> recruitHead(const Ref<HeadSelect>& heads);
    void recruitStep();
    void openBag();
    void bagReady(const Value& layout);
    void bagSettled(const Value& layout);
    Ref<HeadItem> bagHead() const;
    /// Points at the control of `path` in the layout, or gives up.
    void pointAt(std::initializer_list<std::string_view> path, std::string_view symbol, std::string_view text,
                 bool isCentre);
    void hit() override;
    void stopListening();

    Ref<EventDispatcher> recruit_;
    int bagTimer_ = 0;
    int settleTimer_ = 0;
};

}  // namespace quorin
