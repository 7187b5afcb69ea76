#pragma once

#include <string>
#include <vector>

#include "game/actor/ZGameSprite.h"
#include "game/world/ZWorld.h"
#include "support/engine/Clips.h"
#include "support/engine/EngineTest.h"

namespace quorin::test {

/// A box of a frame, in the clip's space. Without a `type` among `more` it is an attack box.
Value box(double x, double y, double w, double h, Fields more = {});
/// The border box of the figure below.
Value borderBox(Fields more = {});

/// Writes the clip of a figure that is 60 wide and 200 tall, faces right and stands on its origin. On the
/// default screen a unit of it is a pixel. Labels follow each other, and each starts with the border box.
///
///     ActorClip::standard().label("防", 2).boxes("防", 0, {borderBox({{"oi", "防御"}})}).property("bati",
///     20)
class ActorClip {
public:
    static constexpr double kWidth = 60;
    static constexpr double kHeight = 200;
    static constexpr double kFrameMs = 40;

    /// Has no labels yet.
    ActorClip();
    /// Four frames each of 待机, 走 (10 forward in each frame), 跑 (20), 攻击, 挨打, 击倒, 击倒落地, 起身 and
    /// 死亡. The third frame of 攻击 strikes once, from 20 to 110 ahead of the figure's middle.
    static ActorClip standard();

    /// Appends a label; `more` are further keys of its record.
    ActorClip& label(Key name, int frames = 4, Fields more = {});
    /// Root motion in every frame of the label.
    ActorClip& motion(Key label, double x, double y = 0);
    /// The boxes of one frame, counted from the label's start.
    ActorClip& boxes(Key label, int frame, std::initializer_list<Value> list);
    /// An entry for that frame in another map by frame, such as "scriptObj" or "effects".
    ActorClip& at(Key map, Key label, int frame, const Value& entry);
    ActorClip& property(Key key, const Value& value);
    ActorClip& set(Key key, const Value& value);

    /// The clip record, which shows the picture "body".
    operator Value() const;

private:
    Value record_;
    int frames_ = 0;
};

/// A library with that clip as "root".
ClipLibrary actorLibrary(const Value& clip = ActorClip::standard(), std::string_view fileName = "actor");

/// The base of tests of actors: a live world with two lanes, on the stage.
class ActorTest : public EngineTest {
public:
    static constexpr double kLine1 = 600;
    static constexpr double kLine2 = 500;

    /// On a screen of that size.
    explicit ActorTest(double width = 1024, double height = 768);

    /// A plain actor, or a default fighter, of that clip, standing on the front lane.
    Ref<ZGameSprite> addActor(const Value& clip = ActorClip::standard(), double x = 300);
    Ref<ZGameSprite> addFighter(const Value& clip = ActorClip::standard(), double x = 300);
    void place(const Ref<ZGameSprite>& actor, double x = 300, int line = 1);
    /// Adds those events to `heard`, as "type" or, where the datum is a text or number, "type:datum".
    void listen(const Ref<EventDispatcher>& source, std::initializer_list<Key> types);

    Ref<ZWorld> world;
    std::vector<std::string> heard;
};

}  // namespace quorin::test
