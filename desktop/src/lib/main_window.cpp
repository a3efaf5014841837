/*
 * Builds the main window as a toplevel whose hidden title-bar widget keeps client-side decorations
 * without a title bar. An overlay holds the web view with three round controls floated over its
 * top-left corner. The web view's primary-button press and release handlers keep the last press in
 * press_, and start_drag consumes that record to begin a GTK move drag. A drag can therefore start
 * only while the button the page saw is still down. Each window built installs the controls' CSS
 * provider on the whole default screen.
 */
#include "lib/main_window.hpp"

#include "lib/gobject_ptr.hpp"
#include "lib/reply.hpp"

namespace tandor::desktop {

namespace {

// Round controls in the style of a light title bar; each is 12 px with 8 px
// between them, so the three stay within the 80 px the page keeps free.
// Each control is 12 px plus a 1 px border on either side.
constexpr int kControlHeight = 14;
// The selectors match the two classes control_button adds; the provider is loaded at application
// priority, so these colours and borders override the theme's button styling.
constexpr const char* controls_css = R"CSS(
button.tandor-window-control {
  min-width: 12px; min-height: 12px; padding: 0; margin: 0;
  border-radius: 6px; border: 1px solid rgba(0, 0, 0, 0.15);
  box-shadow: none; background-image: none;
}
button.tandor-window-control.close { background-color: #ff5f57; }
button.tandor-window-control.minimize { background-color: #febc2e; }
button.tandor-window-control.maximize { background-color: #28c840; }
button.tandor-window-control:hover { opacity: 0.75; }
)CSS";

void close_clicked(GtkButton*, gpointer window) { gtk_window_close(GTK_WINDOW(window)); }
void minimize_clicked(GtkButton*, gpointer window) { gtk_window_iconify(GTK_WINDOW(window)); }
// Flips on the window's current state; toggle_maximize reuses it with a null button.
void maximize_clicked(GtkButton*, gpointer window) {
  GtkWindow* w = GTK_WINDOW(window);
  if (gtk_window_is_maximized(w))
    gtk_window_unmaximize(w);
  else
    gtk_window_maximize(w);
}

// Each button carries the shared class plus its own colour class, cannot take focus, so clicking
// it leaves keyboard focus on the page, and gets the GtkWindow, not the MainWindow, as its signal
// data.
GtkWidget* control_button(const char* style, const char* tooltip, GCallback clicked,
                          GtkWindow* window) {
  GtkWidget* button = gtk_button_new();
  GtkStyleContext* context = gtk_widget_get_style_context(button);
  gtk_style_context_add_class(context, "tandor-window-control");
  gtk_style_context_add_class(context, style);
  gtk_widget_set_tooltip_text(button, tooltip);
  gtk_widget_set_can_focus(button, FALSE);
  gtk_widget_set_size_request(button, 12, 12);
  g_signal_connect(button, "clicked", clicked, window);
  return button;
}

}  // namespace

MainWindow::MainWindow(const WindowSpec& spec, WebKitWebView* web_view)
    : spec_(spec), web_view_(web_view) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, spec_.title.c_str());
  gtk_window_set_default_size(window_, spec_.width, spec_.height);
  gtk_window_set_resizable(window_, spec_.resizable);

  // A title bar widget that is never shown: GTK then draws the window with
  // client-side decorations (resize edges, shadow) but no title bar, and the
  // overlay below fills the whole window.
  GtkWidget* no_title_bar = gtk_event_box_new();
  // no_show_all keeps the gtk_widget_show_all call in show() from revealing the empty title bar
  // widget.
  gtk_widget_set_no_show_all(no_title_bar, TRUE);
  gtk_window_set_titlebar(window_, no_title_bar);

