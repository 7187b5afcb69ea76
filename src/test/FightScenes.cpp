// The test scenes that set fighters up in a scene: rigid bodies, the camera, outfits, weapons, spells, a cage
// and a castle of monsters that die at the first hit.

#include "game/Longzi.h"
#include "game/fighter/BasicPerson.h"
#include "game/ui/ZContralView.h"
#include "game/world/ZWorld.h"
#include "platform/display/Screen.h"
#include "platform/input/KeyEvent.h"
#include "platform/time/Timer.h"
#include "runtime/ClassInfo.h"
#include "runtime/Strings.h"
#include "test/SceneKit.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"

namespace quorin {
namespace {

using namespace SceneKit;

constexpr std::string_view kRival = "2";
constexpr std::string_view kPad = "contral";

/// Two fighters whose every hit forces a rigid body; the second attacks every 100 ms.
class TestBug1 : public Object {
public:
    static constexpr double kAttackMs = 100;

    void construct() {
        queue("kaichangsenlin.zmc", "stage");
        queue("恶毒食尸鬼.zmc", "person");
        queue("1.zmc", "person");
        loadAll([self = Ref(this)] { self->build(); }, true);
    }

    void build() {
        const auto world = makeWorld("kaichangsenlin.zmc");
        a_ = person("恶毒食尸鬼.zmc");
        a_->follow();
        a_->name = "user";
        place(world, a_, 1500);
        a_->contralStart();
        a_->isCheckWorldBorder = true;
        a_->isForceRighdBody = true;

        const auto b = person("1.zmc");
        b->setGroup(std::string(kRival));
        place(world, b, 2500);
        b->isCheckWorldBorder = true;
        b->isForceRighdBody = true;
        const Timer::Id attacks = Timer::setInterval(Function([b] { b->gotoPlayLabel("攻击"); }), kAttackMs);
        atNextScene([attacks] { Timer::clear(attacks); });
        onKey([a = a_](const KeyEvent& event) {
            if (event.keyCode == '1') a->gotoPlayLabel("突击");
        });
    }

private:
    Ref<BasicPerson> a_;
};

/// Two fighters that the camera follows, in a scene whose "自动缩放" boxes zoom it.
class TestCamera : public Object {
public:
    void construct() {
        queue("1.zmc", "person");
        queue("夕阳.zmc", "stage",
              Function([self = Ref(this)](const Value& library) { self->build(library); }));
        ZAssetManager::getInstance()->loadStart();
    }

    void build(const Value& library) {
        const auto world = makeWorld(library);
        const auto a = person("1.zmc");
        place(world, a, 1000);
        drive(a);
        const auto b = person("1.zmc");
        b->setGroup("1");
        place(world, b, 2000);
        b->follow();
        world->addAllAutoCameraScale();
    }
};

/// An outfit library shown beside its base; the scene is released and built again once.
class TestChangeSkin : public Object {
public:
    void construct() { load(); }

    void load() {
        queue("kaichangsenlin.zmc", "stage");
        queue("huanzhuanglangren.zmc", "person");
        loadAll([self = Ref(this)] { self->build(); }, true);
    }

    void build() {
        const auto world = makeWorld("kaichangsenlin.zmc");
        const auto a = person("huanzhuanglangren.zmc");
        a->setShadowType(1);
        a->name = "user";
        place(world, a, 1500);
        queue("anyuelangrenhuanzhuangceshi.zmc", "person",
              Function([self = Ref(this), world](const Value& library) { self->addOutfit(world, library); }));
        ZAssetManager::getInstance()->loadStart();
    }

    void addOutfit(const Ref<ZWorld>& world, const Value& library) {
        if (world->isDisposed()) return;
        const auto b = person(library);
        b->setShadowType(1);
        place(world, b, 2500);
        b->turnDirection();
        if (++builds_ > 1) return;
        world->dispose();
        ZAssetManager::getInstance()->disposeAll(Value::list({"huanzhuanglangren.zmc"}));
        load();
    }

private:
    int builds_ = 0;
};

/// The hero with a weapon library merged in, its textures recoloured as the parameter says.
class TestHuanzhuang : public Object {
public:
    void construct(const Value& parameter) {
        std::vector<std::string> words = text::split(parameter.isText() ? parameter.view() : "", " ");
        std::erase(words, "");
        if (!words.empty()) weapon_ = words[0];
        if (words.size() > 1) colour_ = words[1];
        queue("shouhubeijing.zmc", "stage");
        queue("1.zmc", "person");
        queue(weapon_ + ".zmc", "other", nullptr, Value(colour_));
        loadAll([self = Ref(this)] { self->build(); });
    }

    void build() {
        // The designers write the scene in capitals too; it is one library, kept in small letters.
        const auto world = makeWorld("shouhubeijing");
        const auto hero = person("1.zmc");
        hero->setDebugInfo(std::string("lv:3;job:1"), std::string("所有技能动作:1"));
        hero->addMerge(library(weapon_ + ".zmc"));
        dragCamera(world);
        place(world, hero, 4500);
        drive(hero);
    }

