/*
 * Lets one attack hit a light and a heavy target in turn and compares how strongly they react. The
 * fixture replaces the damage calculation with a fixed result and wires the targets to take it, so
 * weight is left to make the difference. New fighters are made for both rounds.
 */
#include <gmock/gmock.h>

#include "FighterTest.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/State.h"

namespace quorin::test {
namespace {

/// The same blow of the night watch on the sample's light and heavy foes, as the default fighters that the
/// person factory makes of them; every blow costs ten.
class WeightTest : public FighterTest {
public:
    WeightTest() {
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        Util::pluginObj.set("underAttack", Function([](const Value&, const Value&) {
                                return Value::record({{"hp", -10}, {"armorNum", 0}});
                            }));
    }

    Ref<ZGameSprite> foe(std::string_view name, double x) {
        const auto made = Util::newPerson(library(name));
        place(made, x);
        made->setGroup("2");
        made->turnLeft(true);
        // The hit arrives as an event, and this listener is what turns it into lost health.
        made->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK, [made](const Event& event) {
            made->underAttackModifyHPLogic(event.data["gs"].as<ZGameSprite>(), event.data);
        });
        return made;
    }
};

TEST_F(WeightTest, TheLaunchingBlowSendsTheImpFlyingAndOnlyShovesTheStoneGuard) {
    std::vector<std::string> labels;
    for (const std::string_view name : {"小鬼", "石卫"}) {
        const auto hero = fighter("守夜人", 300);
        const auto target = foe(name, 400);
        advance(100);
        hero->gotoPlayLabel("攻击3");
        std::string strongest;
        for (int frame = 0; frame < 60; ++frame) {
            advanceFrames();
            const std::string& now = target->getCurrLabel();
            // Keeps the first label other than idle, but lets a flying label replace it: 待机, 挨打,
            // 击飞 gives 击飞.
            if (now.starts_with("击飞") || (strongest.empty() && now != "待机")) strongest = now;
        }
        labels.push_back(strongest);
        // Proves that the blow landed; otherwise a guard that was missed would also pass as not
        // sent flying.
        EXPECT_LT(target->hp, target->maxHP) << name;
        hero->dispose();
        target->dispose();
    }
    EXPECT_THAT(labels[0], ::testing::StartsWith("击飞"));
    EXPECT_THAT(labels[1], ::testing::Not(::testing::StartsWith("击飞")));
}

}  // namespace
}  // namespace quorin::test
