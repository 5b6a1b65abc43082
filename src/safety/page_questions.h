#pragma once
// The questions a page makes the program ask (may it download, sign in, use the camera,
// send a form again): one of each kind at a time per page, so no page can pile them up.
#include <webkit/webkit.h>

#include <functional>
#include <string>

namespace zlv {

enum class PageQuestion { Download, SignIn, Permission, Resend };

// Asks over the view's window, without taking the keyboard. While a question of that
// kind from the view waits, or after the user chose "Don't allow more from this page"
// (until the view's next page), the request is refused at once and counted, never
// queued: `answer` then runs with false before this returns.
void AskForPageOnce(WebKitWebView* view, PageQuestion kind, const std::string& title, const std::string& question,
                    const std::string& yes, const std::string& no, std::function<void(bool)> answer);

// The view's page had a request refused in the last moments: it keeps asking, and what
// it starts next may cancel a load the user asked for.
bool PageKeepsAsking(WebKitWebView* view);

// How many requests of that kind the view's pages had refused so, for the notes and tests.
int RefusedPageQuestions(WebKitWebView* view, PageQuestion kind);

}  // namespace zlv
