/*
 * Builds the options window's four tabs and keeps their controls and the shared options in step.
 * Control runs in a circle: a control's handler calls Edit, directly or through a Use... method
 * that first checks typed text, Edit hands a changed copy of the options to InternetOptions, and
 * Show puts the values that hold back into the controls. The flag showing_ breaks that circle
 * while Show itself moves controls. Show also runs on InternetOptions' change signal, so a change
 * made elsewhere appears here too. Deleting browsing data and choosing a download folder go
 * through dialogs that answer later, in a response handler.
 */
#include "options/frm_options.h"

#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/grid.h>
#include <gtkmm/shortcutcontroller.h>

#include "options/browsing_data.h"
#include "options/engine_options.h"
#include "options/internet_options.h"
#include "platform/window_frame.h"
#include "platform/our_window.h"

namespace zlv {
namespace {

constexpr int kGap = 6;

// The text is put into Pango markup unescaped, so a heading with "&" or "<" must be written as
// "&amp;" or "&lt;". The label is managed: the container it is appended to owns it, which is why a
// plain reference can be returned.
Gtk::Label& Heading(const char* text) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(std::string("<b>") + text + "</b>");
  label->set_halign(Gtk::Align::START);
  label->set_margin_top(kGap * 2);
  return *label;
}

Gtk::Box& Page() {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, kGap);
  box->set_margin(18);
  // Must follow set_margin, which sets all four sides and would put the top back to 18.
  box->set_margin_top(6);
  return *box;
}

// Radio choices: one group, each indented under its heading.
void Group(Gtk::Box& page, std::initializer_list<std::pair<Gtk::CheckButton*, const char*>> choices) {
  // The first button leads and the later ones join its group; joining is what makes GTK draw check
  // buttons as radios and clear the others when one is set. With a single choice nothing would
  // join, and it would stay a plain check box.
  Gtk::CheckButton* first = nullptr;
  for (auto [button, caption] : choices) {
    button->set_label(caption);
    button->set_use_underline(true);
    button->set_margin_start(12);
    if (first)
      button->set_group(*first);
    else
      first = button;
    page.append(*button);
  }
}

// A button with an access key in its caption.
void Command(Gtk::Button& button, const char* caption, const std::function<void()>& action) {
  button.set_label(caption);
  button.set_use_underline(true);
  button.signal_clicked().connect(action);
}

// The label starts hidden and takes no room until Say gives it a text. Its margin of 36 lines it
// up with the typed row above it.
void ErrorLabel(Gtk::Label& label) {
  label.add_css_class("error");
  label.set_halign(Gtk::Align::START);
  label.set_wrap(true);
  label.set_xalign(0);
  label.set_margin_start(36);
  label.set_visible(false);
}

// A typed address under its choice: the entry, the button that uses it, and the line
// that says why it was refused.
void TypedAddressRow(Gtk::Box& page, Gtk::Entry& entry, const char* placeholder, Gtk::Button& use,
                     const char* caption, Gtk::Label& error, const std::function<void()>& action) {
  auto* typed = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, kGap);
  typed->set_margin_start(36);
  entry.set_hexpand(true);
  entry.set_placeholder_text(placeholder);
  typed->append(entry);
  Command(use, caption, action);
  typed->append(use);
  page.append(*typed);
  ErrorLabel(error);
  page.append(error);
  // Enter in the box runs the same action as the button, so both ways pass the same check.
  entry.signal_activate().connect(action);
}

// An empty text also hides the label, so Say(label, "") is how a message is taken away.
void Say(Gtk::Label& label, const std::string& text) {
  label.set_text(text);
  label.set_visible(!text.empty());
}

}  // namespace

