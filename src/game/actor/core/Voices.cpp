#include "game/actor/ZGameSprite.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"

// The actor: voices and ambient sound.

namespace quorin {
namespace {

using C = ZGameSprite;

const auto kMembers = defineClass<C, ZGameClip>(C::kQualifiedName)
                          .method("personSoundPlay", &C::personSoundPlay, {{}, {}, 2, 2000})
                          .method("formatUobj", &C::formatUobj)
                          .method("playPersonSound", &C::playPersonSound, {{}, {}, 1000})
                          .method("playHurtVoice", &C::playHurtVoice)
                          .method("flushAroundSound", &C::flushAroundSound)
                          .property("psc", [](C& actor) { return actor.psc; })
                          .field("pscType", &C::pscType);

}  // namespace

struct ZGameSprite::Voices : ActorFacet {
    using ActorFacet::ActorFacet;
};

void ZGameSprite::personSoundPlay(std::string_view /*soundName*/, std::string_view /*libName*/,
                                  double /*volume*/, double /*playTimeout*/) {
    notBuilt("ZGameSprite::personSoundPlay");
}

Value ZGameSprite::formatUobj(const Value& /*parsed*/) const {
    notBuilt("ZGameSprite::formatUobj");
    return {};
}

void ZGameSprite::playPersonSound(const Value& /*arr*/, int /*type*/, double /*playTimeout*/) {
    notBuilt("ZGameSprite::playPersonSound");
}

void ZGameSprite::playHurtVoice(std::string_view /*label*/) {
    notBuilt("ZGameSprite::playHurtVoice");
}

void ZGameSprite::flushAroundSound() {
    notBuilt("ZGameSprite::flushAroundSound");
}

void ZGameSprite::playAttackVoice(const Value& /*attackBox*/) {
    notBuilt("ZGameSprite::playAttackVoice");
}

void ZGameSprite::addAroundSound(const Value& /*points*/) {
    notBuilt("ZGameSprite::addAroundSound");
}

void ZGameSprite::disposeVoices() {
    notBuilt("ZGameSprite::disposeVoices");
}

}  // namespace quorin
