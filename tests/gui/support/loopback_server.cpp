/*
 * Answers HTTP requests from the tests on a loopback port and records what was asked. The
 * constructor binds and starts a threaded GIO socket service; accepting needs the main context to
 * run, while OnRun and Handle work on the service's own threads. Handle reads a request, records
 * it under mutex_, copies the answer registered through Serve and writes it with the lock
 * released. The getters take the same lock, so a test can ask while requests are being served.
 */
#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/gui_test.h"

namespace zlv_test {
namespace {

// One certificate for 127.0.0.1 per test run, made with openssl; nothing trusts it.
GTlsCertificate* SelfSignedCertificate() {
  // Built on first use and kept for the whole process, so TLS servers share it and hold only a
  // borrowed pointer. A failure is reported once, and the null result is kept as well.
  static GTlsCertificate* certificate = [] {
    const std::string dir = MakeTempFolder("tls");
    const std::string key = dir + "/key.pem", cert = dir + "/cert.pem";
    RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert, "-days",
                "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    GError* error = nullptr;
    GTlsCertificate* c = g_tls_certificate_new_from_files(cert.c_str(), key.c_str(), &error);
    if (!c) ADD_FAILURE() << "no test certificate: " << (error ? error->message : "");
    g_clear_error(&error);
    return c;
  }();
  return certificate;
}

std::string Lower(std::string s) {
  for (char& c : s) c = g_ascii_tolower(c);
  return s;
}

// The request's header lines, by name in lower case.
std::map<std::string, std::string> Headers(const std::string& request) {
  std::map<std::string, std::string> out;
  // The first line break ends the request line, so that line is skipped; an empty line ends the
  // loop. "Host: a" is stored as "host" with the value "a", a line without a colon is dropped, and
  // a repeated name keeps its last value.
  for (size_t at = request.find("\r\n"); at != std::string::npos;) {
    const size_t start = at + 2, end = request.find("\r\n", start);
    if (end == std::string::npos || end == start) break;
    const std::string line = request.substr(start, end - start);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      const size_t value = line.find_first_not_of(' ', colon + 1);
      out[Lower(line.substr(0, colon))] = value == std::string::npos ? "" : line.substr(value);
    }
    at = end;
  }
  return out;
}

}  // namespace

LoopbackServer::LoopbackServer(Kind kind) : kind_(kind) {
  if (kind_ == Kind::Https) certificate_ = SelfSignedCertificate();
  service_ = g_threaded_socket_service_new(8);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  // Port 0 lets the system pick a free port, and the listener hands back the address really bound
  // in got. If binding fails, port_ stays 0.
  GSocketAddress* want = g_inet_socket_address_new(loopback, 0);
  GSocketAddress* got = nullptr;
  if (g_socket_listener_add_address(G_SOCKET_LISTENER(service_), want, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP,
                                    nullptr, &got, nullptr)) {
    port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(got));
    g_object_unref(got);
  }
  g_object_unref(want);
  g_object_unref(loopback);
  // The handler is in place before the service starts, so no connection is accepted without it.
  g_signal_connect(service_, "run", G_CALLBACK(OnRun), this);
  g_socket_service_start(service_);
}

LoopbackServer::~LoopbackServer() {
  Close();
  g_object_unref(service_);
}

void LoopbackServer::Close() {
  g_socket_service_stop(service_);
  g_socket_listener_close(G_SOCKET_LISTENER(service_));
}

// Handle looks answers up without the query, so the path must have none. Serving a path again
// replaces its answer for later requests.
void LoopbackServer::Serve(const std::string& path, Answer answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[path] = std::move(answer);
}

std::string LoopbackServer::URI(const std::string& path) const {
  return std::string(kind_ == Kind::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackServer::LastHeader(const std::string& path, const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = last_headers_.find(path);
  if (it == last_headers_.end()) return "";
  auto h = it->second.find(Lower(name));
  return h == it->second.end() ? "" : h->second;
}

std::string LoopbackServer::LastMethod(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = last_method_and_body_.find(path);
  return it == last_method_and_body_.end() ? "" : it->second.first;
}

std::string LoopbackServer::LastBody(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = last_method_and_body_.find(path);
  return it == last_method_and_body_.end() ? "" : it->second.second;
}

std::vector<std::string> LoopbackServer::Targets() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return targets_;
}

int LoopbackServer::Requests(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

gboolean LoopbackServer::OnRun(GThreadedSocketService*, GSocketConnection* connection, GObject*, gpointer self) {
  auto* server = static_cast<LoopbackServer*>(self);
  if (server->kind_ == Kind::Http) {
    server->Handle(G_IO_STREAM(connection));
    return TRUE;
  }
  GIOStream* tls = g_tls_server_connection_new(G_IO_STREAM(connection), server->certificate_, nullptr);
  if (!tls) return TRUE;
  // A failed handshake never reaches Handle, so it leaves no request recorded.
  if (g_tls_connection_handshake(G_TLS_CONNECTION(tls), nullptr, nullptr)) server->Handle(tls);
  g_io_stream_close(tls, nullptr, nullptr);
  g_object_unref(tls);
  return TRUE;
}

// Reads one request (line, headers and body) and writes its answer; the connection then
// closes.
void LoopbackServer::Handle(GIOStream* stream) {
  GInputStream* in = g_io_stream_get_input_stream(stream);
  std::string request;
  char buffer[4096];
  // A read may end anywhere, so the pieces are joined until the blank line is in, and the last
  // piece may already hold the start of the body. If the client closes or a read fails first,
  // nothing is recorded.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const gssize n = g_input_stream_read(in, buffer, sizeof buffer, nullptr, nullptr);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return;
  // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, giving the target "/a?x=1" and the path
  // "/a".
  const std::string target = request.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string path = target.substr(0, target.find('?'));
  const auto headers = Headers(request);
  // Read whole, or the close would reset the connection under the answer.
  std::string body = request.substr(request.find("\r\n\r\n") + 4);
  const auto length = headers.find("content-length");
  const size_t want = length == headers.end() ? 0 : std::strtoul(length->second.c_str(), nullptr, 10);
  while (body.size() < want && want < 1 << 20) {
    const gssize n = g_input_stream_read(in, buffer, sizeof buffer, nullptr, nullptr);
    if (n <= 0) break;
    body.append(buffer, static_cast<size_t>(n));
  }
  Answer answer{"<!DOCTYPE html><title>Not found</title>Not found", "text/html", {}, 404};
  {
    // Recorded before the answer goes out, so a client that has its answer is already counted.
    // Paths without a registered answer are counted too and get the 404.
    std::lock_guard<std::mutex> lock(mutex_);
    ++requests_[path];
    targets_.push_back(target);
    last_headers_[path] = headers;
    last_method_and_body_[path] = {request.substr(0, sp1), body};
    if (auto it = answers_.find(path); it != answers_.end()) answer = it->second;
  }
  // Content-Length is taken from the body itself, so a registered answer need not list it.
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " Answer\r\nContent-Type: " + answer.type +
                     "\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n";
  for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  GOutputStream* out = g_io_stream_get_output_stream(stream);
  g_output_stream_write_all(out, head.data(), head.size(), nullptr, nullptr, nullptr);
  g_output_stream_write_all(out, answer.body.data(), answer.body.size(), nullptr, nullptr, nullptr);
  g_output_stream_flush(out, nullptr, nullptr);
}

}  // namespace zlv_test
