/*
 * Sorts load errors into a few kinds and words them for the user. ClassifyLoadError maps an
 * error's domain and code to a kind; FallsBackToHttp and DescribeLoadError then work from the kind
 * alone. Certificate problems take a separate path, from a set of flags straight to the wording.
 */
#include "safety/load_errors.h"

#include <gio/gio.h>

namespace zlv {

// Codes have meaning only within their domain, so each test checks the domain name first. An
// unknown pair ends as Other.
LoadErrorKind ClassifyLoadError(const std::string& domain, int code) {
  constexpr int kNetworkCancelled = 302;           // WebKitNetworkError
  constexpr int kInterruptedByPolicyChange = 102;  // WebKitPolicyError: became a download
  if (domain == "WebKitNetworkError" && code == kNetworkCancelled) return LoadErrorKind::Ignored;
  if (domain == "WebKitPolicyError" && code == kInterruptedByPolicyChange) return LoadErrorKind::Ignored;
  if (domain == "g-io-error-quark") {
    switch (code) {
      case G_IO_ERROR_CANCELLED: return LoadErrorKind::Ignored;
      case G_IO_ERROR_CONNECTION_REFUSED: return LoadErrorKind::Refused;
      case G_IO_ERROR_TIMED_OUT: return LoadErrorKind::TimedOut;
      case G_IO_ERROR_HOST_NOT_FOUND: return LoadErrorKind::NoSuchHost;
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE: return LoadErrorKind::NoNetwork;
      default: return LoadErrorKind::Other;
    }
  }
  if (domain == "g-resolver-error-quark") {
    // Only a definite "not found" blames the name; other resolver failures, such as a temporary
    // one, are put down to the network.
    return code == G_RESOLVER_ERROR_NOT_FOUND ? LoadErrorKind::NoSuchHost : LoadErrorKind::NoNetwork;
  }
  // Other TLS errors, a bad certificate among them, stay Other and so do not lead to a fallback to
  // plain HTTP.
  if (domain == "g-tls-error-quark" && (code == G_TLS_ERROR_NOT_TLS || code == G_TLS_ERROR_MISC))
    return LoadErrorKind::NotSecureServer;
  return LoadErrorKind::Other;
}

bool FallsBackToHttp(LoadErrorKind kind) {
  // These are failures that a plain HTTP attempt may get past. A missing host or network would
  // fail the same way again, so those kinds are left out.
  return kind == LoadErrorKind::Refused || kind == LoadErrorKind::TimedOut || kind == LoadErrorKind::NotSecureServer;
}

ErrorWording DescribeLoadError(LoadErrorKind kind, const std::string& host, const std::string& detail) {
  // Keeps the sentences whole without a host: "The page did not answer".
  const std::string h = host.empty() ? "The page" : host;
  switch (kind) {
    case LoadErrorKind::NoSuchHost:
      return {h + " cannot be found",
              "No server named " + h + " could be found. Check the address for typing mistakes."};
    case LoadErrorKind::Refused:
      return {h + " refused the connection",
              h + " is reachable but refused to connect. The site may be down, or it does not serve on this port."};
    case LoadErrorKind::TimedOut:
      return {h + " did not answer", h + " took too long to respond. It may be busy or down."};
    case LoadErrorKind::NoNetwork:
      return {h + " cannot be reached: no network",
              "This computer could not reach the network. Check the network connection."};
    case LoadErrorKind::NotSecureServer:
      return {h + " offers no secure connection", h + " did not answer with a secure (TLS) connection."};
    // Named instead of left to a default, so a compiler that checks switches can point out a new
    // kind without wording.
    case LoadErrorKind::Ignored:
    case LoadErrorKind::Other:
      break;
  }
  // A full stop is added to the detail, so it should come without one.
  return {h + " could not be loaded", detail.empty() ? "The page could not be loaded." : detail + "."};
}

// The flags are a bit mask and several may be set at once. Expired together with a bad identity
// gives "Its certificate belongs to another site. Its certificate has expired.", in the order of
// the add calls and not of the bits.
ErrorWording DescribeCertificateError(unsigned flags, const std::string& host) {
  std::string why;
  auto add = [&](unsigned bit, const char* text) {
    if (!(flags & bit)) return;
    if (!why.empty()) why += " ";
    why += text;
  };
  add(G_TLS_CERTIFICATE_UNKNOWN_CA, "Its certificate is not issued by an authority this computer trusts.");
  add(G_TLS_CERTIFICATE_BAD_IDENTITY, "Its certificate belongs to another site.");
  add(G_TLS_CERTIFICATE_NOT_ACTIVATED, "Its certificate is not valid yet.");
  add(G_TLS_CERTIFICATE_EXPIRED, "Its certificate has expired.");
  add(G_TLS_CERTIFICATE_REVOKED, "Its certificate has been revoked.");
  add(G_TLS_CERTIFICATE_INSECURE, "Its certificate uses an insecure algorithm.");
  // Reached when no flag is set or only ones without a sentence above, such as the generic error,
  // so the reason is never blank.
  if (why.empty()) why = "Its certificate could not be checked.";
  return {host + " is not trusted",
          host + " could not prove that it is " + host + ". " + why +
              " Someone may be trying to impersonate the site."};
}

}  // namespace zlv
