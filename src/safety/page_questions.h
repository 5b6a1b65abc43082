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
// or answered a permission or a download no (until the view's next page), the request
// is refused at once and counted, never queued: `answer` then runs with false before
// this returns. A question whose page goes is answered false. `byUser`: the answer is
// the user's, not one given because the page went or asked too often.
void AskForPageOnce(WebKitWebView* view, PageQuestion kind, const std::string& title, const std::string& question,
                    const std::string& yes, const std::string& no,
                    std::function<void(bool yes, bool byUser)> answer);

// From now on the view's sites ask to sign in through our question (one at a time,
// taking the keyboard only for an address the user asked for), and its script dialogs
// (which the engine draws in the view) and sign-ins are closed with their page, as its
// questions are: when another page commits in the view, when its web process ends and
// when the view goes, everything the page asked is answered no and taken away. Once,
// for every view of the program.
void WatchPageQuestions(WebKitWebView* view);

// The view's page had a request refused in the last moments: it keeps asking, and what
// it starts next may cancel a load the user asked for.
bool PageKeepsAsking(WebKitWebView* view);

// How many requests of that kind the view's pages had refused so, for the notes and tests.
int RefusedPageQuestions(WebKitWebView* view, PageQuestion kind);

}  // namespace zlv
