/*
 * Checks the path from an engine error to the words shown to the user. ClassifyLoadError turns a
 * domain and code into a kind, FallsBackToHttp decides from the kind whether plain HTTP is tried,
 * and DescribeLoadError words it for a host. Certificate problems take a separate way, from a set
 * of flags straight to wording.
 */
#include "safety/load_errors.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(LoadErrors, EngineErrorsMapToWhatTheUserIsTold) {
  // A code has meaning only within its domain, so each row gives both. The domain is the text of
  // the GLib error quark.
  const struct {
    const char* domain;
    int code;
    LoadErrorKind kind;
    bool fallsBack;
  } cases[] = {
      {"g-io-error-quark", G_IO_ERROR_CONNECTION_REFUSED, LoadErrorKind::Refused, true},
      {"g-io-error-quark", G_IO_ERROR_TIMED_OUT, LoadErrorKind::TimedOut, true},
      {"g-io-error-quark", G_IO_ERROR_HOST_NOT_FOUND, LoadErrorKind::NoSuchHost, false},
      {"g-io-error-quark", G_IO_ERROR_NETWORK_UNREACHABLE, LoadErrorKind::NoNetwork, false},
      {"g-io-error-quark", G_IO_ERROR_CANCELLED, LoadErrorKind::Ignored, false},
      {"g-io-error-quark", G_IO_ERROR_FAILED, LoadErrorKind::Other, false},
      {"g-resolver-error-quark", G_RESOLVER_ERROR_NOT_FOUND, LoadErrorKind::NoSuchHost, false},
      {"g-resolver-error-quark", G_RESOLVER_ERROR_TEMPORARY_FAILURE, LoadErrorKind::NoNetwork, false},
      {"g-tls-error-quark", G_TLS_ERROR_NOT_TLS, LoadErrorKind::NotSecureServer, true},
      {"g-tls-error-quark", G_TLS_ERROR_BAD_CERTIFICATE, LoadErrorKind::Other, false},
      {"WebKitNetworkError", 302, LoadErrorKind::Ignored, false},
      {"WebKitPolicyError", 102, LoadErrorKind::Ignored, false},
      {"WebKitNetworkError", 399, LoadErrorKind::Other, false},
      {"", 0, LoadErrorKind::Other, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.domain) + " " + std::to_string(c.code));
    EXPECT_EQ(ClassifyLoadError(c.domain, c.code), c.kind);
    // Takes the expected kind, not the classified one, so a wrong classification does not also
    // fail here.
    EXPECT_EQ(FallsBackToHttp(c.kind), c.fallsBack);
  }
}

TEST(LoadErrors, WordingNamesTheHost) {
  // NoNetwork and Ignored are left out, so this test demands no host in their titles.
  for (LoadErrorKind kind : {LoadErrorKind::NoSuchHost, LoadErrorKind::Refused, LoadErrorKind::TimedOut,
                             LoadErrorKind::NotSecureServer, LoadErrorKind::Other}) {
    const ErrorWording w = DescribeLoadError(kind, "shop.example", "");
    EXPECT_NE(w.title.find("shop.example"), std::string::npos) << w.title;
    EXPECT_FALSE(w.reason.empty());
  }
  EXPECT_EQ(DescribeLoadError(LoadErrorKind::Refused, "h", "").title, "h refused the connection");
}

TEST(LoadErrors, CertificateWordingListsEachProblem) {
  // The flags are a bit mask, and each set bit must add its own phrase; revoked is not set and
  // must stay out. With no bit set the reason still says something.
  const ErrorWording w =
      DescribeCertificateError(G_TLS_CERTIFICATE_UNKNOWN_CA | G_TLS_CERTIFICATE_EXPIRED, "bank.example");
  EXPECT_EQ(w.title, "bank.example is not trusted");
  EXPECT_NE(w.reason.find("not issued by an authority"), std::string::npos);
  EXPECT_NE(w.reason.find("expired"), std::string::npos);
  EXPECT_EQ(w.reason.find("revoked"), std::string::npos);
  EXPECT_NE(DescribeCertificateError(0, "x").reason.find("could not be checked"), std::string::npos);
}

}  // namespace
}  // namespace zlv
