#pragma once
// The main window: its two panes, the separator, the status bar and the menus; start-up
// and shut-down; the commands that concern the whole program.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/popovermenubar.h>
#include <gtkmm/window.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/layout.h"
#include "mainwindow/pane_controls.h"
#include "panes/pane_host.h"
#include "panes/pane_view.h"
#include "reading/zoom_levels.h"
#include "reading/linked_scroll.h"
#include "compare/compare_bar.h"
#include "compare/compare_panes.h"
#include "platform/menus.h"
#include "platform/notice_bar.h"
#include "platform/progress_bar.h"
#include "platform/status_bar.h"
#include "platform/twips_container.h"
#include "engine/web_browser.h"
#include "platform/window_frame.h"
#include "settings/favorite_slot.h"
#include "settings/stored_settings.h"

namespace zlv {

class frmSource;
class frmOptions;
class frmHistory;
class frmOrganizeFavorites;
class AddressSuggestions;
class PagesKeptWhileRunning;

class frmMain : public Gtk::Window, private PaneHost {
  // The two panes come first: the names below refer into them. The window's box goes
  // after everything in it.
  PaneView top_, bottom_;
  Gtk::Box frame_{Gtk::Orientation::VERTICAL};

 public:
  // The settings steps of start-up and shut-down, replaceable so their order can be
  // observed; by default they are the window's own LoadINI, SaveINI, SaveSize, SaveOptions.
  struct Steps {
    std::function<void(frmMain&)> LoadINI, SaveINI, SaveSize, SaveOptions;
  };
  static Steps DefaultSteps();

  // The separator's height with the navigation-button strips hidden and shown.
  static constexpr float kSeparatorThin = 45;
  static constexpr float kSeparatorWithStrips = 405;

  explicit frmMain(Steps steps = DefaultSteps());
  ~frmMain() override;

  // Start-up: both panes go home (top first), then the settings are applied. The caller
  // shows the window afterwards. A pane given an address (top, bottom; "" for none)
  // opens it in place of its home page, as if it had been typed into its navigate box.
  void Form_Load(const std::array<std::string, 2>& addresses = {});
  // Shut-down: the three save steps in order, each isolated, then every other window
  // of the program closes. Runs once, at the first close.
  void Form_Unload();
  // Shows the window after Form_Load, as a start does: maximized, over its normal size
  // and place, when it was closed maximized.
  void ShowAtStart();
  sigc::signal<void()>& signal_unloaded() { return unloaded_; }

  // The panes, and the window's names for their controls and menu entries, by Pane.
  PaneView& View(Pane pane) { return pane == Pane::Top ? top_ : bottom_; }
  PaneControls& Controls(Pane pane) { return controls_[pane == Pane::Top ? 0 : 1]; }
  static constexpr Pane Other(Pane pane) { return pane == Pane::Top ? Pane::Bottom : Pane::Top; }
  // The pane that last had the keyboard focus; the top pane until another has had it.
  // Never a pane that is not shown: while one has the whole window, that one.
  Pane FocusedPane() const { return focused_; }
  // Whether the pane is on screen: not while the other one has the whole window.
  bool PaneShown(Pane pane) const { return !whole_ || *whole_ == pane; }

  // Settings procedures.
  void LoadINI();
  void SaveINI();
  void SaveSize();
  void SaveOptions();
  // Writes the Favorites section now, as the close does; a change of the favorites
  // does not wait for the close.
  void SaveChangedFavorites();

  // Layout on resize and the separator drag.
  void ApplyLayout();
  void ApplyDrag(unsigned buttons, float mouseY);
  void SeparatorMouseDown(float mouseY);
  // Puts the separator halfway between the menu bar and the status bar, as a drag would.
  void CentreSeparator();

  // Whole-program commands.
  void mnuExit_Click();
  void mnuNewWindow_Click();
  void mnuInternetOptions_Click();
  void mnuHistory_Click();
  void mnuAbout_Click();
  void mnuShowButtons_Click();
  void mnuDisablePopUps_Click();

  // A pane's page source in the source viewer, one for the whole program; the pane's
  // "view-source" action runs it.
  void ViewSource_Click(Pane pane);

