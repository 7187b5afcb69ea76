/*
 * Exercises the two-device debug features inside one process. Records go straight into the
 * DebugP2PTest singleton, or reach a host on loopback through raw sockets; the scanner reads a
 * picture file in place of a camera, and screen-sync devices get each other's messages by direct
 * calls. The host fixture extends the mirror fixture, so its network tests watch the same fighter
 * copy that the record tests move. Much of the state sits in singletons and current settings, so
 * address, token and ports are set before a server starts, and the camera picture before a scan.
 * Time passes through advance and advanceUntil.
 */
#include <gmock/gmock.h>

#include "game/debug/DebugClientConn.h"
#include "game/debug/DebugUDP.h"
#include "game/debug/ServerConn.h"
#include "game/fighter/BasicPerson.h"
#include "logic/debug/DebugP2PTest.h"
#include "logic/debug/QRCodeSearch.h"
#include "logic/debug/UDPConn.h"
#include "platform/display/NativeStage.h"
#include "platform/font/TextInput.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/input/System.h"
#include "platform/net/Tcp.h"
#include "platform/picture/PictureFile.h"
#include "platform/picture/QrCode.h"
#include "platform/storage/File.h"
#include "platform/storage/Settings.h"
#include "platform/video/Camera.h"
#include "runtime/codec/Amf3.h"
#include "support/engine/Actors.h"
#include "support/runner/Folders.h"
#include "tooles/assets/ZAssetManager.h"
#include "tooles/debug/DebugFrames.h"
#include "tooles/debug/SyncScreenLogic.h"
#include "tooles/debug/ZUDPConnect.h"

namespace quorin::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// HostTest puts this in the link settings. A frame built with debuglink::networkFrame is then
// accepted by the host, while a bare debuglink::frame gets its sender cut off.
constexpr std::string_view kToken = "two devices";

Value syncAction(std::string_view name, Fields more = {}) {
    const Value record =
        Value::record({{"type", "syncAction"}, {"name", name}, {"line", 1}, {"x", 400}, {"d", 1}});
    // Set after the defaults, so a field in `more` wins over the default of the same name. The
    // const holds for the handle; the record behind it can still change.
    for (const auto& [key, value] : more) record.set(key, value);
    return record;
}

// The result says whether the test claims the record, not whether it acted on it: a position for
// an unknown name is claimed and dropped. Tests that need just the effect ignore the result.
bool consumed(const Value& record) {
    return DebugP2PTest::getInstance()->receDataHandle(record);
}

/// A fighter of another device in the live world, and the virtual keys that reach it.
class MirrorTest : public ActorTest {
protected:
    void SetUp() override {
        // The start at x 300 differs from the default 400 of syncAction, so a record that got
        // through would show. The stranger test relies on this 300.
        copy = addFighter(ActorClip::standard(), 300).as<BasicPerson>();
        // Records find their fighter by this name.
        copy->name = "other-device";
        copy->addEventListener(
            BasicPerson::EVENT_KEY_LISTENER, Function([this](const Event& event) {
                // Joins the key and its state in one string, "key_right+" for down and
                // "key_right-" for up, so one ElementsAre checks names, states and order together.
                keys.push_back(event.data["type"].str() + (event.data["isDown"].truthy() ? "+" : "-"));
            }));
    }

    Ref<BasicPerson> copy;
    std::vector<std::string> keys;
};

TEST_F(MirrorTest, ARecordPlacesTheCopyAndPlaysANewLabelWithItsJump) {
    EXPECT_TRUE(consumed(syncAction("other-device", {{"line", 2}, {"x", 420}, {"d", -1}})));
    EXPECT_EQ(copy->x(), 420);
    EXPECT_EQ(copy->line(), 2);
    EXPECT_EQ(copy->direction(), -1);

    // The sample clip has no fall, so a fighter put in the air goes back to its idle.
    allowErrors("在空中没有下落动作");
    // "走" is a label the copy isn't playing yet, so the record's jy is taken as its jump along
    // with the label.
    consumed(syncAction("other-device", {{"l", "走"}, {"jy", -30}}));
    EXPECT_EQ(copy->getCurrLabel(), "走");
    EXPECT_EQ(copy->jumpY(), -30);

    // The same label again: place and facing follow, the jump stays as it is.
    consumed(syncAction("other-device", {{"x", 460}, {"d", 1}, {"l", "走"}, {"jy", -80}}));
    // Place is taken from each record even when the label repeats. The jy of -80 differs from the
    // running -30, so a restarted jump would show in the last check.
    EXPECT_EQ(copy->x(), 460);
    EXPECT_EQ(copy->direction(), 1);
    EXPECT_EQ(copy->jumpY(), -30);
}

