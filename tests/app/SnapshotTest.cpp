// Golden images of the sample game, drawn at a quarter of the default 1080 x 2400 screen so the
// stored pictures stay small: the loading screen at 0% and at 90%, the tutorial's spotlight on
// the play button once it has shrunk, and the level under it, the hero on its way to the coin.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ShowcaseGame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiGraphics.h"
#include "platform/render/ScreenRenderer.h"
#include "support/GoldenImage.h"
#include "support/TestContent.h"

namespace {

const std::filesystem::path Golden = GAMEHOST_GOLDEN_IMAGES;

class SampleGameSnapshotTest : public testing::Test {
 protected:
  void SetUp() override { _engine = StartTheShowcaseGame(_data.Root() / "data"); }

  // Steps frames until the condition holds after one, at most a few seconds of them.
  void StepUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < 600; ++frame) {
      _engine->Step(1.0f / 60.0f);
      if (condition()) return;
    }
    FAIL() << "the condition never held";
  }
  static std::string Percent() {
    const engine::SceneObject* label = engine::SceneObject::Find("tempGame/Canvas/Bar/Percent");
    return label ? label->GetComponent<engine::Text>()->Content : "";
  }

  render::ScreenRenderer Renderer;

 private:
  TestContent _data;
  std::unique_ptr<engine::Engine> _engine;
};

TEST_F(SampleGameSnapshotTest, TheLoadingScreenAt0And90Percent) {
  StepUntil([] { return Percent() == "0%"; });
  EXPECT_TRUE(MatchesGolden(Renderer.Render(), Golden / "loading-0.png"));
  StepUntil([] { return Percent() == "90%"; });
  EXPECT_TRUE(MatchesGolden(Renderer.Render(), Golden / "loading-90.png"));
}

TEST_F(SampleGameSnapshotTest, TheTutorialsSpotlightOnThePlayButton) {
  StepUntil([] { return engine::SceneObject::Find("Game/Canvas/Guide/Mask") != nullptr; });
  int shrinking = 60;
  StepUntil([&] { return --shrinking == 0; });
  EXPECT_TRUE(MatchesGolden(Renderer.Render(), Golden / "tutorial.png"));
}

// The hero walks right to the coin, which bobs up and down; both are drawn under the tutorial's
// mask, once just after the hero has set off and once close to the coin.
TEST_F(SampleGameSnapshotTest, TheLevelWithTheHeroWalkingToTheBobbingCoin) {
  const auto heroPast = [](float x) {
    return [x] {
      const engine::SceneObject* hero = engine::SceneObject::Find("Game/Level/Hero");
      return hero && hero->ActiveInHierarchy() && hero->GetTransform().Position().X >= x;
    };
  };
  StepUntil(heroPast(-1.5f));
  EXPECT_TRUE(MatchesGolden(Renderer.Render(), Golden / "level-setting-off.png"));
  StepUntil(heroPast(1.5f));
  EXPECT_TRUE(MatchesGolden(Renderer.Render(), Golden / "level-near-the-coin.png"));
}

}  // namespace
