#pragma once
// The one place that sets up every web view of the program, the panes' and the pages'
// own windows alike: the page guard and its questions, the load guard with its error
// pages, downloads and Save As, the Internet Options, the home page and the windows a
// page opens. The engine calls it for each page it makes (see engine/page_hooks.h).

namespace zlv {

// Before the first web view; again does nothing.
void InstallWebViews();

}  // namespace zlv
