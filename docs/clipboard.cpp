// The clipboard of objects: Copy writes the selection, completed with the
// parents its objects need, as figure text (kept for Paste and written as
// $clipplx.fig), a picture of the marquee's area or of the whole screen
// ($clipplx.bmp) and the texts of the selected text-like objects
// ($clipplx.txt); Cut deletes only what was copied; Paste reads the kept
// text back into the figure, shifted, whole or not at all.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "docs/docs.h"
#include "docs/docs_texts.h"
#include "docs/figure_files.h"
#include "docs/figure_text.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "platform/bios.h"
#include "shell/toolbox/raster.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/windows.h"
#include "view/view.h"

ClipboardFigure clipboard_figure;
uint8_t pasting;

namespace {

constexpr int16_t SCREEN_WIDTH = 640;
constexpr int16_t SCREEN_HEIGHT = 480;
constexpr int32_t PLACING_TICKS = 20;  // a paste waits this long for the click that places it
constexpr int16_t PASTE_STEP = 5;      // pixels right and down from one paste to the next
constexpr char TABLE_CELL_END = '\t';
constexpr char LINE_END = '\r';

// The drawing window's port made current while it lives (the current port
// when there is no drawing window), the one before put back.
struct DrawingPort {
    Port* saved = nullptr;
    DrawingPort() {
        get_port(&saved);
        if (drawing_window) set_port(&drawing_window->port);
    }
    ~DrawingPort() {
        if (saved) set_port(saved);
    }
    DrawingPort(const DrawingPort&) = delete;
    DrawingPort& operator=(const DrawingPort&) = delete;
};

bool in_selection(const GeomObject* o) { return object_list_find(current_figure->selection, o) >= 0; }

// ------------------------------------------------------------ figure text

// Objects of these types bring their parents into the copy: everything but
// points and the value-like types, whose parents are not copied with them.
bool brings_parents(const GeomObject* o) {
    const int16_t type = type_code(o);
    return (type >= TYPE_SEGMENT && type <= TYPE_POLYGON) || (type >= TYPE_LINE && type <= TYPE_TEXT);
}

void append_unselected(GeomObject* parent) {
    if (parent && !in_selection(parent)) object_list_append(current_figure->selection, parent, 0);
}

// Appends to the selection the parents its objects need, and theirs in
// turn; a regular polygon's vertex standing first brings its own parents
// too. False when the list could not grow.
bool complete_with_parents() {
    ObjectList* selection = current_figure->selection;
    for (int16_t i = 0; i < object_list_count(selection); ++i) {
        GeomObject* o = selection->objects[i];
        if (!brings_parents(o) || !o->parents) continue;
        const int16_t before = object_list_count(selection);
        for (int16_t j = 0; j < o->parent_count; ++j) append_unselected(o->parents[j]);
        GeomObject* first = o->parent_count > 0 ? o->parents[0] : nullptr;
        if (is_kind(first, KIND_PREG) && first->parents)
            for (int16_t j = 0; j < first->parent_count; ++j) append_unselected(first->parents[j]);
        if (object_list_count(selection) < before) return false;
    }
    return true;
}

// Property checks, equations and tables are not copied as figure text.
bool copied_as_record(const GeomObject* o) {
    const int16_t type = type_code(o);
    return in_selection(o) && type != TYPE_PROPERTY && type != TYPE_EQUATION && type != TYPE_TABLE;
}

// The figure's objects in storage order. While the copy numbers them its
// own way the figure cannot be walked by their numbers.
using Objects = std::vector<GeomObject*>;
Objects objects_in_storage_order() {
    Objects objects;
    for (GeomObject* o : figure_objects()) objects.push_back(o);
    return objects;
}

// The copied objects numbered from 1 in storage order, every other 0.
void number_copied_objects(const Objects& objects) {
    int16_t next = 0;
    for (GeomObject* o : objects) o->number = copied_as_record(o) ? ++next : 0;
}

bool parent_left_out(const GeomObject* o) {
    for (int16_t j = 0; o->parents && j < o->parent_count; ++j)
        if (o->parents[j]->number == 0) return true;
    return false;
}

// A number that no copied text shows.
bool shown_by_no_copied_text(const GeomObject* number, const Objects& objects) {
    for (const GeomObject* o : objects) {
        if (type_code(o) != TYPE_TEXT || o->number == 0) continue;
        for (int16_t j = 0; o->parents && j < o->parent_count; ++j)
            if (o->parents[j] == number) return false;
    }
    return true;
}

// The record as the copy writes it: final, of no macro application; an
// object whose parents are not all copied stands free where it is (a free
// number with its value, a free point otherwise), and a text keeps only
// the parents copied with it.
struct CopiedRecord {
    GeomObject copy;
    std::vector<GeomObject*> parents;