// The key type arrives as a name chosen by the other device. Names that are no key handler must
// raise no event, and must not run as members of the fighter either.
TEST_F(MirrorTest, OnlyTheFightersKeyHandlersArePressed) {
    const auto key = [](std::string_view type, bool isDown) {
        return Value::record({{"type", type}, {"isDown", isDown}});
    };
    consumed(syncAction("other-device", {{"key", key("key_right", true)}}));
    consumed(syncAction("other-device", {{"key", key("key_right", false)}}));
    // The fighter's own name for a held B key, and names that are no handler at all.
    for (const char* other : {"keyB", "dispose", "construct", ""}) {
        consumed(syncAction("other-device", {{"key", key(other, true)}}));
    }
    // The exact list also proves that the four names in the loop raised nothing, since one more
    // event would make it longer.
    EXPECT_THAT(keys, ElementsAre("key_right+", "key_right-"));
    // "dispose" came in as a pressed key; had it been called by name, the copy would be gone.
    EXPECT_FALSE(copy->isDispose());
}

TEST_F(MirrorTest, WhichRecordsTheTestTakes) {
    // A position for nobody is still the test's, and dropped.
    EXPECT_TRUE(consumed(syncAction("nobody")));
    // A device that joined no host leaves a host's records to the console, and a host a joiner's.
    EXPECT_FALSE(consumed(Value::record({{"type", "clientInit"}, {"world", "x"}})));
    // Both refusals so far depend on isClient still being false.
    EXPECT_FALSE(consumed(Value::record({{"type", "initFin"}})));
    // Switches the role on the shared instance. From here the test is a joiner, and the records
    // meant for a host are the ones it leaves alone.
    DebugP2PTest::getInstance()->isClient = true;
    EXPECT_FALSE(consumed(Value::record({{"type", "serverInit"}, {"pArr", Value::list()}})));
    EXPECT_FALSE(consumed(Value::record({{"type", "command"}})));
}

// The record is claimed, so consumed() is true, but its world name is refused before anything is
// requested. That shows in three places: the current world stays, the request count stays, and one
// refusal is logged per name.
TEST_F(MirrorTest, AHostNamesNoLibraryOutsideTheFolders) {
    const auto test = DebugP2PTest::getInstance();
    test->isClient = true;
    const auto before = ZAssetManager::getInstance()->loadv().size();
    // The third name starts in an ordinary folder and then climbs out, so looking at the beginning
    // of a name is not enough to refuse it.
    for (const char* name : {"../../etc/passwd", "/etc/passwd", "stage/../../x"}) {
        EXPECT_TRUE(
            consumed(Value::record({{"type", "clientInit"}, {"world", name}, {"pArr", Value::list()}})));
        EXPECT_EQ(ZWorld::instance, world) << name;
    }
    EXPECT_EQ(ZAssetManager::getInstance()->loadv().size(), before);
    EXPECT_EQ(logged("双机测试: 拒绝加载场景"), 3);
}

TEST_F(MirrorTest, APeerNamesNoPersonLibraryOutsideTheFolders) {
    const auto assets = ZAssetManager::getInstance();
    // One list serves both roles below: first as a joiner's persons told to the host, then as the
    // host's persons told to a joiner.
    const Value pArr = Value::list();
    for (const char* name : {"../../etc/passwd", "/etc/passwd", "person/../../x", "C:\\x"}) {
        pArr.push(Value::record({{"fileName", name}, {"name", name}, {"x", 10}, {"line", 1}}));
    }
    // Takes a snapshot of the requests as "path|fileName" strings. Comparing these catches a
    // replaced request, which a bare count would miss.
    const auto requested = [&] {
        std::vector<std::string> paths;
        for (const auto& entry : assets->loadv()) paths.push_back(entry->path + "|" + entry->fileName);
        return paths;
    };
    const auto before = requested();

    // A joiner's hero on the host: nothing is loaded and no copy comes.
    EXPECT_TRUE(consumed(Value::record({{"type", "serverInit"}, {"pArr", pArr}, {"clientID", "j"}})));
    // Gives a load or a copy that is put off to a later frame the time to appear before the
    // checks.
    advance(100);
    EXPECT_EQ(requested(), before);
    // The one person is the fixture's own copy.
    EXPECT_EQ(world->persons.size(), 1u);

    // The host's persons on a joiner: its stage is loaded, their libraries are not.
    allowErrors("加载资源错误");
    // The same persons now come from the other side, so the role has to change before the record
    // is handed over.
    DebugP2PTest::getInstance()->isClient = true;
    EXPECT_TRUE(
        consumed(Value::record({{"type", "clientInit"}, {"world", "shouhubeijing"}, {"pArr", pArr}})));
    // The snapshot is taken anew, because loading the stage may add requests. Each bad name holds
    // one of the three pieces searched for: "C:\x" is caught by "C:", "/etc/passwd" by "etc", the
    // climbing ones by "..".
    for (const std::string& path : requested()) {
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
        EXPECT_EQ(path.find("etc"), std::string::npos) << path;
        EXPECT_EQ(path.find("C:"), std::string::npos) << path;
    }
}

