/*
 * Gives a web view the caller's commands for links, as context menu entries and, except in a
 * PageWindow, through certain clicks. AddLinkCommands attaches one Commands object to the view,
 * and the signal handlers and actions work from it. A menu entry carries the link as its action's
 * parameter, and OnActivate finds the command by the index stored on the action. OnDecidePolicy
 * runs the first command directly in place of the navigation. Both routes leave a link alone when
 * OpensElsewhere refuses it.
 */
#include "engine/link_commands.h"

#include <glib.h>

#include <memory>

#include "engine/link_rules.h"

namespace zlv {
namespace {

constexpr const char kCommandsKey[] = "zelvane-link-commands";
constexpr const char kIndexKey[] = "zelvane-link-command-index";

// Attached to the view as object data and deleted with it. actions[i] belongs to commands[i], so
// both lists must be replaced together.
struct Commands {
  std::vector<LinkCommand> commands;
  std::vector<GSimpleAction*> actions;  // one each, the link address as its parameter
  LinkCommandsIn where = LinkCommandsIn::Pane;

  ~Commands() { DropActions(); }
  void DropActions() {
    for (GSimpleAction* a : actions) {
      // A menu still holding an entry must not reach these commands once they are gone.
      g_signal_handlers_disconnect_by_data(a, this);
      g_object_unref(a);
    }
    actions.clear();
  }
};

std::string PageOf(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri ? uri : "";
}

void OnActivate(GSimpleAction* action, GVariant* parameter, gpointer data) {
  auto* c = static_cast<Commands*>(data);
  // Index 0 is stored as a null pointer and reads back as 0, so the first command needs no special
  // case.
  const auto index = GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(action), kIndexKey));
  if (!parameter || index >= c->commands.size()) return;
  const std::string uri = g_variant_get_string(parameter, nullptr);
  if (c->commands[index].run) c->commands[index].run(uri);
}

gboolean OnContextMenu(WebKitWebView* view, WebKitContextMenu* menu, WebKitHitTestResult* hit, gpointer data) {
  auto* c = static_cast<Commands*>(data);
  if (!webkit_hit_test_result_context_is_link(hit)) return FALSE;
  // Right after the engine's own "Open Link in New Window" (or in its place), or first
  // when it has none.
  int position = 0;
  const guint n = webkit_context_menu_get_n_items(menu);
  for (guint i = 0; i < n; ++i) {
    WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
    if (webkit_context_menu_item_get_stock_action(item) != WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW)
      continue;
    // With the engine's entry at index 2, a PageWindow removes it and the commands start at 2;
    // elsewhere it stays and they start at 3. The loop ends here, so the count read before the
    // removal is not used again.
    position = static_cast<int>(i);
    if (c->where == LinkCommandsIn::PageWindow)
      webkit_context_menu_remove(menu, item);
    else
      ++position;
    break;
  }
  const char* link = webkit_hit_test_result_get_link_uri(hit);
  if (!link || !OpensElsewhere(link, PageOf(view))) return FALSE;
  for (size_t i = 0; i < c->commands.size(); ++i) {
    WebKitContextMenuItem* item = webkit_context_menu_item_new_from_gaction(
        G_ACTION(c->actions[i]), c->commands[i].label.c_str(), g_variant_new_string(link));
    // Adding i keeps the commands in the caller's order: from position 3, two commands land at 3
    // and 4.
    webkit_context_menu_insert(menu, item, position + static_cast<int>(i));
  }
  return FALSE;  // the menu is shown as usual
}

// A link to a place within the page it is on.
bool SameDocument(const std::string& link, const std::string& page) {
  const size_t hash = link.find('#');
  return hash != std::string::npos && link.substr(0, hash) == page.substr(0, page.find('#'));
}

gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
  auto* c = static_cast<Commands*>(data);
  // The check for an empty list also guards the use of front() further down.
  if (c->where == LinkCommandsIn::PageWindow || c->commands.empty()) return FALSE;
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  // Navigations that are not link clicks, such as reloads and form submissions, stay with the
  // engine.
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) return FALSE;
  const guint button = webkit_navigation_action_get_mouse_button(action);
  const guint modifiers = webkit_navigation_action_get_modifiers(action);
  const bool middle = button == 2;
  const bool controlClick = button == 1 && (modifiers & GDK_CONTROL_MASK);
  // An ordinary click is taken over only in a FollowingPane, when it comes from the user, has no
  // Ctrl, Shift or Alt held and would navigate the view itself. Middle and Ctrl clicks count in
  // either kind of pane.
  const bool plainClick = c->where == LinkCommandsIn::FollowingPane && button == 1 &&
                          type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                          !(modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_ALT_MASK)) &&
                          webkit_navigation_action_is_user_gesture(action);
  if (!middle && !controlClick && !plainClick) return FALSE;
  const char* link = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (!link || !OpensElsewhere(link, PageOf(view))) return FALSE;
  // A plain click on a link within the page is left to the engine, which scrolls to the place; a
  // middle or Ctrl click on it still runs the command.
  if (plainClick && !middle && !controlClick && SameDocument(link, PageOf(view))) return FALSE;
  // Copied first, because the link text belongs to the navigation's request, and the command
  // should not depend on how long that lives.
  const std::string uri = link;
  webkit_policy_decision_ignore(decision);
  if (c->commands.front().run) c->commands.front().run(uri);
  return TRUE;
}

}  // namespace

void AddLinkCommands(WebKitWebView* view, std::vector<LinkCommand> commands, LinkCommandsIn where) {
  auto* c = static_cast<Commands*>(g_object_get_data(G_OBJECT(view), kCommandsKey));
  // The handlers are connected on the first call for a view; later calls just replace the
  // commands, so a menu does not get its entries twice.
  if (!c) {
    c = new Commands;
    g_object_set_data_full(G_OBJECT(view), kCommandsKey, c, [](gpointer p) { delete static_cast<Commands*>(p); });
    g_signal_connect(view, "context-menu", G_CALLBACK(OnContextMenu), c);
    g_signal_connect(view, "decide-policy", G_CALLBACK(OnDecidePolicy), c);
  }
  // The old actions go before the list is replaced, so that an entry in a menu still open cannot
  // use its old index to run a new command.
  c->DropActions();
  c->commands = std::move(commands);
  c->where = where;
  for (size_t i = 0; i < c->commands.size(); ++i) {
    const std::string name = "open-link-" + std::to_string(i);
    GSimpleAction* a = g_simple_action_new(name.c_str(), G_VARIANT_TYPE_STRING);
    g_object_set_data(G_OBJECT(a), kIndexKey, GSIZE_TO_POINTER(i));
    g_signal_connect(a, "activate", G_CALLBACK(OnActivate), c);
    // The reference from g_simple_action_new is kept here and given back in DropActions.
    c->actions.push_back(a);
  }
}

}  // namespace zlv
