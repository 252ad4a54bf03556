#pragma once
// Which content folder a command plays when its command line names none: ./content of the
// working folder when there is one, else the sample game that came with the runner.
#include <filesystem>
#include <string>

struct ContentFolder {
  std::filesystem::path Path;
  // One line saying which folder was taken, when the command line did not name it; else empty.
  std::string Note;
};

// The folder named on the command line, which needs no note.
ContentFolder GivenContent(std::filesystem::path path);
ContentFolder DefaultContent();
// The sample game, found beside the runner's own executable rather than where it was built, so
// that a build tree moved or cloned together with its sources still finds it.
std::filesystem::path BuiltInSample();
