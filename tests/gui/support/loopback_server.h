#pragma once
// A small HTTP server on the loopback address, plain or over TLS with a self-signed
// certificate made for the run, serving fixed answers by path to any method.
#include <gio/gio.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace zlv_test {

struct Answer {
  std::string body;
  std::string type = "text/html; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  int status = 200;
};

class LoopbackServer {
 public:
  enum class Kind { Http, Https };
  explicit LoopbackServer(Kind kind = Kind::Http);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Serve(const std::string& path, Answer answer);
  // "http://127.0.0.1:PORT/path" (https for a TLS server).
  std::string URI(const std::string& path = "/") const;
  int Port() const { return port_; }
  // How many requests came for the path (without its query).
  int Requests(const std::string& path) const;
  // Every request's target (path and query, as sent), in the order they came.
  std::vector<std::string> Targets() const;
  // A header of the last request for the path ("" when it had none); the name in any case.
  std::string LastHeader(const std::string& path, const std::string& name) const;
  // The method ("GET", "POST") and the body of the last request for the path.
  std::string LastMethod(const std::string& path) const;
  std::string LastBody(const std::string& path) const;
  // Stops listening: from then on a connection to the port is refused.
  void Close();

 private:
  static gboolean OnRun(GThreadedSocketService*, GSocketConnection*, GObject*, gpointer self);
  void Handle(GIOStream* stream);

  Kind kind_;
  GSocketService* service_ = nullptr;
  GTlsCertificate* certificate_ = nullptr;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> requests_;
  std::vector<std::string> targets_;
  std::map<std::string, std::map<std::string, std::string>> last_headers_;  // names in lower case
  std::map<std::string, std::pair<std::string, std::string>> last_method_and_body_;
};

}  // namespace zlv_test