    CopiedRecord(const GeomObject* o, const Objects& objects) : copy(*o) {
        copy.final_step = 1;
        copy.macro_use = nullptr;
        const int16_t type = type_code(o);
        if (type == TYPE_NUMBER && shown_by_no_copied_text(o, objects)) copy.flags2 &= static_cast<uint8_t>(~0x06);
        if (!parent_left_out(o)) return;
        if (type == TYPE_TEXT) {
            for (int16_t j = 0; j < o->parent_count; ++j)
                if (o->parents[j]->number != 0) parents.push_back(o->parents[j]);
            copy.parents = parents.data();
            copy.parent_count = static_cast<int16_t>(parents.size());
            return;
        }
        copy.sides = 0;
        copy.parents = nullptr;
        copy.parent_count = 0;
        copy.value_count = 1;
        copy.method = 0;
        copy.kind = &tool_kinds[type == TYPE_NUMBER ? KIND_NUM : KIND_PT];
        if (type == TYPE_NUMBER) copy.dash = static_cast<int16_t>(copy.dash & 0xFF00);
    }
};

// The records of the copied objects, measured first: false when they
// reach the limit.
bool copied_records(const Objects& objects, std::string* text) {
    int32_t total = 0;
    for (const GeomObject* o : objects) {
        if (o->number == 0) continue;
        const CopiedRecord record(o, objects);
        total += write_figure_object(&record.copy, nullptr);
        if (total >= CLIPBOARD_FIGURE_LIMIT) return false;
    }
    text->reserve(static_cast<std::size_t>(total));
    for (const GeomObject* o : objects) {
        if (o->number == 0) continue;
        const CopiedRecord record(o, objects);
        write_figure_object(&record.copy, text);
    }
    return true;
}

// The figure text of the selection in a new block; false, with the
// message shown, when it is too long or the memory refuses it. The
// selection and the numbers are as they were afterwards.
bool make_figure_text() {
    ObjectList* selection = current_figure->selection;
    const int16_t selected = object_list_count(selection);
    forget_clipboard_figure();
    std::string text;
    bool made = complete_with_parents();
    if (made) {
        const Objects objects = objects_in_storage_order();
        number_copied_objects(objects);
        made = copied_records(objects, &text);
    }
    if (selection->objects && object_list_count(selection) > selected) selection->objects[selected] = nullptr;
    renumber_objects();
    char* block = made ? static_cast<char*>(mem_alloc(static_cast<int32_t>(text.size() + 1))) : nullptr;
    if (!block) {
        show_message_box(docs_texts[DocsText::NO_MEMORY_TO_COPY]);
        return false;
    }
    std::memcpy(block, text.c_str(), text.size() + 1);
    clipboard_figure.text = block;
    clipboard_figure.length = static_cast<int32_t>(text.size());
    return true;
}

// ---------------------------------------------------------------- picture

// The marquee's area in screen coordinates (the whole screen for F3),
// within the screen.
Rect picture_area(uint8_t screen) {
    Rect r{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    if (!screen) {
        const Port* port = drawing_window ? &drawing_window->port : nullptr;
        const int16_t dx = port ? port->bounds.left : 0, dy = port ? port->bounds.top : 0;
        r = Rect{static_cast<int16_t>(marquee_rect.left - dx), static_cast<int16_t>(marquee_rect.top - dy),
                 static_cast<int16_t>(marquee_rect.right - dx), static_cast<int16_t>(marquee_rect.bottom - dy)};
    }
    r.left = std::clamp<int16_t>(r.left, 0, SCREEN_WIDTH);
    r.right = std::clamp<int16_t>(r.right, r.left, SCREEN_WIDTH);
    r.top = std::clamp<int16_t>(r.top, 0, SCREEN_HEIGHT);
    r.bottom = std::clamp<int16_t>(r.bottom, r.top, SCREEN_HEIGHT);
    return r;
}

// The screen as it stands for good: the temporary drawing (the blink, the
// hover) taken back and every object drawn again.
void complete_the_screen() {
    DrawingPort port;
    flush_temporary_drawing();
    const int16_t target = raster.target;
    const uint8_t temporary = raster.temporary;
    raster.target = 1;
    raster.temporary = 0;
    for (GeomObject* o : figure_objects()) draw_object(o);
    raster.target = target;
    raster.temporary = temporary;
}

// Row y of the area, 4 bits a pixel from its left edge: each nibble the
// pixel's own value, plane 3 in its high bit, the left pixel in the high
// nibble.
void read_picture_row(const Rect& area, int16_t y, uint8_t* row) {
    CellValue cell = 0;
    int32_t cell_index = -1;
    for (int16_t x = area.left; x < area.right; ++x) {
        const int32_t index = y * (SCREEN_WIDTH / 8) + x / 8;
        if (index != cell_index) {
            cell = read_vga_cell(index);
            cell_index = index;
        }
        const int bit = 7 - x % 8;
        uint8_t value = 0;
        for (int plane = 0; plane < 4; ++plane) value |= static_cast<uint8_t>(((cell >> (24 - 8 * plane + bit)) & 1) << plane);
        const int32_t at = x - area.left;
        row[at / 2] |= static_cast<uint8_t>(at % 2 == 0 ? value << 4 : value);
    }
}

// $clipplx.bmp of the area; the bell when its block cannot be had.
void copy_picture(uint8_t screen) {
    const Rect area = picture_area(screen);
    selection_rect = area;
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    const int32_t row_bytes = ((width * 4 + 7) / 8 + 3) / 4 * 4;
    const int32_t count = row_bytes * height;
    auto* block = static_cast<uint8_t*>(mem_alloc(std::max<int32_t>(count, 1)));
    if (!block) {
        bios_write_char(7);
        return;
    }
    if (!screen) complete_the_screen();
    const bool cursor_was_shown = input.cursor_shown != 0;
    hide_mouse_cursor();
    for (int32_t r = 0; r < height; ++r) read_picture_row(area, static_cast<int16_t>(area.bottom - 1 - r), block + r * row_bytes);
    vga_reset_registers();
    if (cursor_was_shown) show_mouse_cursor();
    write_clipboard_file(count, CLIPBOARD_PICTURE, block);
    mem_free(&block);
}

// ------------------------------------------------------------------ texts

std::string box_text(const GeomObject* o) {
    const TextBox* box = o->text_box;
    return box && box->text ? std::string(box->text, static_cast<std::size_t>(std::max<int16_t>(box->length, 0))) : "";
}

// A text's own bytes with each embedded-number byte replaced by the text
// of the number it stands for (its number parents, in order).
std::string shown_text(const GeomObject* text) {
    std::string out;
    int16_t next = 0;
    for (char ch : box_text(text)) {
        if (static_cast<uint8_t>(ch) != EMBEDDED_OBJECT_CHAR) {
            out += ch;
            continue;
        }
        while (next < text->parent_count && type_code(text->parents[next]) != TYPE_NUMBER) ++next;
        if (next < text->parent_count) out += box_text(text->parents[next++]);
    }
    return out;
}

// A table's cells row by row, parted by tabs, each row ended by a CR.
void append_table_cells(const GeomObject* table, std::string* out) {
    const TextBox* box = table->text_box;
    const int16_t columns = table_column_count(table);
    int32_t at = 0;
    for (int16_t row = 0; box && box->text && row < table->row_count; ++row)
        for (int16_t j = 0; j < columns; ++j) {
            if (at < box->length) *out += box->text + at;
            at = next_table_cell(box, at);
            *out += j + 1 < columns ? TABLE_CELL_END : LINE_END;
        }
}

// $clipplx.txt of the selected text-like objects, read back at once.
void copy_texts() {
    std::string text;
    ObjectList* selection = current_figure->selection;
    for (int16_t i = 0; i < object_list_count(selection); ++i) {
        const GeomObject* o = selection->objects[i];
        const int16_t type = type_code(o);
        if (type == TYPE_TABLE) append_table_cells(o, &text);
        else if (type >= TYPE_TEXT && type <= TYPE_EQUATION) text += (type == TYPE_TEXT ? shown_text(o) : box_text(o)) + LINE_END;
    }
    write_clipboard_file(static_cast<int32_t>(text.size()), CLIPBOARD_TEXT, text.data());
    read_text_clipboard_file();
}

// ------------------------------------------------------------------ paste

// Waits up to 20 ticks for the button; while it is down the pointer is
// followed. True with the pointer's last place when it was pressed.
bool wait_for_placing_click(Point* at) {
    const int32_t start = get_tick_count();
    while (!is_mouse_button_down() && get_tick_count() - start < PLACING_TICKS && input_can_arrive()) wait_for_input();
    if (!is_mouse_button_down()) return false;
    while (is_mouse_button_down() && input_can_arrive()) {
        get_mouse_position(at);
        wait_for_input();
    }
    get_mouse_position(at);
    flush_events(BUTTON_EVENTS);
    return true;
}

// Free points, points on objects, comments, numbers and texts move with a
// paste.
bool moves_with_paste(const GeomObject* o) {
    return is_kind(o, KIND_PT) || is_kind(o, KIND_PT_ON) || is_kind(o, KIND_TEXT) || is_kind(o, KIND_NUM) ||
           type_code(o) == TYPE_TEXT;
}

void shift_pasted_objects(FigureReader* reader, std::size_t first, PasteShift* shift) {
    bool placed = !shift->place;
    for (std::size_t i = first; i < reader->objects.size(); ++i) {
        GeomObject* o = reader->objects[i];
        if (!moves_with_paste(o) || !o->values || o->value_count < 1) continue;
        ValueRecord& v = o->values[0];
        if (!placed) {
            shift->dx = static_cast<int16_t>(std::clamp(shift->at.x - std::round(v.x), -32768.0, 32767.0));
            shift->dy = static_cast<int16_t>(std::clamp(shift->at.y - std::round(v.y), -32768.0, 32767.0));
            placed = true;
        }
        v.x += shift->dx;
        v.y += shift->dy;
        if (o->text_box && type_code(o) >= TYPE_TEXT) {
            o->text_box->left = static_cast<int16_t>(o->text_box->left + shift->dx);
            o->text_box->top = static_cast<int16_t>(o->text_box->top + shift->dy);
        }
    }
    for (auto& [o, at] : reader->placed) {
        at.first += shift->dx;
        at.second += shift->dy;
    }
}

// The objects behind the first `base` go again, as though never read.
void drop_objects_after(int16_t base) {
    if (current_figure->count <= base) return;
    for (GeomObject* o : objects_from(object_by_number(static_cast<int16_t>(base + 1)))) {
        o->flags = static_cast<uint8_t>((o->flags | OBJ_DELETE) & ~OBJ_FIXED);
        detach_object(o);
        call_hook(model_hooks.object_replaced, o, nullptr);
    }
    compact_objects();
    clear_object_flag_all(0x0F);
}

bool read_pasted_records(const char* text, int32_t length, FigureReader* reader) {
    TextCursor c{text, text + length};
    reader->text = text;
    skip_line_ends(&c, true);
    while (!cursor_done(c)) {
        ReadingFlags flags;
        if (!read_figure_record(&c, reader)) return false;
        skip_line_ends(&c, true);
    }
    return true;
}

}  // namespace

// -------------------------------------------------------------- commands

void forget_clipboard_figure() {
    mem_free(&clipboard_figure.text);
    clipboard_figure.length = 0;
}

bool copy_selection(uint8_t screen) {
    clipboard_noop();
    Figure* figure = current_figure;
    if (!screen) {
        clipboard_figure.fresh = figure && object_list_count(figure->selection) > 0 ? 255 : 0;
        if (clipboard_figure.fresh && !make_figure_text()) clipboard_figure.fresh = 0;
    }
    if (figure && (marquee_valid || screen)) copy_picture(screen);
    bool written = false;
    if (!screen && clipboard_figure.fresh && clipboard_figure.text) {
        written = write_clipboard_file(clipboard_figure.length, CLIPBOARD_FIGURE, clipboard_figure.text) != 0;
        if (!written) show_message_box(docs_texts[DocsText::DISK_ERROR]);
    }
    if (figure && !marquee_valid) copy_texts();
    return written && !screen;
}

void cut_selection() {
    if (!current_figure || object_list_count(current_figure->selection) == 0) return;
    if (!copy_selection(0)) return;
    reset_undo(0);
    delete_object(nullptr);
}

bool paste_figure_text(const char* text, int32_t length, PasteShift* shift, ReadFailure* failure) {
    Figure* figure = current_figure;
    const int16_t base = figure->count;
    GeomObject* old_table = figure->table;
    figure->table = nullptr;
    FigureReader reader{};
    reader.paste_base = base;
    for (GeomObject* o : figure_objects()) reader.objects.push_back(o);
    pasting = 255;
    const bool read = read_pasted_records(text, length, &reader);
    pasting = 0;
    object_list_clear(figure->picked);
    if (!read) {
        *failure = reader.failure;
        drop_objects_after(base);
        figure->table = old_table;
        return false;
    }
    const std::size_t first = static_cast<std::size_t>(base);
    shift_pasted_objects(&reader, first, shift);
    finish_figure_read(&reader, first);
    GeomObject* pasted_table = figure->table;
    for (std::size_t i = first; i < reader.objects.size(); ++i)
        if (reader.objects[i] != pasted_table) redraw_object(reader.objects[i]);
    if (old_table) {
        if (pasted_table) delete_object(pasted_table);
        figure->table = old_table;
    } else if (pasted_table) {
        redraw_object(pasted_table);
    }
    figure->state |= FIGURE_MODIFIED;
    return true;
}

void paste_clipboard() {
    if (!current_figure || !clipboard_figure.text || clipboard_figure.length == 0) return;
    DrawingPort port;
    PasteShift shift{clipboard_figure.offset_x, clipboard_figure.offset_y, 0, {}};
    shift.place = wait_for_placing_click(&shift.at) ? 255 : 0;
    if (clipboard_figure.fresh) {
        shift.dx = shift.dy = PASTE_STEP;
        clipboard_figure.fresh = 0;
    } else {
        shift.dx = static_cast<int16_t>(shift.dx + PASTE_STEP);
        shift.dy = static_cast<int16_t>(shift.dy + PASTE_STEP);
    }
    reset_undo(0);
    ReadFailure failure{};
    if (!paste_figure_text(clipboard_figure.text, clipboard_figure.length, &shift, &failure)) {
        show_message_box(failure.reason.c_str());
        return;
    }
    clipboard_figure.offset_x = shift.dx;
    clipboard_figure.offset_y = shift.dy;
}
