#pragma once
// Completes what a user typed into an address, the way an address bar does, and reads
// the parts of an address the browser shows or asks about.
#include <functional>
#include <optional>
#include <string>

namespace zlv {

// A user's home folder by the user's name; nullopt when there is no such user.
using HomeFolderOf = std::function<std::optional<std::string>(const std::string& user)>;
// The system's answer (the password database).
std::optional<std::string> SystemHomeFolder(const std::string& user);

// An absolute URI stays as it is, any blanks inside it encoded; a local path becomes a
// file:// URI ("~/" in the user's home, "~name/" in that user's); any other text is taken
// as a host (and path), credentials and all ("user:pass@host/"): a host on this machine
// or the private network gets "http://", any other "https://". Surrounding blanks are
// ignored; a text of blanks alone gives "about:blank".
std::string CompleteAddress(const std::string& typed,
                            const std::function<bool(const std::string&)>& path_exists,
                            const HomeFolderOf& homeOf = SystemHomeFolder);

// A path typed with "~" at its start, that start made the home folder it names ("~" and
// "~/" the user's own); nullopt for a user that does not exist, and for any other text.
std::optional<std::string> TildeExpanded(const std::string& path, const HomeFolderOf& homeOf = SystemHomeFolder);

// Blanks inside a text percent-encoded, as an address cannot hold them.
std::string BlanksEncoded(const std::string& text);

// An address given on the command line: a text without a scheme that names an existing
// file or folder, relative to `folder` unless it is absolute, becomes that file's file://
// URI, as a file manager hands it over; any other text stays as typed, to be completed
// like a typed address when it is opened. A text that is no UTF-8 and names no file is
// made valid, each bad byte a replacement character.
std::string CommandLineAddress(const std::string& text, const std::string& folder,
                               const std::function<bool(const std::string&)>& path_exists);

// localhost, loopback, private and link-local addresses: no certificate can vouch for them.
bool IsLocalHost(const std::string& host);

// The plain http:// form of an https:// address, for a typed address whose host offers no
// secure connection at all; nullopt for any other address.
std::optional<std::string> PlainHttpForm(const std::string& uri);

struct AddressParts {
  std::string scheme, user, host;
  bool hasPassword = false;
};
// nullopt when the text is no absolute URI.
std::optional<AddressParts> SplitAddress(const std::string& uri);

// The address with any password taken out of it ("http://user@host/"), for showing.
std::string WithoutPassword(const std::string& uri);

}  // namespace zlv