  GtkWidget* overlay = gtk_overlay_new();
  // The minimum is the content's own request: geometry hints would count the
  // client-side resize border in, leaving the page smaller than asked.
  gtk_widget_set_size_request(overlay, spec_.min_width, spec_.min_height);
  gtk_container_add(GTK_CONTAINER(overlay), GTK_WIDGET(web_view_));
  add_window_controls(GTK_OVERLAY(overlay));
  gtk_container_add(GTK_CONTAINER(window_), overlay);

  // The web view must deliver press and release events for drags to be recorded; passing this as
  // the handler data lets the destructor disconnect exactly these handlers.
  gtk_widget_add_events(GTK_WIDGET(web_view_), GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(web_view_, "button-press-event", G_CALLBACK(on_button_press), this);
  g_signal_connect(web_view_, "button-release-event", G_CALLBACK(on_button_release), this);
}

MainWindow::~MainWindow() {
  // Disconnecting first means no later web view event reaches a destroyed MainWindow; destroying
  // the toplevel also destroys the web view inside its tree.
  g_signal_handlers_disconnect_by_data(web_view_, this);
  gtk_widget_destroy(GTK_WIDGET(window_));
}

void MainWindow::add_window_controls(GtkOverlay* overlay) {
  // Once added for the screen, the provider is held by the screen's style cascade, so it stays in
  // effect after this local handle goes away.
  auto css = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
  gtk_css_provider_load_from_data(css.get(), controls_css, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css.get()),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  // Start alignment on both axes pins the box to the overlay's top-left corner, positioned only by
  // its margins, instead of stretching over the page.
  gtk_widget_set_halign(box, GTK_ALIGN_START);
  gtk_widget_set_valign(box, GTK_ALIGN_START);
  gtk_widget_set_margin_start(box, spec_.controls_inset_left);
  // Centring a 14 px control on controls_centre_top: with the default 19 the top margin is 19 - 7
  // = 12.
  gtk_widget_set_margin_top(box, spec_.controls_centre_top - kControlHeight / 2);
  gtk_box_pack_start(GTK_BOX(box),
                     control_button("close", "Close", G_CALLBACK(close_clicked), window_), FALSE,
                     FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box),
                     control_button("minimize", "Minimise", G_CALLBACK(minimize_clicked), window_),
                     FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box),
                     control_button("maximize", "Maximise", G_CALLBACK(maximize_clicked), window_),
                     FALSE, FALSE, 0);
  gtk_overlay_add_overlay(overlay, box);
}

void MainWindow::show() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  // present raises and focuses the window after it has been shown.
  gtk_window_present(window_);
}

void MainWindow::toggle_maximize() { maximize_clicked(nullptr, window_); }

void MainWindow::focus() {
  gtk_window_present(window_);
  // The web view takes the keyboard focus so typing reaches the page rather than the window
  // controls.
  gtk_widget_grab_focus(GTK_WIDGET(web_view_));
}

void MainWindow::start_drag() {
  // held is cleared before the drag, so one press starts at most one drag; GTK gets the press's
  // own button, root coordinates and timestamp.
  if (!press_.held) throw CommandError("no pointer press to drag the window from");
  press_.held = false;
  gtk_window_begin_move_drag(window_, static_cast<gint>(press_.button), press_.x_root,
                             press_.y_root, press_.time);
}

gboolean MainWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  // Only single primary presses are recorded; a double-click event (GDK_2BUTTON_PRESS) leaves the
  // earlier record, and the root coordinates are truncated to int.
  if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
    window->press_ = Press{true, event->button, static_cast<int>(event->x_root),
                           static_cast<int>(event->y_root), event->time};
  }
  return FALSE;  // the page still receives the press
}

gboolean MainWindow::on_button_release(GtkWidget*, GdkEventButton* event, gpointer self) {
  // Releasing the primary button drops the press, so a start_drag arriving after release throws.
  if (event->button == GDK_BUTTON_PRIMARY) static_cast<MainWindow*>(self)->press_.held = false;
  return FALSE;
}

}  // namespace tandor::desktop
