#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/time/Timer.h"
#include "runtime/Object.h"

namespace quorin {

class BasicPerson;
class Event;
class Image;
class TextField;
class TextInput;
class TouchEvent;
class ZWorld;

/// The two-device action test: the host opens a stage and its debug server and shows the address; a joiner
/// connects to it and builds the same stage; from then on each device's hero is mirrored on the other.
class DebugP2PTest : public Object {
public:
    static Ref<DebugP2PTest> instance;
    static Ref<DebugP2PTest> getInstance();

    /// The virtual keys that a mirrored record may press on the other device's copy of a hero.
    static constexpr std::string_view kKeyHandlers[] = {
        "key_up", "key_down", "key_left", "key_right", "key_a", "key_b", "key_c",
        "key_d",  "key_u",    "key_i",    "key_o",     "key_x", "key_y", "key_z"};
    /// The own hero is sent every so many wall-clock ms, in the short form.
    static constexpr double kHeartbeatMs = 3000;

    /// Registers the host's and the joiner's gestures and listens to the console's link.
    void construct();

    // ---- Host

    /// Opens the host's test scene.
    void openHost();
    /// Starts the debug server and shows its address as a QR code and as text; nothing while they show.
    void startFun();
    /// Takes the QR code and the address down.
    void dispose() override;
    /// "address:port" of the debug server, once it was started.
    std::string address;

    // ---- Joiner

    /// Offers the typed address on a desktop, and the camera's scanner elsewhere.
    void openJoiner();
    /// Connects to the host at "address:port".
    void rece(const std::string& text);

    // ---- Records

    /// This device's id in the records: the server's on the host, the client's on a joiner.
    std::string ownId() const;
    /// Takes the records of the test from the console's link; true when one was consumed.
    bool receDataHandle(const Value& record);

    /// This device joined a host.
    bool isClient = false;
    /// This device's own hero.
    Ref<BasicPerson> person;
    /// The last "clientInit" (joiner) or "serverInit" (host), kept until its loads are done.
    Value initObj;
    /// The typed-address field, on a desktop.
    Ref<TextInput> inputTF;
    /// The host's QR code and its address below it.
    Ref<Image> b;
    Ref<TextField> label;

private:
    void clientConn(const Value& record);
    void serverInit(const Value& record);
    void clientInit(const Value& record);
    void buildJoinerWorld();
    void initFin();
    void syncAction(const Value& record);
    /// Adds the persons of `initObj` that come from the other device.
    void addPersons(const Ref<ZWorld>& world);

    /// Subscribes to the hero's keys and labels and starts one more heartbeat.
    void watch(const Ref<BasicPerson>& hero);
    void keyHandle(const Event& event);
    void labelHandle(const Event& event);
    void sendAction(const Value& key, bool isFull);
    void send(const Value& record);
    void enterHandle(const Event& event);
    void touchHandle(const TouchEvent& event);

    std::vector<Timer::Id> heartbeats_;
};

}  // namespace quorin
