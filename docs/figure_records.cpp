// Figure records: writing one object, and reading one back through the
// construction engine with every reference, count and attribute checked;
// a macro instance's line replayed and its final records dressing what the
// replay built.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/calc.h"
#include "docs/docs_texts.h"
#include "docs/figure_files.h"
#include "docs/figure_text.h"
#include "docs/macro_text.h"
#include "docs/record_building.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "view/drivers.h"
#include "view/locus_redefine.h"
#include "view/view.h"

namespace {

constexpr double TURN = 6.283185307179586;

std::string printed(const char* format, long a, long b = 0, long c = 0, long d = 0) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

// ------------------------------------------------------------ the header

// ------------------------------------------------------ the record table
//
// One rule per kind whose record differs from the plain one: the value
// count it may have, and what the reader finishes after create_object.

using CountRule = bool (*)(const RecordHeader& header);
using FinishRule = bool (*)(GeomObject* object, const RecordHeader& header);

struct KindRecordRule {
    int16_t kind;
    CountRule counts;   // null: VN is the kind's fixed count
    FinishRule finish;  // null: nothing more
};

bool polygon_counts(const RecordHeader& h) {
    return h.parent_count >= 3 && h.value_count == h.parent_count + 1;
}

bool regular_point_counts(const RecordHeader& h) {
    if (h.method == 0) return h.value_count == 1 && h.parent_count == 1;
    const uint32_t sides = h.selectors >> 16, density = h.selectors & 0xFFFF;
    return h.parent_count == 2 && sides >= 3 && sides <= 30 && density >= 1 && 2 * density < sides &&
           h.value_count == static_cast<int16_t>(sides);
}

bool transfer_counts(const RecordHeader& h) { return h.value_count == (h.method == 2 ? 2 : 1); }

// A table: parent pairs of a holder (the text showing the number, or the
// number) and the number; VN its rows.
bool table_counts(const RecordHeader& h) {
    if (h.parent_count % 2 != 0 || h.value_count > TABLE_MAX_ROWS) return false;
    for (int16_t j = 0; j + 1 < h.parent_count; j += 2) {
        const int16_t holder = type_code(h.parents[j]);
        if ((holder != TYPE_TEXT && holder != TYPE_NUMBER) || type_code(h.parents[j + 1]) != TYPE_NUMBER) return false;
    }
    return true;
}

// A formula's selectors are the kind of its result: 0 none yet, 1 in its
// unit, 2 in display units.
bool formula_counts(const RecordHeader& h) { return h.value_count == 1 && h.selectors <= 2; }

bool locus_counts(const RecordHeader& h) { return h.value_count >= 5 && h.value_count <= 2 * MAX_LOCUS_SAMPLES; }

// A vertex of a regular polygon shares record `selectors` of its generator;
// the generator's records start after the two of its centre and vertex.
bool finish_regular_point(GeomObject* o, const RecordHeader& h) {
    o->sides = h.selectors;
    if (o->method == 0) {
        GeomObject* generator = o->parents[0];
        if (!is_kind(generator, KIND_PREG) || generator->method != 1 || !generator->values ||
            h.selectors >= static_cast<uint32_t>(generator->value_count))
            return false;
        o->values = generator->values + h.selectors;
        o->value_count = 1;
        return true;
    }
    o->values += 2;
    o->value_count = h.value_count;
    const double sides = h.selectors >> 16, density = h.selectors & 0xFFFF;
    o->values[-1].z = density * TURN / sides;
    return true;
}

bool finish_locus(GeomObject* o, const RecordHeader& h) {
    o->sides = h.selectors;
    const bool one_record = o->method == 0 || (o->method == 1 && (h.selectors & LOCUS_OPTION_ENVELOPE));
    const int16_t samples = static_cast<int16_t>(one_record ? h.value_count : h.value_count / 2);
    if (o->value_count != h.value_count) set_locus_sample_count(o, samples);
    return o->value_count == h.value_count;
}

// A length between two points of one polygon keeps the polygon third.
bool finish_length(GeomObject* o, const RecordHeader& h) {
    if (h.parent_count != 3) return true;
    auto** parents = static_cast<GeomObject**>(mem_alloc(3 * sizeof(GeomObject*)));
    if (!parents) return false;
    for (int i = 0; i < 3; ++i) parents[i] = h.parents[i];
    mem_free(&o->parents);
    o->parents = parents;
    o->parent_count = 3;
    return true;
}

// The kinds read otherwise than by their fixed VN alone; a kind without a
// row is read by it and needs nothing more.
const KindRecordRule kind_record_rules[] = {
    {KIND_PREG, regular_point_counts, finish_regular_point},
    {KIND_POL, polygon_counts, nullptr},
    {KIND_POLREG, polygon_counts, nullptr},
    {KIND_TRANSF, transfer_counts, nullptr},
    {KIND_LOCUS, locus_counts, finish_locus},
    {KIND_LGTH, nullptr, finish_length},
    {KIND_FORMULA, formula_counts, nullptr},
    {KIND_TABLE, table_counts, nullptr},
};

const KindRecordRule* rule_of(const ToolKind* kind) {
    for (const KindRecordRule& rule : kind_record_rules)
        if (kind == &tool_kinds[rule.kind]) return &rule;
    return nullptr;
}

}  // namespace

bool finish_created_object(GeomObject* o, const RecordHeader& h) {
    const KindRecordRule* rule = rule_of(h.kind);
    return !rule || !rule->finish || rule->finish(o, h);
}

void make_value_box(GeomObject* o, const ValueRecord* place) {
    const int16_t type = type_code(o);
    if (!o->text_box && (type == TYPE_NUMBER || type == TYPE_EQUATION)) make_text_box(o);
    if (!place || !o->text_box || type != TYPE_NUMBER || !o->values || o->value_count < 1) return;
    o->values[0].x = o->text_box->left = static_cast<int16_t>(place->x);
    o->values[0].y = o->text_box->top = static_cast<int16_t>(place->y);
}

namespace {

// The sides of a triangle or polygon: one per vertex parent.
int16_t side_count(const GeomObject* polygon) { return polygon ? polygon->parent_count : 0; }

// ------------------------------------------------------------- writing

}  // namespace

// Kinds whose record holds their box's rectangle and contents after the
// data.
bool writes_box_contents(const ToolKind* kind) {
    return kind == &tool_kinds[KIND_TEXT] || kind == &tool_kinds[KIND_NUM] || kind == &tool_kinds[KIND_TABLE] ||
           kind == &tool_kinds[KIND_FORMULA];
}

