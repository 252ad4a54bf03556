/*
 * Forks the process, runs the work in the child and brings its JSON answer back through a pipe.
 * The child writes the answer, or an object with an error key when the work throws, and exits at
 * once. The parent reads to the end of the pipe, collects the child's status and turns the two
 * into a value or a description of how the child ended.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

void WriteAll(int descriptor, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
    // A signal can interrupt the call before any byte moved; that is no failure, so it is tried
    // again.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;
    written += static_cast<std::size_t>(count);
  }
}

std::string ReadAll(int descriptor) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

[[noreturn]] void BeChild(int answer, const std::function<nlohmann::json()>& work) {
  const int nowhere = open("/dev/null", O_WRONLY);
  if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
  try {
    // Bytes that are not UTF-8 would make dump throw; the replace handler puts a substitution
    // character in their place.
    WriteAll(answer, work().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  } catch (const std::exception& error) {
    WriteAll(answer,
             nlohmann::json{{"error", error.what()}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  // Straight out: the game's teardown is not what the answer was about.
  std::fflush(stderr);
  _exit(0);
}

}  // namespace

ChildResult RunInChild(const std::function<nlohmann::json()>& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  // Whatever waits in the buffers would be written twice, once by each process.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error(std::string("cannot start a process: ") + std::strerror(errno));
  if (child == 0) {
    close(pipeEnds[0]);
    BeChild(pipeEnds[1], work);
  }
  // The pipe ends only when every write end is closed, so ReadAll would never return while the
  // parent kept its own.
  close(pipeEnds[1]);
  // Read before waiting: a child whose answer is larger than the pipe's buffer blocks in write
  // until someone reads.
  const std::string answer = ReadAll(pipeEnds[0]);
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ChildResult result;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !answer.empty())
    result.Value = nlohmann::json::parse(answer, nullptr, false);
  // With exceptions turned off, parse marks malformed text as discarded. Such an answer leaves no
  // value, and Death then says "exit status 0".
  if (result.Value && result.Value->is_discarded()) result.Value.reset();
  if (!result.Value)
    result.Death = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                       : "exit status " + std::to_string(WEXITSTATUS(status));
  return result;
}
