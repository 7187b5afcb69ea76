#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Event.h"

namespace quorin {

class RecordSync;
class SoulSync;
class Summoner;
class WeaponSwap;
class ZGameSprite;

/// All that the player owns and has reached. Everything reads the player's state here and changes it through
/// these operations, each of which saves its part and announces the change. docs/player-record.md describes
/// the records.
///
/// An empty id means "none", a look-up that finds nothing gives null, and a price that is not given is the
/// table's. `who` is a partner's soul entry and `sid` a partner's id; without one, the hero is meant.
class RoleInfo : public EventDispatcher {
public:
    /// A figure of the hero or of a partner has changed. Screens raise it too, after changes of their own.
    static constexpr Key EVENT_DATA_CHANGE = "eventDataChange";
    /// The bag, the equipment list or a worn position has changed.
    static constexpr Key EVENT_MODIFY_PROP = "EVENT_MODIFY_PROP";
    /// An equipment item was bought, or the whole list was replaced.
    static constexpr Key EVENT_FLUSH_EQUIP_FROM_SERVER = "EVENT_FLUSH_EQUIP_FROM_SERVER";
    static constexpr Key EVENT_MODIFY_SKILL_POINT = "EVENT_MODIFY_SKILL_POINT";
    /// The datum is the follower's row.
    static constexpr Key EVENT_ADD_FOLLOWER = "EVENT_ADD_FOLLOW";
    /// The stage switcher raises this one on itself, with the follower's fight data.
    static constexpr Key EVENT_REMOVE_FOLLOWER = "EVENT_REMOVE_FOLLOWER";
    /// The datum of these two is the meal buff.
    static constexpr Key EVENT_EAT_START = "EVENT_EAT_START";
    static constexpr Key EVENT_EAT_TIMEOUT = "EVENT_EAT_TIMEOUT";
    /// The datum is the soul entry; there is none after a removal.
    static constexpr Key EVENT_SOUL_MODIFY = "EVENT_SOUL_MODIFY";
    /// The partners in the world were matched to the fight bag.
    static constexpr Key EVENT_SOUL_SWITCH = "EVENT_SOUL_SWITCH";
    /// The datum is the new level, which may be a lower one.
    static constexpr Key EVENT_LEVELUP = "EVENT_LEVELUP";
    /// An extra currency has changed; the datum is {key, num}.
    static constexpr Key EVENT_ETYPE_MODIFY = "EVENT_ETYPE_MODIFY";

    /// The keys of the versioned records in the per-user store.
    static constexpr Key saveKey = "roleInfo";
    static constexpr Key saveSkillKey = "skillInfo";
    static constexpr Key propKey = "prop";
    static constexpr Key equipKey = "equip";
    static constexpr Key missionKey = "json_tag";
    static constexpr Key stageInfoKey = "json_currGameStageInfo";
    static constexpr Key mapKey = "mapObj";
    static constexpr Key soulKey = "json_soul";

    /// The highest level of a skill.
    static constexpr int maxSkillPoint = 50;
    /// The order in which the stats of equipment are shown.
    static constexpr std::array<std::string_view, 6> keyOrderArr{"攻击", "生命", "暴击",
                                                                 "防御", "护甲", "护甲防御"};

    /// What a trade answers: done; too little money or too few pieces; no such goods.
    static constexpr int kDone = 1;
    static constexpr int kRefused = 0;
    static constexpr int kUnknown = -1;
    /// What `setEquip` may answer besides `kDone` and `kRefused`.
    static constexpr int kLevelTooLow = -1;
    static constexpr int kNoTableRow = -2;

    static constexpr int kWeaponPosition = 1;
    static constexpr int kAccessoryPosition = 6;
    static constexpr std::string_view kArenaTeam = "伙伴竞技场";
    /// Changes that follow each other faster than this are written once.
    static constexpr double kSaveDelayMs = 100;
    static constexpr double kSoulSyncDelayMs = 500;

    static Ref<RoleInfo> instance;
    static Ref<RoleInfo> getInstance();
    void construct();
    /// Drops the saves that are still waiting (see `flushSaves`); what the record holds can still be read.
    void dispose() override;

    /// Raises one of the record's events. A listener that fails is logged, and the change stands.
    void announce(Key type, const Value& data = {});

    // The role record (RoleInfo.cpp). Until one is installed, the getters describe a stand-in warrior.

    /// Installs a role record: completes it and derives its level.
    void setValue(const Value& o);
    /// Installs one just as it is, for test scenes.
    void setDebugInfo(const Value& info) { record_ = info; }
    /// The live record.
    Value getSrcObj() const { return record_; }
    /// A deep copy, whose `skill` holds only the skills in use, each with its `effect`.
    Value getObject() const;

