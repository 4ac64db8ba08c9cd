// Alerts and the message box, until the dialogs exist: the text goes to
// standard error and the alert answers its second button.
#include <cstdio>
#include <string>

#include "toolbox.h"

namespace {
std::string alert_text;
}

void set_alert_text(const char* a, const char* b, const char* c, const char* d) {
    alert_text = std::string(a) + b + c + d;
}

int16_t run_alert(int16_t type) {
    std::fprintf(stderr, "plexo2: alert %d: %s\n", type, alert_text.c_str());
    return 2;
}

void show_message_box(const char* text) { std::fprintf(stderr, "plexo2: %s\n", text); }
