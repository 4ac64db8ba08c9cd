// The four alerts and the alert text they show.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/keys.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Owned here and kept for the run, so that an alert's text never needs
// memory: replaced by every set_alert_text (cut to fit), empty before the
// first.
constexpr size_t ALERT_TEXT_SIZE = 256;
char alert_text[ALERT_TEXT_SIZE];

DialogTemplateId alert_template(int16_t type) {
    switch (type) {
        case ALERT_SAVE: return TEMPLATE_ALERT_SAVE;
        case ALERT_QUESTION: return TEMPLATE_ALERT_QUESTION;
        case ALERT_TALL: return TEMPLATE_ALERT_TALL;
        default: return TEMPLATE_ALERT_ERROR;  // an unknown type still shows its text
    }
}

constexpr int16_t LARGEST_ALERT = 4;
constexpr int16_t CANCEL_ANSWER = 2;  // the answer when no answer can come

// The dialog of an alert; when the heap has nothing left, the block kept
// for alerts is given up and the dialog tried once more.
Window* create_alert_dialog(const DialogTemplateItem* items, int16_t count) {
    Window* w = create_dialog(items, count);
    if (!w && give_up_alert_reserve()) w = create_dialog(items, count);
    return w;
}

}  // namespace

void set_alert_text(const char* a, const char* b, const char* c, const char* d) {
    const std::array<const char*, 4> parts = {a, b, c, d};
    size_t n = 0;
    for (const char* p : parts) {
        const size_t k = p ? std::min(std::strlen(p), ALERT_TEXT_SIZE - 1 - n) : 0;
        if (k) std::memcpy(alert_text + n, p, k);
        n += k;
    }
    alert_text[n] = '\0';
}

// A headless run also keeps what its alerts said on standard error. Where no
// answer can ever come (no script, or past its end), the alert answers 2:
// cancel, or no. An alert that cannot be shown answers ALERT_NOT_SHOWN.
int16_t run_alert(int16_t type) {
    if (host.name == headless_host.name) std::fprintf(stderr, "plexo2: %s\n", utf8_from_cp437(alert_text).c_str());
    if (!host.has_input()) return CANCEL_ANSWER;
    Port* saved;
    get_port(&saved);
    const DialogTemplate& t = dialog_template(alert_template(type));
    if (t.count < 1 || t.count > LARGEST_ALERT) return ALERT_NOT_SHOWN;
    std::array<DialogTemplateItem, LARGEST_ALERT> items{};
    std::copy(t.items, t.items + t.count, items.begin());
    items[t.count - 1].text = alert_text;
    Window* w = create_alert_dialog(items.data(), t.count);
    if (!w) return ALERT_NOT_SHOWN;
    draw_dialog(w);
    int16_t result = -1;
    while ((result < 1 || result > 3) && host.has_input()) run_dialog_step(nullptr, &result);
    if (result < 1 || result > 3) result = CANCEL_ANSWER;
    destroy_dialog(w);
    take_alert_reserve();
    set_port(saved);
    return result;
}
