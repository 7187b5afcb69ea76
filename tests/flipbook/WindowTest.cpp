/*
 * Checks how a book keeps a small window of sheets around the open spread, makes new faces as that
 * window slides, and holds jumps and turns inside its ends. Books come from windowBook, time
 * passes through advance, and the outcome is read from the recorded INIT, START and END lines, the
 * two stacks or the open spread. Where a test clears the events after the build, its later checks
 * see just what its own command caused.
 */
#include "flipbook/FlipBookTest.h"
#include "movie/clip/ZClip.h"

namespace quorin::test {
namespace {

class WindowTest : public FlipBookTest {
public:
    WindowTest() { library.picture("page", kW, kH).clip("face", still({placed("page", "bg")})); }

    Ref<ZClip> clipFace() { return make<ZClip>(Value(library), "face"); }

    Ref<ZFlipBook> windowBook(int faces, int spread) {
        auto made = root->addNew<ZFlipBook>(clipFace(), clipFace());
        made->setPosition(kBinding.x - kW, kBinding.y);
        // Recording has to begin before the sizes are set, because the first faces are made from
        // here on and their INIT lines would be missed.
        record(made);
        made->setMaxPaper(faces);
        made->setCurrPage(spread);
        return made;
    }

    // Returns the left count first; a sheet whose currentDir is anything but "left" counts as
    // right.
    static std::pair<size_t, size_t> stacks(const Ref<ZFlipBook>& book) {
        size_t left = 0;
        for (const auto& sheet : book->getPageContent()) left += sheet->currentDir == "left";
        return {left, book->getPageContent().size() - left};
    }
};

TEST_F(WindowTest, TheFirstSpreadHasOneSheetOnTheLeftAndTwoOnTheRight) {
    const auto book = windowBook(20, 1);
    // Spread s shows faces 2s-2 and 2s-1, and a sheet pairs an odd face with the even one after
    // it. Here the left sheet has face 0 alone, and the right ones have 1-2 and 3-4.
    EXPECT_THAT(events, ElementsAre("INIT 0", "INIT 1", "INIT 2", "INIT 3", "INIT 4"));
    EXPECT_EQ(stacks(book), std::pair(size_t{1}, size_t{2}));
    // The left page cannot turn back past the start.
    events.clear();
    book->prev();
    advance(1000);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(WindowTest, TheLastSpreadHasASingleRightSheetThatDoesNotTurn) {
    const auto book = windowBook(20, 10);
    // Faces 18 and 19 are open, so the left sheets are 17-18 and 15-16, nearest first, and 19 has
    // no partner.
    EXPECT_THAT(events, ElementsAre("INIT 17", "INIT 18", "INIT 15", "INIT 16", "INIT 19"));
    EXPECT_EQ(stacks(book), std::pair(size_t{2}, size_t{1}));
    events.clear();
    book->next();
    advance(1000);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(WindowTest, SpreadsAndFacesAreHeldInsideTheBook) {
    const auto odd = windowBook(19, 50);
    // Nineteen faces, 0 to 18, still need ten spreads, so 50 is cut to 10.
    EXPECT_EQ(odd->currPage(), 10);
    odd->dispose();
    const auto book = windowBook(20, 2);
    book->setCurrPaper(25);
    advance(2000);
    EXPECT_EQ(book->currPage(), 10);
}

TEST_F(WindowTest, AJumpRebuildsOneShortAndTurnsOnceAfterAPause) {
    const auto book = windowBook(20, 3);
    events.clear();
    book->setCurrPage(9);
    // The window is rebuilt at 8, so one turn is left to reach 9, and it has not begun 99 later.
    EXPECT_EQ(book->currPage(), 8);
    EXPECT_FALSE(book->getIsMoveing());
    advance(99);
    EXPECT_THAT(events, testing::Not(testing::Contains("START 9")));
    advance(2000);
    EXPECT_THAT(events, testing::IsSupersetOf({"START 9", "END 9"}));
    EXPECT_EQ(book->currPage(), 9);
    // The old faces that stood in for the jump are gone; the new ones show.
    for (const auto& sheet : book->getPageContent()) {
        for (const auto& face : {sheet->getPageA(), sheet->getPageB()}) {
            EXPECT_TRUE(face->visible());
            EXPECT_FALSE(face->isDisposed());
            EXPECT_EQ(face.as<Sprite>()->getChildByName("tmpA"), nullptr);
        }
    }
}

TEST_F(WindowTest, ACommandDuringATurnWaitsForTheWindowToSlide) {
    const auto book = windowBook(20, 1);
    events.clear();
    book->next();
    book->next();
    advance(3000);
    // The second turn starts once faces 5 and 6 exist, yet before END 2 is reported.
    EXPECT_THAT(events,
                ElementsAre("START 2", "INIT 5", "INIT 6", "START 3", "END 2", "INIT 7", "INIT 8", "END 3"));
    EXPECT_EQ(stacks(book), std::pair(size_t{2}, size_t{2}));
}

}  // namespace
}  // namespace quorin::test