/// The host's side of the test on loopback: its hero in the live world and its debug server, with joiners
/// that connect as raw sockets.
class HostTest : public MirrorTest {
protected:
    // The order matters: the base makes the copy, the settings are filled in, the datagram link
    // and the hero are made, and then startFun opens the server that uses them. The port can be
    // read only after that.
    void SetUp() override {
        MirrorTest::SetUp();
        // A reference, so the assignments change the current settings and not a copy.
        DebugLinks& settings = Settings::current().debug;
        settings.bindAddress = "127.0.0.1";
        settings.token = kToken;
        // Any free port, which the host tells its joiners.
        settings.udpPort = 0;
        // Called for its effect. It comes after the bind address and port are set, so the link is
        // created with them in place.
        UDPConn::getInstance();
        hero = addFighter(ActorClip::standard(), 200).as<BasicPerson>();
        // The hero's local name. Joiners are told the server's id in its place, which the first
        // host test checks.
        hero->name = "user";
        DebugP2PTest::getInstance()->startFun();
        port = ServerConn::getInstance()->point;
    }

    // A bare socket with the records it has received. No game code runs behind it, so a joiner's
    // fighter must be added to the world by hand where a test needs one.
    struct Joiner {
        Ref<TcpSocket> socket = make<TcpSocket>();
        std::vector<Value> records;
    };

    /// The host answers a new connection with its world at once.
    std::unique_ptr<Joiner> connect() {
        // Kept on the heap because the listener below holds its raw address. Moving the returned
        // unique_ptr leaves that address as it is.
        auto joiner = std::make_unique<Joiner>();
        // Shared with the listener so that it outlives this function: a frame may be split over
        // several DATA events, and the reader has to keep the first part.
        auto reader = std::make_shared<FrameReader>(debuglink::maxFrame());
        Joiner* const self = joiner.get();
        joiner->socket->addEventListener(TcpSocket::DATA, [self, reader](const Event&, const Bytes& bytes) {
            reader->feed(bytes.view(), [&](std::string_view payload) {
                // A payload that can't be unsealed is recorded as a text, so it still counts in
                // records.size() and fails the field checks instead of vanishing.
                self->records.push_back(debuglink::unseal(payload).value_or(Value("unsealed")));
            });
        });
        joiner->socket->connect("127.0.0.1", port);
        // Waits for the host's first record, so callers may read records[0]. An ASSERT can't stand
        // here, because it returns without a value and this function returns the joiner.
        EXPECT_TRUE(advanceUntil([&] { return !self->records.empty(); }));
        return joiner;
    }

    // Keeps the order of pArr, so the ElementsAre checks cover the order of the persons as well as
    // their names.
    static std::vector<std::string> names(const Value& init) {
        std::vector<std::string> found;
        for (const Value& entry : init["pArr"].items()) found.push_back(entry["name"].str());
        return found;
    }

    Ref<BasicPerson> hero;
    int port = 0;
};

