#include "safety/page_questions.h"

#include <array>
#include <memory>
#include <vector>

#include "engine/page_gestures.h"
#include "platform/caption_text.h"
#include "safety/page_prompt.h"

namespace zlv {
namespace {

constexpr const char kStateKey[] = "zelvane-page-questions";
// Must equal the number of PageQuestion values, which index the array directly.
constexpr size_t kKinds = 4;

struct Kind {
  bool waiting = false;
  bool closing = false;  // taken away because its page went
  bool noMore = false;  // until the view's next page
  int refused = 0;      // while this question waits, or since "no more"
  int refusedInAll = 0;
  PagePromptNote note;
};

// A page refused this recently is still at it.
constexpr gint64 kKeepsAskingUs = 2 * G_USEC_PER_SEC;

struct State {
  std::array<Kind, kKinds> kinds;
  gint64 lastRefused = 0;
  // Answers can come after the view is gone.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  WebKitScriptDialog* scriptDialog = nullptr;
  // The site's sign-in that waits, and its question.
  WebKitAuthenticationRequest* signIn = nullptr;
  PagePromptNote signInPrompt;
};

// The sign-in is over: answered, cancelled by the engine, or its page gone. Its question
// goes, answered no if it still waits.
void DropSignIn(State& s) {
  if (!s.signIn) return;
  WebKitAuthenticationRequest* request = s.signIn;
  s.signIn = nullptr;
  g_signal_handlers_disconnect_by_data(request, &s);
  auto prompt = std::move(s.signInPrompt);
  s.signInPrompt = {};
  if (prompt.close) prompt.close();
  g_object_unref(request);
}

// The engine draws its script dialog inside the view; once the script has its answer,
// any of the dialog's buttons only takes the drawing away.
void TakeAwayDrawnDialog(GtkWidget* view) {
  for (GtkWidget* c = gtk_widget_get_first_child(view); c; c = gtk_widget_get_next_sibling(c)) {
    if (g_strcmp0(G_OBJECT_TYPE_NAME(c), "WebKitScriptDialogImpl") != 0) continue;
    std::vector<GtkWidget*> stack = {c};
    while (!stack.empty()) {
      GtkWidget* w = stack.back();
      stack.pop_back();
      if (GTK_IS_BUTTON(w)) {
        gtk_widget_activate(w);
        return;
      }
      for (GtkWidget* k = gtk_widget_get_first_child(w); k; k = gtk_widget_get_next_sibling(k)) stack.push_back(k);
    }
  }
}

// Everything the page asked and still waits for is answered no and closed.
void CloseAll(WebKitWebView* view, State& s) {
  for (Kind& k : s.kinds)
    if (k.waiting && k.note.close) {
      k.closing = true;
      auto close = k.note.close;
      close();
      k.closing = false;
    }
  if (s.scriptDialog) {
    WebKitScriptDialog* dialog = s.scriptDialog;
    s.scriptDialog = nullptr;
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM || type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
      webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
    webkit_script_dialog_close(dialog);
    webkit_script_dialog_unref(dialog);
    if (view) TakeAwayDrawnDialog(GTK_WIDGET(view));
  }
  if (s.signIn) {
    WebKitAuthenticationRequest* request = WEBKIT_AUTHENTICATION_REQUEST(g_object_ref(s.signIn));
    DropSignIn(s);
    webkit_authentication_request_cancel(request);
    g_object_unref(request);
  }
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* state = static_cast<State*>(data);
  // A new page: the old one's questions go with it.
  CloseAll(view, *state);
  for (Kind& k : state->kinds) k.noMore = false;
}

void OnProcessEnded(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer data) {
  CloseAll(view, *static_cast<State*>(data));
}

gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  auto* s = static_cast<State*>(data);
  if (s->scriptDialog) webkit_script_dialog_unref(s->scriptDialog);
  s->scriptDialog = webkit_script_dialog_ref(dialog);
  return FALSE;  // the engine shows it
}

std::string SignInQuestion(WebKitAuthenticationRequest* request) {
  std::string where = webkit_authentication_request_get_host(request);
  if (const guint port = webkit_authentication_request_get_port(request)) where += ":" + std::to_string(port);
  std::string question = webkit_authentication_request_is_for_proxy(request)
                             ? "The proxy " + where + " asks you to sign in."
                             : Isolated(where) + " asks you to sign in.";
  const char* realm = webkit_authentication_request_get_realm(request);
  // The site's own words, set apart from ours.
  if (realm && *realm) question += " The site says: \u201c" + Isolated(realm) + "\u201d.";
  if (webkit_authentication_request_is_retry(request)) question += " The user name or password was not accepted.";
  return question;
}

// Our own question in a window of its own, in place of the engine's sheet, which is
// drawn inside the view and does not fit a short pane. One at a time per page: a page
// asking again meanwhile is refused.
gboolean OnAuthenticate(WebKitWebView* view, WebKitAuthenticationRequest* request, gpointer data) {
  auto* s = static_cast<State*>(data);
  if (s->signIn) {
    webkit_authentication_request_cancel(request);
    return TRUE;
  }
  s->signIn = WEBKIT_AUTHENTICATION_REQUEST(g_object_ref(request));
  // Given up by the engine (the view went on to another load): the question goes.
  g_signal_connect(request, "cancelled", G_CALLBACK(+[](WebKitAuthenticationRequest*, gpointer data) {
                     DropSignIn(*static_cast<State*>(data));
                   }),
                   s);
  std::string user;
  if (WebKitCredential* proposed = webkit_authentication_request_get_proposed_credential(request)) {
    if (const char* name = webkit_credential_get_username(proposed)) user = name;
    webkit_credential_free(proposed);
  }
  const char* uri = webkit_web_view_get_uri(view);
  const bool asked = uri && UserAsked(view, uri);
  s->signInPrompt = AskToSignIn(Glib::wrap(GTK_WIDGET(view)), SignInQuestion(request), user, asked,
                                [s, alive = std::weak_ptr<bool>(s->alive)](std::optional<SignIn> given) {
                                  const auto living = alive.lock();
                                  if (!living || !*living || !s->signIn) return;
                                  WebKitAuthenticationRequest* r = WEBKIT_AUTHENTICATION_REQUEST(g_object_ref(s->signIn));
                                  s->signInPrompt = {};
                                  DropSignIn(*s);
                                  if (given) {
                                    // Kept for this run only, never written anywhere.
                                    WebKitCredential* credential =
                                        webkit_credential_new(given->user.c_str(), given->password.c_str(),
                                                              WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
                                    webkit_authentication_request_authenticate(r, credential);
                                    webkit_credential_free(credential);
                                  } else {
                                    // On without credentials: the site's own page for a refusal shows.
                                    webkit_authentication_request_authenticate(r, nullptr);
                                  }
                                  g_object_unref(r);
                                });
  return TRUE;
}

State& StateOf(WebKitWebView* view) {
  auto* state = static_cast<State*>(g_object_get_data(G_OBJECT(view), kStateKey));
  if (!state) {
    state = new State();
    g_object_set_data_full(G_OBJECT(view), kStateKey, state, [](gpointer p) {
      auto* s = static_cast<State*>(p);
      *s->alive = false;
      CloseAll(nullptr, *s);
      delete s;
    });
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), state);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(OnProcessEnded), state);
  }
  return *state;
}