  // Commands on both panes: the focus goes to the other pane; the panes trade pages;
  // caret browsing on (after a question) or off, in every page.
  void FocusOtherPane();
  void SwapPanes_Click();
  void CaretBrowsing_Click();
  // The Downloads window, the keyboard shortcuts window.
  void ShowDownloads();
  void ShowKeyboardShortcuts();
  // Full screen: no menus and no status bar, both panes and the separator kept; again,
  // back to the window as it was.
  void FullScreen_Click();
  bool FullScreenShown() const { return full_screen_; }
  // The pane whose page has put an element full screen, if any: it alone fills the screen.
  std::optional<Pane> PageFullScreen() const { return page_full_screen_; }
  // The hint shown as full screen begins.
  Gtk::Widget& FullScreenHint() { return fullScreenHint_; }
  void LinkScrolling_Click();
  void ComparePanes_Click();
  void NextDifference();
  void PreviousDifference();
  ComparePanes& Comparing() { return *compare_; }
  CompareBar* CompareBarShown() { return compareBar_ && compareBar_->get_visible() ? compareBar_.get() : nullptr; }
  // One pane full height: the other pane and the separator step aside; again, and they
  // come back where they were. The other pane's key gives it the window instead.
  void FullHeight_Click(Pane pane);
  void TopFullHeight_Click() { FullHeight_Click(Pane::Top); }
  void BottomFullHeight_Click() { FullHeight_Click(Pane::Bottom); }
  std::optional<Pane> FullHeightPane() const { return whole_; }
  // The panes left and right of a vertical separator, and back; kept in the options file.
  void SideBySide_Click();
  bool SideBySide() const { return side_by_side_; }
  void ApplySideSeparatorDrag(unsigned buttons, float mouseX);
  void SideSeparatorMouseDown(float mouseX);
  void AddToFavorites_Click(Pane pane);
  void Fav_Click(Pane pane, int index);
  void mnuOrganizeFavorites_Click();
  // Favorites in and out, as the bookmarks file every browser reads and writes.
  void ImportFavorites_Click();
  void ExportFavorites_Click();
  // The bookmarks of the file offered for the free slots; false, said, when none is found.
  bool ImportFavoritesFrom(const std::string& path);
  // The taken favorites written to the file; false, said, when it cannot be.
  bool ExportFavoritesTo(const std::string& path);
  // Both menus' entry for slot index (0-based) show that slot.
  void ShowFavorite(int index);

  // A click on a pane's title panel opens the pane's menu.
  void StatusBar_PanelClick(int index);

  // The window's place and size, in twips, as the settings use them.
  float Width() const { return OuterWidth(*this); }
  float Height() const { return OuterHeight(*this); }
  void SetWidth(float twips);
  void SetHeight(float twips);
  std::optional<float> Top() const;
  std::optional<float> Left() const;
  void SetTop(float twips);
  void SetLeft(float twips);
  float ClientWidth() const { return client.WidthTwips(); }
  float ClientHeight() const { return client.HeightTwips(); }

  // Controls, named as the rest of the program knows them; the panes' are their views'.
  Gtk::PopoverMenuBar* menuBar = nullptr;
  NoticeBar notice;
  // After a run that did not close properly: whether to restore its pages.
  NoticeBar restoreOffer;
  TwipsContainer client;
  WebBrowser &WB1, &WB2;
  TwipsContainer picSeperator;
  // The separator between the panes while they stand side by side.
  TwipsContainer picSideSeparator;
  TwipsContainer &TopControls, &BottomControls;
  Gtk::Button &cmdBackT, &cmdForwardT, &cmdStopT, &cmdRefreshT, &cmdHomeT, &cmdNavT;
  Gtk::Button &cmdBackB, &cmdForwardB, &cmdStopB, &cmdRefreshB, &cmdHomeB, &cmdNavB;
  TwipsContainer &picTNavigateBox, &picBNavigateBox;
  Gtk::Entry &txtTNavigate, &txtBNavigate;
  Gtk::Button &cmdGoT, &cmdGoB;
  PanePair<Gtk::Button> cmdCloseNav;
  zlv::StatusBar StatusBar;
  ProgressBar &PBTop, &PBBottom;

