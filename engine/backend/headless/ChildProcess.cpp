/*
 * Forks, runs the body in the child and carries its report back through a pipe, which the parent
 * drains before it waits.
 */
#include "engine/backend/headless/ChildProcess.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

namespace engine {

int RunInChild(const std::function<int(std::string& report)>& body, std::string& report) {
  int channel[2];
  if (::pipe(channel) != 0) return 2;
  // Flushed before the fork, or both processes would print the same buffered text.
  std::cout.flush();
  std::cerr.flush();
  pid_t child = ::fork();
  if (child < 0) return 2;
  if (child == 0) {
    ::close(channel[0]);
    std::string out;
    int code = body(out);
    for (std::size_t sent = 0; sent < out.size();) {
      ssize_t n = ::write(channel[1], out.data() + sent, out.size() - sent);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(channel[1]);
    std::cout.flush();
    std::exit(code);
  }
  ::close(channel[1]);
  // Reading ends only when no write end is open, hence the close above; waiting first could
  // deadlock once a long report fills the pipe.
  report.clear();
  char buffer[65536];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

}  // namespace engine
