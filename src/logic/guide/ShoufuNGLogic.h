#pragma once

#include "logic/guide/GuideOverlay.h"

namespace quorin {

class HandbookIco;

/// "Shoufu nengli": the guide to the taming challenge. It opens the contract book at the partner to tame,
/// points at the partner's icon and then at the challenge button, and starts the fight for the player. The
/// caller waits for the contract book's own "close"; the guide sends none.
class ShoufuNGLogic : public GuideOverlay {
public:
    static Ref<ShoufuNGLogic> instance;
    static Ref<ShoufuNGLogic> getInstance();

    /// The partner that the guide tames.
    static constexpr std::string_view kPartner = "b_2";

    void construct();
    void show();
    void dispose() override;

    bool isShowFin = false;
    Ref<HandbookIco> selectIco;
    /// 0 the icon is next, 1 its page opens, 2 the challenge button is next, 3 the fight starts.
    int clickI = 0;

private:
    void libraryArrived() override;
    void showComplete();
    void iconSelected(const Event& event);
    void bookClosed();
    void tryStep();
    void touchHandle(const TouchEvent& event) override;
    void fadeBubble();
    void bubbleFaded();
    void startFight();
    void stopListening();

    bool isBookClosed_ = false;
};

}  // namespace quorin
