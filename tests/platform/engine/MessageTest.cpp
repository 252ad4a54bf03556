// Messages sent by name to a scene object: every behaviour that answers hears it, in component
// order, enabled or not; a message that needs a receiver and finds none is logged.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "support/TestContent.h"

namespace {

using engine::LogLevel;
using engine::SendMessageOptions;
using testing::ElementsAre;

// Shared by the listeners of a test, in the order they are called. It outlives the tests, so SetUp
// clears it.
std::vector<std::string> heard;

class Listener : public engine::Behaviour {
  ENGINE_TYPE_NAME(Listener)
 public:
  Listener(std::string name, std::vector<std::string> answers) : _name(std::move(name)), _answers(std::move(answers)) {}

 protected:
  bool AnswersMessage(std::string_view message) const override {
    return std::find(_answers.begin(), _answers.end(), message) != _answers.end();
  }
  void ReceiveMessage(std::string_view message) override {
    // Noted before the throw below, so a receiver that fails still shows up in the list.
    heard.push_back(_name + ":" + std::string(message));
    if (message == "Fail") throw std::runtime_error(_name + " failed");
  }

 private:
  std::string _name;
  std::vector<std::string> _answers;
};

class MessageTest : public EngineTest {
 protected:
  void SetUp() override {
    heard.clear();
    StartEngine();
  }
};

TEST_F(MessageTest, EveryBehaviourThatAnswersHearsTheMessageInComponentOrder) {
  auto& object = engine::SceneObject::Create("Coin");
  object.AddComponent<Listener>("first", std::vector<std::string>{"OnSpawn", "Fail"});
  object.AddComponent<Listener>("deaf", std::vector<std::string>{"OnRecycle"});
  // Disabled only after it was added, and still expected to hear both messages; the deaf one
  // between the two answers neither.
  object.AddComponent<Listener>("disabled", std::vector<std::string>{"OnSpawn", "Fail"}).SetEnabled(false);

  object.SendMessage("OnSpawn");
  EXPECT_THAT(heard, ElementsAre("first:OnSpawn", "disabled:OnSpawn"));
  heard.clear();
  object.SendMessage("Fail");
  EXPECT_THAT(heard, ElementsAre("first:Fail", "disabled:Fail")) << "an error ends only its receiver";
  // Two lines, one for each receiver: the first exception was caught and logged, and the delivery
  // then went on to the next component.
  EXPECT_THAT(Log.Lines(), ElementsAre("[exception] first failed", "[exception] disabled failed"));
}

TEST_F(MessageTest, AMessageWithoutReceiverIsAnErrorOnlyWhenOneIsRequired) {
  auto& object = engine::SceneObject::Create("Coin");
  object.AddComponent<Listener>("deaf", std::vector<std::string>{"OnRecycle"});
  // The tolerant call comes first, while the log is empty, so the single line found at the end can
  // only come from the second call, whose default option requires a receiver.
  object.SendMessage("OnSpawn", SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(Log.Lines().empty());
  object.SendMessage("OnSpawn");
  EXPECT_THAT(Log.Lines(), ElementsAre("[error] SendMessage OnSpawn has no receiver on \"Coin\""));
  EXPECT_TRUE(heard.empty());
}

}  // namespace