namespace {

// A formula's text as its user wrote it, kept behind its parents.
const char* formula_source(const GeomObject* formula) {
    return formula->parents ? reinterpret_cast<const char*>(formula->parents[formula->parent_count]) : nullptr;
}

// A table's rows, its cells parted by tabs and its rows by carriage returns
// (the last one's is the data line's own), each with the file's decimal
// point.
void write_table_cells(const GeomObject* table, std::string* line) {
    const TextBox* box = table->text_box;
    const int16_t columns = table_column_count(table);
    int32_t at = 0;
    for (int16_t row = 0; row < table->row_count; ++row)
        for (int16_t j = 0; j < columns; ++j) {
            std::string cell;
            if (box && box->text && at < box->length) cell = box->text + at;
            at = next_table_cell(box, at);
            swap_decimal_separators(&cell);
            *line += cell;
            if (j + 1 < columns) *line += '\t';
            else if (row + 1 < table->row_count) *line += '\r';
        }
}

// "TC:" and " column:width" for each column of its own width, or " std".
void write_column_widths(const GeomObject* table, std::string* out) {
    const TextBox* box = table->text_box;
    const int16_t columns = table_column_count(table);
    *out += "TC:";
    bool any = false;
    for (int16_t j = 1; box && box->line_starts && j <= columns && j < box->line_starts[0]; ++j)
        if (box->line_starts[j] != 0) {
            *out += printed(" %ld:%ld", j, box->line_starts[j]);
            any = true;
        }
    if (!any) *out += " std";
    *out += '\r';
}

std::string box_text(const TextBox* box) {
    return box && box->text ? std::string(box->text, static_cast<std::size_t>(std::max<int16_t>(box->length, 0))) : "";
}

// A text quoted, its embedded numbers as '"#'; a number's text with the
// file's decimal point.
void write_box_contents(const GeomObject* o, std::string* line) {
    std::string text = box_text(o->text_box);
    if (is_kind(o, KIND_TEXT)) {
        write_quoted_string(text, line);
        return;
    }
    if (is_kind(o, KIND_TABLE)) {
        write_table_cells(o, line);
        return;
    }
    if (is_kind(o, KIND_FORMULA)) {
        const char* source = formula_source(o);
        *line += internal_formula_text(source ? source : "");
        return;
    }
    swap_decimal_separators(&text);
    *line += text;
}

void write_data_line(const GeomObject* o, std::string* line) {
    const bool locus = is_kind(o, KIND_LOCUS);
    // The parents of an instance's objects are its replay's.
    if (!o->macro_use && o->parent_count > 0 && o->parents) {
        *line += "Const:";
        if (locus) {
            *line += printed(" %ld", o->parents[0]->number);
            *line += printed(" %ld", o->parents[o->parent_count - 1]->number);
        } else {
            for (int16_t i = 0; i < o->parent_count; ++i) *line += printed(" %ld", o->parents[i]->number);
        }
    }
    uint8_t fields[5];
    if (o->value_count > 0 && o->values && kind_write_class(o->kind, o->method, fields)) {
        if (!line->empty()) *line += ", ";
        *line += "Val:";
        bool first = true;
        for (int i = 0; i < 5 && i < o->value_count; ++i) {
            if (!fields[i]) continue;
            if (!first) *line += ",";
            first = false;
            const ValueRecord& v = o->values[i];
            if (fields[i] & 1) format_real(v.x, 1, line);
            if (fields[i] & 2) format_real(v.y, -1, line);
            if (fields[i] & 4) {
                if (is_kind(o, KIND_ANGLE)) {
                    char buffer[40];
                    std::snprintf(buffer, sizeof buffer, " %.2G", std::isfinite(v.z) ? v.z : 0.0);
                    *line += buffer;
                } else {
                    format_real(v.z, 0, line);
                }
            }
        }
    }
    if (o->value_count > 0 && o->values && is_text_kind(o->kind)) {
        if (!line->empty()) *line += ", ";
        const TextBox* box = o->text_box;
        const long left = box ? box->left : static_cast<long>(std::trunc(std::fmax(-32768, std::fmin(32767, o->values[0].x))));
        const long top = box ? box->top : static_cast<long>(std::trunc(std::fmax(-32768, std::fmin(32767, o->values[0].y))));
        double z = o->values[0].z;
        if (!std::isfinite(z) || std::fabs(z) >= GEOM_HUGE) z = 0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " %G, ", z);
        *line += printed("Val: %ld %ld", left, top);
        *line += buffer;
        *line += (o->flags2 & 0x02) ? "nA, " : "A, ";
        *line += (o->flags2 & 0x04) ? "P" : "nP";
    }
    if (writes_box_contents(o->kind) && o->text_box) {
        if (!line->empty()) *line += ", ";
        write_box_rect(o->text_box, line);
        // Inside an instance only a text writes what its box holds.
        if (o->macro_use && !is_kind(o, KIND_TEXT)) return;
        *line += '\r';
        write_box_contents(o, line);
    }
}

// A property check's two answers, true first; their boxes are its values.
void write_property_answers(const GeomObject* o, std::string* out) {
    if (type_code(o) != TYPE_PROPERTY || !o->values) return;
    const auto* const* answers = reinterpret_cast<const TextBox* const*>(o->values);
    for (int i = 0; i < 2; ++i)
        if (answers[i]) write_property_answer(answers[i], i == 0, out);
}


// The macro instance whose line was written last; null at the start of a
// text and after an object of no instance.
const MacroUse* last_written_instance = nullptr;

// The initial objects an instance's line names: one per word of the
// signature of the method replayed.
int16_t instance_initial_count(const MacroUse* use) {
    const ToolKind* macro = use->macro;
    const uint16_t* signature = nullptr;
    for (int16_t m = 0; macro && macro->methods && macro->methods[m]; ++m)
        if (m == use->method) signature = macro->methods[m]->signature;
    int16_t words = 0;
    for (int i = 0; signature && signature[i] != 0; ++words) {
        const uint16_t word = signature[i++] & static_cast<uint16_t>(~(SIG_MARK_A | SIG_MARK_B));
        if ((word & 0xF000) == SIG_ANY_OF)
            for (int n = word & 0x0FFF; n > 0 && signature[i] != 0; --n) ++i;
    }
    return std::min(words, use->initial_count);
}

// "Ma: name, Const:" and " number i: side" for each initial object (its
// picked side for a triangle or polygon, otherwise 0).
void write_instance_line(const MacroUse* use, std::string* out) {
    *out += "Ma: ";
    *out += use->macro && use->macro->english_name ? use->macro->english_name : "";
    *out += ", Const:";
    const int16_t count = use->initial ? instance_initial_count(use) : 0;
    for (int16_t i = 0; i < count; ++i) {
        const GeomObject* initial = use->initial[i];
        const int16_t type = type_code(initial);
        const long side = (type == TYPE_TRIANGLE || type == TYPE_POLYGON) && use->initial_sides ? use->initial_sides[i] & 0x7F : 0;
        *out += printed(" %ld i: %ld", initial ? initial->number : 0, side);
    }
    *out += '\r';
}

}  // namespace

void forget_written_instance() { last_written_instance = nullptr; }

int write_figure_object(const GeomObject* o, std::string* out) {
    std::string s;
    const MacroUse* use = o->macro_use;
    if (use && use != last_written_instance) write_instance_line(use, &s);
    last_written_instance = use;
    if (use && o->final_step == 0) {  // an intermediate object: its instance's line or nothing
        if (out) *out += s;
        return static_cast<int>(s.size());
    }
    const int16_t type = type_code(o);
    const TextBox* box = o->text_box;
    const bool text_like = type >= TYPE_TEXT && type <= TYPE_TABLE;
    if (!text_like && box && box->length > 0 && box->text) {
        write_quoted_string(std::string(box->text, static_cast<std::size_t>(box->length)), &s);
        s += printed(", NP: %ld, %ld, NS: %ld, %ld\r", box->left, box->top, box->width, box->height);
    }
    s += printed("%ld: ", o->number);
    if (use) {
        // A final object of the instance: its index among the finals.
        s += printed("Ma R, F No%ld", o->final_step);
        if (is_kind(o, KIND_LOCUS)) s += printed(", %lu", static_cast<long>(o->sides));
    } else {
        const int16_t parents = is_kind(o, KIND_LOCUS) ? 2 : o->parent_count;
        s += o->kind && o->kind->short_name ? o->kind->short_name : "";
        s += printed(", %lu, CN:%ld", static_cast<long>(o->sides), parents);
    }
    // A table's value count is its number of rows.
    s += printed(", VN:%ld\r", type == TYPE_TABLE ? o->row_count : o->value_count);
    write_style_fields(style_of(o), type, &s);
    s += '\r';
    std::string data;
    write_data_line(o, &data);
    if (!data.empty()) s += data + '\r';
    write_property_answers(o, &s);
    if (box && type != TYPE_PROPERTY) {
        write_text_style(box, &s);
        s += '\r';
    }
    if (type == TYPE_TABLE && !use) write_column_widths(o, &s);
    s += '\r';
    if (out) *out += s;
    return static_cast<int>(s.size());
}

