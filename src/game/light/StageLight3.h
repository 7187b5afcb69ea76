#pragma once

#include <vector>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace quorin {

class BasicPerson;
class Event;
class Quad;
class Sprite;
class StageLight;
class ZWorld;

/// The tint mask of light types 3 to 5: a flat colour over the scene, and above it the registered light
/// displays, which brighten what they fall on. It can also give the player, or every person, a light.
class StageLight3 : public Object {
public:
    void construct(const Ref<ZWorld>& zw, const Ref<StageLight>& sl);
    void dispose() override;

    void setStageStype(int type);
    void flush(double delayNum = 10);
    void setLightBgColor(double color);
    void setLightBgAlpha(double alpha);
    void setLightColor(double color) { lightColor_ = color; }
    void setLightAlpha(double alpha) { lightAlpha_ = alpha; }
    void setLightSize(double size);
    void setLightStrength(int strength);
    Ref<Sprite> getLightDisplayObjectContainer() const { return root_; }

    /// The darkness, which the scene light may set without a redraw.
    double _lightBgColor = 0xFFFFFF;
    double _lightBgAlpha = 0.5;

    /// The person-light type: 1 the player only, any other every person.
    int personLType() const { return personLType_; }
    /// The container of a person's light, or null.
    Ref<Sprite> personLight(const Ref<BasicPerson>& person) const;
    const Ref<Sprite>& lightContainer() const { return lightSp_; }

private:
    struct PersonLight {
        Ref<BasicPerson> person;
        Ref<Sprite> zm;
    };

    void flushNow();
    void addPersonLights();
    void personJoined(const Event& event);
    void personGone(const Event& event);
    void personMoved(const Event& event);
    /// Hears a person's moves, disposal and replacement, or stops.
    void listenTo(BasicPerson& person, bool isListening);
    void fill(const PersonLight& light) const;
    void place(const PersonLight& light) const;
    void removePersonLight(const Ref<BasicPerson>& person);
    PersonLight* find(const Object* person);
    void makeLightContainer();
    void cameraMoved(const Event& event);

    Ref<ZWorld> zw_;
    Ref<StageLight> sl_;
    double lightColor_ = 0xFFFFFF;
    double lightAlpha_ = 1;
    double lightSize_ = 1;
    int lightStrength_ = 1;
    int personLType_ = 0;
    Ref<Sprite> root_;
    Ref<Quad> tint_;
    Ref<Sprite> lightSp_;
    std::vector<PersonLight> personLights_;
    bool isDispose_ = false;
    bool isDrawn_ = false;
    bool listensToCamera_ = false;
    int flushId_ = 0;
};

}  // namespace quorin
