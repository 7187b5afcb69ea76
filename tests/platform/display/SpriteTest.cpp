/*
 * Checks that a tree of sprites keeps its parents, child lists and stage events in agreement
 * through moves, refusals, failing listeners and listeners that change the tree themselves. The
 * fixture's nodes write their stage events into one shared log, so the order of events can be
 * compared as a string such as "+a+i". The last test makes random changes from inside listeners
 * and checks the whole tree after each round.
 */
#include <gmock/gmock.h>

#include <map>
#include <random>

#include "platform/display/Stage.h"
#include "support/GameTest.h"

namespace quorin::test {
namespace {

class Tree : public GameTest {
protected:
    /// A container that notes its stage events: "+a" and "-a".
    Ref<Sprite> node(const std::string& name) {
        const auto sprite = make<Sprite>();
        sprite->name = name;
        const auto note = [this, name](const Event& event) {
            // Holds for removal too: that event is raised while the display still has its stage.
            EXPECT_TRUE(event.target.as<Sprite>()->stage()) << name;
            heard += (event.type.key() == Sprite::EVENT_ADDED_TO_STAGE ? "+" : "-") + name;
        };
        sprite->addEventListener(Sprite::EVENT_ADDED_TO_STAGE, note);
        sprite->addEventListener(Sprite::EVENT_REMOVED_FROM_STAGE, note);
        return sprite;
    }

    std::string order() const {
        std::string names;
        for (const auto& child : stage->children()) names += child->name;
        return names;
    }