namespace {

// "Window center x:" and "y:" of the drawing window (of the current port
// when there is none), followed by a blank line.
std::string window_centre_line() {
    Port* port = nullptr;
    get_port(&port);
    if (drawing_window) port = &drawing_window->port;
    const Rect r = port ? port->port_rect : Rect{};
    std::string text = "Window center x:";
    format_real(r.left + (r.right - r.left) / 2, 1, &text);
    text += " y:";
    format_real(r.top + (r.bottom - r.top) / 2, -1, &text);
    text += "\r\r";
    return text;
}

}  // namespace

std::string build_figure_header() { return std::string(FIGURE_HEADER) + "\r\r" + window_centre_line(); }

std::string save_figure_file() {
    if (!current_figure || current_figure->count == 0) return {};
    std::string text = FIGURE_HEADER;
    text += "\r\r";
    if (write_used_macros(&text, false) > 0) {
        text += '\r';
        text += FIGURE_DESCRIPTION_WORD;
        text += "\r\r";
    }
    text += window_centre_line();
    forget_written_instance();
    for (GeomObject* o : figure_objects()) write_figure_object(o, &text);
    return text;
}

// ------------------------------------------------------------- reading

namespace {

bool fail(FigureReader* reader, const TextCursor& c, std::string reason) {
    int32_t line = 1;
    for (const char* p = reader->text; p < c.at; ++p) line += *p == '\r' ? 1 : 0;
    reader->failure = ReadFailure{line, std::move(reason)};
    return false;
}

bool fail_text(FigureReader* reader, const TextCursor& c, DocsText id, const std::string& detail = "") {
    std::string reason = docs_texts[id];
    if (!detail.empty()) reason += " " + detail;
    return fail(reader, c, reason);
}

ToolKind* find_tool_by_short_name(const std::string& name) {
    for (ToolKind** k = tool_registry; k && *k; ++k)
        if ((*k)->short_name && name == (*k)->short_name) return *k;
    return nullptr;
}

// A 32-bit word of selectors: the digits after the next ones of the line.
bool read_unsigned(TextCursor* c, uint32_t* value) {
    const char* stop = line_end(*c);
    const char* p = c->at;
    while (p < stop && !(*p >= '0' && *p <= '9') && *p != '-') ++p;
    if (p == stop || *p == '-') return false;
    auto [next, error] = std::from_chars(p, stop, *value);
    if (error != std::errc{}) return false;
    c->at = next;
    return true;
}

}  // namespace

// A selector byte names a part its parent has: a side of a triangle or a
// polygon, an axis, a branch or root of a curve.
bool selectors_fit(const RecordHeader& h, int16_t count) {
    if (h.kind == &tool_kinds[KIND_LOCUS] || h.kind == &tool_kinds[KIND_PREG]) return true;
    for (int j = 0; j < 4 && j < count; ++j) {
        const uint32_t byte = (h.selectors >> (8 * j)) & 0x7F;
        const GeomObject* p = h.parents[j];
        switch (type_code(p)) {
        case TYPE_TRIANGLE:
        case TYPE_POLYGON:
            if (byte >= static_cast<uint32_t>(side_count(p))) return false;
            break;
        case TYPE_AXES:
            if (byte > 2) return false;
            break;
        case TYPE_CIRCLE:
        case TYPE_ARC:
        case TYPE_CONIC:
            if (byte > 3) return false;
            break;
        default:
            break;
        }
    }
    return true;
}


int16_t match_method_for_parents(ToolKind* kind, GeomObject** parents, int16_t count) {
    if (kind == &tool_kinds[KIND_TABLE] || kind == &tool_kinds[KIND_TEXT]) return 0;
    if (kind == &tool_kinds[KIND_LOCUS]) {
        const int16_t last = type_code(parents[count - 1]);
        return last == TYPE_POINT ? 0 : (last == TYPE_LINE ? 1 : 2);
    }
    const bool pair = count == 3 && (kind == &tool_kinds[KIND_INT] || kind == &tool_kinds[KIND_LGTH]);
    const int16_t n = pair ? 2 : count;
    const uint8_t first_only =
        kind == &tool_kinds[KIND_LINE] || kind == &tool_kinds[KIND_RAY] || kind == &tool_kinds[KIND_CIR] ? 0 : 255;
    clear_variant_type_marks(kind);
    int16_t method = n == 0 ? 0 : -1;
    for (int16_t i = 0; i < n; ++i) method = match_construction_args(kind, parents[i], first_only);
    clear_variant_type_marks(kind);
    if (pair && kind == &tool_kinds[KIND_INT] && method >= 0) ++method;
    return method;
}

