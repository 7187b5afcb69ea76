/*
 * Manages the ambient sounds attached to places in the world and picks the footstep sound for the
 * ground a clip stands on. Ambient changes are not played directly: they mark or add entries and
 * request an update, requests are merged into one timer, and the update hands the whole list to a
 * player made on demand. Floor areas are a separate list, searched at each step, with the map's
 * own default as fallback.
 */
#include "game/world/ZWorld.h"

#include <algorithm>
#include "game/actor/ZGameSprite.h"
#include "game/sound/AroundSound.h"
#include "game/sound/AroundSoundPlayLogic.h"
#include "movie/sound/PlaySound.h"
#include "platform/audio/SoundChannel.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Preferences.h"
#include "tooles/util/Sounds.h"

namespace quorin {
namespace {

using C = ZWorld;

/// The kinds of a pending ambient update.
constexpr int kNoUpdate = 0;
constexpr int kFullUpdate = 1;
constexpr int kModifiedUpdate = 2;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("addAroundSound", &C::addAroundSound)
                          .method("modityAroundSound", &C::modityAroundSound, {1, false})
                          .method("modifyAroundSoundObj", &C::modifyAroundSoundObj)
                          .method("stopAroundSound", &C::stopAroundSound)
                          .method("addFloorSoundArea", &C::addFloorSoundArea)
                          .method("playFloorSound", &C::playFloorSound)
                          .method("playFloorSoundFun", &C::playFloorSoundFun);

}  // namespace

struct ZWorld::Sounds : WorldFacet {
    using WorldFacet::WorldFacet;

    void runUpdate();

    /// Made at the first update, and kept.
    Ref<AroundSoundPlayLogic> player;
    /// The ambient entries, in the order of registration.
    Ref<AroundSoundList> aroundSoundV;
    /// The pending update's timer, or 0, and its kind.
    int pendingID = 0;
    // Says whether the waiting update covers all entries or just the modified ones; runUpdate
    // resets it to kNoUpdate.
    int pendingKind = kNoUpdate;
    /// {x, w, d, id, line}, without duplicates.
    std::vector<Value> floorSounds;
};

void ZWorld::addAroundSound(const Value& points, const Ref<ZClip>& clip) {
    if (!points.isList() || points.size() == 0) return;
    auto& facet = *sounds_.operator->();
    if (!facet.aroundSoundV) facet.aroundSoundV = make<AroundSoundList>();
    auto& entries = facet.aroundSoundV->entries;
    for (int i = points.size() - 1; i >= 0; --i) {
        const Value point = points[i];
        if (!point.isRecord()) continue;
        // An endless point is heard once however often its frame comes round; a counted one plays again.
        if (point.opt("num").isPresent() && point["num"].toNumber() == 0) {
            // Known means the same point object, not equal values, so two alike points from
            // different places both sound.
            const bool isKnown = std::ranges::any_of(
                entries, [&](const Ref<AroundSound>& entry) { return entry->o.same(point); });
            if (isKnown) continue;
        }
        entries.push_back(make<AroundSound>(point, clip));
    }
    // One request after the loop covers all the new entries.
    modityAroundSound();
}

void ZWorld::modityAroundSound(double delayTime, bool isPlayModifyObject) {
    auto& facet = *sounds_.operator->();
    if (!facet.aroundSoundV || facet.aroundSoundV->entries.empty()) {
        if (delayTime == 0) facet.pendingID = 0;
        return;
    }
    if (delayTime != 0) {
        // A modified-only request can't narrow a waiting full update: modifyAroundSoundObj after
        // addAroundSound leaves the kind full, and the reverse order raises it to full.
        const bool isModifiedOnly =
            isPlayModifyObject && (facet.pendingKind == kNoUpdate || facet.pendingKind == kModifiedUpdate);
        facet.pendingKind = isModifiedOnly ? kModifiedUpdate : kFullUpdate;
        // A timer already waiting is kept, so the first delay decides when the merged update runs.
        if (facet.pendingID == 0)
            facet.pendingID = ZSetTimeout::setTimeout(facet.bind(&Sounds::runUpdate), delayTime);
        return;
    }
    facet.runUpdate();
}

void ZWorld::Sounds::runUpdate() {
    // An immediate update takes over the waiting one, so its timer is cancelled here and doesn't
    // play the list a second time.
    if (pendingID != 0 && ZSetTimeout::instance) ZSetTimeout::clearTimeout(pendingID);
    pendingID = 0;
    // The kind is taken and reset before the early return, so a skipped update leaves nothing
    // behind for the next.
    const int kind = std::exchange(pendingKind, kNoUpdate);
    if (!aroundSoundV || aroundSoundV->entries.empty() || world.isDispose) return;
    // followDisplay is read when the player is made; a later change reaches a new player only
    // after disposeAroundSoundPlayer has dropped this one.
    if (!player) player = make<AroundSoundPlayLogic>(Ref(&world), world.followDisplay);
    player->play(aroundSoundV, kind == kModifiedUpdate);
}

bool ZWorld::modifyAroundSoundObj(const Value& o) {
    if (!sounds_.isMade() || !sounds_->aroundSoundV) return false;
    bool isFound = false;
    for (const auto& entry : sounds_->aroundSoundV->entries) {
        if (!entry->o.same(o)) continue;
        // Entries are flagged without stopping at the first, because a counted point may have been
        // added several times. The result tells the caller whether there was one.
        entry->isModify = true;
        isFound = true;
    }
    if (isFound) modityAroundSound(1, true);
    return isFound;
}

void ZWorld::stopAroundSound(const Value& soundID) {
    if (!sounds_.isMade() || !sounds_->aroundSoundV) return;
    auto& entries = sounds_->aroundSoundV->entries;
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        // Stopping a channel may run code that shortens this list, so the index is checked again
        // before each access.
        if (i >= static_cast<int>(entries.size())) continue;
        const Ref<AroundSound> entry = entries[i];
        if (!(entry->o.opt("id") == soundID)) continue;
        // The entry leaves the list and gives up its channel before the stop, so code triggered by
        // the stop no longer finds it.
        entries.erase(entries.begin() + i);
        if (const auto channel = std::exchange(entry->channel, nullptr)) PlaySound::stopSoundChannel(channel);
    }
}

