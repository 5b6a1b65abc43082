// Reading the two panes together: Link Scrolling in the Options menu, with its chain mark
// on the separator while it is on. Each pane's Links Open in Other Pane, at the end of its
// menu, is the pane's own "following" action.
#include "mainwindow/frm_main.h"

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

}  // namespace zlv
