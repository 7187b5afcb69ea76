/*
 * Lays a coloured quad over the scene and gathers bright light clips in a container above it.
 * Scene lights come from the world's records and are moved into that container during a redraw;
 * person lights are made here, one sprite per person, and follow that person's events. Nothing
 * here repeats by itself: a redraw comes from a flush, and from camera moves once they are
 * listened to. The light container is made only when a first light needs it.
 */
#include "game/light/StageLight3.h"

#include <cmath>

#include "game/fighter/BasicPerson.h"
#include "game/light/LightMask.h"
#include "game/light/StageLight.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldContent.h"
#include "movie/ZGameClip.h"
#include "movie/clip/ZClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Looks.h"
#include "tooles/util/Preferences.h"

namespace quorin {
namespace {

using C = StageLight3;

constexpr std::string_view kEffectLibrary = "effect";
constexpr std::string_view kPersonLightClip = "光";
constexpr std::string_view kPlayerName = "user";
// With this value only the person named by kPlayerName gets a light; with any other value every
// person does.
constexpr int kPlayerOnly = 1;
/// A person's light spans four times its body.
constexpr double kBodyLights = 4;

const auto kMembers = defineClass<C, Object>("game.light.StageLight3")
                          .method("flush", &C::flush, {10})
                          .method("getLightDisplayObjectContainer", &C::getLightDisplayObjectContainer)
                          .method("dispose", &C::dispose)
                          .field("_lightBgColor", &C::_lightBgColor)
                          .field("_lightBgAlpha", &C::_lightBgAlpha);

}  // namespace

void StageLight3::construct(const Ref<ZWorld>& zw, const Ref<StageLight>& sl) {
    attach(zw, sl, {.bgColor = 0xFFFFFF, .bgAlpha = 0.5, .color = 0xFFFFFF, .alpha = 1, .size = 1}, 10);
    lightStrength_ = sl ? sl->lightStrength() : 1;
}

// The number is ignored, so types 3, 4 and 5 behave alike here.
void StageLight3::setStageStype(int) {
    if (isDispose_) return;
    if (!tint_) tint_ = make<Quad>(100, 100, 0xFFFFFF);
    showLightMask(*zw_, root_, tint_);
    flush();

    // Only a later type finds the light container, and only then redraws with the camera.
    if (lightSp_ && !listensToCamera_) {
        listensToCamera_ = true;
        zw_->addEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&C::cameraMoved));
    }
    // Without personLType in the property no person is lit. Persons already present get their
    // light at once, and the event covers those who join later.
    const Value personType = zw_->mcObj.opt("property").opt("personLType");
    if (personType.isPresent()) {
        personLType_ = personType.toInt();
        addPersonLights();
        zw_->addEventListener(ZWorld::EVENT_ADD_PERSON, bind(&C::personJoined));
    }
}

void StageLight3::cameraMoved(const Event&) {
    flush();
}

// It is not touchable, so touches go through the lights to what lies below.
void StageLight3::makeLightContainer() {
    if (lightSp_) return;
    lightSp_ = make<Sprite>();
    lightSp_->setTouchable(false);
    root_->addChild(lightSp_);
}

void StageLight3::personJoined(const Event&) {
    addPersonLights();
}

// Goes through the whole list at each join and skips persons already lit, so it may be called any
// number of times. It walks a copy, which keeps the loop valid should the world's list change
// meanwhile.
void StageLight3::addPersonLights() {
    if (isDispose_ || !zw_) return;
    const std::vector<Ref<BasicPerson>> persons = zw_->persons;
    for (auto it = persons.rbegin(); it != persons.rend(); ++it) {
        const auto& person = *it;
        if (!person || person->isDisposed()) continue;
        if (personLType_ == kPlayerOnly && person->name != kPlayerName) continue;
        if (find(person.get())) continue;

        listenTo(*person, true);
        PersonLight light{person, make<Sprite>()};
        light.zm->setScale(lightSize_);
        // fill comes before place, because place works out the alpha from the number of clips in
        // the sprite.
        fill(light);
        makeLightContainer();
        lightSp_->addChild(light.zm);
        personLights_.push_back(light);
        place(light);
    }
}