// The pages are built before the first Show, because set_active on one radio clears the others
// only once Group has joined them. Both callbacks are kept and called only when the user confirms
// deleting the browsing data, so what they refer to must still exist then.
frmOptions::frmOptions(Gtk::Window& owner, std::function<std::vector<WebBrowser*>()> panes,
                       std::function<void()> clearHistory)
    : panes_(std::move(panes)), clear_history_(std::move(clearHistory)) {
  set_title("Internet Options");
  set_name("frmOptions");
  set_transient_for(owner);
  CentreOverOwner(*this);
  set_modal(false);
  // Closing only hides the window: the object, its signal connection and any text typed but not
  // yet used stay for the next time it is presented.
  set_hide_on_close(true);
  set_default_size(500, -1);

  auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
  pages.set_margin(12);
  pages.set_margin_bottom(0);
  pages.append_page(BuildGeneral(), "General");
  pages.append_page(BuildPrivacy(), "Privacy");
  pages.append_page(BuildConnections(), "Connections");
  pages.append_page(BuildSearch(), "Search and History");
  pages.set_vexpand(true);
  frame->append(pages);

  Command(cmdClose, "_Close", [this] { close(); });
  cmdClose.set_halign(Gtk::Align::END);
  cmdClose.set_margin(12);
  frame->append(cmdClose);
  set_child(*frame);

  OurWindow(*this);

  Show();
  // The first Show above fills the controls; from here each change signal refreshes them. The
  // connection is kept so that the destructor can end it.
  changed_ = InternetOptions::Get().signal_changed().connect([this] { Show(); });
}

// The connected lambda holds a bare this, which sigc++ does not track; left connected, the next
// change of the options would call Show on a destroyed window.
frmOptions::~frmOptions() { changed_.disconnect(); }

Gtk::Box& frmOptions::BuildGeneral() {
  Gtk::Box& page = Page();
  page.append(Heading("Home page"));
  Group(page, {{&optHomeStart, "The built-in _start page"}, {&optHomeBlank, "A _blank page"},
               {&optHomeAddress, "This _address:"}});
  TypedAddressRow(page, txtHomeAddress, "https://example.com/", cmdHomeAddress, "_Use this address", lblHomeError,
                  [this] { UseTypedHome(); });

  // Choosing another radio emits toggled twice, once from the button switched off and once from
  // the one switched on. Testing get_active lets only the latter write, so going from the start
  // page to a blank page makes one Edit, with HomePage::Blank.
  optHomeStart.signal_toggled().connect([this] {
    if (optHomeStart.get_active()) Edit([](EngineOptions& o) { o.home = HomePage::StartPage; });
  });
  optHomeBlank.signal_toggled().connect([this] {
    if (optHomeBlank.get_active()) Edit([](EngineOptions& o) { o.home = HomePage::Blank; });
  });
  // Needs its own test of showing_, since the one in Edit would come too late: UseTypedHome checks
  // the text first, and could show an error and take the focus while Show is merely setting this
  // radio.
  optHomeAddress.signal_toggled().connect([this] {
    if (optHomeAddress.get_active() && !showing_) UseTypedHome();
  });

  page.append(Heading("When Zelvane starts, show"));
  Group(page, {{&optStartHome, "The _home page in both panes"},
               {&optStartLast, "The pages each pane showed at the _last close"}});
  optStartHome.signal_toggled().connect([this] {
    if (optStartHome.get_active()) Edit([](EngineOptions& o) { o.atStart = AtStart::HomePage; });
  });
  optStartLast.signal_toggled().connect([this] {
    if (optStartLast.get_active()) Edit([](EngineOptions& o) { o.atStart = AtStart::LastPages; });
  });

  page.append(Heading("Spelling"));
  chkSpellChecking.set_label("Check spelling as you _type");
  chkSpellChecking.set_use_underline(true);
  chkSpellChecking.set_margin_start(12);
  chkSpellChecking.set_tooltip_text("In the text fields of pages, in the languages of your desktop");
  // A check box has no partner to report for it, so both directions are written, without the
  // get_active test that the radios need.
  chkSpellChecking.signal_toggled().connect([this] {
    const bool on = chkSpellChecking.get_active();
    Edit([on](EngineOptions& o) { o.spellChecking = on; });
  });
  page.append(chkSpellChecking);

  page.append(Heading("Browsing data"));
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, kGap * 2);
  row->set_margin_start(12);
  Command(cmdDeleteData, "_Delete browsing data...", [this] { AskDeleteData(); });
  row->append(cmdDeleteData);
  lblDeleteData.add_css_class("dim-label");
  row->append(lblDeleteData);
  page.append(*row);
  return page;
}

