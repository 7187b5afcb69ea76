/*
 * A talk begins in initTalkD, which finds the NPC record for a display object and either starts
 * its mission or goes on to startTalkObj. There the record gets a talkObj built from the shared
 * file and the job's file, which later talks reuse. A pending jump then goes to gotoTalkID;
 * otherwise chooseEntry takes the next entry of a rotation stored in the talkObj, and playEntry
 * hands its lines to StartShowTalkLogic. When there is nothing to say, talkFin ends the talk.
 * loadTalkIDRet joins the same path for a jump, and leaves gotoTalkIDObj_ set so that startTalkObj
 * can consume it.
 */
#include <fmt/format.h>

#include "game/role/RoleInfo.h"
#include "logic/mission/ShowMissionLogic.h"
#include "logic/rules/Conditions.h"
#include "logic/stage/ShowStageLogic.h"
#include "logic/talk/ShowTalkLogic.h"
#include "logic/talk/StartShowTalkLogic.h"
#include "logic/world/DisplayToWorldFloor.h"
#include "platform/storage/File.h"
#include "runtime/Guard.h"
#include "runtime/Random.h"
#include "runtime/Sort.h"
#include "runtime/Strings.h"
#include "tooles/Log.h"
#include "tooles/assets/AssetNames.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/text/PinYinUtil.h"
#include "tooles/util/State.h"

// Building an NPC's talk object from its talk files, and choosing what it says next.

namespace quorin {
namespace {

// Names the rotation state inside a talkObj when no checkCon is set.
constexpr Key kDefaultContext = "default";

bool isRandom(const Value& entry) {
    return entry.opt("rand").equalsText("1");
}

// An empty con counts as no condition.
bool hasCon(const Value& entry) {
    const Value con = entry.opt("con");
    return con.isPresent() && !con.str().empty();
}

// An order that is not a number counts as 0. This also keeps NaN out of the sort, whose comparison
// it would make inconsistent.
double orderOf(const Value& entry) {
    const double order = entry.opt("order").toNumber();
    return std::isnan(order) ? 0 : order;
}

/// Highest `order` first; entries of one order keep their relative places.
void sortByOrder(std::vector<Value>& entries) {
    // Orders 0, 2, 0, 1 come out as 2, 1, 0, 0, with the two zeros as they stood.
    stableSort(entries, [](const Value& a, const Value& b) { return orderOf(a) > orderOf(b); });
}

// Anything but a list gives an empty vector, so callers can loop over a missing field without a
// check. Sorting, shuffling or erasing in the vector leaves the stored list as it was.
std::vector<Value> itemsOf(const Value& list) {
    return list.isList() ? list.peek<List>()->snapshot() : std::vector<Value>();
}

Value listOf(std::vector<Value> items) {
    return Value(make<List>(std::move(items)));
}

/// The entries of a talk file in either of its forms, and the NPC ids that share it.
struct TalkFile {
    std::vector<Value> entries;
    std::vector<std::string> idArr;
};

// Tries the JSON cache first and the disk second. A file that is missing or gives no content comes
// back with no entries, which callers treat like a file without talks.
TalkFile readTalkFile(std::string_view fileName) {
    const auto assets = ZAssetManager::getInstance();
    const std::string path = fmt::format("/res/{}/talk/{}", Util::vmDir, fileName);
    Value content = assets->readJsonCatch.opt(AssetNames::withoutLeadingSlash(path));
    // Most NPCs have no lines for some job, which is no error.
    const bool isThere = File(AssetNames::fullPath(path, false, true)).exists() ||
                         File(AssetNames::fullPath(path, false, false)).exists();
    if (content.isAbsent() && isThere) guardQuietly([&] { content = assets->readJson(path); });
    TalkFile file;
    if (content.isList()) {
        file.entries = itemsOf(content);
    } else if (content.isRecord()) {
        // Sharers can be named in the record form alone; a plain list leaves idArr empty.
        file.entries = itemsOf(content.opt("arr"));
        for (const Value& id : itemsOf(content.opt("idArr"))) file.idArr.push_back(id.str());
    }
    return file;
}

/// One line of the entry may show.
bool hasShowableLine(const Value& entry) {
    // One line without showCon is enough. An entry with no lines at all fails, so it never becomes
    // a candidate.
    for (const Value& line : itemsOf(entry.opt("arr"))) {
        const Value con = line.opt("showCon");
        if (con.isAbsent() || GameUtil::checkCon(con)) return true;
    }
    return false;
}

bool isIn(const std::vector<Value>& list, const Value& entry) {
    return std::ranges::any_of(list, [&](const Value& o) { return o.same(entry); });
}

}  // namespace

std::string ShowTalkLogic::talkName(const Value& npcObj) {
    const std::string name = npcObj.opt("name").str();
    return name.empty() ? npcObj.opt("id").str() : name;
}

// Searches from the back, so of several entries with the same dId the last one wins.
Value ShowTalkLogic::findEntry(const Value& arr, std::string_view id) {
    const auto entries = itemsOf(arr);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->opt("dId").str() == id) return *entry;
    return {};
}

