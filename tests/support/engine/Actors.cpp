/*
 * Writes the clips of simple figures and sets up a live world for them to stand in. ActorClip
 * gathers labels, motion and boxes in a record, turning frames counted from a label into frames of
 * the whole clip, and its conversion to Value merges that into a ClipRecord. ActorTest wraps the
 * clip in a library, makes an actor from it and enters it in the world through place(). A label
 * has to be appended before motion(), boxes() or at() name it, since they look up where it begins.
 */
#include "support/engine/Actors.h"

#include "game/fighter/BasicPerson.h"
#include "tooles/util/Libraries.h"

namespace quorin::test {
namespace {

constexpr double kDesignHeight = 768;

// Changes `record` itself and returns it. The further fields are set last, so borderBox({{"type",
// 2}}) has type 2, not 1.
Value withFields(const Value& record, Fields more) {
    for (const auto& [key, value] : more) record.set(key, value);
    return record;
}

}  // namespace

Value box(double x, double y, double w, double h, Fields more) {
    return withFields(Value::record({{"x", x}, {"y", y}, {"w", w}, {"h", h}}), more);
}

Value borderBox(Fields more) {
    return withFields(box(0, 0, ActorClip::kWidth, ActorClip::kHeight, {{"type", 1}, {"areaType", 3}}), more);
}

// The pivot is at half the width, 30, and the floor at the full height, 200, so the origin lies
// between the feet.
ActorClip::ActorClip()
    : record_(Value::record({{"screenH", kDesignHeight},
                             {"pivotX", kWidth / 2},
                             {"floor", kHeight},
                             {"direction", 1},
                             {"property", Value::record()}})) {}

ActorClip ActorClip::standard() {
    ActorClip clip;
    for (const char* name : {"待机", "走", "跑", "攻击", "挨打", "击倒", "击倒落地", "起身", "死亡"})
        clip.label(std::string_view(name));
    // Spans x from 50 to 140 in the clip's space, where the figure's middle is at 30.
    const Value blow = box(kWidth / 2 + 20, 40, 90, 60, {{"onHit", Value::record({{"mhn", 1}})}});
    // 攻击 is the fourth label of four frames and begins at 12, so its frame 2 is frame 14 of the
    // clip. That frame gets a list of its own, so the border box is repeated in it.
    return clip.motion("走", 10).motion("跑", 20).boxes("攻击", 2, {borderBox(), blow});
}

ActorClip& ActorClip::label(Key name, int frames, Fields more) {
    if (record_["frameLabels"].isAbsent()) record_.set("frameLabels", Value::record());
    record_["frameLabels"].set(
        name, withFields(Value::record({{"begin", frames_}, {"end", frames_ + frames}}), more));
    // The running total is where the next label begins as well as the length of the clip. After
    // one label of 4 frames the next one covers 4 up to, but not including, 8.
    frames_ += frames;
    return boxes(name, 0, {borderBox()});
}

ActorClip& ActorClip::motion(Key label, double x, double y) {
    const Value range = record_["frameLabels"][label];
    for (int frame = 0; frame < range["end"].toInt() - range["begin"].toInt(); ++frame)
        at("frameMoveObj", label, frame, Value::record({{"x", x}, {"y", y}}));
    return *this;
}

ActorClip& ActorClip::boxes(Key label, int frame, std::initializer_list<Value> list) {
    return at("areaObject", label, frame, Value::list(list));
}

// `frame` is not checked against the label's length. An entry for the same frame replaces the
// earlier one, which is how boxes() at frame 0 overrides the border box from label().
ActorClip& ActorClip::at(Key map, Key label, int frame, const Value& entry) {
    if (record_[map].isAbsent()) record_.set(map, Value::record());
    record_[map].put(record_["frameLabels"][label]["begin"].toInt() + frame, entry);
    return *this;
}

ActorClip& ActorClip::property(Key key, const Value& value) {
    record_["property"].set(key, value);
    return *this;
}

ActorClip& ActorClip::set(Key key, const Value& value) {
    record_.set(key, value);
    return *this;
}

ActorClip::operator Value() const {
    // A clip without labels still gets one frame.
    const int frames = std::max(frames_, 1);
    ClipRecord clip(frames, kFrameMs);
    clip.layer({keyframe("body", frames)});
    // The deep copy keeps changes to one converted clip away from this builder and from other
    // conversions. These keys are set last, so one given through set() wins over the key
    // ClipRecord wrote.
    for (const auto& [key, value] : record_.deepCopy().entries()) clip.set(key, value);
    return clip;
}

ClipLibrary actorLibrary(const Value& clip, std::string_view fileName) {
    return ClipLibrary(fileName)
        .picture("body", ActorClip::kWidth, ActorClip::kHeight, 0xC04030)
        .clip("root", clip);
}

ActorTest::ActorTest(double width, double height) : EngineTest(width, height) {
    world = ZWorld::instance = root->addNew<ZWorld>();
    for (auto* layer : {&world->floorSp, &world->shadowSp, &world->mosterSp2, &world->mosterSp})
        *layer = world->addNew<FloorSprite>();
    world->line1 = kLine1;
    world->line2 = kLine2;
    world->isJumpLine = true;
}

Ref<ZGameSprite> ActorTest::addActor(const Value& clip, double x) {
    const auto actor = make<ZGameSprite>(Value(actorLibrary(clip)));
    place(actor, x);
    return actor;
}

Ref<ZGameSprite> ActorTest::addFighter(const Value& clip, double x) {
    const auto fighter = Util::newPerson(actorLibrary(clip));
    place(fighter, x);
    return fighter;
}

// Any line but 1 means the back lane. setWorld() comes last, when position, lane, parent and the
// world's lists are all in place.
void ActorTest::place(const Ref<ZGameSprite>& actor, double x, int line) {
    actor->setPosition(x, line == 1 ? kLine1 : kLine2);
    actor->assignLine(line);
    (line == 1 ? world->mosterSp : world->mosterSp2)->addChild(actor);
    world->worldSprites.push_back(actor);
    // A fighter is entered in both lists, a plain actor only in worldSprites.
    if (const auto fighter = actor.as<BasicPerson>()) world->persons.push_back(fighter);
    actor->setWorld(world);
}

void ActorTest::listen(const Ref<EventDispatcher>& source, std::initializer_list<Key> types) {
    for (const Key type : types) {
        // The listener holds `this`, so the source must not send events once the test object is
        // gone. A "hit" event with the number 5 is noted as "hit:5", one with a record as "hit".
        source->addEventListener(type, [this](const Event& event) {
            const bool isPlain = event.data.isText() || event.data.isNumber();
            heard.push_back(event.type.str() + (isPlain ? ":" + event.data.str() : ""));
        });
    }
}

}  // namespace quorin::test