Gtk::Box& frmOptions::BuildPrivacy() {
  Gtk::Box& page = Page();
  page.append(Heading("Cookies"));
  Group(page, {{&optCookiesAlways, "Accept cookies from _every site"},
               {&optCookiesVisited, "Accept cookies from _visited sites only"},
               {&optCookiesNever, "_Never accept cookies"}});
  const std::pair<Gtk::CheckButton*, CookiePolicy> cookies[] = {{&optCookiesAlways, CookiePolicy::Always},
                                                               {&optCookiesVisited, CookiePolicy::VisitedOnly},
                                                               {&optCookiesNever, CookiePolicy::Never}};
  for (auto [button, policy] : cookies) {
    // The button and the policy are captured by value, because the handler runs long after this
    // loop and its array are gone.
    button->signal_toggled().connect([this, button, policy] {
      if (button->get_active()) Edit([policy](EngineOptions& o) { o.cookies = policy; });
    });
  }

  page.append(Heading("JavaScript"));
  chkJavaScript.set_label("_Run JavaScript on pages");
  chkJavaScript.set_use_underline(true);
  chkJavaScript.set_margin_start(12);
  chkJavaScript.signal_toggled().connect([this] {
    const bool on = chkJavaScript.get_active();
    Edit([on](EngineOptions& o) { o.javaScript = on; });
  });
  page.append(chkJavaScript);

  page.append(Heading("Ads and trackers"));
  chkBlockAds.set_label("_Block ads and trackers");
  chkBlockAds.set_use_underline(true);
  chkBlockAds.set_margin_start(12);
  chkBlockAds.signal_toggled().connect([this] {
    const bool on = chkBlockAds.get_active();
    Edit([on](EngineOptions& o) { o.blockAds = on; });
  });
  page.append(chkBlockAds);
  auto* lists = Gtk::make_managed<Gtk::Label>("With the _lists at these addresses (the engine's content-blocker format):");
  lists->set_use_underline(true);
  lists->set_mnemonic_widget(txtFilterLists);
  lists->set_halign(Gtk::Align::START);
  lists->set_wrap(true);
  lists->set_xalign(0);
  lists->set_margin_start(36);
  page.append(*lists);
  // The default list's address is only the placeholder here, visible while the box is empty; it is
  // not text that UseFilterLists would read.
  TypedAddressRow(page, txtFilterLists, kEasyListAddress, cmdFilterLists, "Use these _lists", lblFilterListsError,
                  [this] { UseFilterLists(); });

  page.append(Heading("Downloads"));
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, kGap);
  row->set_margin_start(12);
  auto* caption = Gtk::make_managed<Gtk::Label>("Save downloads in:");
  row->append(*caption);
  // Shortened in the middle, a long path still shows where it starts and its last folder; Show
  // puts the whole path in the tooltip.
  lblDownloadFolder.set_ellipsize(Pango::EllipsizeMode::MIDDLE);
  lblDownloadFolder.set_hexpand(true);
  lblDownloadFolder.set_xalign(0);
  lblDownloadFolder.set_selectable(true);
  row->append(lblDownloadFolder);
  page.append(*row);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, kGap);
  buttons->set_margin_start(12);
  Command(cmdDownloadFolder, "C_hange...", [this] { PickDownloadFolder(); });
  // An empty downloadFolder means the default one. The Show at the end of Edit then greys this
  // button, as there is no folder of the user's own left to drop.
  Command(cmdDownloadDefault, "Use the _default folder",
          [this] { Edit([](EngineOptions& o) { o.downloadFolder.clear(); }); });
  cmdDownloadDefault.set_tooltip_text("The download folder of your desktop");
  buttons->append(cmdDownloadFolder);
  buttons->append(cmdDownloadDefault);
  page.append(*buttons);
  return page;
}