namespace {

bool read_label(TextCursor* c, std::string* label, int16_t rect[4], FigureReader* reader) {
    if (!parse_quoted_string(c, label)) return fail_text(reader, *c, DocsText::BAD_TEXT);
    if (reader->other_edition) other_edition_text_to_local(label);
    for (int i = 0; i < 4; ++i) {
        int32_t v = 0;
        if (!read_line_integer(c, &v) || v < -32768 || v > 32767) return fail_text(reader, *c, DocsText::BAD_LABEL);
        rect[i] = static_cast<int16_t>(v);
    }
    if (label->size() > 5 || rect[2] < 0 || rect[3] < 0 || rect[3] > 100)
        return fail_text(reader, *c, DocsText::BAD_LABEL);
    skip_line(c);
    return true;
}

// ------------------------------------------------------ macro instances

constexpr std::size_t MACRO_NAME_MAX_LENGTH = 64;

// The macro (or composite tool) a "Ma:" line names: one of the file's
// used macros first, else the first registered kind of that name whose
// methods are replayed (a user's macro may share its name with a built-in
// tool's English name); null when none.
ToolKind* find_macro_for_record(FigureReader* reader, const std::string& name) {
    ToolKind* kind = find_staged_macro(&reader->macros, name.c_str());
    return kind && kind->methods && kind->methods[0] && kind->methods[0]->steps ? kind : nullptr;
}

// Object n of the figure; null past its last.
GeomObject* stored_object(int16_t n) {
    return n >= 1 && n <= current_figure->count ? figure_slot(current_figure, n) : nullptr;
}

// The reader's table of objects by number again from the instance's first
// object on, after a deletion moved them.
void renumber_from_instance(FigureReader* reader) {
    const auto start = static_cast<std::size_t>(reader->instance_start - 1);
    if (reader->objects.size() > start) reader->objects.resize(start);
    for (GeomObject* o : objects_from(stored_object(reader->instance_start)))
        reader->objects.push_back(o);
}

// Deletes the final objects of the open instance from number `from` up to
// (not including) number `to` that the file did not list: the user deleted
// them, and what stands on them went with them. The recorded attributes of
// finals may have fixed them; only the file's records fix them again.
void delete_unlisted_finals(FigureReader* reader, int16_t from, int16_t to) {
    bool any = false;
    for (GeomObject* o : objects_from(stored_object(from))) {
        if (!o->macro_use || o->final_step == 0) continue;
        o->flags &= static_cast<uint8_t>(~OBJ_FIXED);
        if (o->number < to) {
            mark_for_deletion(o);
            any = true;
        }
    }
    if (!any) return;
    delete_marked_objects();
    renumber_from_instance(reader);
}

// Ends the open instance: the finals no record claimed go, and the places
// read for its points on objects are kept for the last recompute.
void finish_macro_instance(FigureReader* reader) {
    if (reader->instance_cursor == 0) return;
    delete_unlisted_finals(reader, reader->instance_cursor, static_cast<int16_t>(current_figure->count + 1));
    for (GeomObject* o : objects_from(stored_object(reader->instance_start))) {
        for (const auto& [index, at] : reader->final_places)
            if (o->macro_use && o->final_step == index) reader->placed.push_back({o, at});
    }
    reader->final_places.clear();
    reader->instance_cursor = 0;
    reader->instance_start = 0;
}

// The first final object of the open instance from number `from` on whose
// index is k; null when none.
GeomObject* find_instance_final(int16_t from, int32_t k) {
    for (GeomObject* o : objects_from(stored_object(from)))
        if (o->macro_use && o->final_step == k) return o;
    return nullptr;
}

// The final object with index k of the open instance, the finals passed
// over on the way deleted; null when the instance has none after the
// cursor.
GeomObject* claim_instance_final(FigureReader* reader, int32_t k) {
    if (reader->instance_cursor == 0) return nullptr;
    GeomObject* o = find_instance_final(reader->instance_cursor, k);
    if (!o) return nullptr;
    delete_unlisted_finals(reader, reader->instance_cursor, o->number);
    o = find_instance_final(reader->instance_start, k);
    if (o) reader->instance_cursor = static_cast<int16_t>(o->number + 1);
    return o;
}

// " number i: side" pairs of a "Ma:" line into the picked list: earlier
// objects, a side only of a triangle or polygon and within its sides.
bool read_initial_objects(TextCursor* c, FigureReader* reader, int16_t* count) {
    ObjectList* picked = current_figure->picked;
    const char* stop = line_end(*c);
    *count = 0;
    for (skip_chars(c, " "); c->at < stop; skip_chars(c, " ")) {
        int32_t n = 0, side = 0;
        if (!read_line_integer(c, &n)) return fail_text(reader, *c, DocsText::BAD_RECORD);
        skip_chars(c, " ");
        if (!cursor_starts_with(*c, "i:")) return fail_text(reader, *c, DocsText::BAD_RECORD);
        c->at += 2;
        if (!read_line_integer(c, &side)) return fail_text(reader, *c, DocsText::BAD_RECORD);
        const int32_t at = n + reader->paste_base;
        if (n < 1 || at > static_cast<int32_t>(reader->objects.size()))
            return fail_text(reader, *c, DocsText::BAD_REFERENCE, printed("%ld", n));
        GeomObject* o = reader->objects[static_cast<std::size_t>(at - 1)];
        const int16_t type = type_code(o);
        const int32_t sides = type == TYPE_TRIANGLE || type == TYPE_POLYGON ? side_count(o) : 1;
        if (side < 0 || side >= sides) return fail_text(reader, *c, DocsText::BAD_SELECTOR);
        if (*count >= MAX_PARENTS || !object_list_append(picked, o, static_cast<uint8_t>(side)))
            return fail_text(reader, *c, DocsText::BAD_COUNT);
        ++*count;
    }
    return true;
}

// "Ma: name, Const:" and the initial objects: the macro replayed on them as
// a file replays it (no drawing, the initial objects left as they are).
// Its objects are the open instance, which the "Ma R" records that follow
// dress.
bool read_instance_line(TextCursor* c, FigureReader* reader) {
    finish_macro_instance(reader);
    c->at += 3;
    skip_chars(c, " ");
    const char* stop = line_end(*c);
    const char* key = nullptr;
    for (const char* p = c->at; p + 8 <= stop && !key; ++p)
        if (std::memcmp(p, ", Const:", 8) == 0) key = p;
    if (!key || static_cast<std::size_t>(key - c->at) > MACRO_NAME_MAX_LENGTH)
        return fail_text(reader, *c, DocsText::BAD_RECORD);
    std::string name(c->at, key);
    if (reader->other_edition) other_edition_text_to_local(&name);
    ToolKind* macro = find_macro_for_record(reader, name);
    if (!macro) return fail_text(reader, *c, DocsText::UNKNOWN_MACRO, "'" + name + "'");
    c->at = key + 8;
    ObjectList* picked = current_figure->picked;
    object_list_clear(picked);
    int16_t count = 0;
    if (!read_initial_objects(c, reader, &count)) {
        object_list_clear(picked);
        return false;
    }
    const TextCursor line_at = *c;
    const int16_t method = count > 0 ? match_method_for_parents(macro, picked->objects, count) : -1;
    if (method < 0) {
        object_list_clear(picked);
        return fail_text(reader, line_at, DocsText::NO_METHOD);
    }
    const int16_t before = current_figure->count;
    ToolKind* saved = current_kind;
    current_kind = macro;
    const uint8_t built = apply_macro(method, 0);
    current_kind = saved;
    object_list_clear(picked);
    if (!built) return fail_text(reader, line_at, DocsText::REPLAY_FAILED, "'" + name + "'");
    reader->instance_start = reader->instance_cursor = static_cast<int16_t>(before + 1);
    reader->final_places.clear();
    renumber_from_instance(reader);
    skip_line(c);
    return true;
}

// "Ma R, F No" and the final's index, for a locus its selectors, and the
// value count: the record dresses that final of the open instance.
bool read_final_header(TextCursor* c, RecordHeader* h, FigureReader* reader, int32_t number) {
    c->at += 4;
    skip_chars(c, ", ");
    if (!cursor_starts_with(*c, "F No")) return fail_text(reader, *c, DocsText::BAD_RECORD);
    c->at += 4;
    int32_t k = 0;
    if (!read_line_integer(c, &k)) return fail_text(reader, *c, DocsText::BAD_RECORD);
    GeomObject* o = k >= 1 && k <= INT16_MAX ? claim_instance_final(reader, k) : nullptr;
    if (!o) return fail_text(reader, *c, DocsText::BAD_FINAL, printed("%ld", k));
    if (number != o->number - reader->paste_base) return fail_text(reader, *c, DocsText::BAD_NUMBER, printed("%ld", number));
    h->final = o;
    h->kind = o->kind;
    h->method = o->method;
    h->selectors = o->sides;
    h->parent_count = 0;
    int32_t values = 0;
    if (is_kind(o, KIND_LOCUS) && !read_unsigned(c, &h->selectors)) return fail_text(reader, *c, DocsText::BAD_RECORD);
    if (!read_line_integer(c, &values)) return fail_text(reader, *c, DocsText::BAD_RECORD);
    if (values < 0 || values > 2 * MAX_LOCUS_SAMPLES) return fail_text(reader, *c, DocsText::BAD_COUNT);
    h->value_count = static_cast<int16_t>(values);
    skip_line(c);
    return true;
}

bool read_header(TextCursor* c, RecordHeader* h, FigureReader* reader) {
    int32_t number = 0;
    if (!read_line_integer(c, &number)) return fail_text(reader, *c, DocsText::BAD_RECORD);
    skip_chars(c, ": ");
    if (cursor_starts_with(*c, "Ma R")) return read_final_header(c, h, reader, number);
    finish_macro_instance(reader);
    if (number != current_figure->count - reader->paste_base + 1)
        return fail_text(reader, *c, DocsText::BAD_NUMBER, printed("%ld", number));
    std::string name;
    if (!read_word(c, ", ", NAME_MAX_LENGTH, &name)) return fail_text(reader, *c, DocsText::BAD_RECORD);
    if (reader->other_edition) other_edition_text_to_local(&name);
    h->kind = find_tool_by_short_name(name);
    if (!h->kind) return fail_text(reader, *c, DocsText::UNKNOWN_KIND, "'" + name + "'");
    int32_t parents = 0, values = 0;
    if (!read_unsigned(c, &h->selectors) || !read_line_integer(c, &parents) || !read_line_integer(c, &values))
        return fail_text(reader, *c, DocsText::BAD_RECORD);
    if (parents < 0 || parents > MAX_PARENTS || values < 0 || values > 2 * MAX_LOCUS_SAMPLES)
        return fail_text(reader, *c, DocsText::BAD_COUNT);
    h->parent_count = static_cast<int16_t>(parents);
    h->value_count = static_cast<int16_t>(values);
    skip_line(c);
    return true;
}

bool read_parents(TextCursor* c, RecordHeader* h, FigureReader* reader) {
    if (h->parent_count == 0) return true;
    TextCursor probe = *c;
    const char* stop = line_end(probe);
    const char* key = nullptr;
    for (const char* p = c->at; p + 6 <= stop && !key; ++p)
        if (std::memcmp(p, "Const:", 6) == 0) key = p + 6;
    if (!key) return fail_text(reader, *c, DocsText::BAD_RECORD);
    c->at = key;
    for (int16_t i = 0; i < h->parent_count; ++i) {
        int32_t n = 0;
        if (!read_line_integer(c, &n)) return fail_text(reader, *c, DocsText::BAD_COUNT);
        const int32_t at = n + reader->paste_base;
        if (n < 1 || at > static_cast<int32_t>(reader->objects.size())) return fail_text(reader, *c, DocsText::BAD_REFERENCE, printed("%ld", n));
        h->parents[i] = reader->objects[static_cast<std::size_t>(at - 1)];
    }
    return true;
}

// The values after "Val:" into the construction block.
bool read_values(TextCursor* c, const RecordHeader& h, FigureReader* reader) {
    for (int i = 0; i < CONSTRUCTION_BLOCK_SIZE; ++i) construction_block[i] = ValueRecord{};
    if (h.value_count == 0) return true;
    uint8_t fields[5];
    const bool plain = kind_write_class(h.kind, h.method, fields);
    if (!plain && !is_text_kind(h.kind)) return true;
    const char* stop = line_end(*c);
    const char* key = nullptr;
    for (const char* p = c->at; p + 4 <= stop && !key; ++p)
        if (std::memcmp(p, "Val:", 4) == 0) key = p + 4;
    if (!key) return fail_text(reader, *c, DocsText::BAD_VALUES);
    c->at = key;
    if (plain) {
        for (int i = 0; i < 5 && i < h.value_count; ++i) {
            ValueRecord& v = construction_block[i];
            if ((fields[i] & 1) && !parse_number_field(&v.x, c)) return fail_text(reader, *c, DocsText::BAD_VALUES);
            if ((fields[i] & 2) && !parse_number_field(&v.y, c)) return fail_text(reader, *c, DocsText::BAD_VALUES);
            if (fields[i] & 2) v.y = -v.y;
            if (fields[i] & 4) {
                if (!parse_number_field(&v.z, c)) return fail_text(reader, *c, DocsText::BAD_VALUES);
                if (h.kind == &tool_kinds[KIND_ANGLE]) v.z /= file_length_scale();
            }
        }
        return true;
    }
    int32_t left = 0, top = 0;
    double z = 0;
    if (!read_line_integer(c, &left) || !read_line_integer(c, &top) || !parse_number_field(&z, c))
        return fail_text(reader, *c, DocsText::BAD_VALUES);
    // The place of a box, in the pixels of the drawing.
    if (left < INT16_MIN || left > INT16_MAX || top < INT16_MIN || top > INT16_MAX)
        return fail_text(reader, *c, DocsText::BAD_VALUES);
    construction_block[0] = ValueRecord{static_cast<double>(left), static_cast<double>(top), z / file_length_scale(), 0};
    return true;
}

// "A"/"nA" and "P"/"nP" after the text values: value flags 0x02 and 0x04.
bool read_value_flags(TextCursor* c, uint8_t* flags, FigureReader* reader) {
    std::string keep, inside;
    skip_chars(c, ", ");
    if (!read_word(c, ", \r", 4, &keep) || (keep != "A" && keep != "nA")) return fail_text(reader, *c, DocsText::BAD_VALUES);
    skip_chars(c, ", ");
    if (!read_word(c, ", \r", 4, &inside) || (inside != "P" && inside != "nP"))
        return fail_text(reader, *c, DocsText::BAD_VALUES);
    *flags = static_cast<uint8_t>((keep == "nA" ? 0x02 : 0) | (inside == "P" ? 0x04 : 0));
    return true;
}

}  // namespace

