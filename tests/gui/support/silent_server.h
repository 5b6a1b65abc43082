/*
 * Binds a loopback port, gives it out through URI, and parks accepted connections in a list until
 * destruction closes them. Accepting runs from the GLib main loop.
 */
#pragma once
// A loopback server for window tests that takes connections and never answers, so a
// page stays loading until it is stopped.
#include <gio/gio.h>

#include <string>
#include <vector>

namespace zlv_test {

class SilentServer {
 public:
  SilentServer() {
    service_ = g_socket_service_new();
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    // Port 0 lets the system pick a free one, read back from the bound address; port_ stays 0 if
    // binding fails.
    GSocketAddress* want = g_inet_socket_address_new(loopback, 0);
    GSocketAddress* got = nullptr;
    if (g_socket_listener_add_address(G_SOCKET_LISTENER(service_), want, G_SOCKET_TYPE_STREAM,
                                      G_SOCKET_PROTOCOL_TCP, nullptr, &got, nullptr)) {
      port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(got));
      g_object_unref(got);
    }
    g_object_unref(want);
    g_object_unref(loopback);
    g_signal_connect(service_, "incoming", G_CALLBACK(OnIncoming), this);
    g_socket_service_start(service_);
  }
  ~SilentServer() {
    // Stopping only ends accepting, so the listening socket is closed separately.
    g_socket_service_stop(service_);
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    for (GSocketConnection* c : held_) {
      g_io_stream_close(G_IO_STREAM(c), nullptr, nullptr);
      g_object_unref(c);
    }
    g_object_unref(service_);
  }
  std::string URI() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  static gboolean OnIncoming(GSocketService*, GSocketConnection* c, GObject*, gpointer self) {
    // The service drops its reference once the handler returns; this extra one keeps the
    // connection open.
    static_cast<SilentServer*>(self)->held_.push_back(G_SOCKET_CONNECTION(g_object_ref(c)));
    return TRUE;
  }
  GSocketService* service_ = nullptr;
  int port_ = 0;
  std::vector<GSocketConnection*> held_;
};

}  // namespace zlv_test
