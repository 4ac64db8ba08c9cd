// Modal dialogs and alerts: templates of fixed items turned into a dialog
// window whose controls are DialogItem records (windows.h), driven one event
// at a time, and the four alerts.
//
// Texts: templates are written with UTF-8 string literals; start-up
// (load_dialog_templates) converts every text of every template once to
// code page 437
// (cp437_text, which keeps them for the run), and the rows it
// hands out point at the converted texts. Texts given to create_dialog and
// set_alert_text are code page 437 already.
//
// set_alert_text and run_alert are declared in toolbox.h.
#pragma once

#include <cstdint>

#include "shell/toolbox/ports.h"
#include "shell/toolbox/windows.h"

struct Event;
struct TextBox;

// Item kinds.
enum : int16_t {
    ITEM_RADIO = 0,
    ITEM_CHECK_BOX = 1,
    ITEM_BUTTON = 2,
    ITEM_EDIT = 3,
    ITEM_STATIC = 4,
    ITEM_LIST_BOX = 5,
    ITEM_SCROLL_BAR = 6,
    ITEM_POPUP_BUTTON = 7,
    ITEM_POPUP_LIST = 8,
    ITEM_USER = 9,
};

// One item of a template. Coordinates are relative to the dialog's top-left
// corner, right and bottom exclusive for fills. For the pop-up kinds the text
// is a label followed by the entries: consecutive 0-terminated strings ended
// by an empty one, "-" standing for a separator.
struct DialogTemplateItem {
    int16_t kind;
    int16_t left, top, right, bottom;
    const char* text;  // may be null
    int16_t group;     // radio buttons
    uint8_t order;     // buttons and edit fields: place in the Tab order (1, 2, ...); 0 outside it
};

struct DialogTemplate {
    const DialogTemplateItem* items;
    int16_t count;
};

// The templates of the program (the file selector keeps its own). Buttons
// and edit fields are in the Tab order in template order; items 1 and 2 are
// OK and "Cancelar" in every template with both but the calculator.
enum DialogTemplateId : int16_t {
    TEMPLATE_ALERT_SAVE,        // 129: save the changed figure?
    TEMPLATE_ALERT_ERROR,       // 130
    TEMPLATE_ALERT_QUESTION,    // 131: 1 yes, 2 no
    TEMPLATE_ALERT_TALL,        // 132
    TEMPLATE_PRINT_PROGRESS,    // 1 "Cancelar", 2 "Impresión... " (Esc answers 2)
    TEMPLATE_MACRO_DEFINITION,
    TEMPLATE_CALCULATOR,
    TEMPLATE_PREFERENCES,       // equation lists: entry 1 the form of the set bit
    TEMPLATE_MENU_PASSWORD,     // field 3: mask it (set_edit_field_masked)
    TEMPLATE_TOOL_BAR_CONFIGURATION,  // field 5: the password, masked likewise
    TEMPLATE_PAGE_LAYOUT,       // 7 items; the design form uses the first 5
    TEMPLATE_PRINTER_SETUP,     // lists 4 and 6 are filled by their owner
    TEMPLATE_COUNT,
};

// Alert types of run_alert.
enum : int16_t { ALERT_SAVE = 129, ALERT_ERROR = 130, ALERT_QUESTION = 131, ALERT_TALL = 132 };

// Items of the page layout template shown in its design form.
inline constexpr int16_t PAGE_LAYOUT_DESIGN_ITEMS = 5;

// Converts every template at start-up, so that no dialog (the alerts
// above all) needs memory for its template later; false when memory ran
// out for one.
bool load_dialog_templates();
// The template, texts in code page 437 (converted now if start-up could
// not; no items when memory runs out).
const DialogTemplate& dialog_template(DialogTemplateId id);

// The item callback: called for clicks on items (result already set), for
// Esc, for keys that reach an edit field, for a click outside every item,
// and with a null event at idle time. Nonzero: it handled the event and the
// dialog does no more with it; a callback that destroys the dialog answers
// nonzero.
using DialogCallback = uint8_t (*)(Window* dialog, const Event* event, int16_t* result);

// The dialog drawn last; run_dialog_step works on it.
extern Window* current_dialog;
// The entry chosen in the last pop-up tracked in a dialog; 0 or less: none.
extern int16_t last_popup_choice;

// Builds the records and a centred window of frame kind 4 sized to the items
// plus 10 pixels right and below. Does not draw. Null when memory is out.
// The pop-up menus point at the template's texts and a list box at its
// caller's strings: both must outlive the dialog.
Window* create_dialog(const DialogTemplateItem* items, int16_t count);
Window* create_dialog(const DialogTemplate& dialog_template);
// Current dialog and port; frame, items, initial focus (a dialog drawn again
// keeps its focus), the off-screen copy taken, arrow cursor.
void draw_dialog(Window* dialog);
// One enabled item by kind, in its dialog's port whatever port is current;
// the off-screen copy follows.
void draw_dialog_item(DialogItem* item);
// At most one event of the current dialog, in its port (the caller's port is
// current again afterwards). result: -1 when nothing was hit, else the number
// of the item hit or chosen: a button, check box or radio button released
// over, a field clicked or typed into, a list box or scroll bar moved (keys
// included), a pop-up tracked (its entry in last_popup_choice), 2 for Esc,
// the default or focused button for Enter. A stray mouse-up is taken and
// passed over; update events wait in their queue until the dialog is gone.
void run_dialog_step(DialogCallback callback, int16_t* result);
// Disposes the window (updates go to what it covered) and frees every
// item's content but the callers' list-box arrays.
void destroy_dialog(Window* dialog);

// Item n (1-based); 0 / null when n is out of range.
uint8_t get_dialog_item_value(Window* dialog, int16_t n);
void set_dialog_item_value(Window* dialog, int16_t n, uint8_t value);
void get_dialog_item(Window* dialog, int16_t n, int16_t* kind, DialogItem** item, Rect* rect);
// Writes the value; redraws check boxes and the pop-up kinds.
void set_item_value_drawn(uint8_t value, DialogItem* item);

// Moves the focus frame (and the caret and selection of edit fields).
void set_focus(Window* dialog, DialogItem* item);

// The text box of an edit field or static text; null for other kinds.
TextBox* dialog_item_textbox(DialogItem* item);
// Gives a list box the caller's null-terminated array (kept by the caller):
// rows counted again on the next draw, no row selected, scrolled to the top.
void set_list_box_strings(DialogItem* item, const char** strings);
// Makes an edit field show one mask character per byte typed; the typed
// text (edit_field_text) is never drawn. The field is emptied. False when it
// cannot be masked (not an edit field, or no memory): then do not use it
// for a secret.
bool set_edit_field_masked(DialogItem* item);
// Replaces a field's text (the hidden one of a masked field), caret at the
// end; does not draw.
void set_edit_field_text(DialogItem* item, const char* text);
// A key typed into a field as the dialog types it (a masked field's hidden
// text takes it too); redraws the field.
void type_into_edit_field(DialogItem* item, int32_t key);
// The typed text of a field: for a masked one the hidden text, otherwise the
// box's own. Code page 437, owned by the item.
const char* edit_field_text(DialogItem* item);
