/*
 * Links two devices so that each shows copies of the other's fighters. The joiner gets the host's
 * address by scanning or typing; the host then sends `clientInit` with its world and persons, the
 * joiner rebuilds that world and answers `serverInit`, and the host loads the joiner's fighter and
 * replies `initFin`, which gives the joiner its controls. Once a device watches its own fighter,
 * it reports it in `syncAction` records. `isClient` decides which messages are accepted and which
 * connection sends, and `initObj` carries the list of persons across the asynchronous loading.
 */
#include "logic/debug/DebugP2PTest.h"

#include <algorithm>
#include <cmath>

#include "game/combat/ZMoveLogic.h"
#include "game/debug/DebugClientConn.h"
#include "game/debug/DebugUDP.h"
#include "game/debug/ServerConn.h"
#include "game/fighter/BasicPerson.h"
#include "game/ui/ZContralView.h"
#include "game/world/ZWorld.h"
#include "logic/debug/QRCodeSearch.h"
#include "movie/debug/DrawLogic.h"
#include "platform/display/Image.h"
#include "platform/display/NativeStage.h"
#include "platform/display/Sprite.h"
#include "platform/font/TextInput.h"
#include "platform/input/KeyEvent.h"
#include "platform/input/Touch.h"
#include "platform/net/Tcp.h"
#include "runtime/ClassInfo.h"
#include "runtime/Guard.h"
#include "runtime/Strings.h"
#include "test/TestP2PConn.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/debug/DebugFrames.h"
#include "tooles/util/Codecs.h"
#include "tooles/util/Libraries.h"
#include "tooles/util/Stage.h"
#include "tooles/util/State.h"

