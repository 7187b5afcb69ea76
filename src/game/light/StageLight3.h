#pragma once

#include <vector>

#include "game/light/LightMask.h"

namespace quorin {

class BasicPerson;
class Event;
class Quad;
class Sprite;

/// The tint mask of light types 3 to 5: a flat colour over the scene, and above it the registered light
/// displays, which brighten what they fall on. It can also give the player, or every person, a light.
class StageLight3 : public LightMaskLayer {
public:
    void construct(const Ref<ZWorld>& zw, const Ref<StageLight>& sl);
    void dispose() override;

    void setStageStype(int type);
    void setLightSize(double size);
    void setLightStrength(int strength);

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

    void flushNow() override;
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

    int lightStrength_ = 1;
    int personLType_ = 0;
    Ref<Quad> tint_;
    Ref<Sprite> lightSp_;
    std::vector<PersonLight> personLights_;
    bool listensToCamera_ = false;
};

}  // namespace quorin
