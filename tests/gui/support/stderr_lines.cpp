/*
 * Sends this process's standard error to a file by swapping its descriptor, and picks toolkit
 * complaints out of such text.
 */
#include "support/stderr_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "support/gui_test.h"

namespace zlv_test {

std::vector<std::string> ToolkitComplaints(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find("-CRITICAL **") != std::string::npos || line.find("-WARNING **") != std::string::npos)
      out.push_back(line);
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

StderrCapture::StderrCapture() {
  path_ = MakeTempFolder("stderr") + "/stderr.txt";
  // Flushed first, so text already buffered goes to the old target and not into the file.
  std::fflush(stderr);
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  saved_ = dup(STDERR_FILENO);
  dup2(fd, STDERR_FILENO);
  close(fd);
}

StderrCapture::~StderrCapture() { Stop(); }

std::string StderrCapture::Stop() {
  // Negative when the capture never began or was already stopped, so the destructor may call Stop
  // after a test did.
  if (saved_ < 0) return "";
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  const std::string text = ReadFile(path_);
  std::fputs(text.c_str(), stderr);
  return text;
}

}  // namespace zlv_test