Gtk::Box& frmOptions::BuildConnections() {
  Gtk::Box& page = Page();
  page.append(Heading("Proxy"));
  Group(page, {{&optProxySystem, "Use the _system's proxy settings"},
               {&optProxyNone, "_No proxy"},
               {&optProxyManual, "_Manual proxy:"}});
  optProxySystem.signal_toggled().connect([this] {
    if (optProxySystem.get_active()) Edit([](EngineOptions& o) { o.proxy = ProxyMode::System; });
  });
  optProxyNone.signal_toggled().connect([this] {
    if (optProxyNone.get_active()) Edit([](EngineOptions& o) { o.proxy = ProxyMode::None; });
  });
  // As with the home address, showing_ is tested here because UseManualProxy checks the three
  // boxes and may show an error before it reaches Edit.
  optProxyManual.signal_toggled().connect([this] {
    if (optProxyManual.get_active() && !showing_) UseManualProxy();
  });

  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_margin_start(36);
  grid->set_row_spacing(kGap);
  grid->set_column_spacing(kGap);
  auto label = [](const char* text, Gtk::Widget& target) {
    auto* l = Gtk::make_managed<Gtk::Label>(text, true);
    l->set_xalign(0);
    l->set_mnemonic_widget(target);
    return l;
  };
  txtProxyHost.set_hexpand(true);
  txtProxyHost.set_placeholder_text("proxy.example.com");
  txtProxyPort.set_width_chars(6);
  txtProxyPort.set_max_width_chars(6);
  // Five characters hold the highest port, 65535, but also 99999, and the input purpose below is
  // only a hint to input methods that does not stop letters. ParseProxyPort decides what is
  // accepted.
  txtProxyPort.set_max_length(5);
  txtProxyPort.set_input_purpose(Gtk::InputPurpose::DIGITS);
  txtProxyPort.set_placeholder_text("8080");
  txtProxyBypass.set_placeholder_text("localhost, 127.0.0.1, *.example.com");
  grid->attach(*label("H_ost:", txtProxyHost), 0, 0);
  grid->attach(txtProxyHost, 1, 0);
  grid->attach(*label("_Port:", txtProxyPort), 2, 0);
  grid->attach(txtProxyPort, 3, 0);
  grid->attach(*label("No proxy _for:", txtProxyBypass), 0, 1);
  // Spans three columns, so the box reaches under the host, the port's label and the port.
  grid->attach(txtProxyBypass, 1, 1, 3, 1);
  page.append(*grid);
  Command(cmdProxyApply, "_Use this proxy", [this] { UseManualProxy(); });
  cmdProxyApply.set_halign(Gtk::Align::START);
  cmdProxyApply.set_margin_start(36);
  page.append(cmdProxyApply);
  ErrorLabel(lblProxyError);
  page.append(lblProxyError);
  // Enter in any of the three boxes applies all of them together, as the button does.
  for (Gtk::Entry* e : {&txtProxyHost, &txtProxyPort, &txtProxyBypass})
    e->signal_activate().connect([this] { UseManualProxy(); });
  return page;
}