// A text holds one embedded-number byte for each of its number parents, in
// order: the boxes it draws at those bytes are theirs. Its other parents
// are what it was made with (a measurement's text stands on the measured
// objects too).
bool text_parents_fit(const RecordHeader& h, const std::string& text) {
    if (h.kind != &tool_kinds[KIND_TEXT]) return true;
    // A final of an instance has the parents its replay gave it.
    const int16_t count = h.final ? h.final->parent_count : h.parent_count;
    GeomObject* const* parents = h.final ? h.final->parents : h.parents;
    std::ptrdiff_t numbers = 0;
    for (int16_t i = 0; i < count; ++i) numbers += type_code(parents[i]) == TYPE_NUMBER;
    return std::count(text.begin(), text.end(), static_cast<char>(EMBEDDED_OBJECT_CHAR)) == numbers;
}

namespace {

// VN rows of a cell for each parent pair, the cells parted by tabs and the
// rows by carriage returns, into 0-ended cells.
bool read_table_cells(TextCursor* c, const RecordHeader& h, std::string* cells) {
    const int16_t columns = static_cast<int16_t>(h.parent_count / 2);
    for (int16_t row = 0; row < h.value_count && columns > 0; ++row) {
        if (row > 0) {
            if (cursor_done(*c) || *c->at != '\r') return false;
            ++c->at;
        }
        for (int16_t j = 0; j < columns; ++j) {
            const char* start = c->at;
            while (!cursor_done(*c) && *c->at != '\t' && *c->at != '\r') ++c->at;
            cells->append(start, c->at);
            cells->push_back('\0');
            if (j + 1 == columns) break;
            if (cursor_done(*c) || *c->at != '\t') return false;
            ++c->at;
        }
    }
    return true;
}

// ", TP: ..,TS: .." and, on the next line, a text quoted or a number's
// text (or a formula's) to the end of the line.
bool read_box_contents(TextCursor* c, const RecordHeader& h, BoxContents* box, FigureReader* reader, bool with_contents) {
    skip_chars(c, ", ");
    if (!parse_box_rect(c, box->rect)) return fail_text(reader, *c, DocsText::BAD_TEXT);
    if (!with_contents) return true;
    skip_chars(c, " ");
    if (cursor_done(*c) || *c->at != '\r') return fail_text(reader, *c, DocsText::BAD_TEXT);
    ++c->at;
    if (h.kind == &tool_kinds[KIND_TEXT]) {
        if (!parse_quoted_string(c, &box->text)) return fail_text(reader, *c, DocsText::BAD_TEXT);
    } else if (h.kind == &tool_kinds[KIND_TABLE]) {
        if (!read_table_cells(c, h, &box->text)) return fail_text(reader, *c, DocsText::BAD_TEXT);
    } else {
        const char* stop = line_end(*c);
        box->text.assign(c->at, stop);
        c->at = stop;
    }
    if (box->text.size() > MAX_BOX_TEXT) return fail_text(reader, *c, DocsText::BAD_TEXT);
    // A formula is never made of nothing: an empty line is a record cut short.
    const bool formula = h.kind == &tool_kinds[KIND_FORMULA];
    if (formula && box->text.empty()) return fail_text(reader, *c, DocsText::BAD_TEXT);
    if (reader->other_edition) other_edition_text_to_local(&box->text);
    if (formula) box->text = formula_text_to_local(box->text);
    else if (h.kind != &tool_kinds[KIND_TEXT]) separators_to_local(&box->text);
    if (!text_parents_fit(h, box->text)) return fail_text(reader, *c, DocsText::BAD_TEXT);
    return true;
}

// A formula's text kept behind its parents and compiled there as a copied
// formula's is, silently; a text that does not compile is kept all the
// same, and the formula shows that it cannot be run.
bool keep_formula_text(GeomObject* formula, const std::string& text) {
    GeomObject** kept = formula->parents + formula->parent_count;
    char* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(text.size() + 1)));
    if (!copy) return false;
    std::memcpy(copy, text.c_str(), text.size() + 1);
    mem_free(&kept[0]);
    mem_free(&kept[1]);
    kept[0] = reinterpret_cast<GeomObject*>(copy);
    if (model_hooks.recompile_formula) kept[1] = static_cast<GeomObject*>(model_hooks.recompile_formula(copy, formula));
    return true;
}

}  // namespace

