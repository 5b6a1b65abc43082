#pragma once
// What a page does when a load fails, a host is not trusted, an address carries a
// password or the page's process ends: the program's own pages and questions instead of
// the engine's bare ones. One for each page.
#include <webkit/webkit.h>

#include <memory>
#include <string>

namespace zlv {

class WebPage;

class LoadGuard {
 public:
  explicit LoadGuard(WebPage& page) : page_(page) {}
  ~LoadGuard();
  LoadGuard(const LoadGuard&) = delete;
  LoadGuard& operator=(const LoadGuard&) = delete;

  // Each true when the guard took the matter over (see PageHooks).
  bool DecideNavigation(WebKitPolicyDecision* decision, const std::string& uri);
  bool LoadFailed(const std::string& uri, const GError* error);
  bool CertificateFailed(const std::string& uri, GTlsCertificate* certificate, GTlsCertificateFlags errors);
  void ShowStopped(const std::string& uri, const std::string& why);
  // The view, which had nothing to show, got a file to download: our page says so.
  void ShowDownloading(const std::string& name, const std::string& uri);

 private:
  bool AskBeforeSendingCredentials(WebKitPolicyDecision* decision, const std::string& uri);

  WebPage& page_;
  std::string approved_credentials_;  // the address with a password the user let through
  struct Exemption {                  // a certificate the user may let through for this run
    std::string token, uri, host;
    GTlsCertificate* certificate = nullptr;
  } exemption_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for answers that come later
};

}  // namespace zlv