TEST_F(HostTest, EachJoinerIsToldEveryPersonWithTheHostsHeroUnderItsId) {
    EXPECT_TRUE(DebugP2PTest::getInstance()->b) << "the address shows as a code";
    const auto first = connect();
    EXPECT_FALSE(DebugP2PTest::getInstance()->b) << "a joiner takes the code down";
    const Value init = first->records[0];
    EXPECT_EQ(init["type"], "clientInit");
    EXPECT_EQ(init["serverID"], ServerConn::getInstance()->id);
    // The person added last stands first: the hero was added after the copy. The list with the
    // second joiner follows the same order, with "first-joiner" at its head.
    EXPECT_THAT(names(init), ElementsAre(ServerConn::getInstance()->id, "other-device"));
    EXPECT_EQ(init["pArr"][0]["x"], hero->x());
    EXPECT_EQ(DebugP2PTest::getInstance()->person, hero);

    // Once the joiner has shown the token it is told the server's datagram port, and may tell its own.
    first->socket->send(debuglink::networkFrame(Value::record({{"type", "udpPoint"}, {"point", 1234}})));
    // The first record was the world, so a size of 2 means the answer to udpPoint has come and
    // records[1] may be read.
    ASSERT_TRUE(advanceUntil([&] { return first->records.size() == 2; }));
    EXPECT_EQ(first->records[1]["type"], "ip");
    // The setting asked for port 0, any free one. Without this check the next comparison would
    // also hold for 0 on both sides.
    EXPECT_NE(UDPConn::ownPort(), 0);
    EXPECT_EQ(first->records[1]["udpPoint"], UDPConn::ownPort());

    // The first joiner's copy is in the world by now, and the second joiner hears of it.
    const auto copyOfFirst = addFighter(ActorClip::standard(), 500).as<BasicPerson>();
    // Stands in for the copy that the first joiner's socket does not bring about by itself.
    copyOfFirst->name = "first-joiner";
    const auto second = connect();
    EXPECT_THAT(names(second->records[0]),
                ElementsAre("first-joiner", ServerConn::getInstance()->id, "other-device"));
}

TEST_F(HostTest, TheHostsDatagramsArriveAsRecords) {
    const auto joiner = connect();
    // This frame carries the token. The wait for its "ip" answer makes sure the host has handled
    // it before anything is sent by datagram.
    joiner->socket->send(debuglink::networkFrame(Value::record({{"type", "udpPoint"}, {"point", 0}})));
    ASSERT_TRUE(advanceUntil([&] { return joiner->records.size() == 2; }));
    // Sent to this very machine's datagram link, which knows the joiner's address.
    ServerConn::getInstance()->sendObjToAllClient(syncAction("other-device", {{"x", 555}}), {}, true);
    // The datagram comes back into this same process, so the fixture's own copy moves from 300 to
    // 555.
    EXPECT_TRUE(advanceUntil([&] { return copy->x() == 555; }));
}

TEST_F(HostTest, AJoinerWithoutTheTokenMovesNothingAndIsCutOff) {
    const auto stranger = connect();
    // A plain frame without the token around it. The record inside is valid and would move the
    // copy to 999.
    stranger->socket->send(debuglink::frame(amf3::encode(syncAction("other-device", {{"x", 999}}))));
    // Waiting for the cut-off first means that the host has dealt with the frame, so the unchanged
    // place below is not just an early look.
    ASSERT_TRUE(advanceUntil([&] { return !stranger->socket->connected(); }));
    EXPECT_EQ(copy->x(), 300);

    // A second connection shows that the host goes on serving, and that a record of the same kind
    // does move the copy once it comes with the token.
    const auto joiner = connect();
    joiner->socket->send(debuglink::networkFrame(syncAction("other-device", {{"x", 777}})));
    ASSERT_TRUE(advanceUntil([&] { return copy->x() == 777; }));
}

// ---- The scanner

class ScannerTest : public EngineTest {
protected:
    void SetUp() override {
        // Catches addresses in a list so that no real browser opens.
        System::setBrowser([this](const std::string& address) {
            browsed.push_back(address);
            return true;
        });
    }
    // The callback holds a pointer to this fixture, so it has to go before the fixture does.
    void TearDown() override { System::setBrowser(nullptr); }

    /// A device whose camera sees the code of `text` in the middle of a white wall.
    static void cameraSees(std::string_view text) {
        const auto wall = make<Picture>(800, 600, 0xFFFFFFFF);
        const auto code = encodeQrCode(text, 200);
        // A code 200 wide placed at (300, 200) has its centre at (400, 300), the middle of the 800
        // by 600 wall.
        wall->copyPixels(*code, code->rect(), {300, 200});
        const std::string path = tempDir() + "/camera.png";
        File(path).write(encodePng(*wall));
        // The camera tests call this before show(), which opens the camera on the picture named
        // here.
        Settings::current().cameraPicture = path;
    }

