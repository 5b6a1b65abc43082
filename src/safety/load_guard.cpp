/*
 * Decides what a page shows or asks when a navigation or load needs more than the engine's own
 * handling. Failures become an ErrorPage handed to the page together with an address. A
 * certificate failure also stores an exemption, whose random token is part of the Continue link;
 * DecideNavigation recognises that token, allows the certificate for the host and loads the
 * address again. Addresses with a user name or password are held back until the user agrees, and
 * then loaded anew.
 */
#include "safety/load_guard.h"

#include <glib.h>

#include "engine/address.h"
#include "engine/web_page.h"
#include "engine/web_session.h"
#include "safety/error_page.h"
#include "safety/load_errors.h"
#include "safety/page_questions.h"

namespace zlv {
namespace {

constexpr const char kContinuePath[] = "/.zelvane-continue-";

// An address that cannot be split gives "".
std::string HostOf(const std::string& uri) {
  auto parts = SplitAddress(uri);
  return parts ? parts->host : "";
}

// Our page in place of the failed one; the view keeps the failed address, so the load
// counts as done and Refresh tries it again.
void ShowErrorPage(WebPage& page, ErrorPageKind kind, const ErrorWording& words, const std::string& failing,
                   const std::string& host, const std::string& continueURI) {
  ErrorPage e;
  e.kind = kind;
  e.title = words.title;
  e.reason = words.reason;
  // The address shown has its password taken out, while the retry link keeps the whole address, so
  // that it loads exactly what failed.
  e.address = WithoutPassword(failing);
  e.retryURI = failing;
  e.canGoBack = webkit_web_view_can_go_back(page.view());
  e.continueURI = continueURI;
  e.host = host;
  page.ShowOwnPage(ErrorPageHtml(e), failing);
}

}  // namespace

LoadGuard::~LoadGuard() {
  if (exemption_.certificate) g_object_unref(exemption_.certificate);
}

bool LoadGuard::LoadFailed(const std::string& failing, const GError* error) {
  const LoadErrorKind kind = ClassifyLoadError(g_quark_to_string(error->domain), error->code);
  // False leaves the matter to the caller; the later paths return true because something has been
  // loaded or shown instead.
  if (kind == LoadErrorKind::Ignored) return false;
  // Plain http is tried before an error page is made; only if the page declines does the failure
  // get shown.
  if (FallsBackToHttp(kind) && page_.TryPlainHttp(failing)) return true;
  const std::string host = HostOf(failing);
  ShowErrorPage(page_, ErrorPageKind::LoadFailed, DescribeLoadError(kind, host, error->message ? error->message : ""),
                failing, host, "");
  return true;
}

bool LoadGuard::CertificateFailed(const std::string& failing, GTlsCertificate* certificate,
                                  GTlsCertificateFlags errors) {
  const std::string host = HostOf(failing);
  // The way on is an address only this page knows; another page cannot take it.
  gchar* token = g_uuid_string_random();
  // One exemption is kept at a time: a new failure replaces the token, so an earlier Continue link
  // no longer matches. The certificate gets a reference of its own because it is used only when
  // the link is followed.
  if (exemption_.certificate) g_object_unref(exemption_.certificate);
  exemption_ = {token, failing, host, G_TLS_CERTIFICATE(g_object_ref(certificate))};
  g_free(token);
  const std::string origin = failing.substr(0, failing.find('/', failing.find("://") + 3));
  ShowErrorPage(page_, ErrorPageKind::Untrusted, DescribeCertificateError(errors, host), failing, host,
                origin + kContinuePath + exemption_.token);
  return true;
}

void LoadGuard::ShowStopped(const std::string& uri, const std::string& why) {
  ErrorPage e;
  e.kind = ErrorPageKind::Stopped;
  e.address = WithoutPassword(uri);
  e.reason = why;
  page_.ShowOwnPage(ErrorPageHtml(e), uri);
}

void LoadGuard::ShowDownloading(const std::string& name, const std::string& uri) {
  ErrorPage e;
  e.kind = ErrorPageKind::Downloading;
  e.title = name;
  e.address = WithoutPassword(uri);
  // Not at the file's address: a Refresh, or the pages kept for the next start, would
  // download it again.
  page_.ShowOwnPage(ErrorPageHtml(e), "about:blank");
}

bool LoadGuard::DecideNavigation(WebKitPolicyDecision* decision, const std::string& uri) {
  Exemption& ex = exemption_;
  if (ex.certificate && uri.find(kContinuePath + ex.token) != std::string::npos) {
    // The Continue address is only a signal to the guard, so its navigation is dropped and the
    // stored address is loaded in its place.
    webkit_policy_decision_ignore(decision);
    // Let through for this run only: the network session keeps it in memory.
    webkit_network_session_allow_tls_certificate_for_host(SharedNetworkSession(), ex.certificate, ex.host.c_str());
    // Copied out first, because clearing the exemption empties the stored address. The clearing
    // also makes the link work only once.
    const std::string target = ex.uri;
    g_object_unref(ex.certificate);
    ex = {};
    page_.LoadUserAddress(target);
    return true;
  }
  return AskBeforeSendingCredentials(decision, uri);
}

bool LoadGuard::AskBeforeSendingCredentials(WebKitPolicyDecision* decision, const std::string& uri) {
  auto parts = SplitAddress(uri);
  // Only the very address last approved passes without a question; another path on the same host,
  // or another user name, asks again.
  if (!parts || (parts->user.empty() && !parts->hasPassword) || uri == approved_credentials_) return false;
  webkit_policy_decision_ignore(decision);
  const std::string question = "Sign in to " + parts->host + (parts->user.empty() ? "" : " as \u201c" + parts->user + "\u201d") +
                               "? The address carries a user name" + (parts->hasPassword ? " and a password" : "") +
                               " that will be sent to " + parts->host + ".";
  // The navigation is already refused by now, so Cancel needs no further step. The answer may come
  // after the guard is gone, so alive_ is tested before any member is used.
  AskForPageOnce(page_.view(), PageQuestion::SignIn, "Sign in", question, "Sign In", "Cancel",
                 [this, alive = std::weak_ptr<bool>(alive_), uri](bool send, bool) {
                   if (!send || alive.expired()) return;
                   // Must be set before the load: that navigation comes through DecideNavigation
                   // again and would otherwise raise the same question.
                   approved_credentials_ = uri;
                   page_.LoadUserAddress(uri);
                 });
  return true;
}

}  // namespace zlv