  // The menus; the entries of each pane's menu are in its Controls.
  MenuTree menus;
  MenuItem *mnuFile, *mnuNewWindow, *mnuExit;
  MenuItem *mnuAddtoFavsT, *mnuAddToFavoritesB, *mnuOrganizeFavorites;
  MenuItem *mnuOptions, *mnuDisablePopUps, *mnuShowButtons, *mnuInternetOptions;
  MenuItem *mnuTNavigateBox, *mnuViewSourceT, *mnuViewSourceB;
  MenuItem *mnuContents, *mnuAbout;
  MenuItem* mnuLinkScrolling = nullptr;
  MenuItem* mnuComparePanes = nullptr;
  MenuItem* mnuSideBySide = nullptr;
  std::array<MenuItem*, 2> mnuFullHeight{};  // the top pane's menu's, the bottom's
  // Each pane's Links Open in Other Pane, the top pane's menu's first.
  std::array<MenuItem*, 2> mnuFollowing{};

  // State owned by the window.
  std::array<FavoriteSlot, kFavoriteCount> Favorites;
  int32_t DragStartY = 0;
  double IniWidth = 0, IniHeight = 0;

  // The open source viewer, if any.
  std::unique_ptr<frmSource> sourceWindow;
  // The Internet Options window, once opened.
  std::unique_ptr<frmOptions> optionsWindow;
  // The History window, once opened.
  std::unique_ptr<frmHistory> historyWindow;
  // The Organize Favorites window, once opened.
  std::unique_ptr<frmOrganizeFavorites> organizeFavoritesWindow;
  std::unique_ptr<Gtk::Window> importFavoritesWindow;
  // The suggestions of each pane's navigate box, top first.
  std::array<std::unique_ptr<AddressSuggestions>, 2> suggestions;

 private:
  void BuildControls();
  void BuildMenus();
  void BuildPaneMenu(Pane pane);
  void BuildPaneTable();
  void ConnectEvents();
  void ConnectOptions();
  void ConnectPaneKeys();
  void ConnectHistory();
  void ConnectLinkedReading();
  void ConnectComparing();
  void ConnectArrangement();
  void ConnectSideSeparatorMouse();
  // The keyboard goes back where it was when a menu closes, rather than staying on the
  // menu's title or falling to a page.
  void ConnectKeyboardReturn();
  // Tab's round of the window's own controls, as they are shown now; and one press of
  // Tab (Shift: back, Ctrl: out of a page), false when it is not the round's.
  std::vector<Gtk::Widget*> TabRound();
  bool TabKey(bool back, bool ctrl);
  void ConnectSeparatorKeys();
  // The separators' places as a screen reader hears them.
  void TellSeparatorPlace();
  void KeyboardFocusChanged();
  // Shows what the arrangement shows (panes, separators, strips, dimmed title panels)
  // and lays it out.
  void ApplyArrangement();
  void SetSideBySide(bool on);
  void ApplySideBySideLayout();
  SideBySideInput MeasureSideBySide();
  // The side-by-side choice and the vertical separator's place, as the options file has them.
  void LoadArrangement();
  void KeepArrangement();
  void MoveSeparator(unsigned buttons, float mouseY, int32_t startY);
  // Shows or hides both button strips, the separator growing or shrinking with them.
  void ApplyButtonStrips(bool shown);

  // What the panes see of the window.
  TwipsContainer& PaneArea() override { return client; }
  TwipsRect NavigateBoxPlace(Pane pane, float width, float height) override;
  zlv::StatusBar::Panel& TitlePanel(Pane pane) override { return *StatusBar.Panels(Controls(pane).titlePanel); }
  bool PopUpsAllowed() const override { return !mnuDisablePopUps->Checked(); }
  void PaneFocused(Pane pane) override;
  void OpenLinkIn(Pane pane, const std::string& uri) override;
  void BringIntoSight(Pane pane) override;
  ZoomMemory& SiteZooms() override { return site_zooms_; }
  void Tell(const std::string& text) override { notice.Show(text); }
  void ConnectSeparatorMouse();
  void OnMapped();
  float SizeBeforeShown(float twips, bool width) const;
  void LayOutOnRestore();
  void HoldLoadedSeparator();
  // The status bar's height as the layout counts it: none while it is hidden.
  float ShownStatusBarHeight() const;
  void ConnectFullScreen();
  void ScreenModeChanged();
  void PageFullScreenChanged(Pane pane, bool full);
  void PlaceFullScreenHint();

