/*
 * Drives the event bus through subscribe, delete and send, and compares the calls that arrive with
 * the calls expected. Handlers are free functions or Recorder members wrapped by On and OtherOn,
 * and they append to the one list behind Seen(), so call order across different handlers can be
 * checked. The fixture clears that list before a test and afterwards deletes whatever was
 * subscribed through it, because the bus outlives the test. A log capture shows whether a send
 * warned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/Incident.h"
#include "platform/engine/EngineLog.h"
#include "support/LogSwitch.h"

namespace {

using engine::LogLevel;
using Calls = std::vector<std::string>;

// The bus is process-wide and keeps a class's record once made, so each test sends classes of its
// own unless it is about the host's event classes.
struct Twice {};
struct LastOne {};
struct NeverSubscribed {};
struct NeverSubscribedWithRecord {};
struct Emptied {};
struct Growing {};
struct Shrinking {};
struct Identity {};
struct Failing {};

// A function-local static, because the free handlers carry no state of their own and must still
// write to the same list as the recorders.
Calls& Seen() {
  static Calls seen;
  return seen;
}

void Free(const Twice&) { Seen().push_back("free"); }
void OtherFree(const NeverSubscribedWithRecord&) { Seen().push_back("other free"); }
void FirstFree(const Identity&) { Seen().push_back("first free"); }
void SecondFree(const Identity&) { Seen().push_back("second free"); }

// Receive journals the name before it runs Then, so a Then that throws or changes subscriptions
// still leaves its own call in the list. An empty Then is skipped.
struct Recorder {
  std::string Name;
  std::function<void()> Then;

  template <class E>
  void Receive(const E&) {
    Seen().push_back(Name);
    if (Then) Then();
  }
  // Same signature as Receive, so two handlers can differ by nothing but the member they call.
  template <class E>
  void Other(const E&) {
    Seen().push_back(Name + ".Other");
  }
};

// The member is a template argument and the receiver is the recorder itself, so two calls with the
// same recorder and E give equal handlers. Tests rely on this when they delete with a freshly
// built handler instead of a kept one.
template <class E>
host::EventHandler<E> On(Recorder& recorder) {
  return host::EventHandler<E>::template Of<&Recorder::template Receive<E>>(recorder);
}

template <class E>
host::EventHandler<E> OtherOn(Recorder& recorder) {
  return host::EventHandler<E>::template Of<&Recorder::template Other<E>>(recorder);
}

// Looks the class up with a callback that just sets a flag, so asking neither subscribes nor sends
// anything.
template <class E>
bool HasRecord() {
  bool found = false;
  host::Incident::EventCommon<E>([&](std::type_index) { found = true; }, nullptr);
  return found;
}

class IncidentTest : public testing::Test {
 protected:
  void SetUp() override { Seen().clear(); }
  // Whatever a test left subscribed goes, so the whole binary can run in one process; deleting a
  // handler that is no longer there changes nothing.
  void TearDown() override {
    // Undoes the newest subscription first.
    for (auto it = _unsubscribe.rbegin(); it != _unsubscribe.rend(); ++it) (*it)();
  }

  // The undo closure holds its own copy of the handler, so a temporary can be passed in. E is
  // deduced from an EventHandler, but a plain function pointer needs it spelled out, as in
  // Subscribe<Twice>(&Free).
  template <class E>
  void Subscribe(const host::EventHandler<E>& handler) {
    host::Incident::RigisterEvent<E>(handler);
    _unsubscribe.push_back([handler] { host::Incident::DeleteEvent<E>(handler); });
  }

  // Handlers are bound to these objects. As fixture members they still exist while TearDown
  // deletes those handlers.
  Recorder A{"A", {}}, B{"B", {}};
  engine::LogCapture Log;

 private:
  std::vector<std::function<void()>> _unsubscribe;
};

TEST_F(IncidentTest, SameHandlerTwiceRunsTwiceAndEachDeleteRemovesOne) {
  Subscribe<Twice>(&Free);
  Subscribe<Twice>(&Free);
  host::Incident::SendEvent(Twice{});
  EXPECT_EQ(Seen(), (Calls{"free", "free"}));

  host::Incident::DeleteEvent<Twice>(&Free);
  Seen().clear();
  host::Incident::SendEvent(Twice{});
  EXPECT_EQ(Seen(), (Calls{"free"}));

  host::Incident::DeleteEvent<Twice>(&Free);
  Seen().clear();
  host::Incident::SendEvent(Twice{});
  EXPECT_TRUE(Seen().empty());
}

// With A, B, A subscribed, removing the last A leaves A, B. Removing the first would leave B, A,
// so the order tells the two apart.
TEST_F(IncidentTest, DeleteRemovesTheLastOccurrence) {
  Subscribe(On<LastOne>(A));
  Subscribe(On<LastOne>(B));
  Subscribe(On<LastOne>(A));
  host::Incident::DeleteEvent(On<LastOne>(A));
  host::Incident::SendEvent(LastOne{});
  EXPECT_EQ(Seen(), (Calls{"A", "B"}));
}

TEST_F(IncidentTest, DeletingANeverSubscribedHandlerChangesNothing) {
  host::Incident::DeleteEvent(On<NeverSubscribed>(A));
  EXPECT_TRUE(Log.Entries().empty());
  EXPECT_FALSE(HasRecord<NeverSubscribed>()) << "a delete must not make a record";

  // Now a record exists, so the deletes must compare handlers: one differs in receiver, one in
  // member, one is a free function. A has to survive all three.
  Subscribe(On<NeverSubscribedWithRecord>(A));
  host::Incident::DeleteEvent(On<NeverSubscribedWithRecord>(B));
  host::Incident::DeleteEvent(OtherOn<NeverSubscribedWithRecord>(A));
  host::Incident::DeleteEvent<NeverSubscribedWithRecord>(&OtherFree);
  EXPECT_TRUE(Log.Entries().empty());
  host::Incident::SendEvent(NeverSubscribedWithRecord{});
  EXPECT_EQ(Seen(), (Calls{"A"}));
}

TEST_F(IncidentTest, StartPlayWithoutSubscribersWarnsThroughTheFacadeAndCallsNobody) {
  // A record stays after its handlers are deleted, and an emptied record sends without a warning,
  // so an earlier StartPlay subscriber would make the expected line disappear.
  if (HasRecord<host::StartPlay>()) GTEST_SKIP() << "an earlier test in this process subscribed to StartPlay";
  host::Incident::SendEvent(host::StartPlay{});
  EXPECT_EQ(Log.Lines(), (Calls{"[warning] Don't have the key"}));
  EXPECT_FALSE(HasRecord<host::StartPlay>()) << "a send must not make a record";

  Log.Clear();
  {
    FacadeSilenced silenced;
    host::Incident::SendEvent(host::StartPlay{});
  }
  EXPECT_TRUE(Log.Entries().empty()) << "the warning goes through the facade, which is off";
  EXPECT_TRUE(Seen().empty());
}

// Counterpart to the StartPlay test: a missing record warns, an empty one does not.
TEST_F(IncidentTest, AnEmptiedRecordStaysAndSendsQuietly) {
  Subscribe(On<Emptied>(A));
  host::Incident::DeleteEvent(On<Emptied>(A));
  host::Incident::SendEvent(Emptied{});
  EXPECT_TRUE(Seen().empty());
  EXPECT_TRUE(Log.Entries().empty());
}

TEST_F(IncidentTest, SubscribingDuringASendTakesEffectFromTheNextSend) {
  bool added = false;
  A.Then = [&] {
    // Then runs again in the second send; without this flag B would be subscribed a second time.
    if (added) return;
    added = true;
    Subscribe(On<Growing>(B));
  };
  Subscribe(On<Growing>(A));
  host::Incident::SendEvent(Growing{});
  EXPECT_EQ(Seen(), (Calls{"A"}));
  Seen().clear();
  host::Incident::SendEvent(Growing{});
  EXPECT_EQ(Seen(), (Calls{"A", "B"}));
}

TEST_F(IncidentTest, UnsubscribingDuringASendTakesEffectFromTheNextSend) {
  // The second send runs this delete again, when B is already gone, and that changes nothing.
  A.Then = [&] { host::Incident::DeleteEvent(On<Shrinking>(B)); };
  Subscribe(On<Shrinking>(A));
  Subscribe(On<Shrinking>(B));
  host::Incident::SendEvent(Shrinking{});
  EXPECT_EQ(Seen(), (Calls{"A", "B"}));
  Seen().clear();
  host::Incident::SendEvent(Shrinking{});
  EXPECT_EQ(Seen(), (Calls{"A"}));
}

TEST_F(IncidentTest, NullEventAndStartPlayKeepSeparateLists) {
  Subscribe(On<host::NullEvent>(A));
  host::Incident::SendEvent(host::StartPlay{});
  EXPECT_TRUE(Seen().empty());

  Subscribe(On<host::StartPlay>(B));
  host::Incident::SendEvent(host::NullEvent{});
  EXPECT_EQ(Seen(), (Calls{"A"}));
  Seen().clear();
  host::Incident::SendEvent(host::StartPlay{});
  EXPECT_EQ(Seen(), (Calls{"B"}));
}

// Subscribes first then second and deletes first: the handler left shows whether the two were
// told apart, since an equal pair would lose the last one instead.
TEST_F(IncidentTest, HandlersAreEqualOnlyForTheSameReceiverAndOperation) {
  struct Case {
    std::string Name;
    host::EventHandler<Identity> First, Second;
    Calls Left;
  };
  const std::vector<Case> cases{
      {"same member, other receiver", On<Identity>(B), On<Identity>(A), {"A"}},
      {"same receiver, other member", OtherOn<Identity>(A), On<Identity>(A), {"A"}},
      {"other free function", &FirstFree, &SecondFree, {"second free"}},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    EXPECT_FALSE(item.First == item.Second);
    Seen().clear();
    Subscribe(item.First);
    Subscribe(item.Second);
    host::Incident::DeleteEvent(item.First);
    host::Incident::SendEvent(Identity{});
    EXPECT_EQ(Seen(), item.Left);
    // Empties the list for the next case, since all cases share the Identity class.
    host::Incident::DeleteEvent(item.Second);
  }
  // The other half of the rule: handlers built separately from the same parts must be equal, or a
  // delete could not find its subscription.
  EXPECT_TRUE(On<Identity>(A) == On<Identity>(A));
  EXPECT_TRUE(host::EventHandler<Twice>(&Free) == host::EventHandler<Twice>(&Free));
}

// A journals its name and then throws, so the list holds A while B, next in line, is not reached.
TEST_F(IncidentTest, AnErrorFromAHandlerStopsDeliveryAndReachesTheSender) {
  A.Then = [] { throw std::runtime_error("handler failed"); };
  Subscribe(On<Failing>(A));
  Subscribe(On<Failing>(B));
  EXPECT_THROW(host::Incident::SendEvent(Failing{}), std::runtime_error);
  EXPECT_EQ(Seen(), (Calls{"A"}));
}

}  // namespace
