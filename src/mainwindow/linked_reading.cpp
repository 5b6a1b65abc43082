// Reading the two panes together: Link Scrolling in the Options menu, and its chain mark
// on the separator while it is on.
#include "mainwindow/frm_main.h"

namespace zlv {

void frmMain::ConnectLinkedReading() {
  linked_scroll_ = std::make_unique<LinkedScroll>(*top_.WB, *bottom_.WB);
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
