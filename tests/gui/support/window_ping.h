#pragma once
// Whether a program's window still answers, asked as a window manager asks: a
// _NET_WM_PING the program's toolkit answers from its main loop, so a program stuck in
// a handler or a loop does not.
#include <string>

typedef struct _XDisplay Display;

namespace zlv_test {

class WindowPing {
 public:
  explicit WindowPing(const std::string& display);
  ~WindowPing();
  WindowPing(const WindowPing&) = delete;
  WindowPing& operator=(const WindowPing&) = delete;
  bool ready() const { return dpy_ != nullptr; }
  // Pings the client window and waits for its answer; false when none came in time.
  bool Answers(unsigned long window, double seconds);

 private:
  ::Display* dpy_ = nullptr;
  long stamp_ = 1000;
};

}  // namespace zlv_test
