/*
 * Blends the stage light towards values stored on clip frames as the camera comes near them, and
 * keeps the lights' positions current for actor shadows. Watched clips are searched at their
 * frames for light objects, which are collected in lightShadowV and dropped when their clip leaves
 * the stage. Registrations, removals and camera moves lead to flushShadowPosition, which places
 * the visible records, derives a nearness k from 0 to 1 and passes it to the blending code.
 * Starting values are cached on the light objects, so a blend starts from a fixed base and not
 * from its own last result.
 */
#include <cmath>

#include "game/actor/ZGameSprite.h"
#include "game/actor/ZMoster.h"
#include "game/camera/CameraLogic.h"
#include "game/fighter/BasicPerson.h"
#include "game/light/StageLight.h"
#include "game/world/ZWorld.h"
#include "movie/clip/ZClip.h"
#include "platform/gpu/Texture.h"
#include "platform/time/Clock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"

namespace quorin {
namespace {

using C = ZWorld;

/// The scene light itself, as a link's target.
constexpr std::string_view kSceneLightLink = "场景光";

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("checkLightShadow", &C::checkLightShadow)
                          .method("flushShadowPosition", &C::flushShadowPosition, {nullptr, 10})
                          .method("getLightShadowById", &C::getLightShadowById)
                          .method("removeLightShadow", &C::removeLightShadow)
                          .method("setShadowTexture", &C::setShadowTexture)
                          .method("flushShadows", &C::flushShadows, {0})
                          .field("lightShadowV", &C::lightShadowV)
                          .field("shadowT", &C::shadowT)
                          .field("shadowT2", &C::shadowT2);

// Doubles and not bytes, because the struct also carries differences between two colours, which
// can be negative, and the fractional results of a blend.
struct Channels {
    double r;
    double g;
    double b;
};

// Takes the low 24 bits as red, green and blue and drops anything above them: 0xFF8000 gives 255,
// 128 and 0.
Channels channelsOf(double color) {
    const auto c = static_cast<uint32_t>(toInt(color));
    return {double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)};
}

double colorOf(const Channels& c) {
    // Without the clamp a channel would spill into its neighbour: a green of 300 is 0x12C, and
    // shifted by 8 its top bit would land in red.
    const auto part = [](double v) { return static_cast<uint32_t>(toInt(std::clamp(v, 0.0, 255.0))); };
    return double((part(c.r) << 16) | (part(c.g) << 8) | part(c.b));
}

Value channelList(const Channels& c) {
    return Value::list({c.r, c.g, c.b});
}

// Reads back what channelList wrote, so both must keep the order red, green, blue.
Channels channelsFrom(const Value& list) {
    return {list[0].toNumber(), list[1].toNumber(), list[2].toNumber()};
}

/// From `from` towards `to` by the share k, channel by channel.
double blendColor(const Value& from, const Value& span, double k) {
    // The span is the difference to the end colour, not the end colour itself: red 200 with a span
    // of -100 gives 175 at k 0.25.
    const Channels a = channelsFrom(from);
    const Channels d = channelsFrom(span);
    return colorOf({a.r + d.r * k, a.g + d.g * k, a.b + d.b * k});
}

}  // namespace

struct ZWorld::LightShadows : WorldFacet {
    using WorldFacet::WorldFacet;

    void watch(const Ref<ZClip>& zm);
    void clipFrame(const Event& event);
    void clipAdded(const Event& event);
    void clipLeft(const Event& event);
    void registerFrame(const Ref<ZClip>& zm);
    void registerObject(const Value& o, const Ref<ZClip>& zm);
    void cameraMoved(const Event& event);
    void blendLights(const Value& o, double k, bool& changed) const;
    void blendLink(const Value& o, Key name, const Value& link, double k) const;
    void delayedShadows();

    // NaN equals no clock value, so the first refresh passes the same-time test in
    // flushShadowPosition.
    double lastRefresh = kNaN;
    bool listensToCamera = false;
    // The id of the pending delayed shadow refresh, or 0 when none is waiting.
    ZSetTimeout::Id shadowsTimer = 0;
};

void ZWorld::checkLightShadow(const Ref<ZClip>& zm) {
    if (zm) lightShadows_->watch(zm);
}

