#pragma once

#include "logic/guide/GuideOverlay.h"

namespace quorin {

class GetSkillBookLogic;
class SkillBook;

/// "Jinengshu yindao": the guide through the skill book, which the grant starts once the book is handed
/// over: open the book from the HUD, pick a new active skill, equip it in place of one already equipped,
/// close the book. It holds the fight while it runs, and its end also ends the grant.
class SkillBookYD : public GuideOverlay {
public:
    void construct(const Ref<GetSkillBookLogic>& grant);
    /// Runs the first step, once the library is there too.
    void start();
    void dispose() override;

    Ref<GetSkillBookLogic> gsbl;
    bool isStart = false;

private:
    void libraryArrived() override;
    void step();
    /// The bubble of a step on top of the display root, with the guard above it.
    void point(std::string_view symbol, std::string_view text, Point anchor);
    Ref<DisplayObject> findInBook(std::string_view name) const;
    void hit() override;
    void openBook();
    void pickSkill();
    void closingStep();
    void bookInit();
    void bookInitFin();
    void stopListening();

    Ref<SkillBook> book_;
};

}  // namespace quorin
