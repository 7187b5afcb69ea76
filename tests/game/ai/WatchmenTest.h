#pragma once

#include <string>

#include "game/fighter/BasicPerson.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {

/// The sample's night watchmen fight in a world with borders, the hero's side against the monsters'.
class WatchmenTest : public ActorTest {
public:
    WatchmenTest() {
        useSampleContent();
        allowErrors("声音没有找到");
        allowErrors("没有找到Sound");
        world->leftBorder = 0;
        world->rightBorder = 3000;
        ZAssetManager::load("守夜人", "person", Function([this](const Value& lib) { library = lib; }));
        EXPECT_TRUE(advanceUntil([this] { return library.isPresent(); }));
    }

    /// A watchman of the group at `x`, with the AI table `ai` ("无" for none), and `hp` when it is given.
    Ref<BasicPerson> fighter(double x, const std::string& group, const std::string& ai = "无",
                             double hp = kNaN) {
        const auto person = Util::newPerson(library).as<BasicPerson>();
        place(person, x);
        person->setGroup(group);
        person->setFightData(Value::record({{"ai", ai}}));
        if (!isNaN(hp)) person->maxHP = person->hp = hp;
        advance(100);
        return person;
    }

    Value library;
};

}  // namespace quorin::test
