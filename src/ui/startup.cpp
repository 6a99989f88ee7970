/*
 * Tells whether a window manager runs by reading the root window's _NET_SUPPORTING_WM_CHECK
 * property over Qt's X11 connection; without X11 it answers true.
 */
#include "ui/startup.hpp"

#include <cstdlib>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace gh::ui {

bool WindowManagerRuns() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return true;
  xcb_connection_t* connection = x11->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 1, sizeof kCheck - 1, kCheck), nullptr);
  if (!atom) return true;
  const xcb_atom_t check = atom->atom;
  std::free(atom);
  // The atom is only looked up, not created, so none means no manager ever set it.
  if (check == XCB_ATOM_NONE) return false;
  xcb_get_property_reply_t* property = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
  // Any value of the property, with one window id asked for, counts as running.
  const bool runs = property && xcb_get_property_value_length(property) > 0;
  std::free(property);
  return runs;
}


}  // namespace gh::ui
