#pragma once
// What a failed load means to the person who asked for it: pure rules from the engine's
// error to a kind, and from a kind to plain words.
#include <string>

namespace zlv {

enum class LoadErrorKind {
  Ignored,          // stopped by the user, or turned into a download: no error page
  NoSuchHost,
  Refused,
  TimedOut,
  NoNetwork,
  NotSecureServer,  // the host answers, but not with TLS
  Other,
};

// `domain` is the error domain's name, as the engine gives it.
LoadErrorKind ClassifyLoadError(const std::string& domain, int code);

// A typed https:// address whose host offers no secure connection at all is tried over
// plain http; a bad certificate or an unknown host never is.
bool FallsBackToHttp(LoadErrorKind kind);

struct ErrorWording {
  std::string title;   // names the host and the problem: the pane's title panel shows it
  std::string reason;  // one or two plain sentences
};
ErrorWording DescribeLoadError(LoadErrorKind kind, const std::string& host, const std::string& detail);

// The certificate's problems (GTlsCertificateFlags bits) in plain words.
ErrorWording DescribeCertificateError(unsigned flags, const std::string& host);

}  // namespace zlv