// The box read replaces the one the object was made with: a text's with
// room for its bytes, a number's for at least 100 (a formula's empty
// until it shows its value); value record 0 holds its place.
bool install_box(GeomObject* o, const BoxContents& read) {
    const bool formula = is_kind(o, KIND_FORMULA);
    if (formula && !keep_formula_text(o, read.text)) return false;
    const auto length = static_cast<int16_t>(read.text.size());
    const int16_t room = is_kind(o, KIND_TEXT) ? static_cast<int16_t>(length + 1)
                         : std::max<int16_t>(static_cast<int16_t>(length + 1), is_kind(o, KIND_TABLE) ? 11 : 100);
    TextBox* box = create_textbox(read.rect[0], read.rect[1], read.rect[2], read.rect[3], room);
    if (!box) return false;
    const int16_t held = formula ? 0 : length;
    std::memcpy(box->text, read.text.data(), static_cast<std::size_t>(held));
    box->text[held] = 0;
    box->length = held;
    // As its text style line would leave it: Helvetica, colour 15.
    box->font = (box->font & ~0xFFFF) | 1;
    box->style = static_cast<int16_t>((box->style & ~0x0F) | 15);
    if (o->text_box) free_textbox(o->text_box);
    o->text_box = box;
    if (is_kind(o, KIND_TABLE)) {
        const int16_t columns = table_column_count(o);
        if (!grow_textbox_line_table(box, static_cast<int16_t>(columns + 1))) return false;
        for (int16_t j = 1; j <= columns + 1; ++j) box->line_starts[j] = 0;
        box->line_count = std::max<int16_t>(columns, 1);
        return true;
    }
    if (o->values) {
        o->values[0].x = read.rect[0];
        o->values[0].y = read.rect[1];
    }
    if (type_code(o) == TYPE_NUMBER) box->flags |= TEXTBOX_ONE_LINE;
    if (is_kind(o, KIND_TEXT)) {
        call_hook(model_hooks.text_rebuild_items, o);
        for (int16_t i = 0; i < o->parent_count; ++i)
            if (o->parents[i]->flags2 & 0x04) box->flags |= TEXTBOX_ONE_LINE;
    }
    return true;
}

namespace {

}  // namespace

bool replace_property_answer(GeomObject* o, int i, const BoxContents& read, int16_t colour) {
    auto** answers = reinterpret_cast<TextBox**>(o->values);
    const auto length = static_cast<int16_t>(read.text.size());
    TextBox* box = create_textbox(read.rect[0], read.rect[1], read.rect[2], read.rect[3], static_cast<int16_t>(length + 1));
    if (!box) return false;
    std::memcpy(box->text, read.text.data(), read.text.size());
    box->text[length] = 0;
    box->length = length;
    box->font = (answers[i]->font & ~0xFFFF) | 1;  // Helvetica, whatever the file names
    box->style = static_cast<int16_t>((answers[i]->style & ~0x0F) | colour);
    layout_textbox(box, 255);
    box->left = read.rect[0];
    box->top = read.rect[1];
    if (o->text_box == answers[i]) o->text_box = box;
    free_textbox(answers[i]);
    answers[i] = box;
    return true;
}

namespace {

// A property check's two answers, "Tr:" then "Fa:": each a box rectangle,
// the quoted text on the next line and its text style line. They replace
// the answer boxes the check was made with, the one it shows kept.
bool read_property_answers(TextCursor* c, GeomObject* o, FigureReader* reader) {
    auto** answers = reinterpret_cast<TextBox**>(o->values);
    if (!answers || !answers[0] || !answers[1]) return fail_text(reader, *c, DocsText::NO_MEMORY);
    for (int i = 0; i < 2; ++i) {
        skip_line_ends(c, true);
        if (!cursor_starts_with(*c, i == 0 ? "Tr:" : "Fa:")) return fail_text(reader, *c, DocsText::BAD_TEXT);
        BoxContents read{};
        int16_t colour = 0;
        if (!parse_box_rect(c, read.rect)) return fail_text(reader, *c, DocsText::BAD_TEXT);
        skip_line(c);
        if (!parse_quoted_string(c, &read.text) || read.text.size() > MAX_BOX_TEXT) return fail_text(reader, *c, DocsText::BAD_TEXT);
        if (reader->other_edition) other_edition_text_to_local(&read.text);
        skip_line_ends(c, false);
        if (!cursor_starts_with(*c, "p:") || !parse_text_style_line(c, nullptr, &colour))
            return fail_text(reader, *c, DocsText::BAD_STYLE);
        if (!replace_property_answer(o, i, read, colour)) return fail_text(reader, *c, DocsText::NO_MEMORY);
    }
    skip_line_ends(c, false);
    return true;
}

// "TC: std", or "TC:" and pairs " column:width" with columns from 1 up to
// the table's and widths in character widths up to 999.
bool read_column_widths(TextCursor* c, GeomObject* table) {
    TextBox* box = table->text_box;
    const int16_t columns = table_column_count(table);
    if (!box || !cursor_starts_with(*c, "TC:")) return false;
    c->at += 3;
    if (cursor_starts_with(*c, " std")) {
        c->at += 4;
    } else {
        const char* stop = line_end(*c);
        while (c->at < stop) {
            int32_t column = 0, width = 0;
            if (!read_line_integer(c, &column) || cursor_done(*c) || *c->at != ':') return false;
            ++c->at;
            if (!read_line_integer(c, &width)) return false;
            if (column < 1 || column > columns || width < 1 || width > 999) return false;
            box->line_starts[column] = static_cast<int16_t>(width);
            skip_chars(c, " ");
        }
    }
    skip_chars(c, " ");
    if (!cursor_done(*c) && *c->at != '\r') return false;
    skip_line_ends(c, false);
    return true;
}

}  // namespace

