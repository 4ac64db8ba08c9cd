// The four alerts and the alert text they show.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/keys.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Owned here: replaced by every set_alert_text, null before the first.
char* alert_text;

DialogTemplateId alert_template(int16_t type) {
    switch (type) {
        case ALERT_SAVE: return TEMPLATE_ALERT_SAVE;
        case ALERT_QUESTION: return TEMPLATE_ALERT_QUESTION;
        case ALERT_TALL: return TEMPLATE_ALERT_TALL;
        default: return TEMPLATE_ALERT_ERROR;  // an unknown type still shows its text
    }
}

constexpr int16_t LARGEST_ALERT = 4;
constexpr int16_t CANCEL_ANSWER = 2;  // also the answer when no alert can be shown

}  // namespace

void set_alert_text(const char* a, const char* b, const char* c, const char* d) {
    mem_free(&alert_text);
    const std::array<const char*, 4> parts = {a, b, c, d};
    size_t n = 0;
    for (const char* p : parts) n += p ? std::strlen(p) : 0;
    alert_text = static_cast<char*>(mem_alloc(static_cast<int32_t>(n + 1)));
    if (!alert_text) return;
    char* end = alert_text;
    for (const char* p : parts)
        if (p) end = std::strcpy(end, p) + std::strlen(p);
}

// A headless run also keeps what its alerts said on standard error. Where no
// answer can ever come (no script, or past its end), the alert answers 2:
// cancel, or no.
int16_t run_alert(int16_t type) {
    if (host.name == headless_host.name)
        std::fprintf(stderr, "plexo2: %s\n", utf8_from_cp437(alert_text ? alert_text : "").c_str());
    if (!host.has_input()) return CANCEL_ANSWER;
    Port* saved;
    get_port(&saved);
    const DialogTemplate& t = dialog_template(alert_template(type));
    if (t.count < 1 || t.count > LARGEST_ALERT) return CANCEL_ANSWER;
    std::array<DialogTemplateItem, LARGEST_ALERT> items{};
    std::copy(t.items, t.items + t.count, items.begin());
    items[t.count - 1].text = alert_text ? alert_text : "";
    Window* w = create_dialog(items.data(), t.count);
    if (!w) return CANCEL_ANSWER;
    draw_dialog(w);
    int16_t result = -1;
    while ((result < 1 || result > 3) && host.has_input()) run_dialog_step(nullptr, &result);
    if (result < 1 || result > 3) result = CANCEL_ANSWER;
    destroy_dialog(w);
    set_port(saved);
    return result;
}
