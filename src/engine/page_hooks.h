#pragma once
// What the layers above the engine add to its pages: the program's guards, its error
// pages and questions, the downloads and options, the home page and the windows a page
// opens. The engine declares the hooks and calls them where those layers decide; the
// view factory (views/) fills them in, once, before the first page.
#include <webkit/webkit.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/link_commands.h"

namespace zlv {

class WebPage;

// One page's hooks; they live as long as their page.
class PageHooks {
 public:
  virtual ~PageHooks() = default;
  // The address Home loads.
  virtual std::string HomePage() = 0;
  // A navigation the page is about to make; true when the hooks took the decision
  // (ignored it, or asked the user first).
  virtual bool DecideNavigation(WebKitPolicyDecision* decision, const std::string& uri) = 0;
  // A load failed, or its host showed a certificate that is not trusted; true when the
  // hooks answered it with a page of their own or another load.
  virtual bool LoadFailed(const std::string& uri, const GError* error) = 0;
  virtual bool CertificateFailed(const std::string& uri, GTlsCertificate* certificate,
                                 GTlsCertificateFlags errors) = 0;
  // The page's web process is gone, for that reason: the view would stay blank.
  virtual void ShowStopped(const std::string& uri, const std::string& why) = 0;
  // The address typed or chosen in a view with nothing to show is a file it cannot show,
  // downloaded instead: the view would stay blank. `suggested`: the server's name for
  // it, or "".
  virtual void ShowDownloading(const std::string& suggested, const std::string& uri) = 0;
  // The page had requests refused in the last moments: it keeps asking, and what it
  // starts next may cancel a load the user asked for.
  virtual bool KeepsAsking() = 0;
  // A page's new window on a user's click, with these link commands; null refuses it.
  virtual WebKitWebView* OpenWindow(const std::vector<LinkCommand>& linkCommands) = 0;
};

// The program's side of every page.
class PageFactory {
 public:
  virtual ~PageFactory() = default;
  // Once, before the engine makes its first view.
  virtual void BeforeFirstView() = 0;
  // Sets a new page's view up (before it loads anything) and gives the page's hooks.
  virtual std::unique_ptr<PageHooks> SetUp(WebPage& page) = 0;
};

// Installed by the view factory; a page made before it goes without the program's guards.
void SetPageFactory(PageFactory* factory);

}  // namespace zlv