    int roleId() const;
    /// The id as the server sent it.
    Value getRoleId() const;
    /// 1 warrior, 2 assassin, 3 mage.
    int job() const;
    int vip() const;
    std::string roleName() const;
    /// The name changes once the server agrees. `receFun` takes (reply, cs, request).
    void setRoleName(std::string_view name, const Function& receFun = {}, const Value& cs = {});
    std::string title() const;
    std::string guild() const;
    int atk() const;
    int def() const;
    int hp() const;
    int totalForce() const;
    /// When the role was first played, on the server's clock.
    double startTime() const;

    /// The hero's actor in the current stage, or null.
    const Ref<ZGameSprite>& user() const { return user_; }
    void setUser(const Ref<ZGameSprite>& user);

    /// The tag object holds the mission states and whatever else a feature wants kept.
    Value getTagObject() const { return tagObj_; }
    void setTagObj(const Value& o);
    Value getTagValue(Key key) const { return tagObj_.opt(key); }
    void setTagValue(Key key, const Value& value);
    void clearMission();
    /// The size of the bag (beibao). It is for the screens to enforce.
    int maxBeibaoNum() const { return maxBeibaoNum_; }
    void setMaxBeibaoNum(int num);

    /// The state of the world map.
    Value mapObj;
    /// What the experience of a kill is multiplied by.
    double expScale = 1;
    /// The damage that the hero has dealt and taken in this stage.
    double attackNum = 0;
    double underAttackNum = 0;

    // Level and experience (Progress.cpp).

    /// Installs the level table: level to a list whose first row has `exp`.
    void receUserLevelInfo(const Value& table, const Value& cs = {});
    int level() const;
    void setLevel(int level);
    /// The experience gained within this level, and what the level needs in all.
    int curExp() const;
    int exp() const;
    /// {curExp, lv, exp, o} for a total of experience; null without a level table.
    Value getLevelInfoFromExp(double exp) const;
    /// The row of a level; -1 is the current one.
    Value getUserLevelObj(int lv = -1) const;
    void formatExpToLevel();
    double getTotalExp() const;
    /// Neither saves nor announces a change of data.
    void setTotalExp(double val);
    void addTotalExp(int num, bool isModifyServer = true);
    /// `addTotalExp` with its tip, and the healing and the effect of a new level.
    void addExpLogic(double expNum);

    /// (retFun, cs, job): asks for the level table. The session driver sets it.
    Function getUserLevelInfo;
    Value userLevelInfo;
    /// The rows of the levels in order, each with the running sum `totalExp`.
    Value userLevelArr;

    // Currencies and stamina (Wallet.cpp).

    int gold() const;
    int diamond() const;
    int reputation() const;
    /// False, and nothing changes, when a spend exceeds the balance. `tip` names the cause for analytics.
    /// These three save whatever their flag says.
    bool modifyGold(int num, bool isModifyServer = true, std::string_view tip = {});
    bool modifyDiamond(int num, bool isModifyServer = true, std::string_view tip = {});
    void modifyReputation(int num, bool isSendToServer = true);
    /// The extra currencies, which designers name. A spend stops at 0.
    int getExpendNum(Key key) const;
    void modifyExpendNum(Key key, int num);
    /// Stamina, with what has been recovered since `powerTime`.
    double power() const;
    double powerTime() const;
    bool modifyPower(int num, bool isModifyServer = true);

    // The bag (Bag.cpp, ItemUse.cpp).

    /// The live list of stacks {itemId, num}.
    Value item() const;
    /// Neither saves nor announces.
    void setItem(const Value& item) { item_ = item; }
    int getItemNum(std::string_view itemId) const;
    void addItem(std::string_view itemId, int num);
    /// `money` is the price of all the pieces. The ids "钻" and "金币" grant that currency.
    int buyItem(std::string_view itemId, int num, double money = kNaN, bool isDiamond = false);
    /// With a price of 0, this is how items are consumed.
    int sellItem(std::string_view itemId, int num, double money = kNaN, bool isSendToServer = true);
    /// The entries that take room: the stacks, and the equipment that the hero does not wear.
    int getPropNum() const;
    /// Grants a list of rewards {pid, num, ptype}.
    void getParr(const Value& parr);
    /// Loads a drop list, and calls `retFun(table, cs)`.
    void getPropGroup(std::string_view groupName, const Function& retFun, const Value& cs = {});

