/*
 * Limits each view to one open question of each kind and counts the requests refused meanwhile.
 * The state hangs on the view as object data, is made at the first question and is freed with the
 * view. A prompt can outlive it, so its answer checks a shared flag before touching the state. The
 * two query functions read the state without creating it.
 */
#include "safety/page_questions.h"

#include <array>
#include <memory>

#include "safety/page_prompt.h"

namespace zlv {
namespace {

constexpr const char kStateKey[] = "zelvane-page-questions";
// Must equal the number of PageQuestion values, which index the array directly.
constexpr size_t kKinds = 4;

struct Kind {
  bool waiting = false;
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
};

// Only a committed load lifts the refusal, so a load that fails earlier leaves it in place. A
// question still waiting goes on waiting across pages.
void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  for (Kind& k : static_cast<State*>(data)->kinds) k.noMore = false;
}

State& StateOf(WebKitWebView* view) {
  auto* state = static_cast<State*>(g_object_get_data(G_OBJECT(view), kStateKey));
  if (!state) {
    state = new State();
    g_object_set_data_full(G_OBJECT(view), kStateKey, state, [](gpointer p) {
      auto* s = static_cast<State*>(p);
      *s->alive = false;
      delete s;
    });
    // Connected only when the state is made, so each view has one handler.
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), state);
  }
  return *state;
}

std::string RefusedNote(int n) {
  return n == 1 ? "1 more request from this page was refused." : std::to_string(n) + " more requests from this page were refused.";
}

}  // namespace

void AskForPageOnce(WebKitWebView* view, PageQuestion kind, const std::string& title, const std::string& question,
                    const std::string& yes, const std::string& no, std::function<void(bool)> answer) {
  State& state = StateOf(view);
  Kind& k = state.kinds[static_cast<size_t>(kind)];
  // After "no more" there is no note to update, so only the counts grow. While a prompt waits, a
  // second refusal changes its note to "2 more requests from this page were refused."
  if (k.waiting || k.noMore) {
    ++k.refused;
    ++k.refusedInAll;
    state.lastRefused = g_get_monotonic_time();
    if (k.waiting && k.note.set) k.note.set(RefusedNote(k.refused));
    answer(false);
    return;
  }
  k.waiting = true;
  k.refused = 0;
  k.note = AskForPageQuietly(Glib::wrap(GTK_WIDGET(view)), title, question, yes, no,
                             [&k, alive = std::weak_ptr<bool>(state.alive), answer = std::move(answer)](bool y,
                                                                                                        bool noMore) {
                               // k points into the view's state, so it may be used only while that
                               // lives. The caller still gets its answer either way, which lets it
                               // release what it holds.
                               const auto living = alive.lock();
                               if (living && *living) {
                                 k.waiting = false;
                                 k.note = {};
                                 if (noMore) {
                                   k.noMore = true;
                                   k.refused = 0;
                                 }
                               }
                               answer(y);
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
