// Pointer and key dispatch: nothing takes the events yet.
#include "shell.h"

void on_button_down(const Event&) {}
void on_key_down(const Event&) {}
