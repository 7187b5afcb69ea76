/*
 * Lets numbers, combo counters and word pictures rise and vanish over a fight, and pops single
 * displays in and out. showEffectText sorts a text into one of the three kinds, or queues it until
 * loadRet has delivered the glyph library. Numbers and counters are moved by tweens, from popBatch
 * through fadeOut to removeBatch, while words are moved by advanceTime; both share the list moveV.
 * The effect joins the display and the clock when there is something to show, and leaves both once
 * the list is empty. HitTextEffect2 keeps a list of its own and goes through show, fall and
 * remove.
 */
#include "game/effect/HitTextEffect.h"

#include <cctype>
#include <cmath>

#include "platform/display/Image.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/filters/ColorMatrixFilter.h"
#include "platform/tween/Tween.h"
#include "runtime/ClassInfo.h"
#include "runtime/Number.h"
#include "runtime/Random.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/util/Display.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Lifecycle.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

// The floating texts of a fight. A number is stamped once into a small batch of its own; every frame the
// overlay is emptied and the entries are appended to it, so that the whole lot is one draw.

namespace quorin {
namespace {

// In design units, times `powerScale`.
constexpr double kRise = 200;
constexpr double kDigitHeight = 60;
constexpr double kWordSpeed = 5;
constexpr double kWordRise = 200;
constexpr double kLevelUpHeight = 80;
constexpr double kWordHeight = 50;
constexpr double kComboGap = 20;
constexpr double kComboDigitHeight = 80;
constexpr double kComboWordHeight = 40;

/// Each glyph starts this share of a glyph's width after the one before, so that they overlap.
constexpr double kAdvance = 0.6;
constexpr double kGrowSeconds = 1;
constexpr double kStartScale = 0.1;
constexpr double kShrinkSeconds = 0.3;
// Upper limit of two separate random extras in fadeOut, one for the length of the shrinking and
// one for the delay before it, so that numbers shown together do not vanish together.
constexpr double kMostExtraSeconds = 0.5;
constexpr double kEndScale = 0.01;
constexpr double kWordAlpha = 0.99;
constexpr double kWordFade = 0.05;

constexpr double kPopSeconds = 0.5;
constexpr double kPopRise = 150;
constexpr double kFlashEnd = 0.1;

// The defaults repeat those of the class declaration, so both places have to be changed together.
const auto kMembers = defineClass<HitTextEffect>("game.effect.HitTextEffect")
                          .method("showEffectText", &HitTextEffect::showEffectText, {{}, {}, {}, 0xFFFFFF, 1})
                          .method("loadRet", &HitTextEffect::loadRet);
const auto kMembers2 = defineClass<HitTextEffect2>("game.effect.HitTextEffect2")
                           .method("show", &HitTextEffect2::show, {{}, 1, 0});

bool isDigits(std::string_view text) {
    // The empty text needs its own test, since all_of is true for an empty range. The cast is
    // needed because isdigit is undefined for negative char values.
    return !text.empty() &&
           std::ranges::all_of(text, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

/// A combo counter: digits, then "hit" somewhere after the first character.
bool isCombo(std::string_view text) {
    // "15hit" passes with "hit" found at 2, while plain "hit" is found at 0 and fails. What stands
    // between the first digit and "hit" is not checked.
    const size_t at = text.find("hit");
    return at != std::string_view::npos && at >= 1 && std::isdigit(static_cast<unsigned char>(text[0]));
}

Ref<Image> newImage(const Ref<Texture>& texture) {
    const auto image = make<Image>(texture);
    image->readjustSize(texture->frameWidth(), texture->frameHeight());
    return image;
}

}  // namespace

void HitTextEffect::construct(const Ref<Sprite>& container) {
    root = container;
    // Registered to be disposed when the stage turns; dispose takes the registration back.
    Util::addTurnStageDispose(this);
    upNum = kRise * Util::powerScale;
    numImgH = kDigitHeight * Util::powerScale;
    const auto assets = ZAssetManager::getInstance();
    assets->addLoad("effect.zmc", "other", bind(&HitTextEffect::loadRet));
    assets->loadStart();
}

void HitTextEffect::loadRet(const Value& library, const Value& /*cs*/) {
    // A load that ends after dispose is ignored. Without a library libObj stays absent, and
    // requests go on queueing.
    if (library.isAbsent() || isDisposed()) return;
    libObj = library;
    speed = kWordSpeed * Util::powerScale;
    maxMoveNum = kWordRise * Util::powerScale;
    textH = kLevelUpHeight * Util::powerScale;
    textH2 = kWordHeight * Util::powerScale;
    space = kComboGap * Util::powerScale;

    // The queue is moved out before the replay, and libObj is already set, so the replayed
    // requests are shown and not queued again. They run from the last to the first.
    const std::vector<Request> waiting = std::exchange(showCatch, {});
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it)
        showEffectText(it->str, it->x, it->y, it->color, it->scale);
}

// The order of the tests matters: pure digits are a number, then a picture under the exact name
// wins, and only then is the text tried as a combo. A text that fits none of them is dropped
// without an entry. Words ignore both color and scale.
void HitTextEffect::showEffectText(std::string_view str, double x, double y, uint32_t color, double scale) {
    if (libObj.isAbsent()) {
        showCatch.push_back({std::string(str), x, y, color, scale});
        return;
    }

    if (isDigits(str)) {
        if (const auto batch = stampNumber(str, color)) popBatch(batch, x, y, scale);
    } else if (const auto texture = Util::getTextureByName(libObj, Key(str))) {
        const auto word = newImage(texture);
        const double height = str == "levelup" ? textH : textH2;
        word->setScale(height / texture->frameHeight());
        popWord(word, x, y);
    } else if (isCombo(str)) {
        if (const auto batch = stampCombo(str)) popBatch(batch, x, y, scale);
    } else {
        return;
    }
    showOnTop();
}

// Makes the stamp on first use and afterwards only swaps its texture. When the picture is missing,
// the result is empty and the stamp stays as it was, so the callers skip that character.
Ref<Image> HitTextEffect::stampImage(Ref<Image>& stamp, Key picture) {
    const auto texture = Util::getTextureByName(libObj, picture);
    if (!texture) return {};
    if (!stamp) {
        stamp = newImage(texture);
    } else {
        // Later glyphs are drawn in the box of the first.
        stamp->setTexture(texture);
    }
    return stamp;
}

Ref<MeshBatch> HitTextEffect::stampNumber(std::string_view str, uint32_t color) {
    const auto batch = make<MeshBatch>();
    double runX = 0;
    for (const char c : str) {
        // Has to be read before stampImage, which fills numImg. The scale is set only for the
        // first digit ever drawn, because the stamp lives on across calls and nothing else changes
        // its scale.
        const bool isFirst = !numImg;
        const auto stamp = stampImage(numImg, Key("_" + std::string(1, c)));
        if (!stamp) continue;
        if (isFirst) stamp->setScale(numImgH / stamp->texture()->frameHeight());
        // Set for each digit, since the shared stamp still carries the tint of the previous
        // number.
        stamp->setColor(color);
        stamp->setPosition(runX, 0);
        batch->addQuad(*stamp);
        // With glyphs 30 wide the digits of "123" start at 0, 18 and 36. A skipped character
        // leaves no gap.
        runX += kAdvance * stamp->width();
    }
    return batch;
}

Ref<MeshBatch> HitTextEffect::stampCombo(std::string_view str) {
    const auto batch = make<MeshBatch>();
    double runX = 0;
    for (const char c : str) {
        // The first character that is no digit draws the whole word and ends the loop: "15hit"
        // stamps "h_1" and "h_5", then "hit" once at the "h". Without a digit stamp there is
        // nothing to draw the word with.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            const auto word = Util::getTextureByName(libObj, "hit");
            if (!word || !hitNum) break;
            if (isNaN(hitFontScale)) hitFontScale = kComboWordHeight * Util::powerScale / word->frameHeight();
            // The word borrows the digit stamp, so the unscaled size of the digit box is noted
            // here and put back after the word is drawn. Otherwise the digits of the next counter
            // would be stretched into the box of the word.
            const Point digitBox = {hitNum->width() / std::abs(hitNum->scaleX()),
                                    hitNum->height() / std::abs(hitNum->scaleY())};
            hitNum->setTexture(word);
            hitNum->readjustSize(word->frameWidth(), word->frameHeight());
            hitNum->setScaleX(2 * hitFontScale);
            hitNum->setScaleY(hitFontScale);
            // Lines up the lower edge of the word with that of the digits already in the batch.
            hitNum->setPosition(runX + space, batch->height() - hitNum->height());
            batch->addQuad(*hitNum);
            hitNum->readjustSize(digitBox.x, digitBox.y);
            break;
        }
        const bool isFirst = !hitNum;
        const auto stamp = stampImage(hitNum, Key("h_" + std::string(1, c)));
        if (!stamp) continue;
        if (isFirst) hitNumScale = kComboDigitHeight * Util::powerScale / stamp->texture()->frameHeight();
        // Set for each digit, unlike in stampNumber, because the word of an earlier counter leaves
        // its own scale on the stamp.
        stamp->setScale(hitNumScale);
        stamp->setPosition(runX, 0);
        batch->addQuad(*stamp);
        runX += kAdvance * stamp->width();
    }
    return batch;
}

void HitTextEffect::popBatch(const Ref<MeshBatch>& batch, double x, double y, double scale) {
    const Rect size = batch->bounds();
    batch->setPivot(std::trunc(size.width / 2 / scale), std::trunc(size.height / 2 / scale));
    batch->setPosition(x, y);
    batch->setScale(kStartScale);
    batch->setAlpha(0);

    // The callback holds references to the effect and the batch, so both still exist when the
    // growing ends and fadeOut is called.
    const Ref<HitTextEffect> self(this);
    Entry entry{.d = batch};
    entry.tw = Tween::to(
        batch, kGrowSeconds, {{"alpha", 1}, {"y", y - upNum}, {"scale", scale}},
        {.transition = "easeOutBack", .onComplete = Function([self, batch] { self->fadeOut(batch); })});
    moveV.push_back(std::move(entry));
}

void HitTextEffect::fadeOut(const Ref<MeshBatch>& batch) {
    // Searched by batch, not by a stored index, because positions in moveV shift when other
    // entries go. A batch no longer listed is left alone.
    const auto entry = std::ranges::find_if(moveV, [&](const Entry& e) { return e.d == batch; });
    if (entry == moveV.end()) return;

    const Ref<HitTextEffect> self(this);
    const double seconds = kShrinkSeconds + Random::next() * kMostExtraSeconds;
    // Rises by upNum once more, on top of the rise in popBatch: at a powerScale of 1 a number
    // shown at y 500 grows up to 300 and vanishes at 100.
    entry->tw = Tween::to(batch, seconds, {{"alpha", 0}, {"scale", kEndScale}, {"y", batch->y() - upNum}},
                          {.transition = "easeOut",
                           .delay = Random::next() * kMostExtraSeconds,
                           .onComplete = Function([self, batch] { self->removeBatch(batch); })});
}

void HitTextEffect::removeBatch(const Ref<MeshBatch>& batch) {
    std::erase_if(moveV, [&](const Entry& e) { return e.d == batch; });
    batch->dispose();
}

void HitTextEffect::popWord(const Ref<Image>& word, double x, double y) {
    const auto texture = word->texture();
    // The pivot is in texture units, which the scale does not affect, so the word is centred on x
    // and y. A frame 101 wide gives 50.
    word->setPivot(std::trunc(texture->frameWidth() / 2), std::trunc(texture->frameHeight() / 2));
    word->setPosition(x, y);
    word->setAlpha(kWordAlpha);
    moveV.push_back({.i = word});
}

void HitTextEffect::showOnTop() {
    // Having a parent means that the effect is already on the clock as well, since showOnTop and
    // hide change both together.
    if (parent()) return;
    const Ref<Sprite> container = root ? root : Util::root();
    if (!container) return;
    container->addChild(this);
    AnimationClock::add(this);
}

void HitTextEffect::hide() {
    AnimationClock::remove(this);
    removeFromParent();
}

// The elapsed time is not used: words move by a fixed step per call, so their speed follows the
// frame rate. Batches are moved by their tweens and are only appended here.
void HitTextEffect::advanceTime(double /*time*/) {
    reset();
    // Runs backwards so that erasing an entry does not shift those still to come. It also means
    // that later entries are appended first and earlier ones are drawn over them.
    for (int i = static_cast<int>(moveV.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(moveV.size())) continue;
        Entry& entry = moveV[i];
        if (const auto word = entry.i) {
            entry.my += speed;
            // At a powerScale of 1 a word climbs 5 a call and starts to fade on call 41, when my
            // is 205. From 0.99 it loses 0.05 a call, so it reaches 0 on call 60 and is removed.
            if (entry.my > maxMoveNum) word->setAlpha(std::max(0.0, word->alpha() - kWordFade));
            if (word->alpha() <= 0) {
                word->dispose();
                moveV.erase(moveV.begin() + i);
                // The reference entry is invalid after the erase and must not be touched again in
                // this pass.
                continue;
            }
            word->setY(word->y() - speed);
            addImage(word, word->alpha());
        } else if (entry.d) {
            addQuadBatch(entry.d, entry.d->alpha());
        }
    }
    if (moveV.empty()) hide();
}

void HitTextEffect::dispose() {
    if (isDisposed()) return;
    Util::removeTurnStageDispose(this);
    hide();
    // The list is emptied before the tweens are cancelled, so a fadeOut or removeBatch that still
    // arrives finds no entry to work on.
    for (Entry& entry : std::exchange(moveV, {})) {
        Tween::cancel(entry.tw);
        if (entry.d) entry.d->dispose();
        if (entry.i) entry.i->dispose();
    }
    for (auto* stamp : {&numImg, &hitNum})
        if (const auto image = std::exchange(*stamp, nullptr)) image->dispose();
    showCatch.clear();
    libObj = nullptr;
    root = nullptr;
    ZQuadBatch::dispose();
}

// Pops of a display.

void HitTextEffect2::construct(const Ref<Sprite>& container) {
    root = container;
    Util::addTurnStageDispose(this);
    // The popped displays lie over the scene but must not catch its touches.
    setTouchable(false);
}

void HitTextEffect2::show(const Ref<DisplayObject>& d, int /*dir*/, int /*moveType*/) {
    // A display that is still popping is not taken a second time, which would set two sets of
    // tweens on it.
    if (!d || std::ranges::any_of(showCatch, [&](const Entry& e) { return e.d == d; })) return;

    addChild(d);
    d->setScale(0);
    const Ref<HitTextEffect2> self(this);
    Entry entry{.d = d};
    entry.t = Tween::to(d, kPopSeconds, {{"scale", 1}, {"y", d->y() - kPopRise * Util::powerScale}},
                        {.transition = "easeOutBack", .onComplete = Function([self, d] { self->fall(d); })});

    // Each step puts a new filter on the display, so a brightness never builds on the one before.
    const auto flash = [d](double brightness) {
        const auto filter = make<ColorMatrixFilter>();
        filter->adjustBrightness(brightness);
        d->setFilter(filter);
    };
    // Applied at once, so the display is bright before the tween makes its first step. The tween
    // stops at kFlashEnd, so a brightness of 0.1 stays on while the display waits and falls.
    flash(1);
    entry.t2 = Tween::number(1, kFlashEnd, kPopSeconds, flash);

    if (!parent() && root) root->addChild(this);
    showCatch.push_back(std::move(entry));
}

void HitTextEffect2::fall(const Ref<DisplayObject>& d) {
    const auto entry = std::ranges::find_if(showCatch, [&](const Entry& e) { return e.d == d; });
    if (entry == showCatch.end()) return;
    const Ref<HitTextEffect2> self(this);
    // Lowers the display by as much as show raised it, back to its starting y. The delay is the
    // waiting time: 0.5 s growing, 0.5 s waiting and 0.5 s falling make 1.5 s in all.
    entry->t =
        Tween::to(d, kPopSeconds, {{"y", d->y() + kPopRise * Util::powerScale}, {"alpha", 0}, {"scale", 0}},
                  {.transition = "easeInBack", .delay = kPopSeconds, .onComplete = Function([self, d] {
                                                                         self->remove(d);
                                                                     })});
}

// A display handed to show belongs to the effect and is disposed at the end of its pop, so the
// caller must not go on using it. The effect leaves the root with its last entry, and the next
// show puts it back.
void HitTextEffect2::remove(const Ref<DisplayObject>& d) {
    const auto entry = std::ranges::find_if(showCatch, [&](const Entry& e) { return e.d == d; });
    if (entry == showCatch.end()) return;
    Tween::cancel(entry->t);
    Tween::cancel(entry->t2);
    showCatch.erase(entry);
    Util::disposeDisplay(d);
    if (showCatch.empty()) removeFromParent();
}

void HitTextEffect2::dispose() {
    if (isDisposed()) return;
    while (!showCatch.empty()) remove(showCatch.back().d);
    Util::removeTurnStageDispose(this);
    removeFromParent();
    root = nullptr;
    Sprite::dispose();
}

}  // namespace quorin
