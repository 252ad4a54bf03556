// The engine's side of the HTTP client: its completions are delivered first in a frame, so a
// task waiting on a request resumes in the frame that delivers it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/Http.h"
#include "support/LoopbackFileServer.h"
#include "support/TestContent.h"

namespace {

using namespace std::chrono_literals;

class Waiter : public engine::Behaviour {
  ENGINE_TYPE_NAME(Waiter)
};

engine::Task AwaitDone(std::shared_ptr<net::HttpRequest> request, std::int64_t* resumedInFrame) {
  auto done = [&] { return request->IsDone(); };
  co_await engine::WaitUntil{done};
  *resumedInFrame = engine::Engine::Get().Time.FrameCount;
}

class HttpDeliveryTest : public EngineTest {
 protected:
  void SetUp() override {
    Content.Write("served/file.txt", "hello");
    StartEngine();
  }

  // Steps frames until the client holds nothing more.
  void StepUntilDelivered() {
    for (int frame = 0; frame < 100 && Engine().Http.Pending() > 0; ++frame) {
      Engine().Http.WaitForCompletion(100ms);
      Engine().Step(1 / 60.0f);
    }
    EXPECT_EQ(Engine().Http.Pending(), 0u);
  }

  LoopbackFileServer Server{Content.Root() / "served"};
};

TEST_F(HttpDeliveryTest, AStartAndAFrameLoadNoHttpStack) {
  Engine().Step(1 / 60.0f);
  EXPECT_EQ(dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr) << "a run that makes no request needs none";
}

TEST_F(HttpDeliveryTest, AWaitingTaskResumesInTheFrameThatDelivers) {
  std::int64_t resumedInFrame = -1;
  const auto request = Engine().Http.Get(Server.BaseUrl() + "file.txt");
  engine::SceneObject::Create("Waiter").AddComponent<Waiter>().StartTask(AwaitDone(request, &resumedInFrame));
  StepUntilDelivered();
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Text(), "hello");
  EXPECT_EQ(resumedInFrame, Engine().Time.FrameCount);
}

TEST_F(HttpDeliveryTest, ARequestOutlivesTheTaskThatWaitedOnIt) {
  std::weak_ptr<net::HttpRequest> watched;
  {
    std::int64_t resumedInFrame = -1;
    const auto request = Engine().Http.Get(Server.BaseUrl() + "file.txt");
    engine::SceneObject::Create("Waiter").AddComponent<Waiter>().StartTask(AwaitDone(request, &resumedInFrame));
    watched = request;
    Engine().DestroySceneObjects();  // a scene change while the request is on its way
  }
  StepUntilDelivered();
  EXPECT_TRUE(watched.expired()) << "a delivered request is no longer held by the client";
}

}  // namespace