void ZWorld::LightShadows::watch(const Ref<ZClip>& zm) {
    // Only a clip with lightShadow data needs the frame listener, but added clips are listened for
    // on each watched clip, so children that arrive later are searched too. The current frame is
    // registered at once and does not wait for the next frame event.
    if (zm->mcObj().opt("lightShadow").isPresent()) {
        zm->addEventListener(ZClip::EVENT_ENTER_FRAME, bind(&LightShadows::clipFrame));
        registerFrame(zm);
    }
    zm->addEventListener(ZClip::EVENT_ADD_CLIP, bind(&LightShadows::clipAdded));
    for (const auto& child : zm->childClips()) watch(child);
}

void ZWorld::LightShadows::clipFrame(const Event& event) {
    if (const auto zm = Ref<ZClip>(dynamic_cast<ZClip*>(event.currentTarget.get()))) registerFrame(zm);
}

void ZWorld::LightShadows::clipAdded(const Event& event) {
    if (const auto zm = event.data.as<ZClip>()) watch(zm);
}

void ZWorld::LightShadows::registerFrame(const Ref<ZClip>& zm) {
    const Value byFrame = zm->mcObj().opt("lightShadow");
    if (!byFrame.isRecord() && !byFrame.isList()) return;
    // The data is looked up by frame number, and a clip whose currFrame is still negative is read
    // as frame 0.
    const Value objects = byFrame.get(Value(zm->currFrame < 0 ? 0 : zm->currFrame));
    for (int i = objects.size() - 1; i >= 0; --i) registerObject(objects[i], zm);
}

void ZWorld::LightShadows::registerObject(const Value& o, const Ref<ZClip>& zm) {
    if (world.isDispose || !o.isRecord()) return;
    if (world.lightShadowV.isList()) {
        for (const Value& record : world.lightShadowV.items()) {
            // The test is by identity: a frame that comes round again brings the same object and
            // adds nothing, while two separate objects with equal values are both kept.
            if (record["o"].same(o)) return;
        }
    } else {
        world.lightShadowV = Value::list();
    }
    // flushShadowPosition skips a light that isn't truthy here, so an object that says nothing
    // about visibility has to be given true.
    if (o["visible"].isAbsent()) o.set("visible", true);
    zm->addEventListener(EVENT_REMOVED_FROM_STAGE, bind(&LightShadows::clipLeft));
    // The record wraps the object and its clip; refreshed coordinates go on the wrapper, so the
    // object's own x, y and lr stay in clip coordinates.
    world.lightShadowV.push(Value::record({{"o", o}, {"zm", zm}}));
    world.flushShadowPosition();
    // One camera listener serves the whole list, and the flag keeps later registrations from
    // adding another.
    if (!listensToCamera) {
        listensToCamera = true;
        world.addEventListener(EVENT_CAMERA_MOVE, bind(&LightShadows::cameraMoved));
    }
}

void ZWorld::LightShadows::cameraMoved(const Event&) {
    world.flushShadowPosition();
}

void ZWorld::LightShadows::clipLeft(const Event& event) {
    auto* zm = event.currentTarget.get();
    const auto list = world.lightShadowV.as<List>();
    if (!list) return;
    // One clip can own several records, so the loop doesn't stop at a match; going backwards keeps
    // the remaining indices valid after removeAt.
    for (int i = list->size() - 1; i >= 0; --i) {
        const Value record = list->at(i);
        if (record["zm"].peek<Object>() != zm) continue;
        // The shadow images have to go before the record does, since the record is what leads to
        // them.
        world.removeLightShadow(record);
        list->removeAt(i);
    }
    world.flushShadowPosition();
}

