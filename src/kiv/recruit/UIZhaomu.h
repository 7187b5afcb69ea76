#pragma once

#include <string>

#include "kiv/kit/Screen.h"

namespace quorin {

class ColorMatrixFilter;
class HeadItem;
class HeadSelect;
class Quad;
class ZClip;
class ZEmitterSystem;
class ZGameSprite;

/// Partner recruitment (zhaomu, "recruit"): the partners whose soul stones the player holds but who have not
/// joined yet, each shown as a grey figure with its name, job, description and a bar of its stones against
/// the first star. Enough stones recruit it, and the figure takes its colours; too few send the player to
/// the summon altar. With nobody waiting, the talking NPC says so and no screen opens.
class UIZhaomu : public kit::Screen {
public:
    static constexpr std::string_view kNobodyWaits = "目前还没有需要招募的伙伴呢";
    static constexpr double kMaskFadeSeconds = 1;
    static constexpr double kLayoutInSeconds = 0.5;
    static constexpr double kLayoutOutSeconds = 1;
    static constexpr double kBubbleDelayMs = 500;
    static constexpr double kBubbleTimeoutMs = 3000;
    static constexpr double kColourMs = 500;
    static constexpr double kCloseMs = 700;

    static Ref<UIZhaomu> instance;
    static Ref<UIZhaomu> getInstance();

    void construct();
    /// With `sid`, that partner is chosen already, and a recruitment is not followed by the revive
    /// animation. `finRet(layout)` is called once, at the first choice. Null when the screen has gone.
    Value start(const Function& finRet = nullptr, const Value& sid = nullptr);
    void close() override;
    void dispose() override;

    const Ref<HeadSelect>& hs() const { return hs_; }
    const Ref<ZGameSprite>& mosterZM() const { return mosterZM_; }
    /// The figure is drawn in grey.
    bool isGrey() const;
    /// The partners found waiting at the last `start`.
    const Value& showArr() const { return showArr_; }

protected:
    void build() override;
    void forget() override;
    void enter() override;
    void leave() override;

private:
    Value waitingPartners() const;
    void nobodyWaits();
    void bubbleDone();
    void flushHead();
    void headSelectHandle(const Event& event);
    void showSelection(const Ref<HeadItem>& head);
    void loadModelRet(const Value& libObj, const std::string& model);
    void recruitClick();
    void zhaomuFin();
    void zhaomuClose();
    void altarClosed();
    Ref<ZClip> content() const;

    Function finRet_;
    Value sid_;
    Value showArr_;
    Ref<Quad> mq_;
    Ref<Tween> mqTween_;
    Ref<HeadSelect> hs_;
    Ref<ZGameSprite> mosterZM_;
    Value mosterLib_;
    std::string currLoadModel_;
    Ref<ColorMatrixFilter> cf_;
    Ref<ZEmitterSystem> czp_;
    double srcW_ = kNaN;
    Ref<EventDispatcher> altar_;
    Ref<ZGameSprite> speaker_;
    int finTimer_ = 0;
    int closeTimer_ = 0;
};

}  // namespace quorin
