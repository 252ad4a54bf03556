#include <gtest/gtest.h>

#include "platform/window/Letterbox.h"

namespace {

using window::Area;
using window::Letterbox;
using window::ScreenSize;

struct Fit {
  const char* Case;
  ScreenSize Screen, Window;
  Area Picture;
};

TEST(LetterboxTest, ThePictureFillsTheWindowWithTheScreensAspect) {
  const Fit fits[] = {
      {"the same size", {270, 600}, {270, 600}, {0, 0, 270, 600}},
      {"a wider window: bars left and right", {270, 600}, {1000, 600}, {365, 0, 270, 600}},
      {"a taller window: bars above and below", {270, 600}, {270, 1000}, {0, 200, 270, 600}},
      {"scaled down", {1080, 2400}, {540, 1200}, {0, 0, 540, 1200}},
      {"scaled up", {90, 200}, {270, 600}, {0, 0, 270, 600}},
      {"a window of one pixel", {1080, 2400}, {1, 1}, {0, 0, 1, 1}},
      {"a window of no pixels", {1080, 2400}, {0, 0}, {0, 0, 1, 1}},
      {"a screen of no pixels", {0, 0}, {300, 200}, {50, 0, 200, 200}},
  };
  for (const Fit& fit : fits) EXPECT_EQ(Letterbox(fit.Screen, fit.Window).PictureArea(), fit.Picture) << fit.Case;
}

TEST(LetterboxTest, AWindowPointIsTheScreenPointUnderIt) {
  // Half size, with a bar of 100 pixels above: the window's top-left pixel of the picture is the
  // screen's top-left pair of pixels, y counted up from the screen's bottom.
  const Letterbox box({1080, 2400}, {540, 1400});
  ASSERT_EQ(box.PictureArea(), (Area{0, 100, 540, 1200}));
  const struct {
    float WindowX, WindowY, ScreenX, ScreenY;
  } points[] = {
      {0, 100, 1, 2399},            // the top-left corner
      {539, 1299, 1079, 1},         // the bottom-right corner
      {269.5f, 699.5f, 540, 1200},  // the middle
      {10, 20, 21, 2559},           // on the bar above: off the screen
  };
  for (const auto& point : points) {
    float x = 0, y = 0;
    box.ToScreen(point.WindowX, point.WindowY, x, y);
    EXPECT_FLOAT_EQ(x, point.ScreenX) << point.WindowX << "," << point.WindowY;
    EXPECT_FLOAT_EQ(y, point.ScreenY) << point.WindowX << "," << point.WindowY;
  }
}

TEST(LetterboxTest, ANewWindowIsTheScreenWhereItFitsTheDesktopElseScaledDown) {
  EXPECT_EQ(Letterbox::WindowFor({270, 600}, {1280, 1024}).Width, 270);
  EXPECT_EQ(Letterbox::WindowFor({270, 600}, {1280, 1024}).Height, 600);
  const ScreenSize scaled = Letterbox::WindowFor({1080, 2400}, {1920, 972});
  EXPECT_EQ(scaled.Height, 972);
  EXPECT_EQ(scaled.Width, 437);
}

}  // namespace
