// A process ending at once hangs up on the helpers it started, and on nothing else.
#include "platform/hang_up.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace zlv {
namespace {

bool Sends(int fd) { return send(fd, "x", 1, MSG_NOSIGNAL) == 1; }

// A server in a process of its own, as the display or a message bus is: it answers one
// connection, then waits until that connection ends.
pid_t StartServer(const std::string& name) {
  int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::memcpy(at.sun_path + 1, name.data(), name.size());  // an abstract name: no file
  const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  const pid_t pid = fork();
  if (pid == 0) {
    if (bind(listening, reinterpret_cast<sockaddr*>(&at), size) != 0 || listen(listening, 1) != 0) _exit(1);
    const int conn = accept(listening, nullptr, nullptr);
    char c;
    while (conn >= 0 && read(conn, &c, 1) > 0) {
    }
    _exit(0);
  }
  close(listening);
  return pid;
}

int ConnectTo(const std::string& name) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::memcpy(at.sun_path + 1, name.data(), name.size());
  const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  for (int tries = 0; tries < 200; ++tries, usleep(10000))
    if (connect(fd, reinterpret_cast<sockaddr*>(&at), size) == 0) return fd;
  close(fd);
  return -1;
}

TEST(HangUpOnHelpers, EndsTheSocketPairsAndLeavesServersAndPipes) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const std::string name = "zlv-hang-up-" + std::to_string(getpid());
  const pid_t server = StartServer(name);
  ASSERT_GT(server, 0);
  const int conn = ConnectTo(name);
  ASSERT_GE(conn, 0);
  ASSERT_TRUE(Sends(pair[0]));

  HangUpOnHelpers();

  // The helper's end reads what was sent, then the end of the connection.
  char got[4];
  EXPECT_EQ(recv(pair[1], got, sizeof got, MSG_DONTWAIT), 1);
  EXPECT_EQ(recv(pair[1], got, sizeof got, MSG_DONTWAIT), 0);
  EXPECT_FALSE(Sends(pair[0]));
  // The server's connection and the pipe work as before.
  EXPECT_TRUE(Sends(conn));
  EXPECT_EQ(write(pipe_fds[1], "x", 1), 1);
  EXPECT_EQ(read(pipe_fds[0], got, 1), 1);

  for (int fd : {pair[0], pair[1], pipe_fds[0], pipe_fds[1], conn}) close(fd);
  int status = 0;
  EXPECT_EQ(waitpid(server, &status, 0), server);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace zlv