// Puts the values that hold into the controls of every tab. Setting a control emits the same
// signals as a click, so everything that moves one must stay between the two settings of showing_;
// a return in between would leave the flag on, and Edit would then ignore every choice. Error
// labels are left alone, which lets a refusal call Say first and Show afterwards.
void frmOptions::Show() {
  const EngineOptions& o = InternetOptions::Get().Values();
  showing_ = true;
  (o.home == HomePage::StartPage ? optHomeStart : o.home == HomePage::Blank ? optHomeBlank : optHomeAddress)
      .set_active(true);
  // What the user is typing stays; an empty box shows the address kept.
  if (txtHomeAddress.get_text().empty()) txtHomeAddress.set_text(o.homeAddress);
  (o.atStart == AtStart::HomePage ? optStartHome : optStartLast).set_active(true);
  (o.cookies == CookiePolicy::Always        ? optCookiesAlways
   : o.cookies == CookiePolicy::VisitedOnly ? optCookiesVisited
                                            : optCookiesNever)
      .set_active(true);
  chkJavaScript.set_active(o.javaScript);
  chkBlockAds.set_active(o.blockAds);
  if (!txtFilterLists.has_focus()) {
    std::string joined;
    // The blank goes only before the second and later addresses: two lists a and b give "a b", a
    // form that ParseFilterLists divides again.
    for (const std::string& a : o.filterLists) joined += (joined.empty() ? "" : " ") + a;
    txtFilterLists.set_text(joined);
  }
  chkSpellChecking.set_active(o.spellChecking);
  // Shows the folder in use rather than o.downloadFolder, which is empty while the default holds.
  const std::string folder = DownloadFolderPath();
  lblDownloadFolder.set_text(folder);
  lblDownloadFolder.set_tooltip_text(folder);
  cmdDownloadDefault.set_sensitive(!o.downloadFolder.empty());
  (o.proxy == ProxyMode::System ? optProxySystem : o.proxy == ProxyMode::None ? optProxyNone : optProxyManual)
      .set_active(true);
  // The three boxes are filled together or not at all, so a half-typed proxy is never mixed with
  // the stored one. With no host stored they stay empty; otherwise the default port would appear
  // as "0".
  if (txtProxyHost.get_text().empty() && txtProxyPort.get_text().empty() && txtProxyBypass.get_text().empty() &&
      !o.proxyHost.empty()) {
    txtProxyHost.set_text(o.proxyHost);
    txtProxyPort.set_text(std::to_string(o.proxyPort));
    txtProxyBypass.set_text(JoinBypassHosts(o.proxyBypass));
  }
  // Has to come before showing_ is cleared, since it moves radios and the history days as well.
  ShowSearch(o);
  showing_ = false;
}

// The one way from this window to the options. The change is made to a copy, called before Edit
// returns, so callers may capture their locals by reference. Starting from the current values
// keeps every option that the change does not touch.
void frmOptions::Edit(const std::function<void(EngineOptions&)>& change) {
  // Without this, a control set by Show would come back here, save a choice the user never made
  // and call Show again from inside itself.
  if (showing_) return;
  EngineOptions next = InternetOptions::Get().Values();
  change(next);
  // A choice that holds answers any earlier refusal.
  Say(lblHomeError, "");
  Say(lblProxyError, "");
  Say(lblSearchError, "");
  InternetOptions::Get().Change(next);
  Show();  // also when nothing changed: a refused choice goes back to what holds
}

// Called by the radio, the button and Enter. On a refusal the options stay untouched: Show moves
// the radio back to the stored choice but leaves a non-empty box alone, so the user can correct
// the text, and the focus goes there.
void frmOptions::UseTypedHome() {
  const Checked home = CheckHomeAddress(txtHomeAddress.get_text(), [](const std::string& path) {
    return g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
  });
  if (!home.ok()) {
    Say(lblHomeError, home.error);
    Show();
    txtHomeAddress.grab_focus();
    return;
  }
  // The full address replaces what was typed. It has to be set here, because Show fills this box
  // only when it is empty.
  txtHomeAddress.set_text(home.value);
  Edit([&](EngineOptions& o) {
    o.home = HomePage::Address;
    o.homeAddress = home.value;
  });
}

// All or nothing: one bad address refuses the whole text, and the lists in use stay. No Show is
// needed then, as no radio has moved, and the text remains to be corrected.
void frmOptions::UseFilterLists() {
  const auto lists = ParseFilterLists(txtFilterLists.get_text());
  if (!lists) {
    Say(lblFilterListsError, "Each list is an http, https or file address; divide them by blanks.");
    return;
  }
  // Edit clears the messages for the home page, the proxy and the search, but not this one.
  Say(lblFilterListsError, "");
  Edit([&](EngineOptions& o) { o.filterLists = *lists; });
}