// Places each visible light in shadowSp coordinates, blends the stage light by camera distance,
// then refreshes the actors' shadows if a light calls for it. The fluahTime is passed on to the
// stage light's flush.
void ZWorld::flushShadowPosition(const Value&, double fluahTime) {
    auto& facet = *lightShadows_.operator->();
    // An empty list returns before lastRefresh is set, so a light registered later at the same
    // clock time still gets its refresh.
    if (!lightShadowV.isList() || lightShadowV.size() == 0) return;
    const double now = Clock::now();
    // Several triggers at one clock time cost a single pass; the later ones return here.
    if (now == facet.lastRefresh) return;
    facet.lastRefresh = now;

    bool changed = false;
    bool castsShadows = false;
    for (int i = lightShadowV.size() - 1; i >= 0; --i) {
        const Value record = lightShadowV[i];
        const Value o = record["o"];
        if (!o["visible"].truthy()) continue;
        const auto zm = record["zm"].as<ZClip>();
        if (!zm || !shadowSp) continue;

        const double ox = o["x"].toNumber();
        const double oy = o["y"].toNumber();
        const Point at = zm->localTo(shadowSp, {ox, oy});
        // The radius is converted as a second point, so scaling counts: in an unrotated clip drawn
        // at half size, an lr of 100 becomes 50.
        const Point rim = zm->localTo(shadowSp, {ox + o["lr"].toNumber(), 0});
        record.set("x", at.x);
        record.set("y", at.y);
        record.set("lr", rim.x - at.x);

        // Without a camera a refresh only places the lights.
        if (!cl) continue;
        const Point camera = cl->cameraPoint();
        const double d = std::hypot(camera.x - at.x, camera.y - at.y);
        const double lr = rim.x - at.x;
        // With lr 200, a camera 50 away gives 0.75 and one 200 away gives 0. An lr of 0 can't
        // cause a division by zero, because no distance is below it.
        const double k = d < lr ? 1 - d / lr : 0;
        facet.blendLights(o, k, changed);
        // One visible light without ps is enough to refresh the actors; lights with ps set still
        // blend but don't ask for it.
        if (!o["ps"].truthy()) castsShadows = true;
    }
    if (changed && slight) slight->flushLight(fluahTime);
    if (castsShadows) {
        // Iterating over a copy keeps the loop valid if an actor's refresh changes worldSprites.
        const std::vector<Ref<ZGameSprite>> actors = worldSprites;
        for (const auto& actor : actors) {
            if (actor && !actor->isDispose()) actor->flushShadowPosition();
        }
    }
}

// A record writes its values at every refresh, also at k 0; the newest is written first, so the oldest
// decides.
void ZWorld::LightShadows::blendLights(const Value& o, double k, bool& changed) const {
    const auto& light = world.slight;
    if (!light) return;
    if (const Value la = o["la"]; la.isPresent()) {
        // The base is read only once, at the first blend. Later the light already holds blended
        // values, and reading it again would make the changes pile up.
        if (o["sminLa"].isAbsent()) {
            o.set("sminLa", light->lightAlpha());
            o.set("minLa", la.toNumber() - light->lightAlpha());
        }
        // With a base of 0.8 and an la of 0.2, minLa is -0.6, so k 0.5 gives 0.5 and k 1 gives
        // 0.2.
        light->setLightAlpha(o["sminLa"].toNumber() + o["minLa"].toNumber() * k);
        changed = true;
    }
    if (const Value ls = o["ls"]; ls.isPresent()) {
        if (o["sminLs"].isAbsent()) {
            o.set("sminLs", light->lightSize());
            o.set("minLs", ls.toNumber() - light->lightSize());
        }
        light->setLightSize(o["sminLs"].toNumber() + o["minLs"].toNumber() * k);
    }
    if (const Value color = o["l_col"]; color.isPresent()) {
        if (o["sminLRGB"].isAbsent()) {
            const Channels from = channelsOf(light->lightColor());
            const Channels to = channelsOf(color.toNumber());
            o.set("sminLRGB", channelList(from));
            // The span is stored per channel because a packed colour could not hold negative
            // differences.
            o.set("minLRGB", channelList({to.r - from.r, to.g - from.g, to.b - from.b}));
        }
        light->setLightColor(blendColor(o["sminLRGB"], o["minLRGB"], k));
        changed = true;
    }
    if (const Value links = o["linkLight"]; links.isRecord()) {
        for (const auto& [name, link] : links.entries()) {
            if (!link.isRecord() || (link["ta"].isAbsent() && link["tc"].isAbsent())) continue;
            // Unlike the values above, a link is written only when k differs from its last one, so
            // a camera that stays out of range causes no repeated link writes or flushes.
            if (link["p_bl"].isPresent() && link["p_bl"].toNumber() == k) continue;
            link.set("p_bl", k);
            blendLink(o, Key(name.view()), link, k);
            changed = true;
        }
    }
}

