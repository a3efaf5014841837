// The main window: a GTK toplevel with client-side decorations whose title bar
// is an empty, hidden widget, so the web view fills the whole window; small
// close, minimise and maximise controls float over the page's top-left corner.
// Main thread only.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace tandor::desktop {

struct WindowSpec {
  std::string label = "main";
  std::string title;  // empty: no title text
  int width = 1280;   // logical pixels
  int height = 800;
  int min_width = 1024;
  int min_height = 600;
  bool resizable = true;
  int controls_inset_left = 12;  // window controls' distance from the left edge
  // The controls' centre line, from the top edge: the centre of the page's
  // 38 px title bar, where its back and forward arrows sit.
  int controls_centre_top = 19;
};

class MainWindow {
 public:
  // Takes web_view into the window's widget tree.
  MainWindow(const WindowSpec& spec, WebKitWebView* web_view);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  GtkWindow* window() const { return window_; }
  WebKitWebView* web_view() const { return web_view_; }
  const WindowSpec& spec() const { return spec_; }

  void show();
  void toggle_maximize();
  void focus();
  // Moves the window with the pointer, from the web view's last primary-button
  // press. Throws CommandError when no press is held (the button went up).
  void start_drag();

 private:
  struct Press {
    bool held = false;
    guint button = 0;
    int x_root = 0;
    int y_root = 0;
    guint32 time = 0;
  };

  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_button_release(GtkWidget*, GdkEventButton* event, gpointer self);
  void add_window_controls(GtkOverlay* overlay);

  WindowSpec spec_;
  GtkWindow* window_ = nullptr;        // owned by GTK's toplevel list; destroyed in ~MainWindow
  WebKitWebView* web_view_ = nullptr;  // owned by the window's widget tree
  Press press_;
};

}  // namespace tandor::desktop
