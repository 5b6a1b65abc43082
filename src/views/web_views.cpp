/*
 * Supplies the engine with the program's page set-up: one factory prepares each view and returns a
 * hooks object that answers the engine's later questions about that page. Set-up attaches the
 * content filters, the page guard and Save As; the hooks then pass navigation, failures and
 * notices to a LoadGuard of their own and open new windows through OpenPopupWindow.
 */
#include "views/web_views.h"

#include <gtkmm/eventcontrollerfocus.h>

#include "blocking/content_filters.h"
#include "downloads/download_names.h"
#include "downloads/downloads.h"
#include "downloads/downloads_window.h"
#include "downloads/save_page.h"
#include "engine/page_hooks.h"
#include "engine/web_page.h"
#include "engine/web_session.h"
#include "options/internet_options.h"
#include "safety/load_guard.h"
#include "safety/page_guard.h"
#include "safety/page_questions.h"
#include "views/popup_window.h"

namespace zlv {
namespace {

class ProgramPage : public PageHooks {
 public:
  explicit ProgramPage(WebPage& page) : page_(page), guard_(page) {}

  std::string HomePage() override { return InternetOptions::Get().HomePageURI(); }
  bool DecideNavigation(WebKitPolicyDecision* decision, const std::string& uri) override {
    return guard_.DecideNavigation(decision, uri);
  }
  bool LoadFailed(const std::string& uri, const GError* error) override { return guard_.LoadFailed(uri, error); }
  bool CertificateFailed(const std::string& uri, GTlsCertificate* certificate, GTlsCertificateFlags errors) override {
    return guard_.CertificateFailed(uri, certificate, errors);
  }
  void ShowStopped(const std::string& uri, const std::string& why) override { guard_.ShowStopped(uri, why); }
  void ShowDownloading(const std::string& suggested, const std::string& uri) override {
    std::string name = suggested;
    if (name.empty()) {
      // The address's last part, as the engine names such a download.
      gchar* path = g_uri_unescape_string(uri.substr(0, uri.find_first_of("?#")).c_str(), nullptr);
      // The query was cut before unescaping, so an escaped question mark survives:
      // "/a%3Fb.txt?x=1" becomes "/a?b.txt". A malformed escape gives null, and SafeFileName then
      // gets an empty name.
      name = path ? path : "";
      g_free(path);
    }
    guard_.ShowDownloading(SafeFileName(name), uri);
  }
  bool KeepsAsking() override { return PageKeepsAsking(page_.view()); }
  WebKitWebView* OpenWindow(const std::vector<LinkCommand>& linkCommands) override {
    return OpenPopupWindow(page_.view(), linkCommands);
  }

 private:
  // Held by reference, and the guard is built on the same page, so the page must outlive its
  // hooks.
  WebPage& page_;
  LoadGuard guard_;
};

class ProgramPages : public PageFactory {
 public:
  void BeforeFirstView() override {
    HandleDownloads(SharedNetworkSession());
    // Read and applied to the engine before any view shows a page.
    InternetOptions::Get();
  }

  std::unique_ptr<PageHooks> SetUp(WebPage& page) override {
    WebKitWebView* view = page.view();
    ContentFilters::Get().Attach(view);
    GuardPage(view);
    OfferSaveAs(view);
    // Nothing can be typed into a page before it has the keyboard.
    auto focus = Gtk::EventControllerFocus::create();
    // Fires on each entry of the focus, so PageMayBeTyped is called again whenever the page
    // regains the keyboard.
    focus->signal_enter().connect([] { PageMayBeTyped(); });
    page.widget().add_controller(focus);
    return std::make_unique<ProgramPage>(page);
  }
};

}  // namespace

void InstallWebViews() {
  // Static because the engine is handed its address; a repeated call passes the same object.
  static ProgramPages pages;
  SetPageFactory(&pages);
  DownloadsWindow::Listen();
}

}  // namespace zlv