// Blends the darkness alpha and colour of one linked light, or of the scene light itself when the
// key is kSceneLightLink. The scene light goes through its accessors, a named one through the
// fields of its record.
void ZWorld::LightShadows::blendLink(const Value& o, Key name, const Value& link, double k) const {
    auto& light = *world.slight;
    const bool isScene = name.view() == kSceneLightLink;
    const Value target = isScene ? Value() : light.getLightObjByName(name.view());
    const auto readAlpha = [&] { return isScene ? light.lba() : target["lba"].toNumber(); };
    const auto readColor = [&] { return isScene ? light.lbcCol() : target["lbc_col"].toNumber(); };

    // Bases are kept by link name on the light object, before the first write to the target, so
    // alpha and colour both start from values this link has not touched.
    if (o["srcObjs"].isAbsent()) o.set("srcObjs", Value::record());
    const Value sources = o["srcObjs"];
    if (sources[name].isAbsent()) {
        // A per-light record without values starts from the scene light's darkness.
        const double alpha = readAlpha();
        const double color = readColor();
        sources.set(name,
                    Value::record({{"lba", isNaN(alpha) ? light.lba() : alpha},
                                   {"rgb", channelList(channelsOf(isNaN(color) ? light.lbcCol() : color))}}));
    }
    const Value source = sources[name];
    if (const Value ta = link["ta"]; ta.isPresent()) {
        if (link["minA"].isAbsent()) {
            // The link keeps its own base and span, so source is needed only at the first blend:
            // lba 0.9 and ta 0.3 give a randA of -0.6, and k 0.5 sets 0.6.
            link.set("minA", source["lba"]);
            link.set("randA", ta.toNumber() - source["lba"].toNumber());
        }
        const double alpha = link["minA"].toNumber() + link["randA"].toNumber() * k;
        if (isScene) {
            light.setLba(alpha);
        } else {
            target.set("lba", alpha);
        }
    }
    if (const Value tc = link["tc"]; tc.isPresent()) {
        if (link["rgb"].isAbsent()) {
            const Channels from = channelsFrom(source["rgb"]);
            const Channels to = channelsOf(tc.toNumber());
            link.set("rgb", channelList(from));
            link.set("r_rgb", channelList({to.r - from.r, to.g - from.g, to.b - from.b}));
        }
        const double color = blendColor(link["rgb"], link["r_rgb"], k);
        if (isScene) {
            light.setLbcCol(color);
        } else {
            target.set("lbc_col", color);
        }
    }
}

// Returns the wrapping record, not the light object inside it; if several share the id, the newest
// wins, and without a match the result is null.
Value ZWorld::getLightShadowById(const Value& id) const {
    if (!lightShadowV.isList()) return nullptr;
    for (int i = lightShadowV.size() - 1; i >= 0; --i) {
        const Value record = lightShadowV[i];
        if (record["o"]["id"].equals(id)) return record;
    }
    return nullptr;
}

// Takes a record's shadow images off the display but leaves the record in lightShadowV. Once sd is
// null, a second call returns early.
void ZWorld::removeLightShadow(const Value& o) {
    const Value shadows = o.opt("sd");
    if (!shadows.isRecord()) return;
    for (const Value& shadow : shadows.items()) {
        if (const auto image = shadow.opt("si").as<DisplayObject>()) image->removeFromParent(true);
    }
    o.set("sd", nullptr);
}

void ZWorld::setShadowTexture(const Ref<Texture>& t, const Ref<Texture>& t2) {
    // A null argument keeps the present texture, so either one can be replaced alone.
    if (t) shadowT = t;
    if (t2) shadowT2 = t2;
}

void ZWorld::flushShadows(double time) {
    // Without a shadow texture nothing is drawn and no timer is started either.
    if (!shadowT) return;
    auto& facet = *lightShadows_.operator->();
    if (time == 0) {
        // An immediate refresh makes the waiting one pointless, so its timer is cancelled and the
        // id cleared together.
        if (facet.shadowsTimer != 0) ZSetTimeout::clearTimeout(std::exchange(facet.shadowsTimer, 0));
        const std::vector<Ref<ZMoster>> monsters = mosters;
        const std::vector<Ref<BasicPerson>> people = persons;
        for (const auto& monster : monsters) {
            if (monster && !monster->isDispose()) monster->flushShadowImg();
        }
        for (const auto& person : people) {
            if (person && !person->isDispose()) person->flushShadowImg();
        }
        return;
    }
    // Delayed calls merge into the timer already waiting, and the first delay holds: 100 followed
    // by 20 still fires after 100.
    if (facet.shadowsTimer == 0) {
        facet.shadowsTimer = ZSetTimeout::setTimeout(facet.bind(&LightShadows::delayedShadows), time);
    }
}

void ZWorld::LightShadows::delayedShadows() {
    // Clearing the id first keeps flushShadows from cancelling a timer that has already fired, and
    // lets the next delayed call start a new one.
    shadowsTimer = 0;
    world.flushShadows();
}

}  // namespace quorin