    std::vector<std::string> browsed;
};

TEST_F(ScannerTest, WithoutAHandlerATextGoesToTheBrowserTheDebugClientOrNowhere) {
    cameraSees("unread");
    const auto scanner = QRCodeSearch::getInstance();
    const auto server = make<TcpServer>();
    // Port 0 lets the system choose, so the address can be put together only after this call.
    server->listen(0, "127.0.0.1");
    const std::string address = "127.0.0.1:" + std::to_string(server->localPort());
    for (const std::string& text :
         {std::string("HTTPS://Example.org/a"), std::string("a:b:c"), std::string("nothing"), address}) {
        scanner->show();
        // Hands the text over directly, so the camera's own reading plays no part here.
        scanner->found(text);
        EXPECT_FALSE(scanner->isOpen()) << text;
    }
    // Neither "a:b:c" nor "nothing" reached the browser, and the upper-case scheme was recognised
    // with the address passed on unchanged.
    EXPECT_THAT(browsed, ElementsAre("HTTPS://Example.org/a"));
    ASSERT_TRUE(DebugClientConn::instance);
    EXPECT_EQ(DebugClientConn::instance->path, address);
    // Zero errors need the listening server above: the last text is a real address that is
    // connected to.
    EXPECT_EQ(logged("调试服务器连接错误"), 0);
}

TEST_F(ScannerTest, AHandlerTakesEveryTextAndASecondShowKeepsTheFirst) {
    cameraSees("unread");
    const auto scanner = QRCodeSearch::getInstance();
    std::vector<std::string> first;
    std::vector<std::string> second;
    scanner->show(Function([&](const std::string& text) { first.push_back(text); }));
    // The scanner is already open, so this call changes nothing and its handler is never used.
    scanner->show(Function([&](const std::string& text) { second.push_back(text); }));
    scanner->found("http://example.org");
    EXPECT_THAT(first, ElementsAre("http://example.org"));
    EXPECT_THAT(second, IsEmpty());
    // Without a handler this text would have gone to the browser; with one it goes to the handler
    // alone.
    EXPECT_THAT(browsed, IsEmpty());
}

TEST_F(ScannerTest, WithoutACameraThereIsNoScannerAndAPhoneJoinerTypesTheAddress) {
    // No camera picture is set in this test, so the phone profile has no camera to open.
    Settings::current().device = DeviceProfile::Android;
    const auto scanner = QRCodeSearch::getInstance();
    scanner->show();
    EXPECT_FALSE(scanner->isOpen());
    EXPECT_FALSE(scanner->video);

    const auto server = make<TcpServer>();
    server->listen(0, "127.0.0.1");
    const std::string address = "127.0.0.1:" + std::to_string(server->localPort());
    const auto test = DebugP2PTest::getInstance();
    test->openJoiner();
    // With no scanner to read a code, openJoiner puts up a text field for the address instead.
    ASSERT_TRUE(test->inputTF);
    EXPECT_EQ(test->inputTF->stage(), NativeStage::instance());
    Input::pressKey(KeyCode::ENTER);
    EXPECT_FALSE(test->isClient) << "an empty field connects nowhere";
    // The blanks around the address are meant to be trimmed: the client's path below is compared
    // with the bare address.
    Input::typeText(" " + address + " ");
    Input::pressKey(KeyCode::ENTER);
    EXPECT_TRUE(test->isClient);
    ASSERT_TRUE(DebugClientConn::instance);
    EXPECT_EQ(DebugClientConn::instance->path, address);
    // The field leaves the stage once an address has been accepted.
    EXPECT_FALSE(test->inputTF->stage());
}

TEST_F(ScannerTest, TheCameraReadsTheCodeInItsWindowOnceASecond) {
    cameraSees("hello scanner");
    const auto scanner = QRCodeSearch::getInstance();
    std::vector<std::string> read;
    scanner->show(Function([&](const std::string& text) { read.push_back(text); }));
    ASSERT_TRUE(scanner->video);
    // Half the stage wide, as tall as it, and the window a square of half the picture's height.
    EXPECT_EQ(scanner->cutW, scanner->camera->height() / 2);
    EXPECT_EQ(scanner->cutX, (scanner->camera->width() - scanner->cutW) / 2);
    // 900 ms is short of the first reading and the 200 ms after it pass the one-second mark, so
    // the two checks bracket it.
    advance(900);
    EXPECT_THAT(read, IsEmpty());
    advance(200);
    EXPECT_THAT(read, ElementsAre("hello scanner"));
    // One reading is enough: it closes the scanner and drops the video.
    EXPECT_FALSE(scanner->isOpen());
    EXPECT_FALSE(scanner->video);
}

