/*
 * Checks the built-in dialog templates twice: as raw tables of items, and as live dialogs made by
 * create_dialog and measured or drawn on a 640 by 480 screen. The fixture prepares the screen and
 * the fonts, then selects the font the widths are measured in. A test parks its live dialog in the
 * fixture's pointer, so that TearDown can release it even when an ASSERT leaves the body early.
 * Template arrays are indexed from 0, but get_dialog_item takes item numbers from 1, so items[1]
 * is item 2.
 */
#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/keys.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Indexed by DialogTemplateId, so the order must follow the enum. The names label failures and
// form the dump file names; a missing entry would be a null pointer, which std::string can't take.
const char* const template_names[TEMPLATE_COUNT] = {
    "alert_129", "alert_130", "alert_131",    "alert_132",   "print_progress",         "macro_definition",
    "calculator", "preferences", "menu_password", "tool_bar_configuration", "page_layout", "printer_setup",
};

// The text a check box shows: a CR takes no room.
std::string shown_label(const char* text) {
    std::string s;
    for (const char* p = text; *p; p++)
        if (*p != '\r') s += *p;
    return s;
}

// The system font on the program's white screen; dialogs built from the
// templates are destroyed at the end.
class DialogTemplates : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running. The font must be selected last,
    // because font_metrics and text_width are used on the strength of it.
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        select_font(2, 15);
    }
    void TearDown() override {
        // Non-null only if the test left a dialog alive, either by design or through a failed
        // ASSERT.
        if (dialog) destroy_dialog(dialog);
    }
    Window* dialog = nullptr;
};

TEST_F(DialogTemplates, EveryTemplateHasItsItemsAndTheCancelButtonAsItem2) {
    struct Case {
        DialogTemplateId id;
        int16_t count;
        bool cancel_is_2;
    } cases[] = {
        {TEMPLATE_ALERT_SAVE, 4, true},         {TEMPLATE_ALERT_ERROR, 2, false},
        {TEMPLATE_ALERT_QUESTION, 3, false},    {TEMPLATE_ALERT_TALL, 2, false},
        {TEMPLATE_PRINT_PROGRESS, 2, false},     {TEMPLATE_MACRO_DEFINITION, 15, true},
        {TEMPLATE_CALCULATOR, 22, false},       {TEMPLATE_PREFERENCES, 27, true},
        {TEMPLATE_MENU_PASSWORD, 4, true},      {TEMPLATE_TOOL_BAR_CONFIGURATION, 9, true},
        {TEMPLATE_PAGE_LAYOUT, 7, true},        {TEMPLATE_PRINTER_SETUP, 7, true},
    };
    for (const Case& c : cases) {
        const DialogTemplate& t = dialog_template(c.id);
        SCOPED_TRACE(template_names[c.id]);
        // Fatal on mismatch, because the code below indexes items by this count.
        ASSERT_EQ(t.count, c.count);
        if (c.cancel_is_2) {
            EXPECT_EQ(t.items[1].kind, ITEM_BUTTON);
            EXPECT_STREQ(t.items[1].text, "Cancelar");
        }
        // Buttons and edit fields are numbered 1, 2, ... in template order.
        uint8_t next = 1;
        for (int16_t i = 0; i < t.count; i++) {
            const bool ordered = t.items[i].kind == ITEM_BUTTON || t.items[i].kind == ITEM_EDIT;
            // The counter moves only on ordered items: button, static text, edit field must carry
            // 1, 0, 2.
            EXPECT_EQ(t.items[i].order, ordered ? next++ : 0) << "item " << i + 1;
        }
    }
}

TEST_F(DialogTemplates, TextsAreCodePage437AndPopUpEntriesSurviveTheConversion) {
    const DialogTemplate& calc = dialog_template(TEMPLATE_CALCULATOR);
    EXPECT_STREQ(calc.items[6].text, "\xF6");   // ÷
    EXPECT_STREQ(calc.items[9].text, "\xE3");   // π
    EXPECT_STREQ(calc.items[14].text, "\xFB");  // √
    EXPECT_EQ(std::string(dialog_template(TEMPLATE_MACRO_DEFINITION).items[3].text),
              cp437_from_utf8("Nombre de la construcción :"));

    // A pop-up list keeps its label and every entry, in order.
    dialog = create_dialog(dialog_template(TEMPLATE_PREFERENCES));
    ASSERT_NE(dialog, nullptr);
    // Starts null so that a lookup that stores nothing is caught by the ASSERT below.
    DialogItem* units = nullptr;
    get_dialog_item(dialog, 21, nullptr, &units, nullptr);
    ASSERT_NE(units, nullptr);
    const auto* menu = static_cast<const Menu*>(units->content);
    ASSERT_NE(menu, nullptr);
    // The count leaves out the label: item_texts[0] is the label and the entries are 1 to 3.
    ASSERT_EQ(menu_item_count(menu), 3);
    EXPECT_STREQ(menu->item_texts[0], "Angulo");
    EXPECT_EQ(std::string(menu->item_texts[1]), cp437_from_utf8("Grado (°)"));
    EXPECT_STREQ(menu->item_texts[3], "Radian (rd)");
    EXPECT_EQ(units->value, 1);
}

