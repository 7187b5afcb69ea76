/*
 * Tests the object model: counted references with delayed freeing, callable values, events, and
 * access to members by name. Lamp and its subclasses serve as subjects, and the two class tables
 * below say what names can reach. An object without references stays in memory until
 * freeUnreferenced() runs, which several tests use to look at it in between. Others let a callback
 * remove, overwrite or detach the very thing that is running it.
 */
#include <gtest/gtest.h>

#include "runtime/ClassInfo.h"
#include "runtime/Event.h"
#include "runtime/Guard.h"

namespace quorin {
namespace {

class Lamp : public EventDispatcher {
public:
    // Calls a virtual method, which from a C++ constructor would reach Lamp's own version; here a
    // Torch does get its " (torch)".
    void construct(std::string_view name = "lamp") { label = std::string(name) + kind(); }
    virtual std::string kind() const { return ""; }
    double fuel() const { return fuel_; }
    void setFuel(double fuel) { fuel_ = std::min(fuel, 10.0); }
    std::string describe(const std::string& prefix, int times) const { return prefix + label + count(times); }
    static std::string count(int times) { return quorin::toText(times); }

    // The owner is passed as a pointer to the reference itself, so that the handler can clear the
    // caller's variable.
    void burnOutOn(Key type, Ref<Lamp>* owner) {
        owner_ = owner;
        addEventListener(type, bind(&Lamp::burnOutHandle));
    }

    std::string label;
    Ref<Lamp> parent;

private:
    // Gives the next stop for bubbling events; null ends the route.
    EventDispatcher* bubbleParent() const override { return parent.get(); }
    // Removes the listener that is running and then the last reference to this object, and still
    // writes to a member afterwards. That holds because freeing is put off and the event's data
    // outlives the listeners.
    void burnOutHandle(const Event& event) {
        removeAllEventListeners();
        *owner_ = nullptr;
        label = event.data.str();
    }

