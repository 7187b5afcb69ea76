#pragma once

#include "game/fighter/BasicPerson.h"
#include "hitcheck/GameHitCheck.h"
#include "support/engine/Actors.h"
#include "support/engine/SampleContent.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/State.h"

namespace quorin::test {

/// Fighters of the sample game in a world of two lanes: the night watch "守夜人", the light imp "小鬼" and
/// the heavy stone guard "石卫".
class FighterTest : public ActorTest {
public:
    explicit FighterTest(double width = 1024, double height = 768) : ActorTest(width, height) {
        useSampleContent();
        world->hitCheck = make<GameHitCheck>(world);
        // Kept for the whole test: a library that nobody holds is let go, and the sounds played without
        // naming a library come from this one.
        ZAssetManager::load("SoundLib", "sound", [&](const Value& lib) { sounds = lib; });
        EXPECT_TRUE(advanceUntil([&] { return !sounds.isUndefined(); }));
    }

    static Value library(std::string_view name) {
        Value lib;
        ZAssetManager::load(name, "person", [&](const Value& loaded) { lib = loaded; });
        EXPECT_TRUE(advanceUntil([&] { return !lib.isUndefined(); }));
        return lib;
    }

    Ref<BasicPerson> fighter(std::string_view name = "守夜人", double x = 300, std::string group = "-1",
                             int line = 1) {
        const auto made = make<BasicPerson>(library(name));
        place(made, x, line);
        made->setGroup(std::move(group));
        return made;
    }

    /// The night watch with every move of its job.
    Ref<BasicPerson> armed(double x = 300) {
        const auto made = fighter("守夜人", x);
        const Value moves =
            ZAssetManager::getInstance()->readJson(Util::tablePath("jinengbiao.jobj"))["技能动作"];
        const Value skills = Value::record();
        for (const auto& [id, rows] : moves.entries()) skills.put(Value(id), rows[0].shallowCopy());
        made->setFightData(Value::record({{"skill", skills}}));
        advance(100);
        return made;
    }

    /// A press and, `ms` later, its release.
    template <class Handler>
    static void tap(BasicPerson& who, Handler handler, double ms = 60) {
        (who.*handler)(true);
        advance(ms);
        (who.*handler)(false);
    }

    static bool plays(const Ref<BasicPerson>& who, std::string_view label, double limitMs = 3000) {
        return advanceUntil([&] { return who->getCurrLabel() == label; }, limitMs);
    }

    Value sounds;
};

}  // namespace quorin::test
