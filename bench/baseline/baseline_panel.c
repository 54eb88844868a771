// The anchor of the whole-process benchmarks: the least a GTK 3 +
// WebKitGTK program needs to show a page in a 460 x 132 window. It writes
// every message the page posts to the handler "zad" into MARKER (through a
// temporary file and a rename), so the benchmark sees the page load the same
// way it sees the helper's. With --hidden the window stays off screen until
// SIGUSR1, which shows and hides it in turn; with --tick an empty 150 ms
// timer runs, like the helper's heartbeat with nothing to do; with --push
// SCRIPT, SIGUSR2 reads the script, evaluates it in the page and drops it,
// the least any program can do to hand a page a large value. SIGTERM ends
// the program.
//
//   tallo_bench_baseline PAGE MARKER [--hidden] [--tick] [--push SCRIPT]

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char* marker;

static void onMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* message,
                      gpointer unused) {
  (void)manager;
  (void)unused;
  char* body = jsc_value_to_json(webkit_javascript_result_get_js_value(message), 0);
  if (body) g_file_set_contents(marker, body, -1, NULL);
  g_free(body);
}

static gboolean toggleWindow(gpointer window) {
  gtk_widget_set_visible(GTK_WIDGET(window), !gtk_widget_get_visible(GTK_WIDGET(window)));
  return G_SOURCE_CONTINUE;
}

static const char* pushScript;

static gboolean push(gpointer view) {
  char* script = NULL;
  gsize length = 0;
  if (g_file_get_contents(pushScript, &script, &length, NULL)) {
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script, (gssize)length, NULL, NULL,
                                        NULL, NULL, NULL);
  }
  g_free(script);
  return G_SOURCE_CONTINUE;
}

static gboolean tick(gpointer unused) {
  (void)unused;
  return G_SOURCE_CONTINUE;
}

static gboolean quit(gpointer unused) {
  (void)unused;
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

static gboolean hasOption(int argc, char** argv, const char* option) {
  for (int i = 3; i < argc; ++i) {
    if (strcmp(argv[i], option) == 0) return TRUE;
  }
  return FALSE;
}

static const char* optionValue(int argc, char** argv, const char* option) {
  for (int i = 3; i + 1 < argc; ++i) {
    if (strcmp(argv[i], option) == 0) return argv[i + 1];
  }
  return NULL;
}

static GtkWidget* createWebView(void) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  g_signal_connect(manager, "script-message-received::zad", G_CALLBACK(onMessage), NULL);
  webkit_user_content_manager_register_script_message_handler(manager, "zad");
  return webkit_web_view_new_with_user_content_manager(manager);
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  marker = argv[2];
  gboolean hidden = hasOption(argc, argv, "--hidden");
  gtk_init(&argc, &argv);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 460, 132);
  GtkWidget* view = createWebView();
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show(view);

  char* uri = g_filename_to_uri(argv[1], NULL, NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  g_free(uri);

  if (!hidden) gtk_widget_show(window);
  if (hasOption(argc, argv, "--tick")) g_timeout_add(150, tick, NULL);
  g_unix_signal_add(SIGUSR1, toggleWindow, window);
  pushScript = optionValue(argc, argv, "--push");
  if (pushScript) g_unix_signal_add(SIGUSR2, push, view);
  g_unix_signal_add(SIGTERM, quit, NULL);
  gtk_main();
  return 0;
}