// One list of events serves both adding and removing, so the two cannot drift apart. Turning ends
// a light just as disposal does; a person still in the world's list gets a new one when
// addPersonLights next runs.
void StageLight3::listenTo(BasicPerson& person, bool isListening) {
    const auto change = isListening ? &BasicPerson::addEventListener : &BasicPerson::removeEventListener;
    (person.*change)(ZClip::EVENT_MC_DISPOSE, bind(&C::personGone));
    (person.*change)(ZGameClip::EVENT_SPRITE_MOVE_LISTENER, bind(&C::personMoved));
    (person.*change)(ZGameSprite::EVENT_TURN_GAME_SPRITE, bind(&C::personGone));
}

// Stacks lightStrength_ equal clips, each brightening what is below it. The larger side of the
// body sets the scale: an area 60 wide and 100 high, with scaleY 1 and a clip 200 high, gives 4 *
// 100 / 200 = 2. A clip of size 0 gives no finite number and keeps its own scale.
void StageLight3::fill(const PersonLight& light) const {
    const auto& person = light.person;
    const double w = person->getAreaWidth();
    const double h = person->getAreaHeight();
    const Value library =
        ZAssetManager::instance ? ZAssetManager::instance->getLibObj(kEffectLibrary) : Value();
    for (int i = 0; i < lightStrength_; ++i) {
        const auto clip = make<ZClip>(library, kPersonLightClip);
        const double scale = w > h ? kBodyLights * w * person->scaleX() / clip->width()
                                   : kBodyLights * h * person->scaleY() / clip->height();
        if (std::isfinite(scale)) clip->setScale(scale);
        clip->play();
        clip->setBlendMode(Util::getBlendMode(StageLight::kLightBlend));
        light.zm->addChild(clip);
    }
}

void StageLight3::place(const PersonLight& light) const {
    // A light that cannot be placed is a matter for the developer's trace, not the log.
    try {
        const auto& person = light.person;
        light.zm->setPosition(person->x(), person->superY() - std::trunc(person->height() / 2));
        // The alpha falls with each stacked clip, which tempers the added brightness: a light
        // alpha of 0.5 gives 0.25 for two clips and 0.125 for three. An alpha of 1 stays 1.
        light.zm->setAlpha(std::pow(lightAlpha_, light.zm->numChildren()));
        for (int i = 0; i < light.zm->numChildren(); ++i) {
            light.zm->getChildAt(i)->setColor(lightColorOf(lightColor_));
        }
    } catch (const std::exception& error) {
        trace(std::string("StageLight3:") + error.what());
    }
}

// The pointer leads into the vector, so use it before a light is added or removed.
StageLight3::PersonLight* StageLight3::find(const Object* person) {
    for (auto& light : personLights_) {
        if (light.person.get() == person) return &light;
    }
    return nullptr;
}

void StageLight3::personMoved(const Event& event) {
    if (isDispose_) return;
    if (const auto* light = find(event.currentTarget.get())) place(*light);
}

void StageLight3::personGone(const Event& event) {
    if (isDispose_) return;
    if (const auto person = Ref<BasicPerson>(dynamic_cast<BasicPerson*>(event.currentTarget.get()))) {
        removePersonLight(person);
    }
}

// `person` must not be the Ref inside the entry itself, since erasing the entry would take it away
// before listenTo uses it. The sprite is held in a local Ref for the same reason.
void StageLight3::removePersonLight(const Ref<BasicPerson>& person) {
    for (auto it = personLights_.begin(); it != personLights_.end(); ++it) {
        if (it->person != person) continue;
        const auto container = it->zm;
        personLights_.erase(it);
        listenTo(*person, false);
        container->dispose();
        return;
    }
}