std::string RefusedNote(int n) {
  return n == 1 ? "1 more request from this page was refused." : std::to_string(n) + " more requests from this page were refused.";
}

}  // namespace

void WatchPageQuestions(WebKitWebView* view) {
  State& state = StateOf(view);
  g_signal_connect(view, "script-dialog", G_CALLBACK(OnScriptDialog), &state);
  g_signal_connect(view, "authenticate", G_CALLBACK(OnAuthenticate), &state);
}

void AskForPageOnce(WebKitWebView* view, PageQuestion kind, const std::string& title, const std::string& question,
                    const std::string& yes, const std::string& no,
                    std::function<void(bool, bool)> answer) {
  State& state = StateOf(view);
  Kind& k = state.kinds[static_cast<size_t>(kind)];
  if (k.waiting || k.noMore) {
    ++k.refused;
    ++k.refusedInAll;
    state.lastRefused = g_get_monotonic_time();
    if (k.waiting && k.note.set) k.note.set(RefusedNote(k.refused));
    answer(false, false);
    return;
  }
  k.waiting = true;
  k.refused = 0;
  // A "no" to what the page itself wants holds until it navigates; a sign-in is the
  // user's own address, which the user may try again.
  const bool noHolds = kind == PageQuestion::Permission || kind == PageQuestion::Download;
  k.note = AskForPageQuietly(Glib::wrap(GTK_WIDGET(view)), title, question, yes, no,
                             [&k, noHolds, alive = std::weak_ptr<bool>(state.alive),
                              answer = std::move(answer)](bool y, bool noMore) {
                               const auto living = alive.lock();
                               const bool byUser = living && *living && !k.closing;
                               if (living && *living) {
                                 k.waiting = false;
                                 k.note = {};
                                 if (byUser && (noMore || (!y && noHolds))) {
                                   k.noMore = true;
                                   k.refused = 0;
                                 }
                               }
                               answer(y, byUser);
                             });
}

bool PageKeepsAsking(WebKitWebView* view) {
  auto* state = static_cast<State*>(g_object_get_data(G_OBJECT(view), kStateKey));
  // A zero time means nothing was refused yet. A refusal 1.5 seconds ago counts, one exactly 2
  // seconds ago does not.
  return state && state->lastRefused && g_get_monotonic_time() - state->lastRefused < kKeepsAskingUs;
}

int RefusedPageQuestions(WebKitWebView* view, PageQuestion kind) {
  auto* state = static_cast<State*>(g_object_get_data(G_OBJECT(view), kStateKey));
  return state ? state->kinds[static_cast<size_t>(kind)].refusedInAll : 0;
}

}  // namespace zlv