// All three boxes are checked before anything is stored, so a good host is not kept beside a bad
// port. Only the first fault is named, in the order host, port, bypass: with a bad host and port
// "0", the user reads about the host first.
void frmOptions::UseManualProxy() {
  const Checked host = CheckProxyHost(txtProxyHost.get_text());
  const std::optional<int> port = ParseProxyPort(txtProxyPort.get_text());
  const auto bypass = ParseBypassHosts(txtProxyBypass.get_text());
  const std::string error = !host.ok()  ? host.error
                            : !port     ? std::string("The port is a number from 1 to 65535.")
                            : !bypass   ? std::string("\"No proxy for\" takes host names and addresses, separated by commas.")
                                        : std::string();
  // Past this point the error is empty, which means that port and bypass both hold a value; the
  // dereferences below rely on it.
  if (!error.empty()) {
    Say(lblProxyError, error);
    Show();
    return;
  }
  Edit([&](EngineOptions& o) {
    o.proxy = ProxyMode::Manual;
    o.proxyHost = host.value;
    o.proxyPort = *port;
    o.proxyBypass = *bypass;
  });
}

// Returns as soon as the dialog is shown; the work happens in the response handler. The dialog is
// a member because it must outlive this call.
void frmOptions::AskDeleteData() {
  confirm_ = std::make_unique<Gtk::MessageDialog>(*this, "Delete browsing data?", false, Gtk::MessageType::WARNING,
                                                  Gtk::ButtonsType::NONE, true);
  confirm_->set_secondary_text(
      "This deletes, for every site:\n"
      "\u2022 cookies and site data (sign-ins and what sites stored on this computer),\n"
      "\u2022 the cache of pages and pictures,\n"
      "\u2022 the back and forward history of both panes, and the pages kept for the next start,\n"
      "\u2022 the history of the pages visited.\n\n"
      "The pages shown now stay open and load again. This cannot be undone.");
  confirm_->add_button("_Cancel", Gtk::ResponseType::CANCEL);
  confirm_->add_button("_Delete", Gtk::ResponseType::ACCEPT)->add_css_class("destructive-action");
  // Enter cancels, so deleting takes a deliberate choice of the other button.
  confirm_->set_default_response(Gtk::ResponseType::CANCEL);
  confirm_->signal_response().connect([this](int response) {
    confirm_->hide();
    // Any other response, such as closing the dialog by its frame, counts as Cancel.
    if (response == Gtk::ResponseType::ACCEPT) {
      Say(lblDeleteData, "Deleting...");
      // Stays off until the completion callback turns it on again, so a second deletion cannot be
      // started from here while one is running.
      cmdDeleteData.set_sensitive(false);
      clear_history_();
      // The panes are asked for now, not when the window was built, so the list is the current
      // one. Deletion may end after this window is gone; track_obj ties the callback to the
      // window's life, so it then does nothing.
      DeleteBrowsingData(panes_(), sigc::track_obj(
                                       [this] {
                                         Say(lblDeleteData, "Browsing data deleted.");
                                         cmdDeleteData.set_sensitive(true);
                                       },
                                       *this));
    }
    // The dialog is still emitting the response that runs this lambda, and destroying it here
    // would destroy the lambda too. The idle call frees it once the emission is over, unless the
    // window has gone first.
    Glib::signal_idle().connect_once(sigc::track_obj([this] { confirm_.reset(); }, *this));
  });
  confirm_->present();
}

// The chooser is held in chooser_ because GTK keeps no reference of its own to a native dialog; a
// local one would vanish when this method returns, before the user has answered.
void frmOptions::PickDownloadFolder() {
  chooser_ = Gtk::FileChooserNative::create("Save Downloads In", *this, Gtk::FileChooser::Action::SELECT_FOLDER,
                                            "_Select", "_Cancel");
  chooser_->set_modal(true);
  chooser_->set_current_folder(Gio::File::create_for_path(DownloadFolderPath()));
  chooser_->signal_response().connect([this](int response) {
    if (response == Gtk::ResponseType::ACCEPT) {
      if (auto file = chooser_->get_file()) {
        // The path is empty for a place without a local one, such as some network folders; such a
        // pick is dropped and the old folder stays.
        const std::string path = file->get_path();
        if (!path.empty() && g_path_is_absolute(path.c_str()))
          Edit([&](EngineOptions& o) { o.downloadFolder = path; });
      }
    }
  });
  chooser_->show();
}

