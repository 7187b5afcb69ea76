#pragma once

#include <map>
#include <string>

#include "platform/display/Sprite.h"

namespace quorin {

class HeadSelect;
class Quad;
class Tween;
class ZClip;
class ZUI;

/// The partner arena's screen: the daily attempts and win reward, the player's rank and score from the
/// server, the arena team and its picker, three opponent teams with what beating each is worth, the buying
/// of attempts, and the start of a fight. The opponents are saved teams of other players near the player's
/// rank, or teams made from the monster table to match the player's partners (Opponents.cpp).
class PartnerArena2 : public Sprite {
public:
    static constexpr std::string_view kRecordKey = "PartnerArenaObj";
    static constexpr std::string_view kTeam = "伙伴竞技场";

    static Ref<PartnerArena2> instance;
    static Ref<PartnerArena2> getInstance();

    void construct();
    void dispose() override;

    /// Opens the arena; gives this screen, which sends "close" when it closes, or nothing once disposed.
    Value start();
    void close();
    /// Stores the daily record.
    void save(const Value& record = {});
    /// Fades the team picker out.
    void closeHS();

    /// The daily record, or null before the layout has made one.
    Value record() const;

    /// The player's rank counted from 1; 0 while unknown.
    int rank = 0;
    /// The server's ranked list without the player's own entry; absent until the window reply.
    Value data;
    int shownMax = 0;
    /// The arena team's power.
    double selfZL = 0;
    Ref<ZUI> ui;

    // ---- Opponents (arena/Opponents.cpp) ----

    /// The player's shown partners, as the opponents are aimed at them.
    struct Figures {
        int rlen = 0;
        double rzl = 0;
        int minLv = 1;
        int maxLv = 1;
        int minQ = 1;
        int maxQ = 5;
        std::map<int, int> starCatch;
    };
    Figures figures;
    void computeFigures();

    /// Chooses the three opponents and fills their panels.
    void flushItems();
    /// Fills one opponent panel; `record` is a ranked opponent, else the generation slot's team is used.
    void initItem(std::string_view panelName, int slot, double target, int minLv = 0, int maxLv = 0,
                  const std::map<int, int>& starCounts = {}, const Value& record = {}, int memberLimit = 6);
    /// A team made from the partner types of the monster table.
    Value generate(double target, int minLv, int maxLv, std::map<int, int> starCounts, int memberLimit);
    /// One partner drawn from the pool, which loses it.
    Value initData(const Value& pool, int minLv = 0, int maxLv = 0);
    /// A ranked entry's saved team as an opponent; null when it is not a record with a team of records.
    static Value formatRankData(const Value& text);
    /// Score points and honour coins for beating the opponent, written into it.
    void offers(const Value& opponent) const;

    /// The generated teams of the three slots, kept for an hour across openings of the screen.
    static inline double catchDeadline = 0;
    static inline Value catchObj;
    static void renewCatch(bool force = false);

    /// The ranked opponents chosen on this screen.
    Value data1;
    Value randData;
    Value data3;

private:
    void loadRet(const Value& libObj);
    void layoutStep(const Value& libObj);
    void ownStanding(const Value& reply);
    void windowRet(const Value& reply);
    void fillLeft();
    void showRank();
    void refresh();
    void fillTeam();
    void fillOpponent(const Ref<ZClip>& panel, const Value& opponent);
    void clearIcons(const Ref<ZClip>& panel);
    void showPartner(const Ref<ZClip>& frame, const Value& partner);
    static void showStars(const Ref<ZClip>& stars, int count);
    void teamButton();
    void headInit(const Event& event);
    void headSelect(const Event& event);
    void stageTouch(const Event& event);
    void buy();
    void buyRet(int answer);
    void challenge(const Event& event);
    void pickerFadeStep();
    void speak(std::string_view text, const Function& next);
    Ref<ZClip> content() const;
    Ref<ZClip> panel(std::string_view name) const;

    Ref<Quad> dimmer_;
    Ref<Tween> tween_;
    Ref<Tween> pickerTween_;
    Ref<Sprite> hssp_;
    Ref<HeadSelect> heads_;
    int layoutTimer_ = 0;
    int buyPrice_ = 0;
    bool isClosing_ = false;
    bool isListeningTouches_ = false;
};

}  // namespace quorin