TEST_F(ScannerTest, TwoQuickPressesCloseIt) {
    cameraSees("never read");
    const auto scanner = QRCodeSearch::getInstance();
    scanner->show(Function([](const std::string&) {}));
    Input::tap({5, 5});
    advance(400);
    // This press comes 400 ms after the first, too late to make a pair with it, but it counts as
    // the first of a new one.
    Input::tap({5, 5});
    EXPECT_TRUE(scanner->isOpen()) << "the presses were too far apart";
    advance(100);
    // 100 ms after the second press and 500 ms after the first, so the distance is measured from
    // the press before. The whole test also ends before the first reading is due.
    Input::tap({5, 5});
    EXPECT_FALSE(scanner->isOpen());
}

// ---- Screen sync

/// Two screen-sync devices of one process, whose messages to each other are carried by hand.
class ScreenSyncTest : public EngineTest {
protected:
    // `acts` must outlive the device, as the callback keeps the pointer. The first function gives
    // the paths a main sends to its followers, the second notes each act and returns `answer`,
    // which the screen request test finds in initScreen.
    Ref<SyncScreenLogic> device(std::vector<std::string>* acts, Value answer = {}) {
        return make<SyncScreenLogic>("phone", Function([] { return Value::list({"res/ui/a.zmc"}); }),
                                     Function([acts, answer](const std::string& kind, const Value& o) {
                                         // An act without a value is noted by its kind alone, as
                                         // "init"; one with a value as "sync:1".
                                         acts->push_back(o.isAbsent() ? kind : kind + ":" + o.toText());
                                         return answer;
                                     }));
    }

    static Value message(std::string_view type, std::string_view from, const Value& o = {}) {
        return Value::record({{"type", type}, {"pid", from}, {"o", o}});
    }

    // An election message. An earlier startTime makes the sender older, and `followers` is the
    // number of devices that already follow it.
    static Value checkMain(std::string_view from, double startTime, int followers) {
        return message("checkMain", from,
                       Value::record({{"startTime", startTime}, {"clientNum", followers}}));
    }

    std::vector<std::string> acts;
};

TEST_F(ScreenSyncTest, TheOlderOfTwoLeadsAndAFollowerHearsNoMoreElections) {
    const auto older = device(&acts);
    older->statusHandle(ZUDPConnect::kMessageForThisPeer, checkMain("younger", older->startTime + 5, 0));
    EXPECT_THAT(older->clients, ElementsAre("younger"));
    EXPECT_FALSE(older->mainPid);
    EXPECT_THAT(acts, ElementsAre("init"));

    const auto younger = device(&acts);
    // Both devices are made at nearly the same moment, so their order is forced here instead of
    // being left to the clock.
    younger->startTime = older->startTime + 5;
    younger->statusHandle(ZUDPConnect::kMessageForThisPeer, checkMain("older", older->startTime, 0));
    EXPECT_EQ(younger->mainPid, "older");
    // A start of 1 would win an open election, but this device has a main already, so the message
    // is ignored.
    younger->statusHandle(ZUDPConnect::kMessageForThisPeer, checkMain("oldest", 1, 0));
    EXPECT_EQ(younger->mainPid, "older");
    EXPECT_THAT(younger->clients, IsEmpty());

    // The main leaving the group leaves its followers with it as their main.
    younger->statusHandle(ZUDPConnect::kNeighborDisconnect, Value("older"));
    EXPECT_EQ(younger->mainPid, "older");
    older->statusHandle(ZUDPConnect::kNeighborDisconnect, Value("younger"));
    EXPECT_THAT(older->clients, IsEmpty());
}

