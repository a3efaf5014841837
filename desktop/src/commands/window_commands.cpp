/*
 * Registers the page-callable plugin:window| and plugin:webview| commands that read or act on the
 * single main window, building JSON answers from GTK, GDK and WebKit calls. Most window commands
 * go through add_query. It first checks that any given label names "main" and then resolves the
 * reply with whatever the query function returns. Action commands answer null. Sizes and positions
 * are logical GTK/GDK values multiplied by a scale factor, so the page sees physical pixels. Every
 * handler captures the window by reference.
 */
#include "commands/window_commands.hpp"

#include <string_view>

#include "lib/args.hpp"

namespace tandor::desktop {

namespace {

using nlohmann::json;

// Multiplies logical units by the scale. An 800x600 window at scale 2 reports width 1600 and
// height 1200.
json size_json(int width, int height, int scale) {
  return {{"width", width * scale}, {"height", height * scale}};
}

json position_json(int x, int y, int scale) { return {{"x", x * scale}, {"y", y * scale}}; }

// The window widget's integer scale factor. Every window size and position below is scaled by it,
// so all answers share the same units.
int scale_of(GtkWindow* window) { return gtk_widget_get_scale_factor(GTK_WIDGET(window)); }

// An unrealized window has no GdkWindow. The value-initialized state then has no flags set, so
// is_minimized and is_fullscreen report false.
GdkWindowState state_of(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk != nullptr ? gdk_window_get_state(gdk) : GdkWindowState{};
}

// Frame extents include the window-manager decorations, which is what outer_size and
// outer_position report. Without a GdkWindow the rectangle stays zeroed, so both answer 0.
GdkRectangle frame_of(GtkWindow* window) {
  GdkRectangle frame{};
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window)))
    gdk_window_get_frame_extents(gdk, &frame);
  return frame;
}

// A null monitor maps to JSON null. Both the full geometry and the work area are scaled by the
// monitor's own factor, not the window's.
json monitor_json(GdkMonitor* monitor) {
  if (monitor == nullptr) return nullptr;
  GdkRectangle area{};
  GdkRectangle work{};
  gdk_monitor_get_geometry(monitor, &area);
  gdk_monitor_get_workarea(monitor, &work);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  // The model string may be absent. The name is then null rather than an empty string.
  const char* model = gdk_monitor_get_model(monitor);
  return {{"name", model != nullptr ? json(model) : json(nullptr)},
          {"size", size_json(area.width, area.height, scale)},
          {"position", position_json(area.x, area.y, scale)},
          {"workArea",
           {{"size", size_json(work.width, work.height, scale)},
            {"position", position_json(work.x, work.y, scale)}}},
          {"scaleFactor", scale}};
}

// A command over the main window whose answer needs nothing but the window.
void add_query(CommandTable& table, std::string_view name, MainWindow& window,
               json (*query)(MainWindow&)) {
  // The name gets the plugin:window| prefix, so "title" becomes plugin:window|title.
  table.add(std::string("plugin:window|") + std::string(name),
            [&window, query](const json& args, const Reply& reply) {
              // Throws InvalidArgs for any label other than "main", which dispatch turns into a
              // rejection before the query runs.
              args::main_label(args);
              reply.resolve(query(window));
            });
}

}  // namespace

