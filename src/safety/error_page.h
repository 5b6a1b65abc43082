#pragma once
// The program's own page for a load that failed or a host that is not trusted.
#include <string>

namespace zlv {

struct ErrorPage {
  std::string title;        // names the host and the problem
  std::string reason;       // plain words
  std::string address;      // the address that failed, shown as it is
  std::string retryURI;     // Try Again loads it
  bool canGoBack = false;   // Back is offered
  std::string continueURI;  // when set: the plainly unsafe way on, for this run only
  std::string host;
};

// The page's markup, from the template in the program's resources; every text escaped.
std::string ErrorPageHtml(const ErrorPage& page);

}  // namespace zlv