Gtk::Box& frmOptions::BuildSearch() {
  Gtk::Box& page = Page();
  page.append(Heading("Words typed in a navigate box are searched with"));
  Group(page, {{&optSearchDuckDuckGo, "_DuckDuckGo"},
               {&optSearchGoogle, "_Google"},
               {&optSearchBing, "_Bing"},
               {&optSearchStartpage, "S_tartpage"},
               {&optSearchOwn, "This search _address (%s stands for the words):"}});
  // The user's own address is left out: it cannot be stored by a click alone, but must first pass
  // the check in UseTypedSearch.
  const std::pair<Gtk::CheckButton*, SearchEngine> named[] = {{&optSearchDuckDuckGo, SearchEngine::DuckDuckGo},
                                                              {&optSearchGoogle, SearchEngine::Google},
                                                              {&optSearchBing, SearchEngine::Bing},
                                                              {&optSearchStartpage, SearchEngine::Startpage}};
  for (auto [button, engine] : named) {
    button->signal_toggled().connect([this, button, engine] {
      if (button->get_active()) Edit([engine](EngineOptions& o) { o.search = engine; });
    });
  }
  optSearchOwn.signal_toggled().connect([this] {
    if (optSearchOwn.get_active() && !showing_) UseTypedSearch();
  });
  TypedAddressRow(page, txtSearchAddress, "https://search.example/?q=%s", cmdSearchAddress,
                  "Use this s_earch address", lblSearchError, [this] { UseTypedSearch(); });

  page.append(Heading("History"));
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, kGap);
  row->set_margin_start(12);
  auto* before = Gtk::make_managed<Gtk::Label>("_Keep the pages visited for", true);
  before->set_mnemonic_widget(spnHistoryDays);
  row->append(*before);
  spnHistoryDays.set_range(1, kHistoryDaysMax);
  spnHistoryDays.set_increments(1, 30);
  spnHistoryDays.set_numeric(true);
  spnHistoryDays.set_digits(0);
  row->append(spnHistoryDays);
  row->append(*Gtk::make_managed<Gtk::Label>("days"));
  page.append(*row);
  // Connected after the range is set, so a value pushed into 1 to 3650 during building is not
  // saved as a choice. Each step saves at once: one click up from 90 stores 91.
  spnHistoryDays.signal_value_changed().connect([this] {
    const int days = spnHistoryDays.get_value_as_int();
    Edit([days](EngineOptions& o) { o.historyDays = days; });
  });
  return page;
}

// Called from Show while showing_ is on; called alone, its set_active and set_value would be taken
// for the user's choices.
void frmOptions::ShowSearch(const EngineOptions& o) {
  Gtk::CheckButton* chosen[] = {&optSearchDuckDuckGo, &optSearchGoogle, &optSearchBing, &optSearchStartpage,
                                &optSearchOwn};
  // The enum's value is the index, so the array must keep the order of SearchEngine: Bing is 2 and
  // picks optSearchBing. A new engine needs its button at the same position, or the wrong radio
  // lights up or the index runs past the end.
  chosen[static_cast<int>(o.search)]->set_active(true);
  if (txtSearchAddress.get_text().empty()) txtSearchAddress.set_text(o.searchAddress);
  spnHistoryDays.set_value(o.historyDays);
}

// Works as UseTypedHome does: a refused address leaves the stored engine chosen and the typed text
// in place, while an accepted one switches to the user's own engine and stores the address in a
// single Edit.
void frmOptions::UseTypedSearch() {
  const Checked address = CheckSearchAddress(txtSearchAddress.get_text());
  if (!address.ok()) {
    Say(lblSearchError, address.error);
    Show();
    txtSearchAddress.grab_focus();
    return;
  }
  txtSearchAddress.set_text(address.value);
  Edit([&](EngineOptions& o) {
    o.search = SearchEngine::Own;
    o.searchAddress = address.value;
  });
}

}  // namespace zlv