    /// The live fight bag: slots 1 to 4 hold {itemId}, and slot 5 {soulId}.
    Value getEquipItem() const;
    /// Slot 0 is the first free one.
    void setEquipItem(std::string_view itemId, int p = 0, bool isShowTip = true);
    void unEquipItemNum(int p);
    void unEquipItem(std::string_view itemId);
    bool isEquipItem(std::string_view itemId) const;

    bool useItem(std::string_view id, const Value& who = {}, int useNum = 1);
    /// Whether the item heals the hero's actor, who has his full health already: then it says so, as
    /// `useItem` does, and the item is not to be used.
    bool refuseHealAtFullHealth(std::string_view id);
    /// Starts the item's effects on the hero's actor, without consuming it.
    void useItemLogic(std::string_view itemID);
    /// Buys a meal and eats it on the spot: `kDone` or `kRefused`.
    int eatFood(std::string_view id, double money = kNaN, bool isDiamond = false);
    /// Item id to meal buff {id, timeout, startTime, hour}; null without any. Reading drops the expired ones.
    Value eatObj();

    /// The item table, by id.
    Value prop;

    // The equipment table (EquipmentTable.cpp). `eobj` is an item {id, equipId, info} or a reference {id} to
    // an owned one; `job` is the hero's unless given; `data` is the item's row, if the caller has it.

    /// The equipment (wuqi, weapons) table, by id.
    const Value& wuqi() const { return wuqi_; }
    void setWuqi(const Value& table);
    /// The row that describes the item at its level and quality.
    Value getEquipData(const Value& eobj, std::string_view job = {}) const;
    int getEquipLevel(const Value& eobj, std::string_view job = {}, const Value& data = {}) const;
    int getEquipQuality(const Value& eobj, std::string_view job = {}, const Value& data = {}) const;
    /// The item's stats {key, val, order}. The list is shared: copy it before changing it.
    Value getEquipNumArr(const Value& eobj, std::string_view job = {}, const Value& data = {}) const;
    /// The value of one of those stats at a level, by default the item's.
    double getEquipLevelNum(const Value& eobj, const Value& eNumObj, double lv = kNaN,
                            std::string_view job = {}, const Value& data = {}) const;
    /// The materials {item id: count} of advancing to a quality, and to the item's own.
    Value getEquipProp2(int position, std::string_view job, int q) const;
    Value getEquipProp(const Value& eobj, std::string_view job = {}, const Value& data = {}) const;
    /// Rolls the `info` of a new item.
    Value getPropInfo(std::string_view equipId) const;
    /// The row of an owned item, grown by the experience fed into it.
    Value getExpEquipData(std::string_view id, double exp = kNaN) const;

    // Owned equipment (Equipment.cpp).

    /// The live list; absent until it is loaded.
    const Value& equip() const { return equip_; }
    void setEquipList(const Value& list);
    /// By instance id.
    Value getEquipDataById(std::string_view id) const;
    /// The list of the owned items of a table id.
    Value getEquipDataByDataId(std::string_view id) const;
    /// The item itself, for an item or a reference.
    Value formatEO(const Value& eo) const;
    /// `buyFinRet` takes (instance id, argas...).
    int buyEquip(std::string_view equipId, const Value& info = {}, double money = kNaN,
                 bool isDiamond = false, const Function& buyFinRet = {},
                 const std::vector<Value>& argas = {});
    int sellEquip(std::string_view reId, double money = kNaN);
    void buyAndEquip(std::string_view equipId, bool isBuy = true);
    /// Wears the item; with no id, takes off what is worn at `position`.
    int setEquip(std::string_view id, int position = -1, const Value& who = {});
    /// The element of the worn accessory: "phy", "bld", "fir", "col", "poi" or "lig".
    std::string getDamType() const;
    void flushEquipFromServer();

    /// Position to the item that the hero wears there. It is the same record for life.
    const Value equipObj = Value::record();

    // The weapon in the hero's hand (WeaponSwap.cpp).

    /// What an item needs loaded to be seen in the hero's hand.
    struct WeaponLook {
        /// In the folder "other"; empty when the item has no model.
        std::string library;
        /// The library's colour adjustment.
        Value par;
        /// In the folder "effect"; may be empty.
        std::string daoguang;
    };
    /// That of the worn weapon.
    WeaponLook weaponLook() const;
    /// Fades the actor's weapon over to it.
    void flushWuqiModel();

    /// The libraries of the weapon that the actor holds, and of its blade light (daoguang).
    std::string userWQLib;
    std::string daoguang;

    // Badges (Badges.cpp).