// The query lambdas capture nothing, so each converts to the plain function pointer that add_query
// takes.
void add_window_commands(CommandTable& table, MainWindow& window) {
  add_query(table, "title", window, [](MainWindow& w) -> json {
    const char* title = gtk_window_get_title(w.window());
    // A window without a title answers an empty string, not null.
    return title != nullptr ? title : "";
  });
  add_query(table, "theme", window, [](MainWindow&) -> json {
    gboolean prefer_dark = FALSE;
    // Reads the process-wide GTK settings object, not a property of this window. The answer is
    // "dark" only when the dark-theme preference is set.
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &prefer_dark,
                 nullptr);
    return prefer_dark ? "dark" : "light";
  });
  add_query(table, "scale_factor", window,
            [](MainWindow& w) -> json { return scale_of(w.window()); });
  add_query(table, "inner_size", window, [](MainWindow& w) -> json {
    int width = 0;
    int height = 0;
    // The client-area size, scaled like every other answer.
    gtk_window_get_size(w.window(), &width, &height);
    return size_json(width, height, scale_of(w.window()));
  });
  add_query(table, "outer_size", window, [](MainWindow& w) -> json {
    const GdkRectangle frame = frame_of(w.window());
    return size_json(frame.width, frame.height, scale_of(w.window()));
  });
  add_query(table, "inner_position", window, [](MainWindow& w) -> json {
    int x = 0;
    int y = 0;
    gtk_window_get_position(w.window(), &x, &y);
    return position_json(x, y, scale_of(w.window()));
  });
  add_query(table, "outer_position", window, [](MainWindow& w) -> json {
    const GdkRectangle frame = frame_of(w.window());
    return position_json(frame.x, frame.y, scale_of(w.window()));
  });
  add_query(table, "is_maximized", window,
            [](MainWindow& w) -> json { return bool(gtk_window_is_maximized(w.window())); });
  add_query(table, "is_minimized", window, [](MainWindow& w) -> json {
    // Reads the GDK state bits through state_of, so an unrealized window reports false.
    return (state_of(w.window()) & GDK_WINDOW_STATE_ICONIFIED) != 0;
  });
  add_query(table, "is_fullscreen", window, [](MainWindow& w) -> json {
    return (state_of(w.window()) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  });
  add_query(table, "is_focused", window,
            [](MainWindow& w) -> json { return bool(gtk_window_is_active(w.window())); });
  add_query(table, "is_visible", window, [](MainWindow& w) -> json {
    return bool(gtk_widget_is_visible(GTK_WIDGET(w.window())));
  });
  add_query(table, "is_resizable", window,
            [](MainWindow& w) -> json { return bool(gtk_window_get_resizable(w.window())); });
  add_query(table, "current_monitor", window, [](MainWindow& w) -> json {
    // An unrealized window has no GdkWindow and so no monitor; the answer is then null.
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window()));
    if (gdk == nullptr) return nullptr;
    return monitor_json(gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk));
  });
  add_query(table, "available_monitors", window, [](MainWindow&) -> json {
    json monitors = json::array();
    GdkDisplay* display = gdk_display_get_default();
    // Lists monitors of the default display in GDK's index order.
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
      monitors.push_back(monitor_json(gdk_display_get_monitor(display, i)));
    return monitors;
  });
  add_query(table, "cursor_position", window, [](MainWindow& w) -> json {
    // The pointer is scaled by the window's factor, not by that of the monitor under it. Without a
    // seat or pointer the answer stays 0,0.
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    int x = 0;
    int y = 0;
    if (pointer != nullptr) gdk_device_get_position(pointer, nullptr, &x, &y);
    return position_json(x, y, scale_of(w.window()));
  });
  add_query(table, "get_all_windows", window,
            [](MainWindow& w) -> json { return json::array({w.spec().label}); });
  add_query(table, "toggle_maximize", window, [](MainWindow& w) -> json {
    // Action commands reuse add_query for the label check and answer null once MainWindow has
    // acted.
    w.toggle_maximize();
    return nullptr;
  });
  add_query(table, "set_focus", window, [](MainWindow& w) -> json {
    w.focus();
    return nullptr;
  });
  add_query(table, "start_dragging", window, [](MainWindow& w) -> json {
    w.start_drag();
    return nullptr;
  });
}

void add_webview_commands(CommandTable& table, MainWindow& window) {
  // Unlike the other webview commands, this one skips the label check. It ignores args and lists
  // the single web view under its window's label.
  table.add("plugin:webview|get_all_webviews", [&window](const json&, const Reply& reply) {
    reply.resolve(
        json::array({{{"label", window.spec().label}, {"windowLabel", window.spec().label}}}));
  });
  table.add("plugin:webview|webview_position", [&window](const json& args, const Reply& reply) {
    args::main_label(args);
    // The web view fills the window from its top-left corner.
    reply.resolve(position_json(0, 0, 1));
  });
  table.add("plugin:webview|webview_size", [&window](const json& args, const Reply& reply) {
    args::main_label(args);
    // The widget's current allocation, scaled by the web view widget's own factor.
    GtkWidget* view = GTK_WIDGET(window.web_view());
    reply.resolve(size_json(gtk_widget_get_allocated_width(view),
                            gtk_widget_get_allocated_height(view),
                            gtk_widget_get_scale_factor(view)));
  });
  table.add("plugin:webview|internal_toggle_devtools",
            [&window](const json& args, const Reply& reply) {
              args::main_label(args);
              WebKitSettings* settings = webkit_web_view_get_settings(window.web_view());
              // Developer extras are switched on at every call and stay on after the inspector
              // closes; only the inspector itself is toggled.
              webkit_settings_set_enable_developer_extras(settings, TRUE);
              WebKitWebInspector* inspector = webkit_web_view_get_inspector(window.web_view());
              // An inspector that has a web view of its own is treated as open and closed;
              // otherwise it is shown.
              if (webkit_web_inspector_get_web_view(inspector) != nullptr)
                webkit_web_inspector_close(inspector);
              else
                webkit_web_inspector_show(inspector);
              reply.resolve(nullptr);
            });
}

}  // namespace tandor::desktop
