#pragma once

#include <string>

#include "logic/guide/GuideOverlay.h"

namespace quorin {

class Handbook;

/// What the two contract-book guides share: they point at the map HUD's bag button, the contract book in the
/// bag and the partner's icon in that book, and then at the button of the partner's page that they teach.
/// Their "close" comes at their last tap; a scene change ends them without one.
class ContractBookGuide : public GuideOverlay {
public:
    /// The partner of the guides when the mission record names none.
    static constexpr std::string_view kDefaultPartner = "b_2";

    void construct();
    void dispose() override;

    /// The contract book has finished opening.
    bool isShowFin = false;
    /// The partner whose page the book opens at.
    std::string partner;

protected:
    /// Readies the player for the guide, at its creation.
    virtual void prepare() {}
    /// Whether the bag opens before the item hook is installed.
    virtual bool opensBagFirst() const = 0;
    virtual std::string_view iconText() const = 0;
    /// The button of the partner's page that the guide is about.
    virtual std::string_view pageButton() const = 0;
    /// Shows the step that points at the page's button, the step counter being 3.
    virtual void pageStep() = 0;
    /// A hit from the step counter 3 on.
    virtual void laterHit() = 0;
    /// A bag cell that the hook hands over, once the guide waits for it.
    virtual void itemCell(const Ref<DisplayObject>& cell);

    /// Installs the hook that the bag's item rows call with every cell they draw.
    void installHook();
    void removeHook();
    /// Points at `clickD`, or gives up when there is none.
    void point(std::string_view symbol, std::string_view text, bool isCentre);
    /// The bag screen's close button.
    static Ref<DisplayObject> bagCloseButton();
    /// The last tap: "close", and the end.
    void finish();

private:
    void libraryArrived() override;
    void bagButton(const Value& button);
    void hit() override;
    void openBag();
    void bagShown();
    void propDisplay(const Value& cell);
    void openBook();
    void bookShown();
    void iconSelected(const Event& event);
    void iconStep();
    void tapIcon();
    void stopListening();

    Ref<Handbook> book_;
    bool hasHook_ = false;
};

}  // namespace quorin