Ref<Sprite> StageLight3::personLight(const Ref<BasicPerson>& person) const {
    for (const auto& light : personLights_) {
        if (light.person == person) return light.zm;
    }
    return nullptr;
}

// Scales the sprite around the clips and not the clips, so it multiplies what fill worked out: a
// clip scale of 2 with size 1.5 shows at 3.
void StageLight3::setLightSize(double size) {
    lightSize_ = size;
    for (const auto& light : personLights_) light.zm->setScale(size);
}

// The new clips come at full alpha and uncoloured, so place must follow fill. The number is not
// checked here; StageLight passes at least 1.
void StageLight3::setLightStrength(int strength) {
    if (isDispose_) return;
    lightStrength_ = strength;
    for (const auto& light : personLights_) {
        light.zm->removeChildren(true);
        fill(light);
        place(light);
    }
}

void StageLight3::flushNow() {
    if (!beginRedraw()) return;
    tint_->setColor(lightColorOf(_lightBgColor));
    tint_->setAlpha(_lightBgAlpha);
    // place also applies lightColor_ and lightAlpha_, so a redraw brings changes of either to
    // persons who stand still.
    for (const auto& light : personLights_) place(light);

    const Value lightProperty = sl_ ? sl_->lightProperty : Value();
    eachLight([&](const Value& record) {
        const auto d = record["d"].as<DisplayObject>();
        if (!d || d->isDisposed()) return false;
        makeLightContainer();
        applyLightProperty(lightProperty, *d);
        const auto p = record["p"].as<Sprite>();
        // A container that is off the stage counts like one that is gone.
        if (!p || p->isDisposed() || !p->stage()) return false;
        const bool isWorldLayer =
            p == zw_->floorSp || p == zw_->mosterSp || p == zw_->mosterSp2 || p == zw_->mosterSp3;
        // Lights of these four world sprites keep their own position and scale; for other
        // containers both are converted to the space of lightSp_.
        if (!isWorldLayer) {
            const Value p1 = record["p1"];
            const Point at = p->localTo(lightSp_, {p1["x"].toNumber(), p1["y"].toNumber()});
            d->setPosition(at);
            if (record["pw"].isAbsent()) {
                // A second point 100 units away on both axes shows how much larger or smaller the
                // container appears in lightSp_. If x goes from 40 to 90, the factor is 50 / 100 =
                // 0.5, and an sx of 2 becomes a scale of 1. Here pw is only a mark that this was
                // done, so later redraws move the light without scaling it again.
                const Point corner =
                    p->localTo(lightSp_, {p1["x"].toNumber() + 100, p1["y"].toNumber() + 100});
                d->setScaleX(record["sx"].toNumber() * (corner.x - at.x) / 100);
                d->setScaleY(record["sy"].toNumber() * (corner.y - at.y) / 100);
                record.set("pw", 0);
            }
        }
        d->setVisible(true);
        // The display leaves its first parent here, yet the record's p still names that container
        // and goes on giving the position. The test keeps later redraws from adding the light
        // again and changing the stacking order.
        if (d->parent() != lightSp_) {
            d->setBlendMode(Util::getBlendMode(StageLight::kLightBlend));
            lightSp_->addChild(d);
        }
        return true;
    });
}

// World listeners are removed while zw_ is still held, before release. The list of person lights
// is emptied before its entries are taken down, so none can be found through it during the loop.
void StageLight3::dispose() {
    isDispose_ = true;
    if (tint_) tint_->dispose();
    if (lightSp_) lightSp_->dispose();
    if (zw_) {
        zw_->removeEventListener(ZWorld::EVENT_CAMERA_MOVE, bind(&C::cameraMoved));
        zw_->removeEventListener(ZWorld::EVENT_ADD_PERSON, bind(&C::personJoined));
    }
    for (const auto& light : std::exchange(personLights_, {})) {
        listenTo(*light.person, false);
        light.zm->dispose();
    }
    release();
    Object::dispose();
}

}  // namespace quorin
