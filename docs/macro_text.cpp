// Macro definitions written as text and read back, checked whole before a
// macro is staged.
#include "docs/macro_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "docs/docs_texts.h"
#include "docs/figure_text.h"
#include "docs/staged_macros.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/macro_definition.h"
#include "shell/toolbox/fonts.h"
#include "shell/toolbox/toolbox.h"

namespace {

// A digit's position in this string is its cell value, so writing indexes it and set_icon_rows
// takes the distance from its start: 'A' stands at 10. Lower case letters are not in it.
constexpr const char* HEX_DIGITS = "0123456789ABCDEF";
// Stands in the file for a macro without a first-final name; read_names turns it back into a null
// short_name, so a name spelled exactly like this cannot be kept.
constexpr const char* NO_NAME = "no name";
// The mark exists in memory and not in the file: write_macro_definition steps over it and
// read_names puts it back.
constexpr char FIRST_FINAL_MARK = 1;  // leads a macro's first-final name
constexpr std::size_t NAME_MAX_LENGTH = 63;
constexpr std::size_t WORD_MAX_LENGTH = 24;
constexpr std::size_t HELP_MAX_LENGTH = 2000;
constexpr std::size_t FORMULA_MAX_LENGTH = 2000;
// The readers check these limits before they allocate from a count or add another method, so a
// count in a file cannot ask for a block of unbounded size.
constexpr int32_t MAX_METHODS = 64;
constexpr int32_t MAX_INITIALS = 64;
// With 64 initial objects of 128 hidden parents each there are 64 * 129 = 8256 slots, and with
// 2000 steps after them the highest reference is below 10256. That fits the int16_t of
// parent_refs; keep it so when raising a limit.
constexpr int32_t MAX_HIDDEN = 128;
constexpr int32_t MAX_STEPS = 2000;
constexpr int32_t MAX_STEP_PARENTS = 255;
constexpr int32_t MAX_VALUES = 8000;
constexpr int16_t MACRO_SEGMENT = SIG_SIDED;    // a segment initial object: a side is picked
constexpr int16_t MACRO_STRAIGHT = SIG_STRAIGHT;

// The older edition's default icon: a black M on white.
constexpr const char* DEFAULT_ICON_ROWS[ICON_CELLS] = {
    "0000000000000000", "0000000000000000", "00FF00000000FF00", "00FFF000000FFF00",
    "00FFFF0000FFFF00", "00FF0FF00FF0FF00", "00FF00FFFF00FF00", "00FF000FF000FF00",
    "00FF00000000FF00", "00FF00000000FF00", "00FF00000000FF00", "00FF00000000FF00",
    "00FF00000000FF00", "0000000000000000", "0000000000000000", "0000000000000000",
};

// The older edition's "Int" methods 0-32 as this edition numbers them.
constexpr int16_t OLDER_INT_METHODS[33] = {
    0, 0, 0, 0, 0, 0, 3, 4, 1, 2, 1, 2, 1, 2, 3, 4, 1, 2, 1, 2, 1, 2, 3, 4, 9, 5, 6, 5, 6, 5, 6, 7, 8,
};

// The format must hold one %ld and give at most 31 characters, since snprintf cuts whatever does
// not fit the buffer.
std::string printed(const char* format, long value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A signature ends at its first 0 code, which is why allocate_method reserves one entry more than
// there are initial objects. A null signature counts as empty.
int16_t count_of(const uint16_t* signature) {
    int16_t n = 0;
    while (signature && signature[n] != 0) ++n;
    return n;
}

// The method list ends with a null pointer. A kind without a list has 0 methods, so
// read_step_header refuses whatever method number a step gives for it.
int16_t method_count(const ToolKind* kind) {
    int16_t n = 0;
    while (kind && kind->methods && kind->methods[n]) ++n;
    return n;
}

// The two tests that tell what a step keeps in `extra`: a formula step its text, a polygon vertex
// step its angle. Writer and reader both ask them, so that a field written for a step is also
// expected when it is read.
bool is_formula(const ToolKind* kind) { return kind == &tool_kinds[KIND_FORMULA]; }
bool is_polygon_vertex(const ToolKind* kind, int16_t method) { return kind == &tool_kinds[KIND_PREG] && method == 1; }

// ------------------------------------------------------------- writing

// The type word of a signature code: a segment initial object's 100 is
// "segment", 101 "line"; others the keyword of the first type of the code.
const char* type_word(uint16_t code) {
    if (code == MACRO_SEGMENT) return "segment";
    if (code == MACRO_STRAIGHT) return "line";
    for (const ObjectType& type : object_types)
        if (type.code == code && type.keyword) return type.keyword;
    return "";
}

// The style type of a signature code.
int16_t style_type(uint16_t code) {
    if (code == MACRO_SEGMENT) return TYPE_SEGMENT;
    if (code == MACRO_STRAIGHT) return TYPE_LINE;
    return static_cast<int16_t>(code);
}

// The byte order here and in style_to_record must agree. Of the state byte just the shown and
// fixed bits are taken over; without a record the style is a plain shown one.
StyleRecord style_from_record(const uint8_t* r) {
    if (!r) return StyleRecord{15, 0, {1, 1}, 0, OBJ_SHOWN};
    return StyleRecord{r[0], static_cast<int8_t>(r[1]), {r[2], r[3]}, r[4], static_cast<uint8_t>(r[5] & (OBJ_SHOWN | OBJ_FIXED))};
}

void style_to_record(const StyleRecord& s, uint8_t* r) {
    r[0] = s.colour;
    r[1] = static_cast<uint8_t>(s.thickness);
    r[2] = s.dash[0];
    r[3] = s.dash[1];
    r[4] = s.type_style;
    r[5] = s.state;
}

// The angle in the "%G" form when that reads back to it, else with every
// digit it needs.
std::string angle_text(double angle) {
    // Six digits do for an angle such as 72. One like 360/7 prints as 51.4286, which strtod reads
    // back as another number, so it is written again with 17 digits, enough to restore a double
    // exactly.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, " %G", angle);
    if (std::strtod(buffer, nullptr) != angle) std::snprintf(buffer, sizeof buffer, " %.17G", angle);
    return buffer;
}

// Writes one step as one line, its fields in the order read_step takes them. `record` is the style
// record of a final step; for other steps no style is written and the record is not looked at.
void write_step(const MacroStep& step, const uint8_t* record, std::string* s) {
    *s += step.kind && step.kind->short_name ? step.kind->short_name : "";
    *s += printed(", Mth:%ld", step.method);
    *s += printed(", %ld", step.final);
    *s += printed(", %ld", static_cast<long>(step.sides));
    *s += printed(", CN:%ld", step.parent_count);
    *s += printed(", VN:%ld, ", step.value_count);
    if (is_polygon_vertex(step.kind, step.method)) *s += "VAng:" + angle_text(step.extra.real) + ", ";
    if (step.parent_count > 0) {
        *s += "Const:";
        for (int16_t p = 0; step.parent_refs && p < step.parent_count; ++p) *s += printed(" %ld", step.parent_refs[p]);
    }
    if (step.final) {
        *s += ", ";
        write_style_fields(style_from_record(record), step.kind && step.kind->type ? step.kind->type->code : static_cast<int16_t>(TYPE_POINT), s);
    }
    // The formula has to be the last field: it may hold commas and blanks itself, and read_formula
    // takes everything up to the end of the line.
    if (is_formula(step.kind)) *s += ", formula: " + internal_formula_text(step.extra.formula ? step.extra.formula : "");
    *s += '\r';
}

// The body's counts hold the number of steps first, then the hidden parents of each initial
// object, then the PO value. With 2 initial objects PO is therefore counts[3]. A method without a
// body is written with no steps and PO -1.
void write_method(const ConstructionMethod* method, int16_t index, std::string* s) {
    const MacroBody* body = method->steps;
    const int16_t initials = count_of(method->signature);
    const int16_t steps = body && body->counts ? body->counts[0] : 0;
    int16_t finals = 0;
    for (int16_t k = 0; k < steps; ++k) finals += body->steps[k].final ? 1 : 0;
    *s += printed("Mth: %ld\r", index);
    *s += printed("CN:%ld", initials) + printed(", ON:%ld", steps) + printed(", FN:%ld", finals);
    *s += printed(", PO:%ld\rCT:\r", body && body->counts ? body->counts[initials + 1] : -1);
    const auto record = [body](int32_t r) {
        return body && body->attributes ? body->attributes + MACRO_ATTRIBUTE_SIZE * r : nullptr;
    };
    for (int16_t i = 0; i < initials; ++i) {
        *s += type_word(method->signature[i]);
        *s += printed(", CS %ld, ", body && body->counts ? body->counts[1 + i] : 0);
        write_style_fields(style_from_record(record(i)), style_type(method->signature[i]), s);
        *s += '\r';
    }
    *s += "Const:\r";
    // The attribute block holds the initial objects' records first and those of the final steps
    // after them, without gaps for the other steps. With 2 initial objects and 3 steps of which
    // the first and third are final, those two use records 2 and 3.
    int32_t final_index = initials;
    for (int16_t k = 0; k < steps; ++k) {
        const MacroStep& step = body->steps[k];
        write_step(step, record(step.final ? final_index : 0), s);
        if (step.final) ++final_index;
    }
}

// Searches the current figure's objects for one whose macro_use points to this very macro; names
// are not compared.
bool is_used_by_figure(const ToolKind* macro) {
    for (const GeomObject* o : figure_objects())
        if (o->macro_use && o->macro_use->macro == macro) return true;
    return false;
}

}  // namespace

// Appends the definition to `out` and returns the length of the definition alone, not that of
// `out`; a null `out` just measures it. The parts follow the order read_whole_definition needs:
// names, icon, help, methods.
int write_macro_definition(const ToolKind* macro, std::string* out) {
    std::string s = macro->name ? macro->name : "";
    s += ", ";
    s += macro->short_name && macro->short_name[0] == FIRST_FINAL_MARK ? macro->short_name + 1 : NO_NAME;
    s += "\rIcon:\r";
    for (int16_t r = 0; r < ICON_CELLS; ++r) {
        // The mask keeps the digit index within 0 to 15 whatever the cell holds. A macro without
        // an icon gets 16 rows of zeros, because the reader insists on the rows.
        for (int16_t c = 0; c < ICON_CELLS; ++c) s += HEX_DIGITS[macro->icon ? icon_get_cell(macro->icon, c, r) & 0x0F : 0];
        s += '\r';
    }
    // The default help is recognised by its address, not its wording, and left out; read_help
    // accepts a definition without a "Help:" line and then leaves the macro's help alone.
    if (macro->help && macro->help != macro_default_help()) {
        s += "Help:\r";
        write_quoted_string(macro->help, &s);
        s += '\r';
    }
    for (int16_t i = 0; macro->methods && macro->methods[i]; ++i) write_method(macro->methods[i], i, &s);
    if (out) *out += s;
    return static_cast<int>(s.size());
}

std::string build_macro_file(const ToolKind* macro) {
    std::string text = MACRO_HEADER;
    text += '\r';
    write_macro_definition(macro, &text);
    return text;
}

// With `all` set, user macros that the figure does not use are written too. The result is 0, and
// nothing is appended, when no macro qualifies; write_menus_macros relies on that for its answer.
int write_used_macros(std::string* out, bool all) {
    std::string s;
    for (int16_t i = 0; tool_registry && tool_registry[i]; ++i) {
        const ToolKind* kind = tool_registry[i];
        if (!is_user_macro(kind) || (!all && !is_used_by_figure(kind))) continue;
        // The heading goes before the first macro found, so it does not appear without one. Later
        // macros get a carriage return, which makes an empty line since the definition before them
        // already ended its own.
        s += s.empty() ? std::string(USED_MACRO_WORD) + "\r\r" : "\r";
        write_macro_definition(kind, &s);
    }
    if (out) *out += s;
    return static_cast<int>(s.size());
}

// ------------------------------------------------------------- reading

namespace {

bool fail(MacroTextReader* reader, const TextCursor& c, DocsText id, const std::string& detail = "") {
    int32_t line = 1;
    for (const char* p = reader->text; p && p < c.at; ++p) line += *p == '\r' ? 1 : 0;
    std::string reason = docs_texts[id];
    if (!detail.empty()) reason += " " + detail;
    reader->failure = ReadFailure{line, reason};
    return false;
}

// The cursor of the current line alone.
TextCursor line_of(const TextCursor& c) { return TextCursor{c.at, line_end(c)}; }

// Past the line cursor's end, and the carriage returns after it.
void finish_line(TextCursor* c, const TextCursor& line) {
    c->at = line.end;
    skip_line_ends(c, false);
}

// Trailing blanks and commas are allowed, since the writers end several fields with ", ". Other
// leftover text makes the callers refuse the line instead of ignoring it.
bool line_used_up(TextCursor* line) {
    skip_chars(line, " ,");
    return cursor_done(*line);
}

// A whole number of the line, in [low, high].
bool read_bounded(TextCursor* c, int32_t low, int32_t high, int32_t* value) {
    // No key is compared here, so the numbers of a line are told apart by their order. On failure
    // *value may already hold the number that was out of range; callers must not use it then.
    return read_line_integer(c, value) && *value >= low && *value <= high;
}

// A number right at the cursor after blanks: no other text is skipped.
bool read_adjacent_integer(TextCursor* c, int32_t* value) {
    // A list with too few numbers must fail here: a reader that looked further along the line
    // could take a number of the style fields for a missing reference.
    skip_chars(c, " ");
    auto [next, error] = std::from_chars(c->at, c->end, *value);
    if (error != std::errc{}) return false;
    c->at = next;
    return true;
}

// Read as unsigned because the two 16-bit halves of a regular polygon's selectors fill the whole
// 32 bits; a minus sign is refused.
bool read_selectors(TextCursor* c, uint32_t* value) {
    skip_chars(c, ", ");
    auto [next, error] = std::from_chars(c->at, c->end, *value);
    if (error != std::errc{}) return false;
    c->at = next;
    return true;
}

// Blanks and commas before the key stay skipped even when the key is not there; the callers give
// up the whole definition in that case.
bool skip_key(TextCursor* c, const char* key) {
    skip_chars(c, ", ");
    if (!cursor_starts_with(*c, key)) return false;
    c->at += std::strlen(key);
    return true;
}

// The copy includes the closing NUL, so an empty text still has a block of one byte and null means
// that memory ran out.
char* heap_text(const std::string& text) {
    auto* copy = static_cast<char*>(mem_alloc(static_cast<int32_t>(text.size() + 1)));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// At least one element is allocated, so a count of 0 does not look like a lack of memory. The zero
// fill matters: it supplies the signature's end mark and leaves the pointers of a half-built
// method null for free_macro_method.
template <typename T>
T* heap_array(int32_t count) {
    auto* block = static_cast<T*>(mem_alloc(std::max<int32_t>(1, count) * static_cast<int32_t>(sizeof(T))));
    if (block) std::memset(static_cast<void*>(block), 0, std::max<int32_t>(1, count) * sizeof(T));
    return block;
}

// The signature code of a type word; 0 when the word names no type.
uint16_t type_code_of(const std::string& word) {
    // Taken before the table is searched, so that this word gives the side-picking code and not
    // the code of a table entry with the same keyword.
    if (word == "segment") return MACRO_SEGMENT;
    for (const ObjectType& type : object_types)
        if (type.keyword && word == type.keyword) return static_cast<uint16_t>(type.code);
    return 0;
}

// Steps are looked up among the built-in kinds of tool_kinds alone; neither registered nor staged
// macros are searched, so a step cannot name another macro. The first matching short name wins.
ToolKind* step_kind_of(const std::string& word) {
    for (ToolKind& kind : tool_kinds)
        if (kind.short_name && *kind.short_name && word == kind.short_name) return &kind;
    return nullptr;
}

// The value count a step's object is made with fits its kind: the kinds of
// a fixed count take their own, the others must match their layout.
bool step_counts_fit(const MacroStep& s) {
    const auto is = [&s](int row) { return s.kind == &tool_kinds[row]; };
    if (is(KIND_PREG)) {
        if (s.method == 0) return s.value_count == 1 && s.parent_count == 1;
        // The upper half of the selectors is the number of sides, the lower half the density. Five
        // sides with density 2 are stored as 5 * 65536 + 2 = 327682 and pass, since 4 < 5; six
        // sides with density 3 fail, since 6 is not below 6. The value count must equal the sides.
        const uint32_t sides = s.sides >> 16, density = s.sides & 0xFFFF;
        return s.parent_count == 2 && sides >= 3 && sides <= 30 && density >= 1 && 2 * density < sides &&
               s.value_count == static_cast<int16_t>(sides);
    }
    // One value more than there are parents: a polygon on 4 parents needs a value count of 5.
    if (is(KIND_POL) || is(KIND_POLREG)) return s.parent_count >= 3 && s.value_count == s.parent_count + 1;
    if (is(KIND_TRANSF)) return s.value_count == (s.method == 2 ? 2 : 1);
    if (is(KIND_LOCUS)) return s.parent_count == 2 && s.value_count >= 5;
    if (is(KIND_TABLE)) return s.parent_count % 2 == 0 && s.value_count <= TABLE_MAX_ROWS;
    if (is(KIND_TEXT)) return s.value_count >= 1;
    return true;
}

// What one method's reading has built so far: freed with the method when
// the reading fails.
struct MethodBuild {
    ConstructionMethod* method;
    MacroBody* body;
    int16_t initials, steps, finals;
    int32_t slots;        // initial slots: each initial object after its hidden parents
    // Final steps read so far, which is also the place of the next one's style record after those
    // of the initial objects.
    int32_t finals_read;
};

// Reads one initial object's line: type word, count of hidden parents, style. Code 0 has to be
// refused because it would end the signature early and hide the objects after it.
bool read_initial(TextCursor* c, MethodBuild& b, int16_t i, MacroTextReader* reader) {
    TextCursor line = line_of(*c);
    std::string word;
    if (!read_word(&line, ",", WORD_MAX_LENGTH, &word)) return fail(reader, line, DocsText::BAD_MACRO);
    const uint16_t code = type_code_of(word);
    if (code == 0) return fail(reader, line, DocsText::UNKNOWN_TYPE, "'" + word + "'");
    int32_t hidden = 0;
    if (!read_bounded(&line, 0, MAX_HIDDEN, &hidden)) return fail(reader, line, DocsText::BAD_COUNT);
    skip_chars(&line, ", ");
    StyleRecord style{};
    if (!parse_style_fields(&line, style_type(code), &style) || !line_used_up(&line))
        return fail(reader, line, DocsText::BAD_STYLE);
    b.method->signature[i] = code;
    b.body->counts[1 + i] = static_cast<int16_t>(hidden);
    style_to_record(style, b.body->attributes + MACRO_ATTRIBUTE_SIZE * i);
    // The hidden parents take slots of their own. Two initial objects with 0 and 2 hidden parents
    // give 1 + 3 = 4 slots, so the first step's result becomes number 5.
    b.slots += hidden + 1;
    finish_line(c, line);
    return true;
}

// Kind, method, final flag, selectors, parent count and value count.
bool read_step_header(TextCursor* line, MacroStep* step, MacroTextReader* reader) {
    std::string word;
    if (!read_word(line, ",", WORD_MAX_LENGTH, &word)) return fail(reader, *line, DocsText::BAD_MACRO);
    step->kind = step_kind_of(word);
    if (!step->kind) return fail(reader, *line, DocsText::UNKNOWN_KIND, "'" + word + "'");
    int32_t method = 0, final = 0, parents = 0, values = 0;
    if (!read_bounded(line, 0, INT16_MAX, &method) || !read_bounded(line, 0, 1, &final) ||
        !read_selectors(line, &step->sides) || !read_bounded(line, 0, MAX_STEP_PARENTS, &parents) ||
        !read_bounded(line, 0, MAX_VALUES, &values))
        return fail(reader, *line, DocsText::BAD_COUNT);
    // The translation must come before the check against the method count, which knows this
    // edition's numbers. Method 24 of an older file becomes 9; numbers above 32 are outside the
    // table and go to the check unchanged.
    if (reader->older && step->kind == &tool_kinds[KIND_INT] && method <= 32) method = OLDER_INT_METHODS[method];
    if (method >= method_count(step->kind)) return fail(reader, *line, DocsText::NO_METHOD, "'" + word + "'");
    step->method = static_cast<int16_t>(method);
    step->final = static_cast<int16_t>(final);
    step->parent_count = static_cast<int16_t>(parents);
    step->value_count = static_cast<int16_t>(values);
    // Checked once all counts are stored, and before parent_refs is allocated or a style is read
    // for the step.
    if (!step_counts_fit(*step)) return fail(reader, *line, DocsText::BAD_COUNT);
    return true;
}

bool read_angle(TextCursor* line, double* angle) {
    if (!skip_key(line, "VAng:")) return false;
    skip_chars(line, " ");
    auto [next, error] = std::from_chars(line->at, line->end, *angle);
    // from_chars also accepts "inf" and "nan", which are no angles.
    if (error != std::errc{} || !std::isfinite(*angle)) return false;
    line->at = next;
    return true;
}

// References to the initial slots and the steps before this one.
bool read_references(TextCursor* line, MacroStep* step, int32_t built, MacroTextReader* reader) {
    if (!skip_key(line, "Const:")) return fail(reader, *line, DocsText::BAD_MACRO);
    step->parent_refs = heap_array<int16_t>(step->parent_count);
    if (!step->parent_refs) return fail(reader, *line, DocsText::NO_MEMORY);
    for (int16_t p = 0; p < step->parent_count; ++p) {
        int32_t ref = 0;
        if (!read_adjacent_integer(line, &ref)) return fail(reader, *line, DocsText::BAD_COUNT);
        // `built` is the initial slots plus the steps already read. With 4 slots the first step
        // may refer to 1 to 4 and the second to 1 to 5, so a step cannot refer to itself or to a
        // later one.
        if (ref < 1 || ref > built) return fail(reader, *line, DocsText::BAD_REFERENCE, printed("%ld", ref));
        step->parent_refs[p] = static_cast<int16_t>(ref);
    }
    return true;
}

bool read_formula(TextCursor* line, MacroStep* step, MacroTextReader* reader) {
    if (!skip_key(line, "formula:")) return fail(reader, *line, DocsText::BAD_MACRO);
    skip_chars(line, " ");
    // The rest of the line is the formula, commas included. The length limit applies to the text
    // as it stands in the file, before it is converted.
    std::string text(line->at, line->end);
    if (text.empty() || text.size() > FORMULA_MAX_LENGTH) return fail(reader, *line, DocsText::BAD_TEXT);
    if (reader->other_edition) other_edition_text_to_local(&text);
    step->extra.formula = heap_text(formula_text_to_local(text));
    if (!step->extra.formula) return fail(reader, *line, DocsText::NO_MEMORY);
    line->at = line->end;
    return true;
}

// Reads one step's line into the body's k-th step. The order of the optional parts is fixed:
// angle, references, style, formula. What is allocated on the way hangs on the step, so
// read_method can free it with the method after a failure.
bool read_step(TextCursor* c, MethodBuild& b, int16_t k, MacroTextReader* reader) {
    TextCursor line = line_of(*c);
    MacroStep& step = b.body->steps[k];
    if (!read_step_header(&line, &step, reader)) return false;
    if (is_polygon_vertex(step.kind, step.method) && !read_angle(&line, &step.extra.real))
        return fail(reader, line, DocsText::BAD_VALUES);
    if (step.parent_count > 0 && !read_references(&line, &step, b.slots + k, reader)) return false;
    if (step.final) {
        // The attribute block was sized from the FN count. One final step more than announced
        // would write past its end, so it is refused first; read_method_body catches the opposite
        // case of too few.
        if (b.finals_read >= b.finals) return fail(reader, line, DocsText::BAD_COUNT);
        StyleRecord style{};
        skip_chars(&line, ", ");
        if (!parse_style_fields(&line, step.kind->type->code, &style)) return fail(reader, line, DocsText::BAD_STYLE);
        style_to_record(style, b.body->attributes + MACRO_ATTRIBUTE_SIZE * (b.initials + b.finals_read++));
    }
    if (is_formula(step.kind) && !read_formula(&line, &step, reader)) return false;
    if (!line_used_up(&line)) return fail(reader, line, DocsText::BAD_MACRO);
    finish_line(c, line);
    return true;
}

// "CN:.., ON:.., FN:.., PO:.." and the "CT:" line after it.
bool read_method_counts(TextCursor* c, MethodBuild& b, int16_t* first_final, MacroTextReader* reader) {
    TextCursor line = line_of(*c);
    // The later ranges depend on the step count, so the order matters: with ON:3, FN must be 1 to
    // 3 and PO -1 to 2. The build gets the counts after the whole line and the "CT:" line have
    // passed.
    int32_t initials = 0, steps = 0, finals = 0, first = 0;
    if (!read_bounded(&line, 1, MAX_INITIALS, &initials) || !read_bounded(&line, 1, MAX_STEPS, &steps) ||
        !read_bounded(&line, 1, steps, &finals) || !read_bounded(&line, -1, steps - 1, &first) || !line_used_up(&line))
        return fail(reader, line, DocsText::BAD_COUNT);
    finish_line(c, line);
    if (!cursor_starts_with(*c, "CT:")) return fail(reader, *c, DocsText::BAD_MACRO);
    skip_line(c);
    b.initials = static_cast<int16_t>(initials);
    b.steps = static_cast<int16_t>(steps);
    b.finals = static_cast<int16_t>(finals);
    *first_final = static_cast<int16_t>(first);
    return true;
}

// Each block is attached as soon as it exists and the method is stored first, so after a false
// result the caller frees whatever was obtained through b.method alone.
bool allocate_method(MethodBuild& b, int16_t first_final) {
    b.method = heap_array<ConstructionMethod>(1);
    if (!b.method) return false;
    b.method->same = same_parents_and_index;
    b.method->signature = heap_array<uint16_t>(b.initials + 1);
    b.body = b.method->steps = heap_array<MacroBody>(1);
    if (!b.method->signature || !b.body) return false;
    // Two entries more than the initial objects: the step count at the front and the PO value at
    // the end.
    b.body->counts = heap_array<int16_t>(b.initials + 2);
    b.body->steps = heap_array<MacroStep>(b.steps);
    b.body->attributes = heap_array<uint8_t>((b.initials + b.finals) * MACRO_ATTRIBUTE_SIZE);
    if (!b.body->counts || !b.body->steps || !b.body->attributes) return false;
    b.body->counts[0] = b.steps;
    b.body->counts[b.initials + 1] = first_final;
    return true;
}

bool read_method_body(TextCursor* c, MethodBuild& b, MacroTextReader* reader) {
    for (int16_t i = 0; i < b.initials; ++i)
        if (!read_initial(c, b, i, reader)) return false;
    if (!cursor_starts_with(*c, "Const:")) return fail(reader, *c, DocsText::BAD_MACRO);
    skip_line(c);
    for (int16_t k = 0; k < b.steps; ++k)
        if (!read_step(c, b, k, reader)) return false;
    if (b.finals_read != b.finals) return fail(reader, *c, DocsText::BAD_COUNT);
    return true;
}

// One "Mth:" block appended to the macro's methods.
bool read_method(TextCursor* c, ToolKind* macro, MacroTextReader* reader) {
    // The number after "Mth:" is not read; methods are numbered by their order in the file.
    skip_line(c);
    MethodBuild b{};
    int16_t first_final = -1;
    if (!read_method_counts(c, b, &first_final, reader)) return false;
    // Kept so that a lack of memory is reported near the start of the block even when it shows up
    // after the body was read.
    const TextCursor at = *c;
    if (!allocate_method(b, first_final)) {
        free_macro_method(b.method);
        return fail(reader, at, DocsText::NO_MEMORY);
    }
    if (!read_method_body(c, b, reader)) {
        free_macro_method(b.method);
        return false;
    }
    // Until this succeeds the method belongs to this function, which frees it on each failure;
    // afterwards the macro has it and must not lose it to a second free.
    if (!tool_add_variant(macro, b.method)) {
        free_macro_method(b.method);
        return fail(reader, at, DocsText::NO_MEMORY);
    }
    return true;
}

bool read_names(TextCursor* c, ToolKind* macro, MacroTextReader* reader) {
    TextCursor line = line_of(*c);
    std::string name, second;
    if (!read_word(&line, ",", NAME_MAX_LENGTH, &name)) return fail(reader, line, DocsText::BAD_MACRO);
    skip_chars(&line, ", ");
    if (!read_word(&line, ",", NAME_MAX_LENGTH, &second) || !line_used_up(&line))
        return fail(reader, line, DocsText::BAD_MACRO);
    if (reader->other_edition) {
        other_edition_text_to_local(&name);
        other_edition_text_to_local(&second);
    }
    // Tested after the conversion, because the converted name is the one the macro will carry.
    if (!macro_name_usable(name.c_str()))
        return fail(reader, *c, DocsText::BAD_MACRO);
    char* text = heap_text(name);
    char* first_final = second == NO_NAME ? nullptr : heap_text(std::string(1, FIRST_FINAL_MARK) + second);
    // Both names share one block. The pointers are stored before they are checked, so that
    // free_macro finds whichever copy succeeded when the other did not.
    macro->name = macro->english_name = text;
    macro->short_name = first_final;
    if (!text || (second != NO_NAME && !first_final)) return fail(reader, *c, DocsText::NO_MEMORY);
    finish_line(c, line);
    return true;
}

// Rows may be shorter than 16 characters: missing cells and characters that are not digits of
// HEX_DIGITS become 0. The row "0F" gives the cells 0 and 15, then 14 zeros.
void set_icon_rows(uint8_t* icon, const char* const rows[ICON_CELLS]) {
    for (int16_t r = 0; r < ICON_CELLS; ++r) {
        const std::size_t n = std::strlen(rows[r]);
        for (int16_t col = 0; col < ICON_CELLS; ++col) {
            const char* digit = static_cast<std::size_t>(col) < n ? std::strchr(HEX_DIGITS, rows[r][col]) : nullptr;
            icon_set_cell(icon, col, r, static_cast<uint8_t>(digit && *digit ? digit - HEX_DIGITS : 0));
        }
    }
}

// "Icon:" and 16 rows; the older edition's files have none (a "lettrine
// list" line may stand there) and take the default icon.
bool read_icon(TextCursor* c, ToolKind* macro, MacroTextReader* reader) {
    auto* icon = heap_array<uint8_t>(ICON_BYTES);
    // Given to the macro before anything can fail, so that the icon is freed with it.
    macro->icon = icon;
    if (!icon) return fail(reader, *c, DocsText::NO_MEMORY);
    if (reader->older) {
        if (cursor_starts_with(*c, "lettrine list")) skip_line(c);
        set_icon_rows(icon, DEFAULT_ICON_ROWS);
        return true;
    }
    if (!cursor_starts_with(*c, "Icon")) return fail(reader, *c, DocsText::BAD_MACRO);
    skip_line(c);
    std::string rows[ICON_CELLS];
    const char* row_texts[ICON_CELLS];
    for (int16_t r = 0; r < ICON_CELLS; ++r) {
        if (cursor_done(*c)) return fail(reader, *c, DocsText::BAD_MACRO);
        const char* stop = line_end(*c);
        // A row longer than 16 characters is cut, not refused. The strings in `rows` must live
        // until set_icon_rows has run, because row_texts points into them.
        rows[r].assign(c->at, std::min<std::size_t>(static_cast<std::size_t>(stop - c->at), ICON_CELLS));
        row_texts[r] = rows[r].c_str();
        c->at = stop;
        skip_line_ends(c, false);
    }
    set_icon_rows(icon, row_texts);
    return true;
}

bool read_help(TextCursor* c, ToolKind* macro, MacroTextReader* reader) {
    if (!cursor_starts_with(*c, "Help:")) return true;
    skip_line(c);
    std::string help;
    // A NUL inside the quotes is refused because the help is kept as a C string and would end
    // there.
    if (!parse_quoted_string(c, &help) || help.size() > HELP_MAX_LENGTH || help.find('\0') != std::string::npos)
        return fail(reader, *c, DocsText::BAD_TEXT);
    if (reader->other_edition) other_edition_text_to_local(&help);
    TextCursor rest = line_of(*c);
    if (!line_used_up(&rest)) return fail(reader, *c, DocsText::BAD_TEXT);
    finish_line(c, rest);
    char* text = heap_text(help);
    if (!text) return fail(reader, *c, DocsText::NO_MEMORY);
    macro->help = text;
    return true;
}

// Each part leaves the cursor at the start of the next. A macro needs at least one method, and the
// text after the last "Mth:" block is left for the caller to judge.
bool read_whole_definition(TextCursor* c, ToolKind* macro, MacroTextReader* reader) {
    if (!read_names(c, macro, reader) || !read_icon(c, macro, reader) || !read_help(c, macro, reader)) return false;
    int32_t methods = 0;
    while (!cursor_done(*c) && cursor_starts_with(*c, "Mth:")) {
        if (++methods > MAX_METHODS) return fail(reader, *c, DocsText::BAD_COUNT);
        if (!read_method(c, macro, reader)) return false;
    }
    if (methods == 0) return fail(reader, *c, DocsText::BAD_MACRO);
    return true;
}

}  // namespace

// Builds the macro off to the side and stages it; the caller decides with commit_staged_macros
// whether it joins the known ones. When the reading fails the half-read macro is freed here and
// the cursor stays somewhere inside the definition.
bool read_macro_definition(TextCursor* c, MacroTextReader* reader) {
    skip_line_ends(c, false);
    const TextCursor start = *c;
    ToolKind* macro = new_file_macro();
    if (!macro) return fail(reader, start, DocsText::NO_MEMORY);
    if (!read_whole_definition(c, macro, reader)) {
        free_macro(macro);
        return false;
    }
    StageRefusal refusal = StageRefusal::NONE;
    // Copied because the message below needs the name after the macro was handed over; the macro
    // itself is not touched again after stage_macro, not even when it is refused.
    const std::string name = macro->name;
    if (!stage_macro(reader->staged, macro, &refusal)) {
        const DocsText why = refusal == StageRefusal::TOOL_NAME      ? DocsText::MACRO_TOOL_NAME
                             : refusal == StageRefusal::NO_FREE_NAME ? DocsText::NO_FREE_NAME
                                                                     : DocsText::NO_MEMORY;
        return fail(reader, start, why, "'" + name + "'");
    }
    skip_line_ends(c, false);
    return true;
}

// Reads definitions until `end_word` stands at the cursor and leaves the cursor on that word for
// the caller. No definitions before it is fine, but a text that ends without it fails. Macros
// staged before a failure stay staged for the owner of the staging to drop.
bool read_used_macros(TextCursor* c, const char* end_word, MacroTextReader* reader) {
    for (;;) {
        skip_line_ends(c, true);
        if (cursor_done(*c)) return fail(reader, *c, DocsText::BAD_MACRO);
        if (cursor_starts_with(*c, end_word)) return true;
        if (!read_macro_definition(c, reader)) return false;
    }
}

// `text` must begin with the file's header line, so that the line numbers of failures count from
// the top of the file. The macro is committed last, after the text behind it was found empty, so a
// refused file adds nothing.
bool read_macro_file(const char* text, int32_t length, uint8_t other_edition, uint8_t older, ReadFailure* failure) {
    StagedMacros staged;
    MacroTextReader reader{text, other_edition, older, &staged, {}};
    TextCursor c{text, text + length};
    skip_line(&c);  // the header
    if (!read_macro_definition(&c, &reader)) {
        *failure = reader.failure;
        return false;
    }
    skip_line_ends(&c, true);
    if (!cursor_done(c)) {
        fail(&reader, c, DocsText::BAD_MACRO);
        *failure = reader.failure;
        return false;
    }
    if (!commit_staged_macros(&staged, true)) {
        *failure = ReadFailure{1, docs_texts[DocsText::NO_MEMORY]};
        return false;
    }
    return true;
}

// ------------------------------------------------------ the menus file's

namespace {

// The macros of the menus file being read.
StagedMacros menus_macros;

}  // namespace

// Returns the offset of `section_word` in the text, where the caller reads on: 300 when the macros
// take up the first 300 bytes, 0 when there are none. A failure gives -1, with neither line nor
// reason. Macros left from an earlier read are dropped first.
int32_t read_menus_macros(const char* text, int32_t length, const char* section_word, uint8_t other_edition) {
    free_staged_macros(&menus_macros);
    MacroTextReader reader{text, static_cast<uint8_t>(other_edition ? 255 : 0), 0, &menus_macros, {}};
    TextCursor c{text, text + length};
    if (!read_used_macros(&c, section_word, &reader)) {
        free_staged_macros(&menus_macros);
        return -1;
    }
    return static_cast<int32_t>(c.at - text);
}

// Finds macros between read_menus_macros and end_menus_macros, while they are staged and not yet
// among the known ones.
ToolKind* find_menus_macro(const char* name) { return find_staged_macro(&menus_macros, name); }

// Closes what read_menus_macros began: with `keep` the staged macros join the known ones and the
// result tells whether that worked; without it they are freed and the result is true.
bool end_menus_macros(bool keep) {
    if (keep) return commit_staged_macros(&menus_macros, false);
    free_staged_macros(&menus_macros);
    return true;
}

bool write_menus_macros(std::string& text) { return write_used_macros(&text, true) > 0; }