    std::string weapon_ = "1_2_wuqi";
    std::string colour_ = "c:30;r:-25;g:-20;b:40;";
};

/// Two priests in a street corner; the first casts a binding spell a second after the start.
class TestIOS : public Object {
public:
    static constexpr double kSpellDelayMs = 1000;

    void construct() {
        queue("街角.zmc", "stage");
        queue("d_牧师.zmc", "person");
        loadAll([self = Ref(this)] { self->build(); });
    }

    void build() {
        const auto world = makeWorld("街角");
        const auto a = person("d_牧师.zmc");
        world->addPerson(a);
        Timer::setTimeout(Function([a] { a->gotoPlayLabel("束缚魔法"); }), kSpellDelayMs);
        const auto b = person("d_牧师.zmc");
        b->setDirection(1);
        b->setGroup(std::string(kRival));
        place(world, b, 1000);
    }
};

/// A fighter caged on the back lane; space breaks the cage.
class TestLongzi : public Object {
public:
    void construct() {
        queue("dianti.zmc", "stage");
        // The weapon libraries lie in "other": the content keeps one library of a name.
        for (const char* name : {"1.zmc", "longzi.zmc"}) queue(name, "person");
        queue("1_wuqi.zmc", "other");
        queue(ZContralView::contralModel(), "other");
        queue("effect.zmc", "other");
        loadAll([self = Ref(this)] { self->build(); });
    }

    void build() {
        const auto world = makeWorld("dianti");
        const auto a = person("1.zmc");
        place(world, a, 3500, 2);
        cage_ = Util::newPerson(library("longzi.zmc")).as<Longzi>();
        if (cage_) {
            cage_->setGroup("8");
            cage_->setPerson(a);
        }

        const auto b = person("1.zmc");
        place(world, b, 1500, 1);
        // Merged once the fighter stands in the world and shows a frame of its label.
        b->addMergeTextureLib(library("1_wuqi.zmc"));
        drive(b, kPad);
        b->isNoPush = true;

        const auto c = person("1.zmc");
        place(world, c, 2500);
        c->setGroup(std::string(kRival));
        onKey([self = Ref(this)](const KeyEvent& event) {
            if (event.keyCode != KeyCode::SPACE || !self->cage_) return;
            self->cage_->apart();
            self->cage_ = nullptr;
        });
    }

private:
    Ref<Longzi> cage_;
};

/// A castle whose three monsters die at the first hit, with the statistics on; the arrows build it again.
class TestOptimize : public Object {
public:
    void construct() {
        queue("chengbaonei.zmc", "stage");
        queue("effect.zmc", "other");
        queue(ZContralView::contralModel(), "other");
        for (const char* name : {"langren.zmc", "kulou.zmc", "anyuelangren.zmc", "1.zmc"})
            queue(name, "person");
        loadAll([self = Ref(this)] { self->build(); });
        onKey([self = Ref(this)](const KeyEvent& event) {
            if (event.keyCode == KeyCode::UP || event.keyCode == KeyCode::DOWN) self->build();
            if (event.keyCode == '3' && self->hero_) self->hero_->gotoPlayLabel("嚎叫");
        });
    }

    void build() {
        const auto world = makeWorld("chengbaonei");
        hero_ = person("langren.zmc");
        place(world, hero_, 1000);
        hero_->contralStart(Value(kPad));
        hero_->name = "user";
        hero_->follow();
        const std::pair<const char*, double> monsters[] = {
            {"kulou.zmc", 2500}, {"anyuelangren.zmc", 2700}, {"1.zmc", 3000}};
        for (const auto& [name, x] : monsters) {
            const auto monster = person(name);
            monster->setGroup(std::string(kRival));
            monster->name = "moster";
            monster->turnDirection();
            place(world, monster, x);
            monster->addEventListener(ZGameSprite::EVENT_UNDER_ATTACK,
                                      Function([weak = Weak<BasicPerson>(monster)] {
                                          if (const auto hit = weak.lock()) hit->die();
                                      }));
        }
        if (const auto screen = Screen::current(); screen && !screen->isShowingStats()) {
            screen->showStats();
            atNextScene([screen] { screen->hideStats(); });
        }
    }

private:
    Ref<BasicPerson> hero_;
};

const auto kClasses = [] {
    defineClass<TestBug1>("test.TestBug1").constructor<>();
    defineClass<TestCamera>("test.TestCamera").constructor<>();
    defineClass<TestChangeSkin>("test.TestChangeSkin").constructor<>();
    defineClass<TestHuanzhuang>("test.TestHuanzhuang").constructor<Value>({nullptr});
    defineClass<TestIOS>("test.TestIOS").constructor<>();
    defineClass<TestLongzi>("test.TestLongzi").constructor<>();
    defineClass<TestOptimize>("test.TestOptimize").constructor<>();
    return 0;
}();

}  // namespace
}  // namespace quorin