    double fuel_ = 1;
    Ref<Lamp>* owner_ = nullptr;
};

class Torch : public Lamp {
    std::string kind() const override { return " (torch)"; }
};

// Has no table of its own, so lookups by name fall back to the one for Torch.
class UnlistedTorch : public Torch {};

int lampsLit = 0;

// The subclass comes first, as it may when the tables lie in different files.
const auto kTorchClass = defineClass<Torch, Lamp>("lights.Torch")
                             .constructor<std::string>({"wall"})
                             .property("fuel", [](Torch& torch) { return torch.fuel() * 2; });
// Has no constructor entry, so a Lamp cannot be created by name. The 7 stands in when a script
// leaves out the second argument of describe.
const auto kLampClass = defineClass<Lamp, EventDispatcher>("lights.Lamp")
                            .field("label", &Lamp::label)
                            .field("parent", &Lamp::parent)
                            .property("fuel", &Lamp::fuel, &Lamp::setFuel)
                            .method("describe", &Lamp::describe, {{}, 7})
                            .staticField("lit", &lampsLit);

TEST(Object, CanDropItsLastReferenceInsideItsOwnListener) {
    auto owner = make<Lamp>();
    Lamp* const lamp = owner.get();
    const Weak<Lamp> weak = owner;
    lamp->burnOutOn("gust", &owner);

    lamp->dispatchEventWith("gust", false, "a text too long to lie inside the string itself");
    // A weak reference gives nothing once the count is zero, even though the object is still in
    // memory and counted by the census.
    EXPECT_FALSE(weak.lock());
    EXPECT_TRUE(lamp->label.starts_with("a text"));
    EXPECT_EQ(Census::count("Lamp"), 1);

    Object::freeUnreferenced();
    EXPECT_EQ(Census::count("Lamp"), 0);
    EXPECT_FALSE(weak.lock());
}

TEST(Object, SurvivesWhenTakenAgainBeforeTheTurnEnds) {
    // The temporary reference ends with this statement, leaving an object with no owner that has
    // not been freed yet.
    Lamp* const lamp = make<Lamp>().get();
    Ref<Lamp> again = lamp;
    // Must look at the count again, since a new reference was taken after it had dropped to zero.
    Object::freeUnreferenced();
    EXPECT_EQ(again->label, "lamp");
    again = nullptr;
    Object::freeUnreferenced();
    EXPECT_EQ(Census::count("Lamp"), 0);
}

TEST(Function, HasIdentityAndConvertsItsArguments) {
    const auto lamp = make<Lamp>();
    const Function describe(lamp, &Lamp::describe);
    // Two functions are equal when both the object and the method are the same.
    EXPECT_TRUE(describe == Function(lamp, &Lamp::describe));
    EXPECT_FALSE(describe == Function(make<Lamp>(), &Lamp::describe));
    EXPECT_FALSE(describe == Function(lamp, &Lamp::fuel));
    EXPECT_TRUE(Function(&Lamp::count) == Function(Lamp::count));

    // Arguments are converted to the parameter types: 1 becomes text, "2.9" becomes 2 and the
    // surplus one is dropped. Missing ones become empty text and 0.
    EXPECT_EQ(describe(1, "2.9", "extra").str(), "1lamp2");
    EXPECT_EQ(describe().str(), "lamp0");
    EXPECT_EQ(Function([](Key, Args rest) { return rest.size(); })("a", 2, 3).toInt(), 2);
    EXPECT_THROW(Function([](const Ref<Torch>&) {})(lamp), Error);
    EXPECT_THROW(Function()(), Error);
}

TEST(Function, IsCalledInTheLongestFormThatItTakesAllOf) {
    const Value arguments[] = {"a", "b", "c"};
    const Args all(arguments);
    // Longest first, each dropping one more from the front: a b c, then b c, then c.
    const std::initializer_list<Args> forms = {all, all.subspan(1), all.subspan(2)};
    const auto heard = [&](const Function& function) { return applyFitting(function, forms).str(); };
    const auto lamp = make<Lamp>();
    EXPECT_EQ(
        heard([](const Value& a, const Value& b, const Value& c) { return a.str() + b.str() + c.str(); }),
        "abc");
    EXPECT_EQ(heard([](const Value& a, const Value& b) { return a.str() + b.str(); }), "bc");
    EXPECT_EQ(heard([](const Value& a) { return a.str(); }), "c");
    EXPECT_EQ(heard([] { return "none"; }), "none") << "fewer than any form takes the last";
    EXPECT_EQ(heard([](Args given) { return Value(static_cast<int>(given.size())).str(); }), "3");
    // Two parameters take the form b c; "c" is no number and turns into 0.
    EXPECT_EQ(heard(Function(lamp, &Lamp::describe)), "blamp0") << "a method's parameters count too";

    int calls = 0;
    // The form is chosen by the number of parameters and not by trying calls until one succeeds,
    // so an error from the body comes straight through.
    EXPECT_THROW(applyFitting(Function([&](const Value&, const Value&, const Value&) {
                                  ++calls;
                                  fail("broken");
                              }),
                              forms),
                 Error);
    EXPECT_EQ(calls, 1) << "a body that fails is not run again";
}

TEST(Function, MayOverwriteItselfWhileRunning) {
    Function slot;
    slot = [&slot, word = std::string(100, 'x')] {
        // Clears the slot that holds the running closure; the word it captured must still be there
        // to be returned.
        slot = nullptr;
        return word;
    };
    EXPECT_EQ(slot().str().size(), 100u);
}

TEST(Event, ReachesThoseWhoListenedWhenItArrived) {
    const auto lamp = make<Lamp>();
    std::string heard;
    const Function second = [&] { heard += "2"; };
    const Function first = [&] {
        heard += "1";
        lamp->removeEventListener("gust", second);
        lamp->addEventListener("gust", [&] { heard += "+"; });
    };
    // Adding the same listener twice has no effect, so first is heard once.
    for (const Function& listener : {first, second, first}) lamp->addEventListener("gust", listener);

    lamp->dispatchEventWith("gust");
    lamp->dispatchEventWith("gust");
    // The first event gives "12": second was removed during it but had been listening on arrival,
    // and the new listener has to wait. The next one gives "1+".
    EXPECT_EQ(heard, "121+");
}

TEST(Event, BubblesAlongTheRouteItStartedOnUntilStopped) {
    const auto top = make<Lamp>("top");
    const auto middle = make<Lamp>("middle");
    const auto bottom = make<Lamp>("bottom");
    middle->parent = top;
    bottom->parent = middle;
    std::string heard;
    for (const auto& lamp : {top, middle, bottom}) {
        lamp->addEventListener("gust", [&](const Event& event) {
            heard += event.currentTarget.as<Lamp>()->label + " ";
            EXPECT_TRUE(event.target == bottom);
            // Cuts the link while the event is at the bottom; middle hears it all the same,
            // because the route was fixed at the start.
            bottom->parent = nullptr;
            // Keeps the event from top, while target remains bottom at every stop.
            if (event.currentTarget == middle) event.stopPropagation();
        });
    }
    bottom->dispatchEventWith("gust", true);
    EXPECT_EQ(heard, "bottom middle ");
}

TEST(ClassInfo, ReachesListedMembersByName) {
    const Value lamp = make<Lamp>();
    lamp.set("fuel", "99");
    // The text "99" is converted and then capped at 10 by the setter.
    EXPECT_EQ(lamp["fuel"].toNumber(), 10);
    EXPECT_EQ(lamp["describe"]("a ").str(), "a lamp7");
    EXPECT_TRUE(lamp["describe"].same(lamp["describe"]));
    // Reading a name that is not listed gives undefined, but writing to one is an error.
    EXPECT_TRUE(lamp["burnOutOn"].isUndefined());
    EXPECT_THROW(lamp.set("unlisted", 1), Error);
    EXPECT_THROW(lamp.set("parent", Value::record()), Error);

    const Value unlisted = make<UnlistedTorch>();
    // Torch's own entry hides Lamp's: it doubles the 1 and has no setter, hence the error on
    // writing below.
    EXPECT_EQ(unlisted["fuel"].toNumber(), 2);
    EXPECT_TRUE(unlisted.has("addEventListener"));
    EXPECT_THROW(unlisted.set("fuel", 1), Error);

    Value(ClassInfo::find("lights.Lamp")).set("lit", 3);
    EXPECT_EQ(lampsLit, 3);
}

TEST(ClassInfo, CreatesByQualifiedName) {
    // Both separators are accepted, but the package may not be left out; "wall" is the default
    // listed with the constructor.
    EXPECT_EQ(ClassInfo::find("lights::Torch")->createAs<Lamp>()->label, "wall (torch)");
    EXPECT_THROW(ClassInfo::find("lights.Lamp")->create(), Error);
    EXPECT_FALSE(ClassInfo::find("Torch"));
}

TEST(Guard, LogsAndGoesOn) {
    // Static because the sink stays installed after this test returns and may still be written to.
    static std::string logged;
    setReportSink([](std::string_view line, Severity) { logged = line; });
    // Using a null reference throws; guard() catches it, reports it behind the given prefix and
    // returns false.
    EXPECT_FALSE(guard("lightErr:", [] { Ref<Lamp>()->setFuel(1); }));
    EXPECT_EQ(logged, "lightErr:null reference");
}

}  // namespace
}  // namespace quorin
