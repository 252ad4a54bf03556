// gamehost --window on a real X server, driven from outside as a player would: xdotool's mouse and
// keys, the window manager's close message, a screenshot taken with ImageMagick, and the sound
// device replaced by SDL's file-writing one. They need a display: .ci/run starts Xvfb for them; a
// run without DISPLAY skips them, saying so.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/CloseMessage.h"
#include "support/GoldenImage.h"
#include "support/SoundFiles.h"
#include "support/TestContent.h"

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A command's standard output, trimmed.
std::string Shell(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char buffer[512];
  while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  pclose(pipe);
  while (!output.empty() && std::isspace(static_cast<unsigned char>(output.back()))) output.pop_back();
  return output;
}

class WindowRunTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (DISPLAY is not set): .ci/run starts Xvfb for these";
  }
  void TearDown() override {
    if (_pid > 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
  }

  // gamehost --window with the arguments, in the test's folder, its output into a file.
  void Start(const std::string& arguments, const std::string& environment = "") {
    _arguments = arguments;
    _environment = environment;
    const std::string command = "cd '" + Work.Root().string() + "' && exec env " + environment + " '" +
                                GAMEHOST_BINARY + "' --window --content '" + Content.string() + "' --data data " +
                                arguments + " > output.txt 2>&1";
    _pid = fork();
    if (_pid == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  std::string Output() const { return Read(Work.Root() / "output.txt"); }
  // The window of the run once it is shown; none when the run ends without one. A shared X
  // server under load now and then refuses a connection: a run that could not reach it is started
  // once more, so that such a moment is not taken for a fault of the window.
  std::string Window() {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::string found = WaitForWindow();
      if (!found.empty() || Output().find("cannot reach the display") == std::string::npos) return found;
      ExitStatus();
      Start(_arguments, _environment);
    }
    return WaitForWindow();
  }
  std::string WaitForWindow() const {
    for (auto waited = 0ms; waited < 30s; waited += 50ms) {
      const std::string found = Shell("xdotool search --onlyvisible --pid " + std::to_string(_pid));
      if (!found.empty() || !Running()) return found;
      std::this_thread::sleep_for(50ms);
    }
    return "";
  }
  // Without reaping it, so that its exit status stays to be read.
  bool Running() const {
    siginfo_t info{};
    return _pid > 0 && waitid(P_PID, _pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
  }
  // True once the output holds the text, within a while.
  bool OutputShows(const std::string& text) const {
    for (auto waited = 0ms; waited < 30s; waited += 50ms) {
      if (Output().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The run's exit status, or -1 when it has not ended within the time.
  int ExitStatus(std::chrono::milliseconds within = 30s) {
    for (auto waited = 0ms; waited < within; waited += 20ms) {
      int status = 0;
      if (waitpid(_pid, &status, WNOHANG) == _pid) {
        _pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

  // Counts the output's lines that are the line.
  std::size_t OutputLines(const std::string& line) const {
    std::istringstream lines(Output());
    std::size_t count = 0;
    for (std::string each; std::getline(lines, each);) count += each == line;
    return count;
  }

  TestContent Work;
  std::filesystem::path Content = GAMEHOST_SHOWCASE_CONTENT;

 private:
  pid_t _pid = 0;
  std::string _arguments;
  std::string _environment;
};

TEST_F(WindowRunTest, TheWindowOpensAtTheScreensSizeAndClosingItEndsTheRunAsAQuit) {
  Start("--screen 270x600");
  const std::string window = Window();
  ASSERT_FALSE(window.empty()) << "no window shown: " << Output();
  EXPECT_THAT(Shell("xdotool getwindowgeometry " + window), HasSubstr("Geometry: 270x600"));
  ASSERT_TRUE(OutputShows("tutorial: touch the PlayButton"));
  ASSERT_TRUE(SendCloseMessage(std::stoul(window)));
  EXPECT_EQ(ExitStatus(), 0) << Output();
}

TEST_F(WindowRunTest, AWindowDestroyedFromOutsideEndsTheRunWithOneLine) {
  Start("--screen 270x600");
  const std::string window = Window();
  ASSERT_FALSE(window.empty()) << "no window shown: " << Output();
  ASSERT_TRUE(OutputShows("SetMatchWidthOrHeight Start Action"));
  Shell("xdotool windowclose " + window);  // destroys it, where a close button asks
  EXPECT_EQ(ExitStatus(), 0) << Output();
  EXPECT_THAT(Output(), HasSubstr("[warning] The window was closed from outside the game; the run ends as on close\n"));
  EXPECT_THAT(Output(), testing::Not(HasSubstr("X Error")));
}

TEST_F(WindowRunTest, TheEscapeKeyIsTheBackKeyWhichEndsTheRun) {
  Start("--screen 270x600");
  const std::string window = Window();
  ASSERT_FALSE(window.empty()) << "no window shown: " << Output();
  ASSERT_TRUE(OutputShows("SetMatchWidthOrHeight Start Action"));
  Shell("xdotool windowfocus --sync " + window + " key Escape");
  EXPECT_EQ(ExitStatus(), 0) << Output();
}

TEST_F(WindowRunTest, AMouseClickOnThePlayButtonPressesIt) {
  Start("--screen 270x600 --frames 3600");
  const std::string window = Window();
  ASSERT_FALSE(window.empty()) << "no window shown: " << Output();
  ASSERT_TRUE(OutputShows("tutorial: touch the PlayButton"));
  // The button's centre, at a quarter of (540, 756) from the default screen's lower-left corner.
  Shell("xdotool mousemove --window " + window + " 135 411 click 1");
  EXPECT_TRUE(OutputShows("[info] play: the button is pressed")) << Output();
}

TEST_F(WindowRunTest, AMouseDraggedOffThePlayButtonLeavesItWithoutPressingIt) {
  // The sample game, its play button telling when the pointer leaves it.
  Content = Work.Root() / "game";
  std::filesystem::copy(GAMEHOST_SHOWCASE_CONTENT, Content, std::filesystem::copy_options::recursive);
  const std::string button = Read(Content / "Game/LuaFiles/game/PlayButton.lua");
  const std::string telling = button.substr(0, button.rfind("return PlayButton")) +
                              "function PlayButton:OnPointerExit() print(\"play: the pointer left the button\") end\n"
                              "return PlayButton\n";
  // The source and its packaged copy, whichever the run reads.
  Work.Write("game/Game/LuaFiles/game/PlayButton.lua", telling);
  Work.Write("game/Game/Resources/Text/LuaFiles/game/PlayButton.lua.txt", telling);
  Start("--screen 270x600 --frames 3600");
  const std::string window = Window();
  ASSERT_FALSE(window.empty()) << "no window shown: " << Output();
  ASSERT_TRUE(OutputShows("tutorial: touch the PlayButton"));
  // Down on the button's centre (as in the click above), then up to the top of the window.
  Shell("xdotool mousemove --window " + window + " 135 411 mousedown 1 mousemove --window " + window + " 135 60");
  EXPECT_TRUE(OutputShows("[info] play: the pointer left the button")) << "not while the button is held: " << Output();
  Shell("xdotool mouseup 1 mousemove --window " + window + " 135 411 click 1");
  ASSERT_TRUE(OutputShows("[info] play: the button is pressed")) << Output();
  EXPECT_EQ(OutputLines("[info] play: the button is pressed"), 1u) << "the drag pressed it: " << Output();
}

TEST_F(WindowRunTest, AScreenshotOfTheWindowIsTheSnapshotOfTheFrameItShows) {
  // A second a frame, each a step further through the loading screen; the screenshot, taken about
  // half way through the second, must be one of the snapshots to the pixel (within the golden
  // tolerance), whichever frame a busy machine let it catch.
  Start("--screen 270x600 --fps 1 --frames 4 --snapshot shot.png --snapshot-at 1,2,3,4");
  const std::string window = Window();
  ASSERT_FALSE(window.empty()) << "no window shown: " << Output();
  std::this_thread::sleep_for(1500ms);
  Shell("import -window " + window + " '" + (Work.Root() / "window.png").string() + "'");
  ASSERT_EQ(ExitStatus(), 0) << Output();
  const render::Picture screenshot = render::Picture::ReadPng(Work.Root() / "window.png");
  int matching = 0, closest = 270 * 600;
  for (const char* frame : {"shot-1.png", "shot-2.png", "shot-3.png", "shot-4.png"}) {
    const render::Picture snapshot = render::Picture::ReadPng(Work.Root() / frame);
    ASSERT_EQ(snapshot.Width(), screenshot.Width());
    ASSERT_EQ(snapshot.Height(), screenshot.Height());
    const int differing = render::ComparePictures(screenshot, snapshot, render::DefaultTolerance).DifferingPixels;
    closest = std::min(closest, differing);
    if (differing == 0) ++matching;
  }
  EXPECT_EQ(matching, 1) << "the closest snapshot differs in " << closest << " pixels";
}

TEST_F(WindowRunTest, WithoutASoundDeviceTheWindowRunsSilentAfterOneWarning) {
  Start("--screen 90x200 --frames 30", "SDL_AUDIODRIVER=none");
  ASSERT_EQ(ExitStatus(), 0) << Output();
  const std::string output = Output();
  EXPECT_THAT(output, HasSubstr("[warning] No sound device, the window plays silent: "));
  std::size_t warnings = 0;
  for (std::size_t at = output.find("[warning]"); at != std::string::npos; at = output.find("[warning]", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << output;
}

// SDL's "disk" sound device writes what it plays to a file, in real time: it must hold the mix
// that --audio-out records, sample for sample once the music starts, with no silence let in.
TEST_F(WindowRunTest, TheSoundDevicePlaysTheRecordedMixWithoutGaps) {
  Start("--screen 90x200 --frames 300 --audio-out run.wav", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=device.raw");
  ASSERT_EQ(ExitStatus(), 0) << Output();
  const SoundData recorded = ReadSoundFile(Work.Root() / "run.wav");
  const std::string bytes = Read(Work.Root() / "device.raw");
  std::vector<float> played(bytes.size() / sizeof(float));
  std::memcpy(played.data(), bytes.data(), played.size() * sizeof(float));
  const auto firstSound = [](const auto& samples) {
    return std::find_if(samples.begin(), samples.end(), [](float sample) { return sample != 0; }) - samples.begin();
  };
  const auto recordedStart = firstSound(recorded.Samples), playedStart = firstSound(played);
  ASSERT_LT(recordedStart, static_cast<std::ptrdiff_t>(recorded.Samples.size())) << "the run recorded no sound";
  ASSERT_GE(playedStart, recordedStart);
  const std::size_t offset = playedStart - recordedStart;
  const std::size_t compared = std::min(played.size() - offset, recorded.Samples.size());
  // Most of the run's four seconds reach the device before the window closes.
  ASSERT_GT(compared, recorded.Samples.size() * 3 / 4);
  std::size_t firstDifference = compared;
  for (std::size_t i = 0; i < compared && firstDifference == compared; ++i)
    if (std::abs(played[offset + i] - recorded.Samples[i]) > 1.0f / 16384) firstDifference = i;
  EXPECT_EQ(firstDifference, compared) << "the device's sound departs from the recording at frame "
                                       << firstDifference / 2 << " of " << compared / 2;
}

}  // namespace
