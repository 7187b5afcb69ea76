#include "kiv/component/HpLayers.h"

#include <cmath>

#include "game/text/ZTextField.h"
#include "movie/display/ZImage.h"
#include "platform/display/Sprite.h"
#include "platform/tween/Tween.h"
#include "tooles/util/GameData.h"
#include "tooles/util/Pause.h"

namespace quorin {
namespace {

constexpr uint32_t kFirstLayer = 0xFF0000;
constexpr double kEaseSeconds = 1;

/// The layers that a health of `ratio` times the maximum fills, and the share of the top one.
struct Layers {
    int count = 1;
    double share = 0;
};

Layers layersOf(double hp, double maxHP) {
    if (!(maxHP > 0) || !(hp > 0)) return {};
    const double ratio = hp / maxHP;
    const int count = static_cast<int>(std::ceil(ratio));
    // Taken from the health itself, so that 101 of 100 fills exactly a hundredth.
    const double fraction = (hp - std::floor(ratio) * maxHP) / maxHP;
    return {count, fraction == 0 ? 1 : fraction};
}

}  // namespace

uint32_t HpLayers::getHPColor(int num) {
    if (num == 1) return kFirstLayer;
    return std::stoul(Util::getQualityColor(std::to_string(num)), nullptr, 16);
}

void HpLayers::bind(const Ref<DisplayObject>& bar, const Ref<ZTextField>& counter, Fill fill,
                    bool isNoPause) {
    bar_ = bar;
    counter_ = counter;
    fill_ = fill;
    isNoPause_ = isNoPause;
    fullW_ = bar->width();
    if (counter_) {
        counter_->isAnimationNum = false;
        counter_->setBeforeText("X");
        counter_->setVisible(false);
    }
}

void HpLayers::change(double hp, double maxHP) {
    if (!bar_ || isDisposed()) return;
    hp = std::max(hp, 0.0);
    if (std::isnan(thp_)) {
        hp_ = thp_ = hp;
        maxHP_ = maxHP;
        return draw(hp);
    }
    if (hp == thp_) {
        // The same health under another maximum, as after a level-up that leaves a fed hero above his new
        // maximum, shows its layers anew; a running ease goes on against the new maximum.
        if (maxHP != maxHP_) {
            maxHP_ = maxHP;
            draw(hp_);
        }
        return;
    }

    const double from = thp_;
    draw(from);
    maxHP_ = maxHP;
    thp_ = hp;
    if (t_) Util::removeNoPause(t_);
    Tween::cancel(t_);
    // The step draws without starting another ease, and remembers what it drew.
    const Ref<HpLayers> self(this);
    t_ = Tween::number(from, hp, kEaseSeconds,
                       [self](double value) {
                           self->hp_ = self->thp_ = value;
                           self->draw(value);
                       },
                       {.transition = "easeOut"});
    if (isNoPause_) Util::addNoPause(t_);
}

void HpLayers::draw(double hp) {
    const Layers layers = layersOf(hp, maxHP_);
    bar_->setColor(getHPColor(layers.count));
    if (counter_) {
        counter_->setVisible(layers.count > 1);
        counter_->setText(layers.count);
    }

    const auto parent = bar_->parent();
    if (layers.count > 1 && parent) {
        const auto image = bar_.as<Quad>();
        if (!under_ && image) {
            under_ = make<ZImage>(image->texture());
            under_->setTransformationMatrix(bar_->transformationMatrix());
            under_->setWidth(fullW_);
        }
        if (under_) {
            // Taken out first, so that a layer already below the bar is not moved over it.
            if (under_->parent() == parent) parent->removeChild(under_);
            parent->addChildAt(under_, parent->getChildIndex(bar_));
            under_->setColor(getHPColor(layers.count - 1));
        }
    } else if (under_) {
        under_->removeFromParent(true);
        under_ = nullptr;
    }

    const double fillW = hp > 0 ? std::ceil(layers.share * fullW_) : 0;
    if (fill_ == Fill::Width) {
        bar_->setVisible(fillW > 0);
        if (fillW > 0) bar_->setWidth(fillW);
        return;
    }
    const Rect own = bar_->localBounds();
    const double ownW = fullW_ > 0 ? own.width * fillW / fullW_ : 0;
    if (!mask_) mask_ = make<Quad>(1, 1);
    mask_->setPosition(own.x, own.y);
    mask_->setWidth(std::max(ownW, 0.0));
    mask_->setHeight(own.height);
    bar_->setMask(mask_);
}

void HpLayers::dispose() {
    if (t_) Util::removeNoPause(t_);
    Tween::cancel(t_);
    if (under_) under_->removeFromParent(true);
    under_ = nullptr;
    if (bar_) bar_->setMask(nullptr);
    mask_ = nullptr;
    bar_ = nullptr;
    counter_ = nullptr;
    Object::dispose();
}

}  // namespace quorin