// The value count fits the kind's layout: its fixed count, or the rule of a
// kind whose count varies.
bool counts_fit(const RecordHeader& h) {
    const KindRecordRule* rule = rule_of(h.kind);
    if (rule && rule->counts) return rule->counts(h);
    return h.kind->count < 0 || h.value_count == h.kind->count;
}

namespace {

// A final of an instance has the value count its replay gave it; a
// locus's samples may have been changed since.
bool final_counts_fit(const RecordHeader& h) {
    if (h.kind == &tool_kinds[KIND_LOCUS]) return locus_counts(h);
    if (type_code(h.final) == TYPE_TABLE) return h.value_count == h.final->row_count;
    return h.value_count == h.final->value_count;
}

int16_t clamped_pixel(double v) { return static_cast<int16_t>(std::fmax(-32767, std::fmin(32767, v))); }

// A number whose record gives no box rectangle (a measurement, a
// coordinate) has its box where the record's text values put it, not where
// new boxes are placed now.
void place_number_box_as_read(GeomObject* o) {
    if (type_code(o) != TYPE_NUMBER || !o->text_box || !o->values || o->value_count < 1) return;
    o->text_box->left = clamped_pixel(construction_block[0].x);
    o->text_box->top = clamped_pixel(construction_block[0].y);
    o->values[0].x = o->text_box->left;
    o->values[0].y = o->text_box->top;
}

// The values a final's record holds, read into the construction block,
// become the object's own: the fields the kind writes, or a text kind's
// third double (its place is its box's, set apart).
void take_final_values(GeomObject* o, const RecordHeader& h) {
    if (h.value_count == 0 || !o->values) return;
    uint8_t fields[5];
    if (kind_write_class(o->kind, o->method, fields)) {
        for (int i = 0; i < 5 && i < o->value_count; ++i) {
            if (fields[i] & 1) o->values[i].x = construction_block[i].x;
            if (fields[i] & 2) o->values[i].y = construction_block[i].y;
            if (fields[i] & 4) o->values[i].z = construction_block[i].z;
        }
        return;
    }
    if (is_text_kind(o->kind)) o->values[0].z = construction_block[0].z;
}

}  // namespace

// Builds the object of the header's kind from its parents.
GeomObject* create_from_header(RecordHeader* h) {
    ObjectList* picked = current_figure->picked;
    object_list_clear(picked);
    const bool locus = h->kind == &tool_kinds[KIND_LOCUS];
    int16_t picks = h->parent_count;
    if (locus) {
        picks = mark_dependents_until(h->parents[0], h->parents[1]);
        if (picks == 0) return nullptr;
    } else {
        if (h->kind == &tool_kinds[KIND_LGTH] && picks == 3) picks = 2;
        for (int16_t i = 0; i < picks; ++i)
            if (!object_list_append(picked, h->parents[i], static_cast<uint8_t>((h->selectors >> (8 * (i % 4))) & 0x7F)))
                return nullptr;
    }
    h->method = match_method_for_parents(h->kind, picked->objects, picks);
    if (h->method < 0) return nullptr;
    ToolKind* saved = current_kind;
    current_kind = h->kind;
    variable_value_count = h->value_count;
    if (h->kind == &tool_kinds[KIND_PREG]) variable_value_count = static_cast<int16_t>(h->method == 1 ? h->value_count + 2 : 0);
    if (locus) variable_value_count = 5;
    if (h->kind == &tool_kinds[KIND_TABLE]) variable_value_count = 0;  // its rows are in its box
    GeomObject* object = create_object(h->method, nullptr, 0, 1, 255);
    current_kind = saved;
    return object;
}

namespace {

void dress_object(GeomObject* o, const StyleRecord& style, const RecordHeader& h) {
    o->colour = style.colour;
    o->thickness = static_cast<uint8_t>(style.thickness);
    o->dash = static_cast<int16_t>(style.dash[1] << 8 | style.dash[0]);
    o->style = style.type_style;
    o->flags = static_cast<uint8_t>((o->flags & ~(OBJ_SHOWN | OBJ_FIXED)) | style.state);
    o->sides = h.selectors;
    if (is_kind(o, KIND_ANGLE) && o->value_count >= 2) {
        o->values[0].z = construction_block[0].z;
        o->values[1].z = construction_block[1].z;
    }
}

}  // namespace

bool attach_label(GeomObject* o, const std::string& label, const int16_t rect[4]) {
    TextBox* box = create_textbox(rect[0], rect[1], rect[2], rect[3], static_cast<int16_t>(label.size() + 1));
    if (!box) return false;
    if (o->text_box) free_textbox(o->text_box);  // a replayed final's
    std::memcpy(box->text, label.c_str(), label.size() + 1);
    box->length = static_cast<int16_t>(label.size());
    layout_textbox(box, 255);
    box->left = rect[0];
    box->top = rect[1];
    box->width = rect[2];
    box->height = rect[3];
    // As a text style line would leave it: Helvetica, colour 15.
    box->font = (box->font & ~0xFFFF) | 1;
    box->style = static_cast<int16_t>((box->style & ~0x0F) | 15);
    o->text_box = box;
    return true;
}

namespace {

// A point on an object placed again where the file put it, when the
// recompute moved it by no more than the file's fifteen digits; it then
// counts as not moved, its place on the object kept.
void keep_read_positions(const FigureReader& reader) {
    for (const auto& [o, at] : reader.placed) {
        if (!o->values || o->value_count < 2 || (o->flags & (OBJ_MISSING | OBJ_INFINITE))) continue;
        ValueRecord& v = o->values[0];
        const double tolerance = 1e-9 * (1 + std::fabs(at.first) + std::fabs(at.second));
        if (std::fabs(v.x - at.first) > tolerance || std::fabs(v.y - at.second) > tolerance) continue;
        v.x = at.first;
        v.y = at.second;
        o->values[1].x = v.x;
        o->values[1].y = v.y;
    }
}

}  // namespace

