// Zelvane: two independent web panes in one window.
#include "mainwindow/application.h"

int main(int argc, char* argv[]) { return zlv::RunZelvane(argc, argv); }
