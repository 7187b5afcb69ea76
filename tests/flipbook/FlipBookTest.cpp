#include "flipbook/FlipBookTest.h"

#include "flipbook/BookTextures.h"
#include "platform/gpu/Texture.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin::test {
namespace {

TEST_F(FlipBookTest, ALastSheetThatMayNotTurnStaysPutAndSaysNothing) {
    const auto book = stackBook(1);
    book->next();
    drag({80, 180}, {-80, 180});
    advance(1000);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(book->currPage(), 1);
    EXPECT_FALSE(book->getIsMoveing());
}

TEST_F(FlipBookTest, CommandsDuringATurnQueueAndCancelEachOther) {
    const auto book = stackBook(5);
    book->next();
    book->next();
    book->next();
    book->prev();
    advance(3000);
    EXPECT_EQ(book->currPage(), 3);
    EXPECT_THAT(events, ElementsAre("START 2", "START 3", "END 2", "END 3"));
}

TEST_F(FlipBookTest, AJumpAskedForDuringATurnDropsTheQueueAndStartsAtItsEnd) {
    const auto book = stackBook(6);
    book->next();
    book->next();
    book->gotoPage(5);
    book->next();
    EXPECT_EQ(book->currPage(), 5);
    advance(3000);
    EXPECT_THAT(events, ElementsAre("START 2", "START 5", "END 2", "END 5"));
    EXPECT_EQ(book->currPage(), 5);
    // Every sheet lies once in the stacks, and the display holds at most two of each side.
    EXPECT_EQ(book->getPageContent().size(), 6u);
    const auto [left, right] = book->getCurrPageArr();
    EXPECT_EQ(left, book->getPageContent()[3]);
    EXPECT_EQ(right, book->getPageContent()[4]);
}

TEST_F(FlipBookTest, WithNoTimeACommandTurnsInsideTheCall) {
    const auto book = stackBook(3);
    book->speed = 0;
    book->next();
    EXPECT_THAT(events, ElementsAre("START 2", "END 2"));
    EXPECT_EQ(book->currPage(), 2);
    EXPECT_FALSE(book->getIsMoveing());
}

TEST_F(FlipBookTest, AJumpBackAnimatesOneSheetAndLeavesTheBookInOrder) {
    const auto book = stackBook(5);
    book->speed = 0;
    book->gotoPage(4);
    ASSERT_EQ(book->currPage(), 4);
    events.clear();
    book->gotoPage(1);
    EXPECT_THAT(events, ElementsAre("START 1", "END 1"));
    const auto [left, right] = book->getCurrPageArr();
    EXPECT_EQ(left, nullptr);
    EXPECT_EQ(right, book->getPageContent()[0]);

    // The sheet that turned for the jump and the one that lent it a face have their own faces again.
    for (size_t k = 0; k < book->getPageContent().size(); ++k) {
        const auto& sheet = book->getPageContent()[k];
        EXPECT_EQ(sheet->getPageA(), book->getPapers()[2 * k]);
        EXPECT_EQ(sheet->getPageB(), book->getPapers()[2 * k + 1]);
        EXPECT_TRUE(sheet->contains(sheet->getPageA()));
        EXPECT_TRUE(sheet->contains(sheet->getPageB()));
    }
}

TEST_F(FlipBookTest, PagesBelowOneMeanTheFirstAndAJumpPastTheEndStopsAtTheLast) {
    const auto book = stackBook(4);
    book->speed = 0;
    book->gotoPage(3);
    for (const int page : {0, -3}) {
        book->gotoPage(page);
        EXPECT_EQ(book->currPage(), 1);
        book->gotoPage(3);
    }
    events.clear();
    book->gotoPage(9);
    EXPECT_THAT(events, ElementsAre("START 9", "END 4"));
    EXPECT_EQ(book->currPage(), 4);
}

TEST_F(FlipBookTest, OneSpreadOnAtTheLastSheetForgetsItsDestination) {
    const auto book = stackBook(3);
    book->speed = 0;
    book->gotoPage(3);
    events.clear();
    book->gotoPage(4);
    EXPECT_EQ(book->currPage(), 3);
    book->speed = 0.5;
    book->prev();
    EXPECT_THAT(events, ElementsAre("START 2"));
}

TEST_F(FlipBookTest, AReleasedDragTurnsPastTheBindingAndFallsBackShortOfIt) {
    const auto book = stackBook(3);
    drag({80, 180}, {-1, 180});
    advance(1000);
    EXPECT_EQ(book->currPage(), 2);
    EXPECT_THAT(events, ElementsAre("START 2", "END 2"));

    events.clear();
    drag({80, 180}, {1, 180});
    advance(1000);
    EXPECT_EQ(book->currPage(), 2);
    EXPECT_THAT(events, ElementsAre("START 3", "END 2"));

    // And a left corner turns it back.
    events.clear();
    drag({-80, 20}, {60, 20});
    advance(1000);
    EXPECT_EQ(book->currPage(), 1);
    EXPECT_THAT(events, ElementsAre("START 1", "END 1"));
}

TEST_F(FlipBookTest, ATapOnATurnableSheetIsAClickAndElsewhereNothing) {
    const auto book = stackBook(2);
    Input::touchBegin(kBinding + Point{-50, 50});
    Input::touchEnd(kBinding + Point{-50, 50});
    EXPECT_THAT(events, IsEmpty());

    Point heardAt;
    book->addEventListener(ZFlipBook::EVENT_PAGE_CLICK,
                           [&](const Event& event) { heardAt = fromValue<Point>(event.data); });
    Input::touchBegin(kBinding + Point{50, 50});
    Input::touchEnd(kBinding + Point{50, 50});
    EXPECT_THAT(events, ElementsAre("CLICK"));
    EXPECT_EQ(heardAt, (kBinding + Point{50, 50}));
}

TEST_F(FlipBookTest, DisposingDuringATurnStopsItWithNoEnd) {
    const auto book = stackBook(3);
    book->next();
    advance(100);
    book->dispose();
    book->next();
    advance(2000);
    EXPECT_THAT(events, ElementsAre("START 2"));
    EXPECT_FALSE(AnimationClock::contains(book));
}

TEST_F(FlipBookTest, TheSharedTexturesAreMadeAgainAfterTheAssetsAreLetGo) {
    const auto mask = BookTextures::alignT();
    EXPECT_EQ(mask->width(), 50);
    EXPECT_EQ(mask->height(), 100);
    EXPECT_EQ(BookTextures::alignT(), mask);
    ZAssetManager::getInstance()->dispatchEventWith(ZAssetManager::EVENT_DISPOSE_ALL);
    EXPECT_NE(BookTextures::alignT(), mask);
}

}  // namespace
}  // namespace quorin::test