namespace quorin {
namespace {

constexpr int kEnter = 13;
constexpr int kQRSize = 400;
constexpr double kQRHeightShare = 0.8;
constexpr double kTextSize = 100;
constexpr double kFieldWidthShare = 0.8;
constexpr double kFieldTop = 30;
constexpr double kHeroX = 1500;
constexpr std::string_view kOwnName = "user";
constexpr std::string_view kJoinerModel = "2";
constexpr std::string_view kJoinerGroup = "2";

const auto kMembers = defineClass<DebugP2PTest>("logic.DebugP2PTest")
                          .staticFunction("getInstance", DebugP2PTest::getInstance)
                          .staticField("instance", &DebugP2PTest::instance)
                          .method("openHost", &DebugP2PTest::openHost)
                          .method("openJoiner", &DebugP2PTest::openJoiner)
                          .method("rece", &DebugP2PTest::rece)
                          .method("ownId", &DebugP2PTest::ownId)
                          .field("address", &DebugP2PTest::address)
                          .field("isClient", &DebugP2PTest::isClient)
                          .field("person", &DebugP2PTest::person);

// The two gestures are access codes: strokes with two corners, such as a step, and straight strokes.
Value straight() {
    return Value::record({{"r", 0}, {"lr", 0}, {"rr", 0}});
}

Value step() {
    return Value::record({{"r", 0}, {"lr", -1.5708}, {"rr", 1.5708}, {"zd", Value::list({1.5708, -1.5708})}});
}

Value hostGesture() {
    return Value::list({step(), straight(), step(), straight()});
}

Value joinerGesture() {
    return Value::list({straight(), step(), straight(), step(), straight()});
}

double stageWidth() {
    return Util::stage() ? Util::stage()->stageWidth() : Util::stageW;
}

double stageHeight() {
    return Util::stage() ? Util::stage()->stageHeight() : Util::stageH;
}

/// A peer names libraries to load; only names that stay inside the folders are taken.
bool isSafeName(const Value& name) {
    return name.isText() && debuglink::isInsidePath(name.view());
}

/// The name of the file that a library was loaded from, without its ending: the other device loads it by
/// that name. A library may call itself otherwise, such as an outfit of another fighter.
Value fileNameOf(const Value& library) {
    std::string name = ZAssetManager::getInstance()->getLibName(library).value_or("");
    if (name.empty()) return library.opt("fileName");
    // A library loaded from "hero.zmc" is sent as "hero", because the receiver appends ".zmc"
    // itself, and "_wuqi.zmc" for the weapon.
    if (name.ends_with(".zmc")) name.resize(name.size() - 4);
    return Value(name);
}

/// What the other device is told of one person.
Value entryOf(const Ref<BasicPerson>& person, const std::string& ownId, const Value& fileName = {}) {
    // Both devices call their own fighter `user`. Sent under that name, the copy would share it
    // with the receiver's own fighter, and `syncAction`, which finds copies by name, could not
    // tell them apart, so the device's id takes its place.
    const bool isOwn = person->name == kOwnName;
    return Value::record({{"fileName", fileName.isText() ? fileName : fileNameOf(person->libObj())},
                          {"group", person->group()},
                          {"x", person->x()},
                          {"y", person->y()},
                          {"d", person->direction()},
                          {"name", isOwn ? ownId : person->name},
                          {"line", person->line()},
                          {"isCheckWorldBorder", person->isCheckWorldBorder},
                          {"isCheckBorder", person->isCheckBorder()}});
}

/// The field for the host's address: 0.8 of the stage wide, a line of large text, with a border.
Ref<TextInput> addressField() {
    const double size = kTextSize * Util::powerScale;
    const auto field = make<TextInput>();
    field->name = "p2pAddressField";
    TextFormat format = field->defaultTextFormat();
    format.size = size;
    format.color = 0x000000;
    field->setDefaultTextFormat(format);
    field->border = true;
    field->background = true;
    field->backgroundColor = 0xFFFFFF;
    field->setWidth(stageWidth() * kFieldWidthShare);
    field->setHeight(size);
    return field;
}

Ref<BasicPerson> worldPerson(const Ref<ZWorld>& world, std::string_view name) {
    return world->getChildByGameSpriteName(name).as<BasicPerson>();
}

}  // namespace

Ref<DebugP2PTest> DebugP2PTest::instance;

Ref<DebugP2PTest> DebugP2PTest::getInstance() {
    if (!instance) instance = make<DebugP2PTest>();
    return instance;
}

void DebugP2PTest::construct() {
    const auto gestures = DrawLogic::getInstance();
    gestures->addCheckArr(hostGesture(), bind(&DebugP2PTest::openHost));
    gestures->addCheckArr(joinerGesture(), bind(&DebugP2PTest::openJoiner));
    // The lambda holds a bare `this`, so the instance must live as long as the listener; nothing
    // in this class removes it.
    DebugUDP::getInstance()->udp->addReceDataListener(
        Function([this](const Value& record) { return receDataHandle(record); }));
}

// ---- Host

void DebugP2PTest::openHost() {
    make<TestP2PConn>();
}

void DebugP2PTest::startFun() {
    // A code that is still on the screen ends the call here, before the server is started again or
    // a second picture is laid over the first.
    if (b) return;
    address = ServerConn::getInstance()->start();
    b = Util::getQRBitmap(address, kQRSize);
    const double side = stageHeight() * kQRHeightShare;
    // On a stage 1000 high the code is to be 800 wide, so a bitmap of 400 gets the scale 2. The
    // `max` keeps a bitmap without width from dividing by zero.
    b->setScale(side / std::max(1.0, b->width()));
    b->setX(std::floor((stageWidth() - side) / 2));
    b->setY(std::floor((stageHeight() - side) / 2));
    b->name = "p2pQRCode";

    TextFormat format;
    format.size = kTextSize * Util::powerScale;
    format.color = 0xFFFFFF;
    label = make<TextField>(address, format);
    label->setTouchable(false);
    label->setX(std::floor(b->x() + (side - label->width()) / 2));
    label->setY(b->y() + side);

    const auto native = NativeStage::instance();
    native->addChild(b);
    native->addChild(label);
    native->addEventListener(TouchEvent::TOUCH, bind(&DebugP2PTest::touchHandle));
}

void DebugP2PTest::touchHandle(const TouchEvent& event) {
    const auto& touch = event.touch();
    // The end of a touch anywhere on the native stage closes the picture. The server is not
    // stopped by it, so a joiner who has the address can still connect.
    if (touch && touch->phase == TouchPhase::ended) dispose();
}

void DebugP2PTest::dispose() {
    // The singleton lives for the whole run: this only takes its picture down.
    NativeStage::instance()->removeEventListener(TouchEvent::TOUCH, bind(&DebugP2PTest::touchHandle));
    if (b) b->removeFromParent();
    if (label) label->removeFromParent();
    // Clearing `b` also lets `startFun` show a code again.
    b = nullptr;
    label = nullptr;
}

void DebugP2PTest::clientConn(const Value& record) {
    // The code comes down as soon as a joiner arrives, even if there turns out to be no world to
    // send.
    dispose();
    const auto world = ZWorld::instance;
    const auto socket = record["client"].as<TcpSocket>();
    if (!world || !socket) return;

    const std::string id = ServerConn::getInstance()->id;
    const Value pArr = Value::list();
    // Walked backwards here and again in `addPersons`, so the order survives: persons A, B, C are
    // sent as C, B, A and are added on the other side as A, B, C.
    for (auto it = world->persons.rbegin(); it != world->persons.rend(); ++it) {
        const Ref<BasicPerson>& one = *it;
        if (one->isDispose()) continue;
        pArr.push(entryOf(one, id));
        if (one->name == kOwnName) watch(one);
    }
    const Value message = Value::record({{"type", "clientInit"},
                                         {"serverID", id},
                                         {"world", fileNameOf(world->libObj)},
                                         {"pArr", pArr},
                                         {"powerScale", Util::powerScale},
                                         {"w", world->width()},
                                         {"h", world->height()},
                                         {"sw", Util::stageW},
                                         {"sh", Util::stageH}});
    ServerConn::getInstance()->sendObjToClient(socket, message);
}

void DebugP2PTest::serverInit(const Value& record) {
    initObj = record;
    const auto assets = ZAssetManager::getInstance();
    for (const Value& entry : record["pArr"].items()) {
        // A refused name is passed over here and once more in `addPersons`, so that entry is
        // neither loaded nor built, while the others go ahead.
        if (isSafeName(entry["fileName"])) assets->addLoad(entry["fileName"].str() + ".zmc", "person");
    }
    const auto socket = record["client"].as<TcpSocket>();
    assets->loadQueue(Function([this, record, socket](double progress) {
        // The callback also reports partial progress; the copies can be built only when the whole
        // queue is in.
        if (progress < 1) return;
        // Sent before the world is looked up, so the joiner gets its controls even if the host's
        // world has gone in the meantime.
        if (socket) ServerConn::getInstance()->sendObjToClient(socket, Value::record({{"type", "initFin"}}));
        if (const auto world = ZWorld::instance) {
            // Set a second time because another joiner's `serverInit` may have replaced it during
            // the loading, and `addPersons` reads nothing but `initObj`.
            initObj = record;
            addPersons(world);
        }
    }));
}

// ---- Joiner

void DebugP2PTest::openJoiner() {
    if (!Util::isOnPC()) {
        const auto scanner = QRCodeSearch::getInstance();
        scanner->show(Function([this](const std::string& text) { rece(text); }));
        // A device without a camera has no scanner: the address under the host's code is typed instead.
        if (scanner->isOpen()) return;
    }
    // The field is made once and used again, so its key listener is attached a single time.
    if (!inputTF) {
        inputTF = addressField();
        inputTF->addEventListener(KeyEvent::KEY_DOWN, bind(&DebugP2PTest::enterHandle));
    }
    inputTF->setX(std::floor((stageWidth() - inputTF->width()) / 2));
    inputTF->setY(kFieldTop * Util::powerScale);
    const auto native = NativeStage::instance();
    native->addChild(inputTF);
    native->setFocus(inputTF);
}

void DebugP2PTest::enterHandle(const Event& event) {
    const auto* key = dynamic_cast<const KeyEvent*>(&event);
    if (!key || key->keyCode != kEnter) return;
    const std::string typed = text::trim(inputTF->text());
    // Blank input is ignored and leaves the field open for another try.
    if (!typed.empty()) rece(typed);
}

void DebugP2PTest::rece(const std::string& text) {
    if (inputTF) {
        const auto native = NativeStage::instance();
        // The focus is given up while the field is still on the stage. After a scan there may be
        // no field at all, hence the outer test.
        if (native->focus() == inputTF) native->setFocus(nullptr);
        inputTF->removeFromParent();
    }
    DebugClientConn::getInstance()->start(text);
    // From here on `ownId`, `send` and the filter in `receDataHandle` take the joiner's side.
    // Nothing in this class sets the flag back.
    isClient = true;
}

void DebugP2PTest::clientInit(const Value& record) {
    // This test has to come before anything is torn down: a refused name then leaves the current
    // world and its assets as they were.
    if (!isSafeName(record["world"])) {
        trace("双机测试: 拒绝加载场景 " + record["world"].str());
        return;
    }
    // The world goes before `disposeAll`, so that it is not left running on libraries that have
    // been released.
    if (const auto world = ZWorld::instance) world->dispose();
    const auto assets = ZAssetManager::getInstance();
    assets->disposeAll();
    initObj = record;
    assets->addLoad(record["world"].str() + ".zmc", "stage");
    for (const Value& entry : record["pArr"].items()) {
        if (isSafeName(entry["fileName"])) assets->addLoad(entry["fileName"].str() + ".zmc", "person");
    }
    assets->addLoad("effect.zmc", "other");
    assets->addLoad(ZContralView::contralModel(), "other");
    // The joiner's own fighter is a fixed model that the host's list need not contain, so it is
    // queued separately.
    assets->addLoad(std::string(kJoinerModel) + ".zmc", "person");
    assets->loadQueue(Function([this](double progress) {
        if (progress >= 1) buildJoinerWorld();
    }));
}

void DebugP2PTest::buildJoinerWorld() {
    const Value o = initObj;
    // World units must agree on both devices, so the joiner takes the host's metrics.
    Util::powerScale = o["powerScale"].toNumber();
    Util::stageW = o["sw"].toNumber();
    Util::stageH = o["sh"].toNumber();

    const auto assets = ZAssetManager::getInstance();
    const Value stageLib = assets->getLibObj(o["world"].str() + ".zmc");
    // Without the library of the world nothing is built and `serverInit` is not sent, so the
    // exchange stops at this point.
    if (stageLib.isAbsent()) return;
    const auto holder = make<Sprite>();
    holder->name = "p2pWorld";
    const auto world = make<ZWorld>(stageLib);
    const double h = o["h"].toNumber();
    // The world takes the host's height and is scaled to fill the stage. With `sw` 1920, `sh` 1200
    // and `h` 600, `k` is 2, the world measures 960 by 600, and it is drawn at 1920 by 1200.
    const double k = Util::stageH / h;
    world->setHeight(h);
    world->setWidth(Util::stageW / k);
    holder->setScale(k);
    holder->addChild(world);
    Util::root()->addChildAt(holder, 0);

    const auto hero =
        Util::newPerson(assets->getLibObj(std::string(kJoinerModel) + ".zmc")).as<BasicPerson>();
    if (!hero) return;
    hero->isCheckWorldBorder = true;
    hero->setIsCheckBorder(true);
    world->addPerson(hero);
    hero->name = std::string(kOwnName);
    hero->follow();
    hero->setGroup(std::string(kJoinerGroup));
    hero->setX(kHeroX * Util::powerScale);
    watch(hero);

    const std::string id = DebugClientConn::getInstance()->id;
    // The entry is made after the fighter has its group and place, since it copies their present
    // values. The model's name is passed explicitly, and the host loads the fighter's library by
    // it.
    DebugClientConn::getInstance()->send(
        Value::record({{"type", "serverInit"},
                       {"pArr", Value::list({entryOf(hero, id, Value(kJoinerModel))})},
                       {"clientID", id}}));
    addPersons(world);
}

void DebugP2PTest::initFin() {
    // The controls start only on the host's word that it has loaded this fighter, so that the
    // first moves find a copy to act on.
    if (person && !person->isDispose()) person->contralStart(Value(ZContralView::contralModel()));
}

// ---- Both sides

void DebugP2PTest::addPersons(const Ref<ZWorld>& world) {
    const Value pArr = initObj["pArr"];
    const auto assets = ZAssetManager::getInstance();
    for (int i = pArr.size() - 1; i >= 0; --i) {
        const Value entry = pArr[i];
        if (!isSafeName(entry["fileName"])) continue;
        const std::string fileName = entry["fileName"].str();
        const auto copy = Util::newPerson(assets->getLibObj(fileName + ".zmc")).as<BasicPerson>();
        // A library that did not load costs only its own person; the loop goes on with the next.
        if (!copy) continue;
        copy->name = entry["name"].str();
        copy->isCheckWorldBorder = entry["isCheckWorldBorder"].truthy();
        copy->setIsCheckBorder(entry["isCheckBorder"].truthy());
        copy->setX(entry["x"].toNumber());
        copy->setY(entry["y"].toNumber());
        copy->setDirection(entry["d"].toInt());
        world->addPerson(copy, entry["line"].isPresent() ? entry["line"].toInt() : 1);
        copy->setGroup(entry["group"].str());
        // The weapon libraries lie in "other", which keeps the one library of each name.
        assets->addLoad(fileName + "_wuqi.zmc", "other", Function([copy](const Value& weapon) {
                            // The weapon arrives later, when the copy may already have left the
                            // world. The capture keeps the object in memory but does not keep it
                            // in play, so its state is tested before the merge. Without a weapon
                            // library the fighter stays as it is.
                            if (weapon.isPresent() && !copy->isDispose()) copy->addMerge(weapon);
                        }));
        assets->loadStart();
    }
}

std::string DebugP2PTest::ownId() const {
    // `entryOf` introduces the fighter under this id and `sendAction` reports it under the same
    // one; if the two differed, the other device would find no copy to move.
    return isClient ? DebugClientConn::getInstance()->id : ServerConn::getInstance()->id;
}

void DebugP2PTest::watch(const Ref<BasicPerson>& hero) {
    // The timer and the listeners report whatever `person` points to at the time and not the
    // fighter they were set up for, so this assignment redirects the earlier ones too.
    person = hero;
    hero->addEventListener(BasicPerson::EVENT_KEY_LISTENER, bind(&DebugP2PTest::keyHandle));
    hero->addEventListener(ZClip::EVENT_GOTOPLAYLABEL, bind(&DebugP2PTest::labelHandle));
    // The heartbeat is the short form of the record, with line, x and direction, which brings the
    // copy back to its place between key events. Keys and hits send the full form.
    heartbeats_.push_back(Timer::setInterval(Function([this] { sendAction({}, false); }), kHeartbeatMs));
}

void DebugP2PTest::keyHandle(const Event& event) {
    sendAction(event.data, true);
}

void DebugP2PTest::labelHandle(const Event&) {
    // Being hit changes the label without a key press on this device, so `keyHandle` would not
    // report it.
    if (person && person->isUnderAttack()) sendAction({}, true);
}

void DebugP2PTest::sendAction(const Value& key, bool isFull) {
    // The heartbeat goes on after the fighter is gone; this test turns its ticks into nothing.
    if (!person || person->isDispose()) return;
    const Value record = Value::record({{"type", "syncAction"},
                                        {"name", ownId()},
                                        {"line", person->line()},
                                        {"x", person->x()},
                                        {"d", person->direction()}});
    if (isFull) {
        record.set("jy", person->jumpY());
        record.set("l", person->getCurrLabel());
        if (person->zml) record.set("zmlo", person->zml->getObject());
        if (key.isRecord()) record.set("key", key);
    }
    send(record);
}

void DebugP2PTest::send(const Value& record) {
    // A record that cannot be sent is dropped without a message; a later heartbeat carries the
    // current position anyway.
    guardQuietly([&] {
        if (isClient) {
            DebugClientConn::getInstance()->send(record, true);
        } else if (ServerConn::instance) {
            ServerConn::instance->sendObjToAllClient(record, {}, true);
        }
    });
}

void DebugP2PTest::syncAction(const Value& record) {
    const auto world = ZWorld::instance;
    if (!world) return;
    const auto copy = worldPerson(world, record["name"].str());
    // Heartbeats begin as soon as the sender watches its fighter, which can be before this side
    // has built the copy. Such records are dropped.
    if (!copy || copy->isDispose()) return;

    copy->setX(record["x"].toNumber());
    if (const Value line = record["line"]; line.isPresent() && line.toInt() != copy->line())
        copy->setLine(line.toInt());
    copy->setDirection(record["d"].toInt());
    // A label is played only when it differs, since playing the current one again would restart
    // the movement at each full record. The height of the jump and the state of `zml` belong to
    // the new label and are applied only with it.
    if (const Value label = record["l"]; label.isText() && label.view() != copy->getCurrLabel()) {
        copy->isHoleMovie = false;
        copy->gotoPlayLabel(label.str());
        if (const Value jy = record["jy"]; jy.isPresent()) copy->setJumpY(jy.toNumber());
        if (const Value zmlo = record["zmlo"]; zmlo.isRecord() && copy->zml) copy->zml->setObject(zmlo);
    }
    const Value key = record["key"];
    if (!key.isRecord()) return;
    const Value type = key["type"];
    // The type is about to be looked up as the name of a member of the copy, so it must be one of
    // `kKeyHandlers`; otherwise a peer could call any function that the fighter exposes.
    if (!type.isText() || std::ranges::find(kKeyHandlers, type.view()) == std::end(kKeyHandlers)) return;
    guardQuietly([&] {
        // The handler gets the state of the key, so pressing and releasing run the same member
        // with true and false.
        const Value handler = copy->getMember(type.view());
        if (handler.isFunction()) handler.asFunction()(key["isDown"].truthy());
    });
}

bool DebugP2PTest::receDataHandle(const Value& record) {
    if (!record.isRecord()) return false;
    const Value type = record["type"];
    // This type is acted on and still answered with false, unlike the ones below, which return
    // true once they are handled.
    if (type == "clientConn") {
        clientConn(record);
        return false;
    }
    if (type == "syncAction") {
        // These records come in a steady stream, so one that fails is dropped quietly and the next
        // one can repair the copy. Errors in the setup messages below are not caught here.
        guardQuietly([&] { syncAction(record); });
        return true;
    }
    // The role is part of the condition because `clientInit` disposes the current world: a device
    // that has not joined a host falls through to false and keeps its own. `serverInit` is limited
    // to the host in the same way.
    if (type == "clientInit" && isClient) {
        clientInit(record);
        return true;
    }
    if (type == "initFin" && isClient) {
        initFin();
        return true;
    }
    if (type == "serverInit" && !isClient) {
        serverInit(record);
        return true;
    }
    return false;
}

}  // namespace quorin
