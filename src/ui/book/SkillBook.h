#pragma once

#include <map>
#include <string>

#include "platform/display/Sprite.h"
#include "runtime/Event.h"

namespace quorin {

class Quad;
class SkillBook;
class Tween;
class ZClip;
class ZUI;

/// One skill cell of the skill book's grid or of its slot popup: the skill's icon, name, level and slot.
class SkillBookIco : public Sprite {
public:
    void construct(const Value& libObj, std::string_view mcName);

    /// `tabName` null is a cell of the slot popup, which no selection concerns.
    void show(const Value& row, const Value& tabName);
    void select();
    /// Selects the cell when it carries the name remembered for its tab, or when the tab has none yet.
    static void checkSelect(const Ref<SkillBookIco>& cell);

    /// The learnt record, or null.
    Value skillObj;
    /// The skill row.
    Value obj;
    Ref<ZClip> clip;

    /// By tab name: the name of the selected cell, which stays for the run, and the cell itself.
    static inline std::map<std::string, std::string> currSelectName;
    static inline std::map<std::string, Ref<SkillBookIco>> currSelect;

private:
    MaybeText tabName_;
};

/// The popup that puts a skill into one of the equipped slots.
class SkillBookEquip : public Sprite {
public:
    void construct(const Value& libObj);
    void show(const Value& row);
    void touchDown(const Ref<SkillBookIco>& cell);
    void close();
    void dispose() override;

    Ref<ZClip> clip;

private:
    void cellTouch(const Event& event);

    Value libObj_;
    Value row_;
    Ref<Quad> dim_;
    Ref<Sprite> cells_;
    Ref<Tween> tween_;
    Ref<Tween> dimTween_;
};

/// The hero's skill screen over the paused game: active and conditional skills of the hero's job, the
/// selected skill's description, level and cost, learning and raising with skill points, a reset for
/// diamonds, and the slot popup.
class SkillBook : public EventDispatcher {
public:
    static constexpr int resetDNum = 20;
    /// The tab in force: null the active skills, "1" the conditional ones; it stays for the run.
    static inline Value type = nullptr;
    static inline std::string typeName = "主动技能";

    static Ref<SkillBook> instance;
    static Ref<SkillBook> getInstance();
    void construct();

    Value show();
    void select(std::string_view name);
    void flush();
    void showContent(const Value& row);
    void close();
    void dispose() override;

    void okClick();
    void resetClick();
    void equipClick();

    Ref<ZUI> ui;
    Ref<SkillBookEquip> kbe;

private:
    void loadRet(const Value& libObj);
    void tabHandle(const Event& event);
    Value groups();
    void resetAnswer(int answer);
    void learnAnswer(int answer);
    void announcePoints();

    Value libObj_;
    Value groups_;
    Value currO_;
    Ref<Quad> dim_;
    Ref<Tween> tween_;
    Ref<Tween> dimTween_;
    bool isClosing_ = false;
    bool isDisposed_ = false;
    bool holdsPause_ = false;
};

}  // namespace quorin