    Ref<Stage> stage = make<Stage>(100, 100);
    std::string heard;
};

TEST_F(Tree, StageEventsReachTheWholeBranchAndReorderingRaisesNone) {
    const auto a = node("a"), b = node("b"), c = node("c"), inner = node("i");
    a->addChild(inner);
    for (const auto& child : {a, b, c}) stage->addChild(child);
    EXPECT_EQ(std::exchange(heard, ""), "+a+i+b+c");

    stage->addChild(a);
    EXPECT_EQ(order(), "bca");
    // The index counts without the moved child: b and c remain, then a goes in at 1.
    stage->addChildAt(a, 1);
    EXPECT_EQ(order(), "bac");
    stage->swapChildren(b, c);
    EXPECT_EQ(order(), "cab");
    // Only b goes before others. The sort must be stable, since c and a count as equal and keep
    // their order.
    stage->sortChildren([](const DisplayObject& one, const DisplayObject&) { return one.name == "b"; });
    EXPECT_EQ(order(), "bca");
    EXPECT_EQ(heard, "");

    b->addChild(a);
    b->removeFromParent();
    // A move to another parent leaves the stage and enters it again with the whole branch, unlike
    // a move within one parent. Taking b off then reports b, a and i, parents first.
    EXPECT_EQ(heard, "-a-i+a+i-b-a-i");
    EXPECT_FALSE(inner->stage());
}

TEST_F(Tree, RefusesWhatWouldBreakIt) {
    const auto outer = node("o"), inner = node("i");
    outer->addChild(inner);
    EXPECT_THROW(inner->addChild(outer), Error);
    EXPECT_THROW(inner->addChild(stage), Error);
    EXPECT_THROW(inner->addChild(nullptr), Error);
    // The stage is empty, so 1 is out of range. The refusal must leave inner with its old parent,
    // as checked below.
    EXPECT_THROW(stage->addChildAt(inner, 1), Error);
    EXPECT_THROW(outer->getChildAt(1), Error);
    // The parent is null here, and a call through a null reference throws an Error.
    EXPECT_THROW(outer->parent()->numChildren(), Error);
    EXPECT_FALSE(stage->removeChild(inner, true));
    EXPECT_EQ(inner->parent(), outer);
    EXPECT_FALSE(inner->isDisposed());
}

TEST_F(Tree, EveryChangePassesThroughTheTwoIndexedCalls) {
    struct Counting : Sprite {
        Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index) override {
            ++added;
            return Sprite::addChildAt(child, index);
        }
        Ref<DisplayObject> removeChildAt(int index, bool dispose) override {
            ++removed;
            return Sprite::removeChildAt(index, dispose);
        }
        int added = 0, removed = 0;
    };
    const auto counting = make<Counting>();
    stage->addChild(counting->addNew<Sprite>());
    counting->addNew<Sprite>()->removeFromParent();
    const auto last = counting->addNew<Sprite>();
    counting->removeChildren(true);
    // The three addNew() calls add. The removals are the move to the stage, removeFromParent() and
    // removeChildren().
    EXPECT_EQ(counting->added, 3);
    EXPECT_EQ(counting->removed, 3);
    EXPECT_TRUE(last->isDisposed());
}

TEST_F(Tree, ADisplayMayEndItselfInsideItsOwnListener) {
    struct Mayfly : Sprite {
        void construct() {
            addEventListener(EVENT_ADDED_TO_STAGE, bind(&Mayfly::leave));
            addEventListener(EVENT_REMOVED_FROM_STAGE, bind(&Mayfly::leave));
            addNew<Sprite>();
        }
        void leave() {
            removeFromParent(true);
            // Written after the removal and disposal, so the sprite has to stay alive until its
            // listener returns. The removal also runs this method a second time, nested in the
            // first.
            name = "still here";
        }
    };
    // Frees earlier leftovers first, so that the two counts can differ only by what the mayfly
    // leaves behind.
    settle();
    const int before = Census::total();
    stage->addChild(make<Mayfly>());
    EXPECT_EQ(stage->numChildren(), 0);
    settle();
    EXPECT_EQ(Census::total(), before);
}

TEST_F(Tree, AFailingListenerOrAFreedParentLeavesItWhole) {
    const auto a = node("a"), inner = node("i");
    a->addChild(inner);
    // Added after the logging listener, so "-a" is noted before this one fails. The failure must
    // not hold back "-i" or leave a attached.
    a->addEventListener(Sprite::EVENT_REMOVED_FROM_STAGE, [] { fail("sulking"); });
    stage->addChild(a);
    a->removeFromParent();
    EXPECT_TRUE(takeError("sulking"));
    EXPECT_EQ(std::exchange(heard, ""), "+a+i-a-i");
    EXPECT_FALSE(a->parent());

    make<Stage>(1, 1)->addChild(inner);
    settle();
    EXPECT_FALSE(inner->parent());
    stage->addChild(inner);
    // One "+i" for each of the two stages: the freed one let its child go without a removal event.
    EXPECT_EQ(heard, "+i+i");
}

TEST_F(Tree, StaysConsistentWhateverItsListenersMove) {
    std::mt19937 random(7);
    std::vector<Ref<Sprite>> nodes;
    std::map<Counted*, bool> toldOnStage;
    // Changes still allowed in a round, those made by listeners included. It ends the chain in
    // which one change sets off the next.
    int budget = 0;
    const auto meddle = [&] {
        if (budget-- <= 0) return;
        const auto one = nodes[random() % nodes.size()];
        const Ref<Sprite> other = random() % 3 ? nodes[random() % nodes.size()] : Ref<Sprite>(stage);
        // Three times in four this tries to add, otherwise it removes. An adding that would form a
        // cycle is refused, and the guard swallows the error.
        guardQuietly([&] { random() % 4 ? void(other->addChild(one)) : one->removeFromParent(); });
    };
    for (int i = 0; i < 8; ++i) {
        nodes.push_back(make<Sprite>());
        for (const Key type : {Sprite::EVENT_ADDED_TO_STAGE, Sprite::EVENT_REMOVED_FROM_STAGE}) {
            nodes.back()->addEventListener(type, [&](const Event& event) {
                toldOnStage[event.target.counted()] = event.type.key() == Sprite::EVENT_ADDED_TO_STAGE;
                meddle();
            });
        }
    }

    for (int round = 0; round < 20'000; ++round) {
        budget = 1 + round % 6;
        meddle();
        int children = stage->numChildren();
        for (const auto& one : nodes) {
            // Each listed child must be matched by one node that has a parent. With a on the stage
            // and b in a: 1 + (1 - 1) + (0 - 1) = 0.
            children += one->numChildren() - (one->parent() ? 1 : 0);
            // A node that has heard nothing yet counts as off the stage, because the map creates a
            // missing entry as false.
            ASSERT_EQ(toldOnStage[one.counted()], static_cast<bool>(one->stage())) << round;
        }
        ASSERT_EQ(children, 0) << round;
    }
}

}  // namespace
}  // namespace quorin::test
