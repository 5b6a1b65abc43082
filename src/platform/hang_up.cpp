#include "platform/hang_up.h"

#include <dirent.h>
#include <glib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace zlv {

void HangUpOnHelpers() {
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) {
    g_warning("HangUpOnHelpers: opendir /proc/self/fd failed; the helpers go once this process has gone");
    return;
  }
  const int listing = dirfd(fds);
  const pid_t self = getpid();
  while (dirent* e = readdir(fds)) {
    const int fd = atoi(e->d_name);
    struct stat st;
    if (fd <= 2 || fd == listing || fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    // Both ends of a socket pair carry the credentials of the process that made it; a
    // connection to a server carries the server's.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == self) shutdown(fd, SHUT_RDWR);
  }
  closedir(fds);
}

}  // namespace zlv