  std::array<PaneControls, 2> controls_;
  Steps steps_;
  Pane focused_ = Pane::Top;
  ZoomMemory site_zooms_;
  bool unloaded_once_ = false;
  bool dragging_ = false;     // a press on the bare separator holds the pointer
  bool layout_owed_ = false;  // a resize came while minimized
  std::optional<ScreenPosition> wanted_position_;
  // The separator's top as config.ini gave it, held within the drag's limits at every
  // layout until the user drags it: the window's real height is known only once shown.
  std::optional<float> loaded_separator_top_;
  // The favorites as this copy last read or wrote them, to tell at a save what it changed.
  FavoriteSlots loaded_favorites_;
  // One save of config.ini: the writes run under the save lock, on `save_file_`, and
  // reach the disk as one replacement of the file. False when the file keeps what it
  // had: that is written to standard error, naming the file, and told in the window.
  // Within a save, the outer one carries the writes.
  [[nodiscard]] bool RunSave(const std::function<void()>& writes);
  // A save step's writes on the save in progress, or in a save of their own.
  void InSave(const std::function<void(IniWriteBatch&)>& writes);
  FavoriteSlots FavoritesToSave(const IniWriteBatch& file);
  // Tells once, in the notice bar, that the settings of this run will not be kept.
  void CheckSettingsCanBeKept();
  void SettingsCannotBeKept(const std::string& why);
  IniWriteBatch* save_file_ = nullptr;  // the file of the save in progress
  bool told_settings_lost_ = false;
  // Tells once that a change of the Internet Options could not be written.
  void OptionsCannotBeKept(const std::string& why);
  bool told_options_lost_ = false;
  // Offers the pages of a run that did not close properly, where there are any.
  void OfferRestore(std::array<std::optional<std::string>, 2> kept);
  // Each pane's pages, kept while the program runs.
  std::array<std::unique_ptr<PagesKeptWhileRunning>, 2> pages_kept_;
  // Link Scrolling's chain mark on the separator while it is on, and the link itself,
  // which goes before the panes' pages do.
  std::unique_ptr<Gtk::Label> linkMark_;
  std::unique_ptr<LinkedScroll> linked_scroll_;
  std::unique_ptr<ComparePanes> compare_;
  std::unique_ptr<CompareBar> compareBar_;
  // The pane that has the whole window, if any; the separator stays where it was meanwhile.
  std::optional<Pane> whole_;
  // Both panes' and navigate boxes' places in the designed arrangement, while another holds.
  std::optional<std::array<TwipsRect, 4>> designed_places_;
  bool side_by_side_ = false;
  // The vertical separator's left edge as the user left it (0: not placed yet, halfway),
  // held within its limits by each layout; and the press of its drag.
  float side_separator_left_ = 0;
  int32_t side_drag_start_ = 0;
  bool side_dragging_ = false;
  // The outer size asked for before the window was on screen. Its frame was not known
  // then; once it is, the size is asked for again so that it includes the frame, or the
  // window would grow by the frame at every start.
  struct StartSize {
    std::optional<float> width, height;
    bool waitingForFrame = false;
  } start_size_;
  // Maximized once placed, as the last close left it; and the state kept at a close.
  bool maximize_when_placed_ = false;
  void MaximizeAsKept();
  void KeepWindowState();
  sigc::signal<void()> unloaded_;
  // The last control outside the menus that had the keyboard, and the one that had it
  // when a menu opened (held weakly: a control may go while a menu is open).
  GtkWidget* kept_focus_ = nullptr;
  GtkWidget* focus_before_menu_ = nullptr;
  bool in_menu_ = false;

  Glib::RefPtr<Gio::SimpleAction> fullScreenAction_;
  bool full_screen_ = false;  // the window's own full screen, F11's
  std::optional<Pane> page_full_screen_;
  Gtk::Label fullScreenHint_;
  sigc::connection hint_timer_;
  // What a page's full screen hid, shown again as it ends.
  std::vector<Gtk::Widget*> hidden_for_page_;
  bool restore_full_screen_ = false;  // a page left its full screen while the window had its own
  GtkWindow* shortcutsWindow_ = nullptr;
};

}  // namespace zlv
