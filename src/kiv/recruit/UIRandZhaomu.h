#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kiv/kit/Screen.h"

namespace quorin {

class HeadSelect;
class UIBox;
class ZEmitterSystem;
class ZClip;
class ZGameSprite;

/// The summon altar (zhaomu, "recruit"): summon scrolls buy one draw or ten of partners' soul stones. The
/// stones are granted at once; the screen then shows them card by card, flying out of the partner's head to
/// the middle and on into rows, and brings a whole partner's figure on stage.
class UIRandZhaomu : public kit::Screen {
public:
    static constexpr std::string_view kScroll = "召唤卷轴";
    static constexpr std::string_view kSinglePack = "召唤一次";
    static constexpr std::string_view kTenfoldPack = "召唤十次";
    static constexpr std::string_view kGuaranteedPack = "召唤十次必掉";
    static constexpr int kTenfold = 10;
    static constexpr double kFlightSeconds = 1;
    static constexpr double kFigureMs = 1000;
    static constexpr double kDoubleTapMs = 200;
    static constexpr int kMostCards = 10;
    static constexpr int kKeptCards = 5;
    static constexpr int kRowCards = 5;
    static constexpr double kCardGap = 30;
    static constexpr double kRowGap = 10;
    static constexpr double kRowsAbove = 260;

    static Ref<UIRandZhaomu> instance;
    static Ref<UIRandZhaomu> getInstance();

    void construct();
    /// Opens the altar; `finRet(layout)` is called once it shows. Null when the screen has gone.
    Value start(const Function& finRet = nullptr);
    void close() override;
    void dispose() override;

    const Ref<HeadSelect>& hs() const { return hs_; }
    /// The cards on show, the newest first.
    const std::vector<Ref<UIBox>>& boxV() const { return boxV_; }
    const Ref<ZGameSprite>& mosterZM() const { return mosterZM_; }
    /// The two draw buttons show.
    bool isShowingButtons() const { return sb_; }
    bool isPlayEffecting() const { return isPlayEffecting_; }
    /// The quality bounds of the head list; 0 leaves that side open.
    int minNum() const { return minNum_; }
    int maxNum() const { return maxNum_; }

protected:
    void build() override;
    void forget() override;
    void enter() override;
    void leave() override;

private:
    struct Result {
        std::string id;
        int num = 0;
    };

    void arrive();
    void flushTitle();
    void flushHead();
    void readBounds(std::string_view pack);

    void onceClick();
    void tenClick();
    bool hasScrolls(int need, std::string_view toast);
    std::string drawPartner(const Value& row);

    void playRandArr2();
    void playEffect(const Result& result);
    bool playFin(bool isCheckNext = true);
    void arrangeRows();
    void playEffectModel(const std::string& id);
    void loadPersonRet(const Value& libObj, const std::string& model);
    void playModelFin();
    void isShowButton(bool isShown);

    void touchHandle(const Event& event);
    /// "Jiasu", speeding up: the flying card stops where it is and the reveal moves on at once.
    void jiasu();
    Ref<ZClip> content() const;
    /// The area "人物" of "内容", where cards pause and figures stand.
    Rect figureArea() const;

    Function finRet_;
    Ref<HeadSelect> hs_;
    int minNum_ = 0;
    int maxNum_ = 0;
    Point cp_;
    double wNum_ = 0;
    std::vector<Ref<UIBox>> boxV_;
    Ref<UIBox> currBox_;
    double finScale_ = 1;
    double toY_ = kNaN;
    std::optional<Result> currObj_;
    std::optional<Result> nextCatch_;
    std::vector<Result> randArr2_;
    bool isPlayEffecting_ = false;
    bool sb_ = true;
    double pTouchTime_ = -1e9;
    Ref<ZGameSprite> mosterZM_;
    std::string figureModel_;
    Ref<ZEmitterSystem> czp_;
    int figureTimer_ = 0;
    Ref<Tween> buttonTween_[2];
    Value bagLib_;
};

}  // namespace quorin