void ZWorld::addFloorSoundArea(const Value& o) {
    if (!o.isRecord()) return;
    auto& list = sounds_->floorSounds;
    for (const Value& known : list) {
        // Only display, x and width decide: a second area over the same stretch is ignored even
        // with another id or line, and the first stays.
        if (known["d"].same(o["d"]) && known["x"] == o["x"] && known["w"] == o["w"]) return;
    }
    list.push_back(o);
}

void ZWorld::playFloorSound(const Value& type, const Ref<ZClip>& zmc) {
    if (!zmc) return;
    const auto actor = zmc.as<ZGameSprite>();
    const auto holder = zmc->parent();
    if (sounds_.isMade()) {
        const auto& list = sounds_->floorSounds;
        // Searched from the newest, so where areas overlap the last one added gives the sound.
        for (auto area = list.rbegin(); area != list.rend(); ++area) {
            const Value line = (*area).opt("line");
            // An area with a line counts only for an actor on that line; a clip that isn't a
            // ZGameSprite can't match it.
            if (line.isPresent() && (!actor || actor->line() != line.toInt())) continue;
            const auto clip = (*area)["d"].as<DisplayObject>();
            if (!clip || !holder) continue;
            const double ax = (*area)["x"].toNumber();
            // Both edges are brought into the coordinates of the clip's parent, where its x is
            // measured. The edges are exclusive: with no offset, x 100 and w 50 cover 120 but not
            // 100 or 150.
            const double left = holder->globalToLocal(clip->localToGlobal({ax, 0})).x;
            if (!(left < zmc->x())) continue;
            const double right =
                holder->globalToLocal(clip->localToGlobal({ax + (*area)["w"].toNumber(), 0})).x;
            if (!(right > zmc->x())) continue;
            playFloorSoundFun((*area)["id"].str(), type, actor);
            return;
        }
    }
    // Reached when no area matches, including for a clip without a parent.
    const Value fallback = mcObj.opt("property").opt("dfs");
    if (fallback.isPresent()) playFloorSoundFun(fallback.toText(), type, actor);
}

// A step on a ground is the sound named after the ground and the kind of step ("石板_走"); a ground
// without such a sound is silent.
void ZWorld::playFloorSoundFun(std::string_view floorSound, const Value& type, const Ref<ZGameSprite>&) {
    if (floorSound.empty() || !Util::isPlaySound()) return;
    std::string soundName(floorSound);
    // Without a type the ground's name alone is the sound name.
    if (type.isPresent()) soundName += "_" + type.toText();
    if (Util::getSound(soundName, {}, true)) Util::playSound(soundName);
}

// Drops the player but keeps the entries, so the next update makes a new player and goes on with
// the same list.
void ZWorld::disposeAroundSoundPlayer() {
    if (!sounds_.isMade()) return;
    if (const auto player = std::exchange(sounds_->player, nullptr)) player->dispose();
}

void ZWorld::stopAroundSounds() {
    if (!sounds_.isMade()) return;
    // With the list gone, a timer still waiting reaches runUpdate, finds no entries and plays
    // nothing.
    const auto list = std::exchange(sounds_->aroundSoundV, nullptr);
    if (!list) return;
    for (const auto& entry : list->entries) {
        if (const auto channel = std::exchange(entry->channel, nullptr))
            guardQuietly([&] { channel->stop(); });
    }
}

}  // namespace quorin
