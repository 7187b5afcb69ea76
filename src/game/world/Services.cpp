/*
 * Gives the game a set of independent helpers on the world, most of whose state lies in one
 * Services facet that is made when first needed. Music follows a list of requests by actor, and
 * partner experience can end in a level-up that rewrites a fighter's data. The sound wave and the
 * colour overlay each own a timer, which has to be cleared before a new one is set. Teardown and
 * cache lookups ask whether the facet exists, so that they do not create it.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "game/actor/ZGameSprite.h"
#include "game/effect/HitTextEffect.h"
#include "game/fighter/BasicPerson.h"
#include "game/role/RoleInfo.h"
#include "game/world/ZWorld.h"
#include "game/world/ZWorldContent.h"
#include "movie/ZBlendMode.h"
#include "movie/clip/ZClip.h"
#include "movie/display/SoundWave.h"
#include "platform/display/Quad.h"
#include "platform/gpu/filters/FilterChain.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "tooles/Log.h"
#include "tooles/ZSetTimeout.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Pause.h"
#include "tooles/util/Sounds.h"
#include "tooles/util/State.h"

// The small services that the game asks of the live world: background music, partner experience, named
// displays, the stage tip, floating texts, the sound wave, the colour overlay, filters and a motion cache.

namespace quorin {
namespace {

using C = ZWorld;

constexpr std::string_view kStageTipClip = "StageTip";
constexpr std::string_view kLevelUpSound = "升级";
constexpr std::string_view kToneDown = "hexie";
/// A partner's share of the experience of a kill.
constexpr double kPartnerShare = 0.7;
/// Effect texts: the largest scale, the margin at the view's edges and the rise of a large one.
constexpr double kMaxTextScale = 5;
constexpr double kTextPadding = 100;
constexpr double kLargeTextRise = 50;
/// Sound waves: the least gap between two.
constexpr double kWaveGapMs = 100;
/// The overlay reaches this far beyond the stage, in design units.
constexpr double kOverlayMargin = 500;

const auto kMembers = defineClass<C, Sprite>(C::kQualifiedName)
                          .method("addBGMusic", &C::addBGMusic)
                          .method("removeBGMusic", &C::removeBGMusic)
                          .method("addZhaohuanEXP", &C::addZhaohuanEXP)
                          .method("addDisplayName", &C::addDisplayName)
                          .method("getDisplayByName", &C::getDisplayByName)
                          .method("showStageTip", &C::showStageTip)
                          .method("showEffectText", &C::showEffectText, {{}, {}, {}, 0xFFFFFF, 1, true})
                          .method("showEffectTextByDisplay", &C::showEffectTextByDisplay, {{}, 1, 0})
                          .method("soundWave", &C::soundWave, {{}, {}, 1.2, 0.03})
                          .method("fanxiang", &C::fanxiang, {{}, 0xFF0000, 0.5, 1000})
                          .method("addFilter", &C::addFilter)
                          .method("removeFilter", &C::removeFilter)
                          .method("getPOScale", &C::getPOScale)
                          .method("setPOScale", &C::setPOScale)
                          .field("isNotShowHitTip", &C::isNotShowHitTip)
                          .field("noShowSoundWave", &C::noShowSoundWave)
                          .field("noShowMapEffect", &C::noShowMapEffect)
                          .field("paddingX", &C::paddingX);

bool isToneDown() {
    // An unset skewtype counts as no.
    return Util::skewtype && *Util::skewtype == kToneDown;
}

}  // namespace

// Timer ids are 0 when nothing is pending, and NaN marks a number that has not been set yet.
struct ZWorld::Services : WorldFacet {
    using WorldFacet::WorldFacet;

    // One actor holds at most one request. Requests without an actor share a single entry, as a
    // null zg equals another null.
    struct MusicRequest {
        std::string music;
        Ref<ZGameSprite> zg;
    };
    /// The copies of one motion record, by scale. The record is held, so that its address names it alone.
    struct ScaledMotion {
        Value source;
        std::vector<std::pair<double, Value>> byScale;
    };

    void chooseMusic();
    void playMusic(const MaybeText& music);
    void levelUp(const Ref<BasicPerson>& partner, const std::string& soulId, const Value& info,
                 int level) const;
    void closeWave();
    void overlayBack();

    // Kept in the order in which the actors first asked, which chooseMusic relies on.
    std::vector<MusicRequest> bgMusicCatch;
    // The music last passed to playMusic; empty while there is none.
    MaybeText parentPlayMusic;
    // The transparent comparison allows a lookup by string_view without building a string.
    std::map<std::string, Ref<DisplayObject>, std::less<>> displayNameObject;
    std::unordered_map<const Counted*, ScaledMotion> poCatch;
    Ref<SoundWave> sw;
    Timer::Id closeSID = 0;
    // NaN lets the first wave through, because a comparison with NaN is false.
    double parentSoundTime = kNaN;
    Ref<Quad> fxQ;
    double overNum = kNaN;
    int fanxiangID = 0;
    Ref<FilterChain> fc;
};

// Music.

void ZWorld::addBGMusic(std::string_view music, const Ref<ZGameSprite>& zg) {
    // A second request by the same actor changes the music in place, so the actor keeps its
    // position in the list.
    auto& requests = services_->bgMusicCatch;
    const auto own = std::ranges::find(requests, zg, &Services::MusicRequest::zg);
    if (own != requests.end()) {
        own->music = music;
    } else {
        requests.push_back({std::string(music), zg});
    }
    services_->chooseMusic();
}

// The music's name is not used: the actor alone identifies the request.
void ZWorld::removeBGMusic(std::string_view, const Ref<ZGameSprite>& zg) {
    auto& requests = services_->bgMusicCatch;
    const auto own = std::ranges::find(requests, zg, &Services::MusicRequest::zg);
    if (own == requests.end()) return;
    requests.erase(own);
    services_->chooseMusic();
}

// A new request never cuts a music that another request still holds.
void ZWorld::Services::chooseMusic() {
    // While X asks for "a" and it plays, a request by Y for "b" changes nothing. When X withdraws,
    // "a" is no longer named and the oldest request left, "b", takes over. If nothing was playing,
    // the newest request is taken instead.
    const auto names = [&](const std::string& music) {
        return std::ranges::any_of(bgMusicCatch, [&](const auto& request) { return request.music == music; });
    };
    if (parentPlayMusic && names(*parentPlayMusic)) return;
    if (!parentPlayMusic && !bgMusicCatch.empty()) {
        playMusic(bgMusicCatch.back().music);
    } else if (bgMusicCatch.empty()) {
        // With no requests left the music is ended by passing on an empty name.
        playMusic(std::nullopt);
        bgMusicCatch.clear();
    } else {
        playMusic(bgMusicCatch.front().music);
    }
}

void ZWorld::Services::playMusic(const MaybeText& music) {
    // Noted before the plugin is called, so the choice stands even if there is no plugin or it
    // fails. An empty music reaches the plugin as null.
    parentPlayMusic = music;
    if (const Function setStageMusic = Util::plugin("setStageMusic")) {
        guard("setStageMusic:", [&] { setStageMusic(music ? Value(*music) : Value(nullptr)); });
    }
}

// Partners.

Value ZWorld::addZhaohuanEXP(double exp) {
    const auto role = RoleInfo::instance;
    if (!role) return nullptr;
    // Every partner gets the full share and it is not divided among them: a kill worth 100 gives
    // 70 to each.
    const double share = exp * kPartnerShare;
    const Value gained = Value::list();
    // A copy, since a level-up runs code that may change persons.
    const std::vector<Ref<BasicPerson>> fighters(persons.rbegin(), persons.rend());
    for (const auto& partner : fighters) {
        // Fighters without a soulId, and those with no hp left, gain nothing.
        const std::string soulId = partner->fightData().opt("soulId").str();
        if (partner->hp <= 0 || soulId.empty()) continue;
        const Value soul = role->getSoul(soulId);
        const Value info = soul.opt("info");
        if (!info.isRecord()) continue;

        // Levels are looked up from total experience, before and after. With 950 and a share of 70
        // the levels for 950 and 1020 are compared, and a gain of several levels leads to one
        // levelUp with the last of them.
        const double before = info.opt("exp").numberOr(0);
        const int levelBefore = role->getLevelInfoFromExp(before).opt("lv").toInt();
        // Set before levelUp runs, so the data built there carries the new total.
        info.set("exp", before + share);
        gained.push(soul);
        const int levelAfter = role->getLevelInfoFromExp(before + share).opt("lv").toInt();
        if (levelAfter != levelBefore) services_->levelUp(partner, soulId, info, levelAfter);
    }
    // Null if no partner gained anything.
    return gained.size() > 0 ? gained : Value(nullptr);
}

void ZWorld::Services::levelUp(const Ref<BasicPerson>& partner, const std::string& soulId, const Value& info,
                               int level) const {
    // The effect is optional, and a failure in it does not keep the partner from its new data.
    if (const Function effect = Util::plugin("showEffectLevelup")) {
        guard("Util.pluginObj.showEffectLevelup:", [&] { effect(Value(partner)); });
    }
    partner->showEffectText(isToneDown() ? "升级" : "levelup");
    Util::playSound(kLevelUpSound);

    // Works on a clone, so that the level and the merged keys do not end up in the soul's own
    // record.
    const Value data = Util::clone(info);
    data.set("lv", level);
    const Value row = RoleInfo::instance->getMosterData(soulId);
    if (row.isRecord()) {
        // Fills in keys that the soul's info lacks, so its own values win over those of the row.
        for (const auto& [key, value] : row.entries())
            if (!data.has(key.view())) data.put(key, value);
    }
    // Written after the merge, so that these three replace whatever info or the row holds under
    // the same keys.
    data.set("soulId", soulId);
    data.set("group", partner->group());
    data.set("levelup", true);
    partner->setFightData(data);
}

// Named displays.

void ZWorld::addDisplayName(const Ref<DisplayObject>& d) {
    // The name is read here once: renaming the display later does not move its entry. A second
    // display of the same name replaces the first.
    if (!d || d->name.empty()) return;
    services_->displayNameObject.insert_or_assign(d->name, d);
}

Ref<DisplayObject> ZWorld::getDisplayByName(std::string_view name) const {
    const auto& names = services_->displayNameObject;
    const auto found = names.find(name);
    return found == names.end() ? nullptr : found->second;
}

// The stage tip, over the content and so not moved by the camera.

void ZWorld::showStageTip() {
    // Does nothing in a library that has no such clip.
    if (libObj.opt("mcObjs").opt(kStageTipClip).isAbsent()) return;
    const auto tip = make<ZClip>(libObj, kStageTipClip, 1);
    tip->setPosition(std::floor(width() / 2), std::floor(height() / 2));
    // The listener holds the clip weakly. A strong reference would sit inside the clip's own
    // listener and keep it alive for good.
    tip->addEventListener(ZClip::EVENT_FRAME_COMPLETE, [weak = Weak<ZClip>(tip)](const Event&) {
        if (const auto clip = weak.lock()) clip->dispose();
    });
    tip->play();
    addChild(tip);
}

// Floating texts.

void ZWorld::showEffectText(std::string_view text, double x, double y, uint32_t color, double scale,
                            bool isRandP) {
    // Capped first, because the rise and the margin below grow with the scale.
    scale = std::min(scale, kMaxTextScale);
    if (isNotShowHitTip) return;
    if (isRandP) {
        x += Random::next() * randMathNum;
        y -= Random::next() * randMathNum;
    }
    // The default is worked out at first use, and a paddingX that was set beforehand stays.
    if (isNaN(paddingX)) paddingX = kTextPadding * Util::powerScale;
    // With Util::powerScale 1, a text at scale 2 rises by 100; at scale 1 or less it stays.
    if (scale > 1) y -= kLargeTextRise * Util::powerScale * scale;

    // Keeps the text inside the view. With paddingX 100 and scale 2 the margin is 200, so at a
    // right edge of 1280 an x of 1200 becomes 1080. If both edges are too near, the right one
    // decides.
    const double margin = paddingX * scale;
    if (x + margin > getCameraRight()) {
        x = getCameraRight() - margin;
    } else if (x - margin < getCameraLeft()) {
        x = getCameraLeft() + margin;
    }
    showHitText(text, x, y, color, scale);
}

void ZWorld::showEffectTextByDisplay(const Ref<DisplayObject>& d, int dir, int moveType) {
    if (!d || !zwc) return;
    // Made at the first call and used again after that. It needs the content, hence the test
    // above.
    if (!he2) he2 = make<HitTextEffect2>(zwc);
    he2->show(d, dir, moveType);
}

void ZWorld::showHitText(std::string_view text, double x, double y, uint32_t color, double scale) {
    // Without he no text is shown.
    if (he) he->showEffectText(text, x, y, color, scale);
}

// The sound wave: an echo with the whole game frozen. Its close runs on the wall clock, which the freeze
// does not stop.

void ZWorld::soundWave(Point p, double time, double scale, double option) {
    // A call during a running wave, once the gap has passed, replaces that wave and starts its
    // time afresh, so the freeze lasts until the new one closes.
    if (noShowSoundWave) return;
    auto& facet = *services_.operator->();
    // The gap counts from the last start or close, whichever is later. After a close at 5000 a
    // call at 5099 is dropped and one at 5100 goes through.
    const double now = Clock::now();
    if (now - facet.parentSoundTime < kWaveGapMs) return;

    facet.parentSoundTime = now;
    // Emptied before the new wave is made, so sw stays null if making it fails and the old wave is
    // not added again.
    if (const auto shown = std::exchange(facet.sw, nullptr)) shown->dispose();
    // A world with nothing drawn yet has no picture to echo; the freeze comes all the same.
    guardQuietly([&] { facet.sw = make<SoundWave>(Ref(this), p.x, p.y, scale, option); });
    // The old timer must go, or it would close the new wave early and end the freeze with it.
    Timer::clear(std::exchange(facet.closeSID, 0));
    facet.closeSID = Timer::setTimeout(facet.bind(&Services::closeWave), time);
    if (facet.sw) addChild(facet.sw);
    // Undone by closeWave, which passes the same world. The timer is set before this call, so the
    // end of the freeze is already arranged.
    Util::pauseAll(true, Value(this));
}

void ZWorld::Services::closeWave() {
    // The timer has fired, so its id is dropped. The game is released even if there was no wave to
    // show.
    closeSID = 0;
    if (const auto wave = std::exchange(sw, nullptr)) wave->out();
    parentSoundTime = Clock::now();
    Util::pauseAll(false, Value(&world));
}

// The colour overlay over the floor, under both lanes.

void ZWorld::fanxiang(bool b, uint32_t color, double al, double autoBackTime) {
    auto& facet = *services_.operator->();
    // Comes first for either value of b, so that the timer of an earlier overlay cannot take away
    // a later one.
    ZSetTimeout::clearTimeout(std::exchange(facet.fanxiangID, 0));
    if (!b) {
        // Taken off the scene but kept for the next call; disposeOverlay is what frees it.
        if (facet.fxQ) facet.fxQ->removeFromParent();
        return;
    }
    // Built once, at the first showing. A stage of 2000 by 720 at 0, 0 with a margin of 500 gives
    // a quad of 3000 by 1720 at -500, -500.
    if (!facet.fxQ) {
        if (isNaN(facet.overNum)) facet.overNum = kOverlayMargin * Util::powerScale;
        const Rect stage = getStageRect();
        const double margin = facet.overNum;
        facet.fxQ = make<Quad>(stage.width + 2 * margin, stage.height + 2 * margin);
        facet.fxQ->setPosition(stage.x - margin, stage.y - margin);
        // Registered before the mode is looked up by its name on the next line.
        ZBlendMode::registerAll();
        facet.fxQ->setBlendMode(BlendMode::named(ZBlendMode::Z_AIDA));
    }
    // In tone-down mode the colour is black, whatever was passed.
    facet.fxQ->setColor(isToneDown() ? 0 : color);
    facet.fxQ->setAlpha(al);
    // An overlay that is already shown keeps its place and just takes the new colour and alpha.
    if (floorSp && !facet.fxQ->parent()) floorSp->addChild(facet.fxQ);
    // NaN means no timer: the overlay then stays until a call with false.
    if (!isNaN(autoBackTime)) {
        facet.fanxiangID = ZSetTimeout::setTimeout(facet.bind(&Services::overlayBack), autoBackTime);
    }
}

void ZWorld::Services::overlayBack() {
    // Reset before the call, as this timer has already fired.
    fanxiangID = 0;
    world.fanxiang(false);
}

void ZWorld::disposeOverlay() {
    // Going through services_ would make the facet just to tear it down, so its existence is
    // tested first.
    if (!services_.isMade()) return;
    ZSetTimeout::clearTimeout(std::exchange(services_->fanxiangID, 0));
    if (const auto overlay = std::exchange(services_->fxQ, nullptr)) overlay->dispose();
}

// Filters.

void ZWorld::addFilter(const Ref<Filter>& ff) {
    if (!ff) return;
    auto& chain = services_->fc;
    // The world has one filter slot, so several filters share a chain that is set there when the
    // first one arrives.
    if (!chain) {
        chain = make<FilterChain>();
        setFilter(chain);
    }
    chain->addFilter(ff);
}

void ZWorld::removeFilter(const Ref<Filter>& ff) {
    auto& chain = services_->fc;
    if (!chain || !ff) return;
    chain->removeFilter(ff);
    if (chain->numFilters() > 0) return;
    // The empty chain is taken off the world before it is disposed, so that the world does not
    // hold a disposed filter. The next addFilter makes a new one.
    setFilter(nullptr);
    std::exchange(chain, nullptr)->dispose();
}

// The motion cache, which spares the clip engine a new scaled record per frame and clip.

Value ZWorld::getPOScale(const Value& source, double scale) const {
    // Null means a miss, after which the caller has to scale the record itself. Values without an
    // identity cannot be a key.
    if (isDispose || !services_.isMade() || !source.identity()) return nullptr;
    const auto& cache = services_->poCatch;
    const auto found = cache.find(source.identity());
    if (found == cache.end()) return nullptr;
    // Scales must be exactly equal. One reached as 0.1 + 0.2 does not find a copy stored under
    // 0.3.
    for (const auto& [stored, scaled] : found->second.byScale)
        if (stored == scale) return scaled;
    return nullptr;
}

void ZWorld::setPOScale(const Value& source, double scale, const Value& scaled) {
    if (isDispose || !source.identity()) return;
    auto& entry = services_->poCatch[source.identity()];
    entry.source = source;
    // An equal scale has its copy replaced, so each scale has one entry per record. The list is
    // searched in sequence, which suits a small number of scales.
    for (auto& [stored, value] : entry.byScale) {
        if (stored == scale) {
            value = scaled;
            return;
        }
    }
    entry.byScale.emplace_back(scale, scaled);
}

void ZWorld::dropMotionCache() {
    // Lets go of the source records as well as their scaled copies. The rest of the facet is left
    // as it is.
    if (services_.isMade()) services_->poCatch.clear();
}

}  // namespace quorin
