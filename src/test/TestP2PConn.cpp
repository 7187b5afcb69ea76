#include "test/TestP2PConn.h"

#include "game/fighter/BasicPerson.h"
#include "game/ui/ZContralView.h"
#include "game/world/ZWorld.h"
#include "logic/debug/DebugP2PTest.h"
#include "runtime/ClassInfo.h"
#include "test/SceneKit.h"
#include "tooles/assets/ZAssetManager.h"

namespace quorin {
namespace {

using namespace SceneKit;

constexpr double kHeroX = 1500;
constexpr std::string_view kPad = "contral";

const auto kClass = [] {
    defineClass<TestP2PConn>("test.TestP2PConn").constructor<>();
    return 0;
}();

}  // namespace

void TestP2PConn::construct() {
    if (const auto world = ZWorld::instance) world->dispose();
    ZAssetManager::getInstance()->disposeAll();
    // The designers write the scene in capitals too; it is one library, kept in small letters.
    queue("shouhubeijing.zmc", "stage");
    queue("1.zmc", "person");
    // Weapon libraries lie in "other", which keeps the one library of each name.
    queue("1_wuqi.zmc", "other");
    queue(ZContralView::contralModel(), "other");
    queue("effect.zmc", "other");
    loadAll([self = Ref(this)] { self->build(); });
}

void TestP2PConn::build() {
    const auto world = makeWorld("shouhubeijing");
    const auto hero = person("1.zmc");
    if (!hero) return;
    hero->addMergeTextureLib(library("1_wuqi.zmc"));
    hero->isCheckWorldBorder = true;
    hero->setIsCheckBorder(true);
    hero->name = "user";
    place(world, hero, kHeroX);
    hero->follow();
    hero->contralStart(Value(kPad));
    DebugP2PTest::getInstance()->startFun();
}

}  // namespace quorin
