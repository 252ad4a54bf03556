// Pools by name: first in, first out; copies named like their template; the messages "OnSpawn"
// after activation and "OnRecycle" before deactivation; a double recycle and a renamed object.
#include <string>
#include <vector>

#include "ServicesHost.h"
#include "platform/engine/TypeRegistry.h"
#include "services/IPool.h"
#include "services/PoolSystem.h"
#include "support/RegisterOnce.h"

namespace {

using engine::LogLevel;
using testing::ElementsAre;

// The list is shared by all coins and outlives each test, so SetUp empties it. It sits at
// namespace scope because the coins are made from prefabs, which leaves a test no moment to hand
// them a list.
std::vector<std::string> heard;

// Notes each message with whether its object was active when it arrived.
class PooledCoin : public host::IPool {
  ENGINE_TYPE_NAME(PooledCoin)
 public:
  void OnSpawn() override { Note("OnSpawn"); }
  void OnRecycle() override { Note("OnRecycle"); }

 private:
  // The activity is read at the moment the message arrives, which turns the order of two steps
  // into text: "OnSpawn active" can only come from a send after activation, and "OnRecycle active"
  // from one before deactivation.
  void Note(const char* message) {
    heard.push_back(std::string(message) + (Owner().ActiveInHierarchy() ? " active" : " inactive"));
  }
};

class PoolSystemTest : public ServicesTest {
 protected:
  void SetUp() override {
    heard.clear();
    RegisterOnce<&engine::TypeRegistry<engine::Component>::Register<PooledCoin>>();
    // The object in the file is called "CoinTemplate" while the file is called "Coin", so a copy
    // named "Coin" shows that the name comes from the one asked for and not from inside the file.
    Content.Write("Game/Resources/UI/Coin.prefab.json",
                  R"({"name": "CoinTemplate", "components": [{"type": "PooledCoin"}]})");
    // No component listens on this one, which is what the test of missing receivers needs.
    Content.Write("Game/Resources/UI/Plain.prefab.json", R"({"name": "Plain"})");
    Pools = &StartWith<host::PoolSystem>();
    Pools->Initialize();
  }
  host::PoolSystem* Pools = nullptr;
};

TEST_F(PoolSystemTest, RecycledObjectsComeBackFirstInFirstOutBeforeNewCopiesNamedLikeTheTemplate) {
  engine::SceneObject& a = Pools->Spawn("Coin");
  engine::SceneObject& b = Pools->Spawn("Coin");
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.Name(), "Coin");
  EXPECT_EQ(b.Name(), "Coin");
  Pools->Recycle(a);
  Pools->Recycle(b);
  EXPECT_FALSE(a.ActiveSelf());
  EXPECT_EQ(Pools->Find("Coin")->Waiting(), 2u);
  EXPECT_EQ(&Pools->Spawn("Coin"), &a);
  EXPECT_EQ(&Pools->Spawn("Coin"), &b);
  // The two spawns above have emptied the queue, so the third has to make a new copy.
  engine::SceneObject& c = Pools->Spawn("Coin");
  EXPECT_NE(&c, &a);
  EXPECT_NE(&c, &b);
  EXPECT_TRUE(a.ActiveSelf() && b.ActiveSelf() && c.ActiveSelf());
}

TEST_F(PoolSystemTest, OnSpawnArrivesAfterActivationAndOnRecycleBeforeDeactivation) {
  engine::SceneObject& coin = Pools->Spawn("Coin");
  Pools->Recycle(coin);
  // This takes the waiting coin again, so the third entry shows that a reused object gets
  // "OnSpawn" just as a new one does.
  Pools->Spawn("Coin");
  EXPECT_THAT(heard, ElementsAre("OnSpawn active", "OnRecycle active", "OnSpawn active"));
  EXPECT_TRUE(Log.Lines().empty());
}

TEST_F(PoolSystemTest, ASecondRecycleIsLoggedOnceAndQueuesNothing) {
  engine::SceneObject& coin = Pools->Spawn("Coin");
  Pools->Recycle(coin);
  Pools->Recycle(coin);
  // The second recycle still sends its message, now to an inactive coin; only the queueing is
  // refused. A receiver must therefore stand hearing "OnRecycle" twice in a row.
  EXPECT_THAT(heard, ElementsAre("OnSpawn active", "OnRecycle active", "OnRecycle inactive"));
  EXPECT_THAT(Log.Lines(), ElementsAre("[error] Already existed."));
  // A count of 2 would mean that two later spawns could be given the same object.
  EXPECT_EQ(Pools->Find("Coin")->Waiting(), 1u);
}

TEST_F(PoolSystemTest, ARenamedObjectFindsNoPoolAndIsLeftAsItIs) {
  engine::SceneObject& coin = Pools->Spawn("Coin");
  // The pool is looked up by the name the object has when it is recycled, so this sends the search
  // to "Gold" although the coin came from "Coin".
  coin.SetName("Gold");
  Pools->Recycle(coin);
  EXPECT_THAT(Log.Lines(), ElementsAre("[exception] The given key 'Gold' was not present in the pools."));
  EXPECT_TRUE(coin.ActiveSelf());
  EXPECT_EQ(Pools->Find("Coin")->Waiting(), 0u);
  EXPECT_THAT(heard, ElementsAre("OnSpawn active")) << "no message for an object no pool takes";
}

TEST_F(PoolSystemTest, AnObjectWithoutReceiversIsStillPooledAndEachMessageIsAnError) {
  engine::SceneObject& plain = Pools->Spawn("Plain");
  Pools->Recycle(plain);
  EXPECT_FALSE(plain.ActiveSelf());
  EXPECT_EQ(&Pools->Spawn("Plain"), &plain);
  // Spawn, recycle and spawn make three sends and so three lines. The error does not stop the
  // activation, deactivation or queueing around it.
  EXPECT_THAT(Log.Lines(), ElementsAre("[error] SendMessage OnSpawn has no receiver on \"Plain\"",
                                       "[error] SendMessage OnRecycle has no receiver on \"Plain\"",
                                       "[error] SendMessage OnSpawn has no receiver on \"Plain\""));
}

TEST_F(PoolSystemTest, AMissingTemplateFailsTheSpawnAndADestroyedWaitingObjectIsPassedOver) {
  EXPECT_THROW(Pools->Spawn("Nothing"), std::runtime_error);
  // The failed spawn leaves an empty pool behind under the name.
  ASSERT_TRUE(Pools->Find("Nothing"));
  EXPECT_EQ(Pools->Find("Nothing")->Waiting(), 0u);

  engine::SceneObject& doomed = Pools->Spawn("Coin");
  Pools->Recycle(doomed);
  // The object is destroyed while it waits in the queue, and a frame passes before the next spawn,
  // which must skip the dead entry.
  engine::SceneObject::Destroy(doomed);
  StepFrames(1);
  engine::SceneObject& fresh = Pools->Spawn("Coin");
  EXPECT_TRUE(fresh.ActiveSelf());
  // Zero shows that the dead entry was taken off the queue and not left at its front. The
  // addresses of the two coins are not compared, since a new object may be given the storage of a
  // destroyed one.
  EXPECT_EQ(Pools->Find("Coin")->Waiting(), 0u);
}

}  // namespace
