// What a pane does when a load fails, a host is not trusted, or an address carries a
// password: our own pages and questions instead of the engine's bare ones.
#include <glib.h>

#include "engine/address.h"
#include "downloads/downloads.h"
#include "safety/error_page.h"
#include "safety/load_errors.h"
#include "safety/page_questions.h"
#include "engine/web_page.h"
#include "engine/web_session.h"

namespace zlv {
namespace {

// The start of the link offered on the certificate page: OnTlsFailed appends a fresh token to it,
// and OnDecidePolicy looks for the two together.
constexpr const char kContinuePath[] = "/.zelvane-continue-";

std::string HostOf(const std::string& uri) {
  auto parts = SplitAddress(uri);
  return parts ? parts->host : "";
}

// Our page in place of the failed one; the view keeps the failed address, so the load
// counts as done and Refresh tries it again.
void ShowErrorPage(WebKitWebView* view, const ErrorWording& words, const std::string& failing,
                   const std::string& host, const std::string& continueURI) {
  ErrorPage page;
  page.title = words.title;
  page.reason = words.reason;
  page.address = WithoutPassword(failing);
  page.retryURI = failing;
  page.canGoBack = webkit_web_view_can_go_back(view);
  page.continueURI = continueURI;
  page.host = host;
  webkit_web_view_load_alternate_html(view, ErrorPageHtml(page).c_str(), failing.c_str(), nullptr);
}

}  // namespace

gboolean WebPage::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self) {
  auto* b = static_cast<WebPage*>(self);
  const std::string failing = uri ? uri : "";
  const LoadErrorKind kind = ClassifyLoadError(g_quark_to_string(error->domain), error->code);
  // FALSE leaves the failure to WebKit's own handling, and https_first_ stays as it was.
  if (kind == LoadErrorKind::Ignored) return FALSE;
  // An address recorded as tried over https first gets a second try over http. The record is
  // cleared before that load, so a failure there ends on the error page instead of in another
  // attempt.
  if (failing == b->https_first_ && FallsBackToHttp(kind)) {
    b->https_first_.clear();
    if (auto plain = PlainHttpForm(failing)) {
      b->user_load_pending_ = true;
      NoteUserAsked(b->view_, *plain);
      webkit_web_view_load_uri(b->view_, plain->c_str());
      return TRUE;
    }
  }
  b->https_first_.clear();
  const std::string host = HostOf(failing);
  b->error_page_next_ = true;
  ShowErrorPage(b->view_, DescribeLoadError(kind, host, error->message ? error->message : ""), failing, host, "");
  return TRUE;
}

gboolean WebPage::OnTlsFailed(WebKitWebView*, gchar* uri, GTlsCertificate* certificate,
                                 GTlsCertificateFlags errors, gpointer self) {
  auto* b = static_cast<WebPage*>(self);
  const std::string failing = uri ? uri : "";
  b->https_first_.clear();
  const std::string host = HostOf(failing);
  auto parts = SplitAddress(failing);
  // The way on is an address only this page knows; another page cannot take it.
  gchar* token = g_uuid_string_random();
  // One exemption is held at a time: a new failure releases the old certificate and replaces the
  // token, so the link on an earlier page no longer matches. The certificate belongs to the
  // signal's caller, hence the reference taken here.
  if (b->exemption_.certificate) g_object_unref(b->exemption_.certificate);
  b->exemption_ = {token, failing, host, G_TLS_CERTIFICATE(g_object_ref(certificate))};
  g_free(token);
  const std::string origin = failing.substr(0, failing.find('/', failing.find("://") + 3));
  b->error_page_next_ = true;
  ShowErrorPage(b->view_, DescribeCertificateError(errors, host), failing, host,
                origin + kContinuePath + b->exemption_.token);
  return TRUE;
}

gboolean WebPage::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
  auto* b = static_cast<WebPage*>(self);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The mark counts for one navigation: it is read and cleared together, so that a link followed
  // later does not pass for an address the user entered.
  const bool userAsked = b->user_load_pending_;
  b->user_load_pending_ = false;
  if (userAsked) NoteUserAsked(b->view_, uri);

  Exemption& ex = b->exemption_;
  if (ex.certificate && uri.find(kContinuePath + ex.token) != std::string::npos) {
    webkit_policy_decision_ignore(decision);
    // Let through for this run only: the network session keeps it in memory.
    webkit_network_session_allow_tls_certificate_for_host(SharedNetworkSession(), ex.certificate, ex.host.c_str());
    // Copied first, because ex refers to the member about to be emptied. Emptying it makes the
    // link work once.
    const std::string target = ex.uri;
    g_object_unref(ex.certificate);
    ex = {};
    b->LoadUserAddress(target);
    return TRUE;
  }
  return b->AskBeforeSendingCredentials(decision, uri);
}

bool WebPage::AskBeforeSendingCredentials(WebKitPolicyDecision* decision, const std::string& uri) {
  auto parts = SplitAddress(uri);
  // The approved address has to pass here: loading it brings it through OnDecidePolicy again,
  // which would otherwise repeat the question.
  if (!parts || (parts->user.empty() && !parts->hasPassword) || uri == approved_credentials_) return false;
  webkit_policy_decision_ignore(decision);
  const std::string question = "Sign in to " + parts->host + (parts->user.empty() ? "" : " as \u201c" + parts->user + "\u201d") +
                               "? The address carries a user name" + (parts->hasPassword ? " and a password" : "") +
                               " that will be sent to " + parts->host + ".";
  // The navigation is already dropped, so Cancel needs no more work and Sign In starts a new load.
  // The answer may come after the pane is gone, so the weak pointer is tested before any member is
  // touched.
  AskForPageOnce(view_, PageQuestion::SignIn, "Sign in", question, "Sign In", "Cancel",
                 [this, alive = std::weak_ptr<bool>(alive_), uri](bool send) {
                   if (!send || alive.expired()) return;
                   approved_credentials_ = uri;
                   LoadUserAddress(uri);
                 });
  return true;
}

}  // namespace zlv
