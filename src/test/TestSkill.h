#pragma once

#include <string>

#include "platform/time/Timer.h"
#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class Event;
class KeyEvent;

/// The skill bench: a hero of one job carrying every skill of that job, an enemy to try them on, speed keys,
/// and a rebuild whenever the designer tool pushes a new skill table or hero library. It arms itself to start
/// again at the next start-up.
class TestSkill : public Object {
public:
    /// "model job weapon"; four words or more are refused.
    void construct(const Value& parameter = nullptr);
    void init(const MaybeText& model = {}, const MaybeText& job = {}, const MaybeText& wqModel = {});
    /// Builds the scene afresh from what is loaded.
    void flush();
    /// Answers false, so that the update installs the file as usual.
    bool updateFileListener(std::string_view fileName, const Value& bytes);
    void disposeFlush(const std::string& fileName);
    /// The enemy repeats an action label every so many ms (1000 unless given).
    void debugaction(std::string_view parameter);
    /// Asks whether to leave the bench; leaving disarms it and restarts the program.
    void leave();
    void leaveAnswer(int answer);

    std::string p_model;
    std::string job;
    MaybeText wqModel;
    std::string da;
    Timer::Id dnum = 0;
    Timer::Id timeout = 0;
    Ref<BasicPerson> bp2;
    Ref<BasicPerson> hero;

private:
    void keyHandle(const KeyEvent& event);
    void loadQueue();
    /// The live world and the stage switcher's objects go.
    static void clearStage();
    void offerLeave();
};

/// The AI bench: the little spider as hero in a mine, with the skills of job 1 and a hit resolution of its
/// own for every person of the scene; it rebuilds when the spider's AI table is pushed.
class TestAI : public Object {
public:
    void construct(const Value& parameter = nullptr);
    void init();
    void flush();
    bool updateFileListener(std::string_view fileName, const Value& bytes);
    void disposeFlush(const std::string& fileName);

    const std::string world_str = "kuangdongcangku.zmc";
    const std::string p_model = "g_xiaozhizhu.zmc";
    const std::string p2_model = "g_xiaozhizhu.zmc";
    /// The designer's name of the watched AI table.
    const std::string aiModel = "g_小蜘蛛_AI";
    const std::string job = "1";
    Timer::Id timeout = 0;
    Ref<BasicPerson> hero;

private:
    void keyHandle(const KeyEvent& event);
    void underAttackHandle(const Event& event);
    void addPersonHandle(const Event& event);
};

}  // namespace quorin