    /// The item can be raised a level; advanced (jinjie) a quality; either.
    bool getIsUPEo(const Value& eo, std::string_view sid = {}) const;
    bool getIsJJEo(const Value& eo, std::string_view sid = {}) const;
    bool getIsNewEo(const Value& eo, std::string_view sid = {}) const;
    /// The same for anything worn.
    bool isNewUpEquip(std::string_view sid = {}) const;
    bool isNewJinjie(std::string_view sid = {}) const;
    /// Either of those, or a star is due.
    bool getIsNew(std::string_view sid = {}) const;

    // Skills (Skills.cpp).

    /// The list of effect rows of skill or function ids joined by "|".
    static Value getSkillContent(std::string_view skillID);
    /// The skill's action rows.
    Value getSkillContArr(std::string_view skillID) const;
    /// Its entry in the skill book of the hero's job.
    Value getSkillContentByBook(std::string_view skillId, int lv = 0) const;
    /// Its effect numbers at a level.
    Value getSkillEffect(std::string_view id, int lv) const;
    /// Skill id to {lv, order}.
    Value getSkill() const;
    Value getSkillObjById(std::string_view skillID) const;
    /// The slot of a skill that is in use; "0" when it needs none.
    MaybeText getEquipSkill(std::string_view skillID) const;
    /// The points that are free to spend.
    int skillPoint() const;
    void learnSkill(std::string_view skillID, int level, int skillPoint = 0, bool isShowTip = true);
    void equipSkill(std::string_view skillID, std::string_view order);
    /// Without `isRemove`, the skill only goes back to level 1.
    void removeSkill(std::string_view skillID, bool isRemove = true);
    /// Replaces the learned skills, and adds to the stored points.
    void modifySkill(const Value& skillData, int num);
    void modifySkillPoint(int num, bool isModifyServer = true);
    /// Loads the effect libraries that a clip record, by default the hero's, shows for the skills `so`.
    /// With `isGetListOnly` it gives them as a list of {model, dir} instead.
    Value checkSkillEffectLoad(const Value& mcObj = {}, const Value& so = {}, bool isGetListOnly = false);

    /// Off while a scene is being built, which loads those libraries itself.
    bool isAutoSkillEffectLoad = true;

    // Souls and partners (Souls.cpp).

    /// The hero's star, and the pieces of the hero's soul that the stars have left.
    int star() const;
    int soulNum() const;
    int getSoulStar(const Value& sobj) const;
    int getSoulNumByObj(const Value& sobj = {}) const;
    /// All the pieces gathered of a soul; with no id, the number of recruited partners.
    int getSoulNum(std::string_view id = {}) const;
    /// `id` may also be a soul stone, "魂石:…".
    void addSoulNum(std::string_view id, int num = 1, bool isCut = false);
    bool isUpStar(std::string_view sid = {}) const;
    void upStar(std::string_view id = {});

    /// The live entry; with no id, a list of copies of the recruited ones, the strongest (`zl`) first.
    Value getSoul(std::string_view id = {}) const;
    Value getSoulArr() const;
    /// Recruits a partner.
    void addSoul(std::string_view id, const Value& info = nullptr, const Value& srcData = nullptr);
    void removeSoul(std::string_view id);
    void addSoulExp(std::string_view id, double expNum);
    /// The partner is in the fight bag.
    bool getIsEquipSoule(const Value& o) const;
    /// Frees the equipment that is marked as a partner's who does not wear it.
    void checkSoulEquip();
    /// The live team: slot to {id}.
    Value getTeam(std::string_view str = kArenaTeam);
    /// Counts a kill of a monster that can be captured.
    void addDieSoul(std::string_view id);

    /// Reads the soul store from the device, unless it is in memory.
    void openSoulStore();

    /// The soul store {ver, showIndex, soulArr}; absent until it is loaded.
    Value soulObj;

    // Summoning, zhaohuan (Summoner.cpp).

    /// Places a partner, whose library must be loaded, beside `zg` or the hero. Gives the fighter, or null.
    Ref<ZGameSprite> addZhaohuan(std::string_view id, const Ref<ZGameSprite>& zg = {},
                                 bool isShowEffect = false, std::string_view mcName = {});
    /// The hero throws a crystal ball, from which the partner appears. True when the throw has begun.
    bool zhaohuan(std::string_view id);
    /// Summons and dismisses partners until the world matches the fight bag.
    void checkSoulLoad();
    void zhaohuanDie(const Event& e);
    /// The monster row of the partner to preload.
    Value getCurrZhaohuanData() const;
    /// The partner that was summoned last, and the fighter of a given one.
    Ref<ZGameSprite> getZhaohuanMoster() const;
    Ref<ZGameSprite> getWhoBP(const Value& who) const;
    void modifyWhoHP(double hp, const Value& who);