void ShowTalkLogic::initTalkD(const Ref<DisplayObject>& d, bool isCheckMission) {
    Value record;
    if (initShowNPC_.isRecord() && d) {
        for (const auto& [key, npc] : initShowNPC_.entries())
            if (npc.opt("d").identity() == Value(d).identity()) record = npc;
    }
    // Set even when nothing was found, so the previous NPC does not stay current.
    currTalkObj = record;
    if (record.isAbsent()) return talkFin();

    // A mission with a storyId takes the place of the talk and finishes through entryFin, just as
    // a played entry does. Talks under a checkCon skip this, and so do jumps, since loadTalkIDRet
    // passes false.
    if (isCheckMission && !checkCon) {
        const Value mission = DisplayToWorldFloor::missionObj(d);
        if (mission.opt("storyId").isPresent() && !mission["storyId"].str().empty()) {
            ShowMissionLogic::startMission(mission, true, bind(&ShowTalkLogic::entryFin));
            return;
        }
    }
    startTalkObj(record);
}

void ShowTalkLogic::startTalkObj(const Value& npcObj) {
    if (instance != this) {
        Log::debug("出错啦", Log::ERROR);
        return;
    }
    Log::debug("startTalkObj", Log::TIP);
    // The files are read when the record has no talkObj yet. Later talks keep the stored one, and
    // with it the place in the rotation.
    if (npcObj.opt("talkObj").isAbsent() && !buildTalkObj(npcObj)) return talkFin();
    if (gotoTalkIDObj_.isPresent()) {
        // Emptied before the jump is carried out, so that the same jump is not taken again by the
        // next talk.
        const Value pending = std::exchange(gotoTalkIDObj_, Value());
        return gotoTalkID(pending["id"].str());
    }
    chooseEntry(npcObj);
}

