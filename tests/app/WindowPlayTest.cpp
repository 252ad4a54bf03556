// The run in a window, on the stand-in window: the player's clicks, keys and closing, the error
// panel over the picture, and the sound of the mix, with the sample game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ShowcaseGame.h"
#include "app/ErrorScreen.h"
#include "app/SnapshotSchedule.h"
#include "app/WindowPlay.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/window/StandInWindow.h"
#include "support/GoldenImage.h"
#include "support/TestContent.h"

namespace {

using Kind = window::WindowEvent::Kind;

class WindowPlayTest : public testing::Test {
 protected:
  void SetUp() override {
    _engine = StartTheShowcaseGame(_data.Root() / "data");
    auto window = std::make_unique<window::StandInWindow>();
    Window = window.get();
    Play = std::make_unique<WindowPlay>(std::move(window), *_engine, Errors);
  }

  // Before the engine it plays.
  void TearDown() override { Play.reset(); }

  // One frame as the runner steps it; false when the run would end.
  bool Frame() {
    if (!Play->TakeInput()) return false;
    _engine->Step(1.0f / 60.0f);
    Play->ShowFrame();
    return true;
  }
  void FramesUntil(const std::function<bool()>& condition) {
    for (int frame = 0; frame < 600; ++frame) {
      ASSERT_TRUE(Frame());
      if (condition()) return;
    }
    FAIL() << "the condition never held";
  }
  engine::Engine& Engine() { return *_engine; }

  engine::LogCapture Log;
  ErrorScreen Errors;
  window::StandInWindow* Window = nullptr;
  std::unique_ptr<WindowPlay> Play;

 private:
  TestContent _data;
  std::unique_ptr<engine::Engine> _engine;
};

TEST_F(WindowPlayTest, EachFrameShowsThePictureASnapshotWouldHave) {
  ASSERT_TRUE(Frame());
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Window->ShowCount(), 2);
  const render::Picture snapshot = render::ScreenRenderer().Render();
  ASSERT_TRUE(Window->LastShown());
  EXPECT_EQ(Window->LastShown()->Width(), 270);
  EXPECT_EQ(Window->LastShown()->Height(), 600);
  EXPECT_EQ(Window->LastShown()->At(135, 433), snapshot.At(135, 433));
  EXPECT_EQ(Window->LastShown()->At(10, 10), snapshot.At(10, 10));
}

TEST_F(WindowPlayTest, AClickOnThePlayButtonPressesIt) {
  FramesUntil([] { return engine::SceneObject::Find("Game/Canvas/Guide/Mask") != nullptr; });
  // The button's centre, at a quarter of the default screen's (540, 756).
  Window->Queue({Kind::Press, 135, 189});
  Window->Queue({Kind::Release, 135, 189});
  ASSERT_TRUE(Frame());
  EXPECT_TRUE(Log.Contains(engine::LogLevel::Info, "play: the button is pressed"));
}

TEST_F(WindowPlayTest, ClosingTheWindowOrTheBackKeyEndsTheRun) {
  for (const Kind ending : {Kind::Close, Kind::Back}) {
    Window->Queue({ending});
    EXPECT_FALSE(Play->TakeInput());
  }
}

TEST_F(WindowPlayTest, AnErrorIsShownOverTheGameUntilAKeyIsPressed) {
  ASSERT_TRUE(Frame());
  const render::Picture clean = *Window->LastShown();
  engine::EngineLog::Exception(
      "boom.lua:3: attempt to index a nil value\nstack traceback:\n\tboom.lua:3: in main chunk");
  ASSERT_TRUE(Frame());
  // The panel lies across the top of the screen, dark red (here in its padding, right of the
  // text); the game below it goes on.
  const render::Rgba panel = Window->LastShown()->At(259, 19);
  EXPECT_GT(panel.R, 2 * panel.B) << "not the panel's red";
  EXPECT_EQ(Window->LastShown()->At(135, 580), clean.At(135, 580));

  // The back key only takes the panel away while one is shown; then it ends the run.
  Window->Queue({Kind::Back});
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Window->LastShown()->At(259, 19), clean.At(259, 19));
  engine::EngineLog::Error("a second one");
  Window->Queue({Kind::Key});
  ASSERT_TRUE(Frame());
  EXPECT_EQ(Window->LastShown()->At(259, 19), clean.At(259, 19));
  Window->Queue({Kind::Back});
  EXPECT_FALSE(Play->TakeInput());
}

// The panel as a player sees it, and the same in a snapshot asked to show errors.
TEST_F(WindowPlayTest, ASnapshotWithErrorsShowsThePanelAsTheWindowDoes) {
  const TestContent folder;
  SnapshotSchedule snapshots(folder.Root() / "shot.png", {}, {}, &Errors);
  FramesUntil([] { return engine::SceneObject::Find("Game/Canvas/Guide/Mask") != nullptr; });
  engine::EngineLog::Exception(
      "LuaFiles/game/Coin.lua:12: attempt to perform arithmetic on a nil value (field 'worth')\n"
      "stack traceback:\n\tLuaFiles/game/Coin.lua:12: in method 'Update'");
  ASSERT_TRUE(Frame());
  snapshots.AtEnd(Engine().Time.FrameCount);
  ASSERT_TRUE(snapshots.Errors().empty());
  EXPECT_TRUE(MatchesGolden(*Window->LastShown(), std::filesystem::path(GAMEHOST_GOLDEN_IMAGES) / "error-panel.png"));
  EXPECT_TRUE(MatchesGolden(render::Picture::ReadPng(folder.Root() / "shot.png"),
                            std::filesystem::path(GAMEHOST_GOLDEN_IMAGES) / "error-panel.png"));
}

TEST_F(WindowPlayTest, TheWindowPlaysEveryFrameOfTheMixWithoutGaps) {
  for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(Frame());
  // A second of game time is a second of stereo sound at 44100 frames, silence included.
  EXPECT_EQ(Window->Played().size(), 2u * 44100);
  Play.reset();
  Engine().Step(1.0f / 60.0f);  // no window to play to any more
}

}  // namespace