    // Followers (Followers.cpp).

    /// Shows the followers whose ids are joined by "|".
    void addFollower(std::string_view str);
    Value getShowFollowerArr();
    /// The server's list of {followerId, status}.
    void setFollower(const Value& arr) { followerArr_ = arr; }
    /// The server keeps neither of these, so they do nothing.
    void setFollowerData(std::string_view, const Value&) {}
    void setFollowerStatus(std::string_view, const Value&) {}

    /// Follower id to its rows.
    Value followerInfo;
    /// The rows shown in this stage.
    Value showFollowerArr = Value::list();

    // Fight data and the monster table (FightData.cpp).

    /// A new fight record of the hero.
    Value getFightData() const;
    /// The first row of that id. The id may hold the placeholder of a random monster.
    Value getMosterData(std::string_view id) const;
    /// The soul rows: the first rows of the ids that begin with "b_".
    Value getAllSoulArr();
    /// The soul row of a model, and its id.
    Value getGidDataFramoModel(std::string_view model);
    MaybeText getGidFromModel(std::string_view model);
    /// The bonus to the power gauge.
    double getAddPowerPoint() const { return 0; }

    // Saving and loading (Saving.cpp). A saver replaces its waiting save, and with a delay of 0 writes at
    // once. A load brings its key in step with the server, installs it and calls `finRet(finArgas...)`.

    void saveRoleInfo(double delay = kSaveDelayMs);
    void saveSkill(double delay = kSaveDelayMs, const Function& finRet = {},
                   const std::vector<Value>& finArgas = {});
    void saveProp(double delay = kSaveDelayMs);
    void saveEquip(double delay = kSaveDelayMs);
    void saveMission(double delay = kSaveDelayMs);
    void saveCurrStageInfo(double delay = kSaveDelayMs, const Value& data = {});
    void saveMapObj(double delay = kSaveDelayMs, const Value& data = {}, bool isSend = true);
    /// Marks the entry as changed, writes the soul store and schedules its synchronisation.
    void saveSoul(const Value& soulData = {});
    /// Writes the waiting saves now. For the moment before the role is left or the program ends.
    void flushSaves();

    void checkRoleInfoFromServer(const Function& finRet, const std::vector<Value>& finArgas = {});
    void checkSkillFormServer(const Function& finRet, const std::vector<Value>& finArgas = {});
    void syncMission(const Function& finRet, const std::vector<Value>& finArgas = {});
    void syncProp(const Function& finRet, const std::vector<Value>& finArgas = {});
    void syncEquip(const Function& finRet, const std::vector<Value>& finArgas = {});
    void syncMapData(const Function& finRet, const std::vector<Value>& finArgas = {});
    /// The same for a record that someone else keeps: `finRet` takes its data.
    void loadRecord(Key key, const Function& finRet);
    void syncSoul(const Function& syncFinRet = {}, double delay = kSoulSyncDelayMs);
    /// Takes the server's role or skill record whatever the device holds.
    void downloadRoleInfoFromServer(double updateVer, const Function& finRet = {},
                                    const std::vector<Value>& finArgas = {}, Key sKey = saveKey);

    /// The server's version of each versioned record, by stored name; absent until the login.
    Value serVerData;

private:
    friend class WeaponSwap;

    /// Gives an actor the hero's element, and loads the effects that go with it.
    void attune(ZGameSprite& actor);
    /// A copy of the learned skills that are in use, each with its `effect`.
    Value skillsInUse() const;
    void refreshActorSkills();

    /// Carries out a trade, given as a request record and its reply; none ever goes to the server.
    void receFromServer(const Value& reply, const Value& cs, const Value& request);
    void settleItemSale(const Value& request);
    void settleEquipSale(const Value& request);
    void settleEquipPurchase(const Value& reId, const Value& cs, const Value& request);

    Value record_;
    Value tagObj_;
    int maxBeibaoNum_ = 0;
    mutable Value item_;
    Value eatObj_;
    Value wuqi_;
    /// The equipment rows by group, job, position, quality and level.
    Value jobKeyObj_;
    Value equip_;
    int purchaseCount_ = 0;
    Value followerArr_;
    Value allSoulArr_;
    Ref<ZGameSprite> user_;

    Ref<RecordSync> recordSync_;
    Ref<SoulSync> soulSync_;
    Ref<Summoner> summoner_;
    Ref<WeaponSwap> weaponSwap_;
};

}  // namespace quorin
