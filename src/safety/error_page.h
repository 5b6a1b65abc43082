#pragma once
// The program's own page for a load that failed, a host that is not trusted, a page
// whose web process ended or an address that was a file to download.
#include <string>

namespace zlv {

enum class ErrorPageKind {
  LoadFailed,  // Try Again, and Back when there is a page to go back to
  Untrusted,   // as LoadFailed, with the plainly unsafe way on
  Stopped,     // the page's process ended: Refresh brings it back
  Downloading, // the address was a file, downloaded instead of shown: nothing to do here
};

struct ErrorPage {
  ErrorPageKind kind = ErrorPageKind::LoadFailed;
  std::string title;        // names the host and the problem; a stopped page has its own;
                            // for a download, the file's name
  std::string reason;       // plain words; for a stopped page, why it stopped
  std::string address;      // the address that failed, shown as it is
  std::string retryURI;     // Try Again loads it
  bool canGoBack = false;   // Back is offered
  std::string continueURI;  // Untrusted: the plainly unsafe way on, for this run only
  std::string host;
};

// The page's markup, from the template in the program's resources; every text escaped.
std::string ErrorPageHtml(const ErrorPage& page);

}  // namespace zlv