// Every static text, button label and check-box label, and every pop-up
// list's label and entries, fit their rectangles in the system font.
TEST_F(DialogTemplates, EveryTextFitsItsRectangleInTheSystemFont) {
    // Read once, while the font chosen in SetUp is still current.
    const int text_height = font_metrics.ascent + font_metrics.descent;
    for (int id = 0; id < TEMPLATE_COUNT; id++) {
        const DialogTemplate& t = dialog_template(static_cast<DialogTemplateId>(id));
        dialog = create_dialog(t);
        ASSERT_NE(dialog, nullptr);
        for (int16_t n = 1; n <= t.count; n++) {
            DialogItem* item = nullptr;
            get_dialog_item(dialog, n, nullptr, &item, nullptr);
            const Rect& r = item->rect;
            const int width = r.right - r.left, height = r.bottom - r.top;
            SCOPED_TRACE(std::string(template_names[id]) + " item " + std::to_string(n));
            // text_width depends on the selected font, so it is chosen again for each item instead
            // of relying on what the dialog calls left behind.
            select_font(2, 15);
            switch (item->kind) {
                case ITEM_BUTTON: {
                    const char* label = static_cast<const char*>(item->content);
                    // A label 83 pixels wide needs a button at least 87 wide.
                    EXPECT_LE(text_width(label) + 4, width) << label;  // frame and bevel each side
                    EXPECT_LE(text_height, height - 2);
                    break;
                }
                case ITEM_CHECK_BOX:
                case ITEM_RADIO: {
                    const std::string label = shown_label(static_cast<const char*>(item->content));
                    // The first 18 pixels are kept clear of the label, so a 60-pixel label needs a
                    // rectangle of 78.
                    EXPECT_LE(18 + text_width(label.c_str()), width) << label;
                    EXPECT_LE(text_height, height);
                    break;
                }
                case ITEM_STATIC: {
                    TextBox* box = dialog_item_textbox(item);
                    ASSERT_NE(box, nullptr);
                    if (box->length == 0) break;  // filled in by its owner
                    // If the last line is visible, the wrapped text fits the height of the box.
                    EXPECT_TRUE(textbox_line_visible(box, box->line_count)) << box->text;
                    // No word is broken: every wrapped line starts after a space or a CR.
                    for (int16_t line = 2; line <= box->line_count; line++) {
                        const char before = box->text[box->line_starts[line] - 1];
                        EXPECT_TRUE(before == ' ' || before == '\r') << box->text << " line " << line;
                    }
                    break;
                }
                case ITEM_POPUP_LIST: {
                    const auto* menu = static_cast<const Menu*>(item->content);
                    ASSERT_NE(menu, nullptr);
                    // The label lies to the left of the rectangle with a gap of 4: with r.left at
                    // 100 it may be 96 pixels wide before it crosses the left edge.
                    EXPECT_GE(r.left - 4 - text_width(menu->item_texts[0]), 0) << menu->item_texts[0];
                    EXPECT_LE(text_height, height - 2);
                    // Entries count from 1, hence the inclusive bound. A rectangle 100 wide takes
                    // an entry of up to 97 pixels.
                    for (int16_t e = 1; e <= menu_item_count(menu); e++)
                        EXPECT_LE(2 + text_width(menu->item_texts[e]), width - 1) << menu->item_texts[e];
                    break;
                }
                default: break;
            }
        }
        destroy_dialog(dialog);
        // Cleared so that TearDown doesn't destroy the same dialog again.
        dialog = nullptr;
    }
}

// Every template can be shown: its window lies on the screen and every item
// inside its content.
TEST_F(DialogTemplates, EveryTemplateIsShownOnTheScreen) {
    // Null when the variable is unset, and then no pictures are written; otherwise it names the
    // directory for them.
    const char* dumps = std::getenv("PLEXO2_TEST_DUMPS");
    for (int id = 0; id < TEMPLATE_COUNT; id++) {
        SCOPED_TRACE(template_names[id]);
        // Set up again for each template, so a dump doesn't show the previous dialog behind the
        // current one.
        ASSERT_TRUE(set_up_white_screen());
        dialog = create_dialog(dialog_template(static_cast<DialogTemplateId>(id)));
        ASSERT_NE(dialog, nullptr);
        draw_dialog(dialog);
        const Rect& f = dialog->frame_rect;
        EXPECT_GE(f.left, 0);
        EXPECT_GE(f.top, 0);
        // Right and bottom edges are exclusive, so 640 and 480 still lie on the screen.
        EXPECT_LE(f.right, 640);
        EXPECT_LE(f.bottom, 480);
        const Rect& c = dialog->port.port_rect;
        for (int16_t i = 0; i < dialog->dialog->item_count; i++) {
            const Rect& r = dialog->dialog->items[i].rect;
            // Two pixels stay free on each side: in a content area 300 wide, an item may span 2 to
            // 298.
            EXPECT_TRUE(r.left >= 2 && r.top >= 2 && r.right <= c.right - 2 && r.bottom <= c.bottom - 2)
                << "item " << i + 1 << " leaves no room for its focus frame";
        }
        // The EXPECT checks above don't stop the test, so a dialog that fails them is still
        // dumped.
        if (dumps) write_screen_dump(std::string(dumps) + "/" + template_names[id] + ".bmp");
        destroy_dialog(dialog);
        dialog = nullptr;
    }
}

}  // namespace
