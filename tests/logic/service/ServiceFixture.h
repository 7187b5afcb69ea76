#pragma once

#include <string_view>

#include "game/role/RoleInfo.h"
#include "game/talk/TalkBubble.h"
#include "game/talk/TalkBubbleLogic.h"
#include "game/text/ZTextField.h"
#include "game/world/ZWorldContent.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/talk/TalkSelectLogic.h"
#include "platform/input/Input.h"
#include "runtime/codec/Json.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/util/State.h"

namespace quorin::test {

/// An NPC of the sample game in talk with the hero, who has some gold; the tests answer its lines and lists.
class ServiceTest : public ActorTest {
public:
    explicit ServiceTest(int gold = 30) {
        useSampleContent();
        allowErrors("没有找到Sound");
        allowErrors("声音没有找到");
        hero = addFighter(ActorClip::standard(), 300);
        npc = addFighter(ActorClip::standard(), 500);
        const auto role = RoleInfo::getInstance();
        role->setValue(json::parse(R"({"roleId": 7, "job": 1, "roleName": "阿灰"})"));
        role->modifyGold(gold, false);
        role->setUser(hero);
        ShowTalkLogic::getInstance()->currTalkObj = Value::record({{"d", npc}});
    }

    /// Orbs fly in the world's top layer, which stands in its content above the front lane.
    void addTopLayer() {
        world->zwc = world->addNew<ZWorldContent>(world);
        for (const auto& layer : {world->floorSp, world->shadowSp, world->mosterSp2, world->mosterSp})
            world->zwc->addChild(layer);
    }

    /// Starts the service with a talk that counts its "close".
    void countCloses(const Value& service) {
        const auto dispatcher = service.as<EventDispatcher>();
        ASSERT_TRUE(dispatcher);
        dispatcher->addEventListener(Util::EVENT_CLOSE, Function([this] { ++closes; }));
    }
    static void tapAnywhere() {
        advance(600);
        Input::tap({640, 360});
        advance(100);
    }
    /// Taps the option row that shows `name`.
    void choose(std::string_view name) {
        ASSERT_TRUE(advanceUntil([this] { return TalkSelectLogic::isShow() || findText(root, "离开"); }));
        advance(1000);
        const auto field = findText(root, name);
        ASSERT_TRUE(field) << name;
        Input::tap(field->getBounds(nullptr).center());
        advance(1200);
    }
    static Ref<DisplayObject> findText(const Ref<DisplayObject>& d, std::string_view text) {
        if (const auto field = d.as<ZTextField>(); field && field->text() == text) return d;
        const auto sprite = d.as<Sprite>();
        if (!sprite) return nullptr;
        for (const auto& child : sprite->children()) {
            if (const auto found = findText(child, text)) return found;
        }
        return nullptr;
    }
    /// What the actor's bubble says last, or "".
    static std::string said(const Ref<ZGameSprite>& who) {
        return who->tbl && who->tbl->bubble() ? who->tbl->bubble()->text() : std::string();
    }

    Ref<ZGameSprite> hero;
    Ref<ZGameSprite> npc;
    int closes = 0;
};

}  // namespace quorin::test