// Merges the shared entries, then the job's own, and stores the result on the NPC and on the NPCs
// that the files name as sharers. False means that neither file gave an entry, and nothing is
// stored then.
bool ShowTalkLogic::buildTalkObj(const Value& npcObj) {
    const std::string pinyin = PinYinUtil::toPinyin(npcObj.opt("id").str());
    const TalkFile shared = readTalkFile("0_talk_" + pinyin + ".jobj");
    const TalkFile own = readTalkFile(fmt::format("{}_talk_{}.jobj", RoleInfo::getInstance()->job(), pinyin));

    std::vector<Value> arr;
    std::vector<Value> randArr;
    for (const TalkFile* file : {&shared, &own}) {
        for (const Value& entry : file->entries) {
            if (!entry.isRecord()) continue;
            if (isRandom(entry)) {
                randArr.push_back(entry);
                continue;
            }
            if (entry.opt("order").isAbsent()) entry.set("order", 0);
            arr.push_back(entry);
        }
    }
    if (arr.empty() && randArr.empty()) return false;
    // With no order other than 0 the file sequence already stands: shared entries first, then
    // those of the job.
    if (std::ranges::any_of(arr, [](const Value& e) { return orderOf(e) != 0; })) sortByOrder(arr);

    const Value talkObj = Value::record({{"arr", listOf(arr)}, {"randArr", listOf(randArr)}});
    std::vector<std::string> sharers = shared.idArr;
    sharers.insert(sharers.end(), own.idArr.begin(), own.idArr.end());
    if (sharers.empty() || !initShowNPC_.isRecord()) {
        npcObj.set("talkObj", talkObj);
        return true;
    }
    // The sharers get one and the same talkObj, replacing any they had, so they also advance one
    // common rotation.
    for (const std::string& id : sharers)
        if (const Value other = initShowNPC_.opt(Key(id)); other.isRecord()) other.set("talkObj", talkObj);
    // The idArr need not name the NPC that is being spoken to, which still needs its talkObj for
    // chooseEntry.
    if (npcObj.opt("talkObj").isAbsent()) npcObj.set("talkObj", talkObj);
    return true;
}

// Keeps one rotation per context: its list in parentShowArrList and the index of the next entry in
// i. Each call checks the conditions anew, rebuilds the list when entries have become available,
// plays one entry and moves the index on.
void ShowTalkLogic::chooseEntry(const Value& npcObj) {
    const Value talkObj = npcObj["talkObj"];
    // Done once per talkObj, so the random entries are shuffled a single time and all contexts
    // draw on the same sequence.
    if (talkObj.opt("talkArr").isAbsent()) {
        std::vector<Value> all = itemsOf(talkObj.opt("arr"));
        std::vector<Value> randoms = itemsOf(talkObj.opt("randArr"));
        Random::shuffle(randoms);
        all.insert(all.end(), randoms.begin(), randoms.end());
        talkObj.set("talkArr", listOf(all));
    }

    const auto passes = [&](const Value& entry) { return GameUtil::checkCon(entry.opt("con"), checkCon); };
    std::vector<Value> candidates;
    for (const Value& entry : itemsOf(talkObj["talkArr"]))
        if (passes(entry) && hasShowableLine(entry)) candidates.push_back(entry);
    if (candidates.empty()) return talkFin();

    // The context states lie in the same record as arr, randArr and talkArr, so a checkCon must
    // not bear one of those names.
    const Key context = checkCon ? Key(*checkCon) : kDefaultContext;
    Value state = talkObj.opt(context);
    if (!state.isRecord()) {
        state = Value::record();
        talkObj.set(context, state);
    }
    const Value oldList = state.opt("parentShowArrList");
    std::vector<Value> list = itemsOf(oldList);
    int i = state.opt("i").toInt();
    std::vector<Value> known;
    std::vector<Value> fresh;
    if (oldList.isAbsent()) {
        // Without a rotation every candidate is new, in its own order.
        fresh = candidates;
    } else {
        for (auto entry = candidates.rbegin(); entry != candidates.rend(); ++entry)
            (isIn(list, *entry) ? known : fresh).push_back(*entry);
    }
    if (!fresh.empty()) {
        list = initArrayList(fresh, known, list, i);
        // The rebuilt rotation begins with what has just been unlocked.
        i = 0;
    }

    // Entries of the old rotation may have lost their condition since the last talk. They leave
    // here, which can make the list shorter than the stored index expects.
    std::erase_if(list, [&](const Value& entry) { return !passes(entry); });
    if (list.empty()) return talkFin();
    // The order outranks novelty: a new entry of order 0 still comes after an older one of order
    // 5. Within one order the sequence from initArrayList stays.
    sortByOrder(list);
    if (i >= static_cast<int>(list.size()) || i < 0) i = 0;
    const Value picked = list[i];
    // Wraps at the end: with three entries, playing index 2 stores 0.
    state.set("i", (i + 1) % static_cast<int>(list.size()));
    state.set("parentShowArrList", listOf(list));

    // A line that names its own type keeps it. The type is written into the line itself, so it is
    // still there when the entry plays again.
    if (checkCon == kHouseBubble) {
        for (const Value& line : itemsOf(picked.opt("arr")))
            if (line.isRecord() && line.opt("type").isAbsent()) line.set("type", "气泡对话");
    }
    playEntry(npcObj, picked.opt("arr"), false);
}