TEST_F(ScreenSyncTest, FollowersAreTakenByAMainAndGiveWayToOne) {
    // Own followers decide first, then the other's followers, then age. In the last case the other
    // is older and has three followers, yet one follower of its own is enough for this device to
    // lead.
    const struct {
        double theirStart;
        int theirFollowers;
        int ownFollowers;
        bool leads;
    } cases[] = {
        {2e12, 0, 0, true},   // younger and alone
        {1, 0, 0, false},     // older and alone
        {2e12, 3, 0, false},  // followed already
        {1, 3, 1, true},      // this one has followers
    };
    for (const auto& c : cases) {
        const auto own = device(&acts);
        for (int i = 0; i < c.ownFollowers; ++i) own->clients.push_back("f" + std::to_string(i));
        own->statusHandle(ZUDPConnect::kMessageForThisPeer,
                          checkMain("them", c.theirStart, c.theirFollowers));
        // A device without a mainPid leads. The other then joins its clients exactly once, next to
        // "f0" in the last case.
        EXPECT_EQ(!own->mainPid, c.leads) << c.theirStart << " " << c.theirFollowers;
        EXPECT_EQ(std::ranges::count(own->clients, "them"), c.leads ? 1 : 0);
    }
}

TEST_F(ScreenSyncTest, AFollowerLoadsOnlyPathsInsideTheFoldersAndTimesItsMessages) {
    const auto follower = device(&acts);
    follower->statusHandle(
        ZUDPConnect::kMessageForThisPeer,
        message("initClient", "main", Value::list({"/etc/passwd", "../x.zmc", "res/ui/ok.zmc"})));
    EXPECT_EQ(follower->mainPid, "main");
    // One refusal for the absolute path and one for the climbing path; "res/ui/ok.zmc" is let
    // through.
    EXPECT_EQ(logged("同步屏幕: 拒绝加载"), 2);
    const Value requested = ZAssetManager::getInstance()->loadCatch;
    for (const auto& [path, request] : requested.entries()) {
        EXPECT_EQ(path.str().find(".."), std::string::npos);
        EXPECT_EQ(path.str().find("/etc"), std::string::npos);
    }
    allowErrors("加载资源错误");

    // Clears what was noted while joining, so the list at the end holds just the two timed
    // messages.
    acts.clear();
    const Value first = message("sync", "main", Value(1));
    first.set("delay", 0);
    follower->statusHandle(ZUDPConnect::kMessageForThisPeer, first);
    advance(250);
    const Value second = message("contral", "main", Value(2));
    // The main says 200 passed since its last message, while 250 passed here. The message is
    // therefore 250 - 200 = 50 late, and "delay:50" is noted before it is carried out.
    second.set("delay", 200);
    follower->statusHandle(ZUDPConnect::kMessageForThisPeer, second);
    EXPECT_THAT(acts, ElementsAre("sync:1", "delay:50", "contral:2"));
}

TEST_F(ScreenSyncTest, TheMainAnswersAFollowersScreenRequest) {
    const auto main = device(&acts, Value("the screen"));
    // The follower is a client of this device's own server, so the link hands its messages to that.
    std::vector<Value> sent;
    // This hook is static and its function refers to the local `sent`, so it must not stay in
    // place after the test.
    ZUDPConnect::serverSend =
        Function([&](const std::string&, const Value& record) { sent.push_back(record); });
    // Lets the link hear of the follower "f" as a client of this server, which is what starts the
    // election checked next.
    main->udp->receHandle(
        Value::record({{"type", "userName"}, {"userName", "f"}, {"pid", "f"}, {"appId", "zclient"}}), true);

    // Its announcement was answered with an election.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["type"], "checkMain");
    EXPECT_EQ(sent[0]["o"]["startTime"], main->startTime);
    EXPECT_EQ(sent[0]["delay"], 0);

    // "f" started one later and has no followers, so this device leads and takes it as a client.
    // sendToAllClients below needs that, or it would have nobody to send to.
    main->statusHandle(ZUDPConnect::kMessageForThisPeer, checkMain("f", main->startTime + 1, 0));
    main->statusHandle(ZUDPConnect::kMessageForThisPeer, message("getInitScreen", "f"));
    main->sendToAllClients("sync", Value(7));
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1]["type"], "initClient");
    EXPECT_EQ(sent[1]["o"][0], "res/ui/a.zmc");
    EXPECT_EQ(sent[2]["type"], "initScreen");
    // The text is the answer given to device() above: the main asks its callback for the screen
    // and sends on what it returns.
    EXPECT_EQ(sent[2]["o"], "the screen");
    EXPECT_EQ(sent[3]["o"], 7);
    ZUDPConnect::serverSend = nullptr;
}

}  // namespace
}  // namespace quorin::test
