// Reading the two panes together: Link Scrolling in the Options menu, with its chain mark
// on the separator while it is on, and Compare Panes, with its bar over the first pane.
// Each pane's Links Open in Other Pane, at the end of its menu, is the pane's own
// "following" action.
#include "mainwindow/frm_main.h"
#include "mainwindow/key_table.h"

namespace zlv {

void frmMain::ConnectLinkedReading() {
  linked_scroll_ = std::make_unique<LinkedScroll>(top_.Browser(), bottom_.Browser());
  mnuLinkScrolling = &mnuOptions->AddCheckItem("mnuLinkScrolling", "&Link Scrolling");
  mnuLinkScrolling->signal_click().connect([this] { LinkScrolling_Click(); });
  linkMark_ = std::make_unique<Gtk::Label>();
  linkMark_->set_name("linkMark");
  linkMark_->add_css_class("link-mark");
  linkMark_->set_tooltip_text("Link Scrolling is on");
  linkMark_->set_visible(false);
  // A short bar at the separator's left end, as thin as the separator itself.
  picSeperator.Put(*linkMark_, {0, 0, 600, kSeparatorWithStrips});
  mnuLinkScrolling->signal_checked_changed().connect([this](bool on) {
    linked_scroll_->SetOn(on);
    linkMark_->set_visible(on);
  });
}

void frmMain::LinkScrolling_Click() { mnuLinkScrolling->SetChecked(!mnuLinkScrolling->Checked()); }

void frmMain::ConnectComparing() {
  compare_ = std::make_unique<ComparePanes>(WB1, WB2, *linked_scroll_);
  mnuComparePanes = &mnuOptions->AddCheckItem("mnuComparePanes", "&Compare Panes");
  mnuComparePanes->ShowKeys(MenuKeysOf("win.compare-panes"));
  mnuComparePanes->signal_click().connect([this] { ComparePanes_Click(); });
  compareBar_ = std::make_unique<CompareBar>([this] { PreviousDifference(); }, [this] { NextDifference(); },
                                             [this] { mnuComparePanes->SetChecked(false); });
  compareBar_->set_visible(false);
  compare_->signal_state().connect([this](const std::string& state) { compareBar_->Say(state); });
  // Over the first pane's page, clear of the find bar in its other corner.
  client.PutOver(*compareBar_, WB1.widget(), OverPlace::TopLeft);
  mnuComparePanes->signal_checked_changed().connect([this](bool on) {
    compare_->SetOn(on);
    compareBar_->set_visible(on);
  });
}

void frmMain::ComparePanes_Click() { mnuComparePanes->SetChecked(!mnuComparePanes->Checked()); }
void frmMain::NextDifference() { compare_->Next(); }
void frmMain::PreviousDifference() { compare_->Previous(); }

}  // namespace zlv