// Puts the new entries before the known ones. With old A, B, C, from 1 and a new D, the result is
// D, B, C, A: B and C had not played yet, and A had.
std::vector<Value> ShowTalkLogic::initArrayList(const std::vector<Value>& fresh,
                                                const std::vector<Value>& known,
                                                const std::vector<Value>& old, int from) {
    std::vector<Value> groups[4];
    for (const Value& entry : fresh) {
        const bool con = hasCon(entry);
        const bool rand = entry.isRecord() && entry.has("rand");
        // Conditional entries lead: 0 has a condition only, 1 has a condition and rand, 2 has rand
        // only, 3 has neither. Here a rand field of whatever value counts, unlike in isRandom.
        groups[con ? (rand ? 1 : 0) : (rand ? 2 : 3)].push_back(entry);
    }
    Random::shuffle(groups[1]);
    Random::shuffle(groups[3]);
    std::vector<Value> list;
    for (const auto& group : groups) list.insert(list.end(), group.begin(), group.end());
    // What was still to come in the old rotation comes next, then what had already played.
    for (int k = std::max(from, 0); k < static_cast<int>(old.size()); ++k)
        if (isIn(known, old[k]) && !isIn(list, old[k])) list.push_back(old[k]);
    for (const Value& entry : known)
        if (!isIn(list, entry)) list.push_back(entry);
    return list;
}

void ShowTalkLogic::playEntry(const Value& npcObj, const Value& lines, bool isKeepFinish) {
    const auto d = npcObj.opt("d").as<DisplayObject>();
    // Passing no finish keeps the one given to show, so a talk that moves on to other lines still
    // ends in entryFin.
    if (sst_ && isKeepFinish) return sst_->showTalkArr(d, talkName(npcObj), lines);
    if (!sst_) sst_ = make<StartShowTalkLogic>();
    sst_->show(d, talkName(npcObj), npcObj.opt("tmodel").maybeText(), lines, bind(&ShowTalkLogic::entryFin));
}

void ShowTalkLogic::loadTalkIDRet(const Value& libObj) {
    // Without a pending jump there is nobody left to speak for, so a late load is ignored.
    if (isDispose_ || gotoTalkIDObj_.isAbsent()) return;
    const std::string id = gotoTalkIDObj_["id"].str();
    // Looked up before the library is disposed of. A value such as "12|15" tries 12 first and 15
    // if 12 is not on the stage.
    const Value nid = libObj.isRecord() ? libObj.opt(Key(id)) : Value();
    if (libObj.isPresent()) ZAssetManager::getInstance()->disposeLib(libObj);
    const auto stage = ShowStageLogic::instance;
    Ref<DisplayObject> found;
    // A group shared by several NPCs is mapped to all their ids; the first one placed speaks.
    if (nid.isPresent() && stage) {
        for (const std::string& npcId : text::split(nid.str(), "|")) {
            if (npcId.empty()) continue;
            found = stage->getNPCByName(npcId).as<DisplayObject>();
            if (found) break;
        }
    }
    if (!found) {
        // A jump left pending here would hijack the next ordinary talk.
        gotoTalkIDObj_ = Value();
        return talkFin();
    }
    srcTalkD = found;
    initTalkD(found, false);
}

}  // namespace quorin