bool read_figure_record(TextCursor* c, FigureReader* reader) {
    if (cursor_starts_with(*c, "Ma:")) return read_instance_line(c, reader);
    std::string label;
    int16_t label_rect[4] = {};
    const TextCursor record_at = *c;
    const bool has_label = !cursor_done(*c) && *c->at == '"';
    if (has_label && !read_label(c, &label, label_rect, reader)) return false;
    RecordHeader h{};
    const TextCursor header_at = *c;
    if (!read_header(c, &h, reader)) return false;
    GeomObject* const final = h.final;
    StyleRecord style{};
    if (!parse_style_fields(c, final ? type_code(final) : h.kind->type->code, &style))
        return fail_text(reader, *c, DocsText::BAD_STYLE);
    const bool locus = h.kind == &tool_kinds[KIND_LOCUS];
    if (!final && locus && h.parent_count != 2) return fail_text(reader, header_at, DocsText::BAD_COUNT);
    const char* data_start = c->at;
    if (!read_parents(c, &h, reader)) return false;
    if (!selectors_fit(h, h.parent_count)) return fail_text(reader, header_at, DocsText::BAD_SELECTOR);
    // The method decides which values the record holds: found first on the
    // parents alone, then the values read, then the object built.
    if (!final) {
        h.method = match_method_for_parents(h.kind, h.parents, h.parent_count);
        if (h.method < 0) return fail_text(reader, header_at, DocsText::NO_METHOD);
    }
    if (final ? !final_counts_fit(h) : !counts_fit(h)) return fail_text(reader, header_at, DocsText::BAD_COUNT);
    if (!read_values(c, h, reader)) return false;
    const bool boxed_at = h.value_count > 0 && is_text_kind(h.kind);
    const ValueRecord box_place = construction_block[0];  // a text kind's box place
    uint8_t value_flags = 0;
    if (h.value_count > 0 && is_text_kind(h.kind) && !read_value_flags(c, &value_flags, reader)) return false;
    BoxContents contents{};
    // Inside an instance only a text's record holds what its box holds.
    const bool has_box = writes_box_contents(h.kind);
    const bool has_contents = has_box && (!final || h.kind == &tool_kinds[KIND_TEXT]);
    if (has_box && !read_box_contents(c, h, &contents, reader, has_contents)) return false;
    // A data line read holds nothing more.
    if (c->at != data_start) {
        skip_chars(c, " ,");
        if (!cursor_done(*c) && *c->at != '\r') return fail_text(reader, *c, DocsText::BAD_RECORD);
    }
    skip_line_ends(c, false);
    GeomObject* o = final;
    if (final) {
        if (locus && !finish_locus(final, h)) return fail_text(reader, *c, DocsText::BAD_COUNT);
        take_final_values(final, h);
    } else {
        o = create_from_header(&h);
        object_list_clear(current_figure->picked);
        if (!o) return fail_text(reader, header_at, DocsText::NO_METHOD);
        if (!finish_created_object(o, h)) return fail_text(reader, *c, DocsText::BAD_COUNT);
    }
    dress_object(o, style, h);
    if (h.value_count > 0 && is_text_kind(h.kind) && !has_contents) place_number_box_as_read(o);
    if (is_kind(o, KIND_PT_ON) && o->value_count >= 2) {
        const std::pair<double, double> at{o->values[0].x, o->values[0].y};
        if (final) reader->final_places.push_back({o->final_step, at});
        else reader->placed.push_back({o, at});
    }
    if (!final) reader->objects.push_back(o);
    if (is_text_kind(h.kind)) o->flags2 = static_cast<uint8_t>((o->flags2 & ~0x06) | value_flags);
    if (has_label && !type_in_kind_type_list(o)) return fail_text(reader, record_at, DocsText::BAD_LABEL);
    if (has_label && !attach_label(o, label, label_rect)) return fail_text(reader, *c, DocsText::NO_MEMORY);
    // A replayed text keeps the fitting its replay gave its box.
    const uint8_t replayed_fit = final && o->text_box ? (o->text_box->flags & TEXTBOX_ONE_LINE) : 0;
    if (has_contents && !install_box(o, contents)) return fail_text(reader, *c, DocsText::NO_MEMORY);
    if (final && has_contents) o->text_box->flags = static_cast<uint8_t>((o->text_box->flags & ~TEXTBOX_ONE_LINE) | replayed_fit);
    if (type_code(o) == TYPE_TABLE) o->row_count = h.value_count;
    if (type_code(o) == TYPE_PROPERTY && !read_property_answers(c, o, reader)) return false;
    // A number or an equation shows its value in a box of its own (the
    // coordinates kind becomes a number only once made).
    const int16_t type = type_code(o);
    make_value_box(o, !has_contents && boxed_at ? &box_place : nullptr);
    if (!cursor_done(*c) && cursor_starts_with(*c, "p:")) {
        int16_t colour = 0;
        if (!o->text_box || !parse_text_style_line(c, nullptr, &colour)) return fail_text(reader, *c, DocsText::BAD_STYLE);
        // Boxes read are in Helvetica, whatever the line names.
        o->text_box->font = (o->text_box->font & ~0xFFFF) | 1;
        o->text_box->style = static_cast<int16_t>((o->text_box->style & ~0x0F) | colour);
        if (type == TYPE_TABLE) o->colour = static_cast<uint8_t>((o->colour & 0xF0) | colour);
        skip_line_ends(c, false);
    }
    if (type == TYPE_TABLE && !final) {
        if (!read_column_widths(c, o)) return fail_text(reader, *c, DocsText::BAD_TEXT);
        current_figure->table = o;
    }
    if (has_label) {
        // The label keeps its place from the object as it now stands.
        update_object_flags(o);
        o->text_box->left = label_rect[0];
        o->text_box->top = label_rect[1];
        place_object_label(o, 255);
    }
    return true;
}

namespace {

// "Used macro", the definitions staged, and the "Figure description:" line.
bool read_used_macro_section(TextCursor* c, FigureReader* reader) {
    skip_line(c);
    MacroTextReader macros{reader->text, reader->other_edition, reader->older, &reader->macros, {}};
    if (!read_used_macros(c, FIGURE_DESCRIPTION_WORD, &macros)) {
        reader->failure = macros.failure;
        return false;
    }
    skip_line(c);
    skip_line_ends(c, true);
    return true;
}

}  // namespace

bool read_figure_file(const char* text, int32_t length, FigureReader* reader) {
    TextCursor c{text, text + length};
    reader->text = text;
    reader->has_centre = 0;
    reader->instance_start = reader->instance_cursor = 0;
    reader->final_places.clear();
    reader->objects.clear();
    for (GeomObject* o : figure_objects()) reader->objects.push_back(o);
    skip_line_ends(&c, true);
    if (cursor_starts_with(c, USED_MACRO_WORD) && !read_used_macro_section(&c, reader)) return false;
    if (cursor_starts_with(c, "Window center x:")) {
        double x = 0, y = 0;
        c.at += std::strlen("Window center x:");
        if (!parse_number_field(&x, &c) || !parse_number_field(&y, &c)) return fail_text(reader, c, DocsText::BAD_RECORD);
        reader->has_centre = 1;
        reader->centre_x = x;
        reader->centre_y = y;
        skip_line(&c);
    }
    while (!cursor_done(c)) {
        if (!read_figure_record(&c, reader)) return false;
        skip_line_ends(&c, true);
    }
    finish_figure_read(reader, 0);
    return true;
}

void finish_figure_read(FigureReader* reader, std::size_t first) {
    finish_macro_instance(reader);
    const std::size_t n = reader->objects.size();
    for (std::size_t i = first; i < n; ++i)
        if (type_code(reader->objects[i]) != TYPE_TABLE) update_object_flags(reader->objects[i]);
    // Texts lay out their numbers' boxes once the numbers show their values.
    for (std::size_t i = first; i < n; ++i) {
        GeomObject* o = reader->objects[i];
        if (is_kind(o, KIND_TEXT) && o->text_box) {
            layout_textbox(o->text_box, 255);
            update_object_flags(o);
        }
    }
    keep_read_positions(*reader);
    clear_object_flag_all(0x0F);
}
