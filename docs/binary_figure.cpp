// Reading a binary figure of the other edition: the macros it defines, its
// header (units, origin, axes and grid), then one record per object, each a
// label, a macro application, a macro result or a construction named by its
// kind's two-letter file code, built through the construction engine as
// the text records are.
#include <algorithm>
#include <cstring>

#include "docs/binary_files.h"
#include "docs/docs.h"
#include "docs/docs_texts.h"
#include "docs/figure_text.h"
#include "docs/record_building.h"
#include "docs/staged_macros.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "shell/toolbox/text_boxes.h"

namespace {

constexpr std::size_t LABEL_MAX_LENGTH = 5;
constexpr std::size_t CODE_MAX_LENGTH = 2;
constexpr std::size_t WORD_MAX_LENGTH = 4;
// Upper bound for a record's value count, checked in read_result and read_construction; read_tail
// itself never reads values for more than five entries.
constexpr int32_t MAX_VALUE_COUNT = 2 * MAX_LOCUS_SAMPLES;
constexpr uint8_t NUMBER_IN_TEXT = 0x02, NUMBER_WITH_TEXT = 0x04;  // flags2

// Stores the cursor's position with the reason and returns false, so a reader can end with one
// return statement. A second call replaces the first failure, so a caller that must keep an inner
// reason returns plain false. Callers pass the moving cursor to point at the bytes that failed, or
// a saved copy to point near the start of the record.
bool fail(BinReader* r, const BinCursor& c, DocsText id, const std::string& detail = "") {
    std::string reason = docs_texts[id];
    if (!detail.empty()) reason += " " + detail;
    r->figure.failure = ReadFailure{c.at, reason};
    return false;
}

// The objects by number, again from the figure (after a replay or a
// deletion moved them).
void take_objects(BinReader* r) {
    // Parent number n is looked up at index n - 1, so this list must be rebuilt whenever objects
    // are deleted or a macro adds some; an outdated list would link later records to wrong or
    // deleted objects.
    r->figure.objects.clear();
    for (GeomObject* o : figure_objects()) r->figure.objects.push_back(o);
}

// Parent number n (from 1) of the objects read so far.
bool take_parent(BinCursor* c, BinReader* r, GeomObject** parent) {
    // A record joins the list only once its object is built, so a number can name an earlier
    // object but never the record itself or a later one.
    int16_t n = 0;
    if (read_be16(c, &n) < 0) return fail(r, *c, DocsText::BAD_RECORD);
    if (n < 1 || n > static_cast<int32_t>(r->figure.objects.size()))
        return fail(r, *c, DocsText::BAD_REFERENCE, std::to_string(n));
    *parent = r->figure.objects[static_cast<std::size_t>(n - 1)];
    return true;
}

// A count of fields of `size` bytes each that must fit in what is left.
bool take_count(BinCursor* c, BinReader* r, int32_t size, int32_t max, int16_t* count) {
    if (read_be16(c, count) < 0) return fail(r, *c, DocsText::BAD_RECORD);
    // Dividing the bytes left by the field size bounds the count before anything is read: with 10
    // bytes left and fields of 4, at most 2 are accepted. A negative count is refused too.
    if (*count < 0 || *count > max || *count > (c->end - c->at) / size) return fail(r, *c, DocsText::BAD_COUNT);
    return true;
}

// Looks only among the macros staged for this figure; a kind that is not a user macro gives null,
// which read_application reports as an unknown kind.
ToolKind* find_macro(const BinReader& r, const std::string& name) {
    ToolKind* kind = find_staged_macro(&r.figure.macros, name.c_str());
    return is_user_macro(kind) ? kind : nullptr;
}

// ------------------------------------------------------- macro results

// The results of the last application that no record claimed are deleted.
void finish_macro_results(BinReader* r) {
    // results_from is the number of the first object still open to claims, 0 when no application
    // is pending. Every application and construction record calls this first, and the end of the
    // file does too, so results can be claimed only by the records that directly follow their
    // application.
    const int16_t from = r->results_from;
    if (from == 0) return;
    r->results_from = 0;
    bool any = false;
    // Objects are only marked during the walk and deleted after it, so the list is not changed
    // while it is being iterated. Those whose final_step is 0 are left alone.
    for (GeomObject* o : figure_objects())
        if (o->number >= from && o->final_step > 0) {
            mark_for_deletion(o);
            any = true;
        }
    if (any) delete_marked_objects();
    take_objects(r);
}

// The result carrying number k: the unclaimed results before it deleted;
// the next claim looks after it.
GeomObject* claim_macro_result(BinReader* r, int16_t k) {
    // Claims must come in the order of the figure: claiming a result gives up the unclaimed ones
    // before it for good. Null means that no application is pending, that k is below 1, or that no
    // open result carries k.
    const int16_t from = r->results_from;
    if (from == 0 || k < 1) return nullptr;
    GeomObject* found = nullptr;
    for (GeomObject* o : figure_objects())
        if (o->number >= from && o->final_step == k) {
            found = o;
            break;
        }
    if (!found) return nullptr;
    bool any = false;
    for (GeomObject* o : figure_objects()) {
        // Stopping at the claimed object keeps the later results, which following records may
        // still claim.
        if (o == found) break;
        if (o->number >= from && o->final_step > 0) {
            mark_for_deletion(o);
            any = true;
        }
    }
    if (any) {
        delete_marked_objects();
        take_objects(r);
        // The pointer found before the deletion is not reused; the result is searched for again by
        // its step number in the updated figure.
        found = nullptr;
        for (GeomObject* o : figure_objects())
            if (o->number >= from && o->final_step == k) {
                found = o;
                break;
            }
    }
    if (!found) return nullptr;
    // The next claim starts just after this object. If it is the last one, say number 12 of 12,
    // the value becomes 0 and no further claim can succeed.
    r->results_from = found->number < current_figure->count ? static_cast<int16_t>(found->number + 1) : 0;
    return found;
}

// ----------------------------------------------------- the record's tail

// What follows the header of every form: the values, a text kind's place
// and display byte, a text-like box and a property's two answers.
struct RecordTail {
    // The display field holds flags2 bits already translated from the file's byte, not the byte
    // itself. The box is meaningful only when has_box is set, and the answers only for a property.
    uint8_t display;
    bool has_box;
    BoxContents box;
    BoxContents answers[2];
};

// The text is converted from the file's character set only after the rectangle has passed its
// check; differences in number separators are left to read_tail, which knows the kind.
bool read_box(BinCursor* c, BinReader* r, BoxContents* box) {
    if (read_be16_quad(c, box->rect) < 0 || read_pstring(c, &box->text, MAX_BOX_TEXT) < 0)
        return fail(r, *c, DocsText::BAD_TEXT);
    if (box->rect[2] < 0 || box->rect[3] < 0) return fail(r, *c, DocsText::BAD_TEXT);
    convert_charset(&box->text);
    return true;
}

// Fills the global construction_block as well as the tail, and callers take the values from there.
// It needs the kind, method, parents and value count in the header, because the file does not say
// which fields follow.
bool read_tail(BinCursor* c, BinReader* r, const RecordHeader& h, RecordTail* tail) {
    // Clearing first makes every field the record does not carry read as 0 instead of keeping a
    // value from the previous record.
    for (int i = 0; i < CONSTRUCTION_BLOCK_SIZE; ++i) construction_block[i] = ValueRecord{};
    uint8_t fields[5];
    if (h.value_count > 0 && kind_write_class(h.kind, h.method, fields)) {
        for (int i = 0; i < 5 && i < h.value_count; ++i) {
            ValueRecord& v = construction_block[i];
            // Each mask tells which coordinates are stored, in the order x, y, z: a mask of 3
            // reads x and y and leaves z at 0, a mask of 4 reads z alone.
            if ((fields[i] & 1) && read_decimal_real(c, &v.x) < 0) return fail(r, *c, DocsText::BAD_VALUES);
            if ((fields[i] & 2) && read_decimal_real(c, &v.y) < 0) return fail(r, *c, DocsText::BAD_VALUES);
            if ((fields[i] & 4) && read_decimal_real(c, &v.z) < 0) return fail(r, *c, DocsText::BAD_VALUES);
        }
    } else if (h.value_count > 0 && is_text_kind(h.kind)) {
        int16_t x = 0, y = 0;
        ValueRecord& v = construction_block[0];
        // A text kind stores its x and y as 16-bit integers but its z as a decimal real, followed
        // by one display byte.
        if (read_be16(c, &x) < 0 || read_be16(c, &y) < 0 || read_decimal_real(c, &v.z) < 0)
            return fail(r, *c, DocsText::BAD_VALUES);
        v.x = x;
        v.y = y;
        if (c->at >= c->end) return fail(r, *c, DocsText::BAD_VALUES);
        const uint8_t display = c->bytes[c->at++];
        // The low four bits and the rest are tested separately: 0x05 gives 0x02, 0x10 gives 0x04,
        // and 0x12 gives both, 0x06.
        tail->display = static_cast<uint8_t>(((display & 0x0F) ? NUMBER_IN_TEXT : 0) | (display >= 16 ? NUMBER_WITH_TEXT : 0));
    }
    // Whether a box follows depends on the kind alone, so it is read even when the value count is
    // 0.
    tail->has_box = writes_box_contents(h.kind) || h.kind == &tool_kinds[KIND_FORMULA];
    if (tail->has_box && !read_box(c, r, &tail->box)) return false;
    // A number's text and a formula's have the full stop of the files
    // between their digits; a formula is never made of nothing.
    const bool formula = h.kind == &tool_kinds[KIND_FORMULA];
    if (tail->has_box && formula && tail->box.text.empty()) return fail(r, *c, DocsText::BAD_TEXT);
    // Conversion comes before text_parents_fit, which therefore checks the text in its local form.
    // Plain text keeps its full stops, since they need not belong to numbers.
    if (tail->has_box && formula) tail->box.text = formula_text_to_local(tail->box.text);
    else if (tail->has_box && h.kind != &tool_kinds[KIND_TEXT]) separators_to_local(&tail->box.text);
    if (tail->has_box && !text_parents_fit(h, tail->box.text)) return fail(r, *c, DocsText::BAD_TEXT);
    // A property's two answers close the tail, and both must be present; read_box has already
    // recorded the reason when one fails.
    if (h.kind->type && h.kind->type->code == TYPE_PROPERTY)
        for (BoxContents& answer : tail->answers)
            if (!read_box(c, r, &answer)) return false;
    return true;
}

// The tail applied to the object, and its style bytes and label.
bool dress_from_tail(BinCursor* c, BinReader* r, GeomObject* o, const RecordTail& tail, const uint8_t style[3],
                     const ValueRecord& place) {
    // Both bits are cleared before the tail's are set, so the file's choice replaces whatever
    // creation left. A text kind without values has display 0 and ends with neither bit.
    if (is_text_kind(o->kind)) o->flags2 = static_cast<uint8_t>((o->flags2 & ~(NUMBER_IN_TEXT | NUMBER_WITH_TEXT)) | tail.display);
    if (!apply_bin_style(o, style, r->units)) return fail(r, *c, DocsText::BAD_STYLE);
    if (tail.has_box && !install_box(o, tail.box)) return fail(r, *c, DocsText::NO_MEMORY);
    if (type_code(o) == TYPE_PROPERTY) {
        // For a property, the values storage holds two TextBox pointers instead of value records.
        // Both boxes must already exist, because their contents are replaced here, not created.
        auto** answers = reinterpret_cast<TextBox**>(o->values);
        if (!answers || !answers[0] || !answers[1]) return fail(r, *c, DocsText::NO_MEMORY);
        for (int i = 0; i < 2; ++i)
            if (!replace_property_answer(o, i, tail.answers[i], 15)) return fail(r, *c, DocsText::NO_MEMORY);
    }
    make_value_box(o, &place);
    // Boxes read are in Helvetica, as a text style line of the text files
    // would leave them.
    if (o->text_box && is_text_like_object(o)) o->text_box->font = (o->text_box->font & ~0xFFFF) | 1;
    return true;
}

// ------------------------------------------------------------- records

struct Label {
    bool present;
    std::string text;
    int16_t rect[4];
};

// Only the presence flag distinguishes an absent label from an empty one, so it is set here and
// place_label relies on it. Unlike a box, a label is also refused when rect[3] exceeds 100.
bool read_label(BinCursor* c, BinReader* r, Label* label) {
    label->present = true;
    if (read_pstring(c, &label->text, LABEL_MAX_LENGTH) < 0 || read_be16_quad(c, label->rect) < 0)
        return fail(r, *c, DocsText::BAD_LABEL);
    if (label->rect[2] < 0 || label->rect[3] < 0 || label->rect[3] > 100) return fail(r, *c, DocsText::BAD_LABEL);
    convert_charset(&label->text);
    return true;
}

bool place_label(BinCursor* c, BinReader* r, GeomObject* o, const Label& label) {
    if (!label.present) return true;
    // A label occupies the object's text_box, so an object that already has one cannot take a
    // label. This runs after dress_from_tail, so a value box made there counts as well.
    if (!type_in_kind_type_list(o) || o->text_box) return fail(r, *c, DocsText::BAD_LABEL);
    if (!attach_label(o, label.text, label.rect)) return fail(r, *c, DocsText::NO_MEMORY);
    update_object_flags(o);
    o->text_box->left = label.rect[0];
    o->text_box->top = label.rect[1];
    place_object_label(o, 255);
    return true;
}

// "Ma:", the macro's name, and pairs of a parent number and its selector.
bool read_application(BinCursor* c, BinReader* r) {
    const BinCursor at = *c;
    // Leftovers of the previous application go before any parent is read, because the parent
    // numbers that follow count the objects without them.
    finish_macro_results(r);
    std::string name;
    if (read_pstring(c, &name, NAME_MAX_LENGTH) < 0) return fail(r, *c, DocsText::BAD_RECORD);
    convert_charset(&name);
    int16_t n = 0;
    // Each parent takes 4 bytes, a 16-bit number and a 16-bit selector.
    if (!take_count(c, r, 4, MAX_PARENTS, &n)) return false;
    ToolKind* macro = find_macro(*r, name);
    if (!macro) return fail(r, at, DocsText::UNKNOWN_KIND, "'" + name + "'");
    GeomObject* parents[MAX_PARENTS];
    object_list_clear(current_figure->picked);
    for (int16_t i = 0; i < n; ++i) {
        int16_t selector = 0;
        if (!take_parent(c, r, &parents[i]) || read_be16(c, &selector) < 0) return fail(r, *c, DocsText::BAD_RECORD);
        // The range check lets the selector be narrowed to one byte without losing anything.
        if (selector < 0 || selector > 0x7F) return fail(r, *c, DocsText::BAD_SELECTOR);
        if (!object_list_append(current_figure->picked, parents[i], static_cast<uint8_t>(selector)))
            return fail(r, *c, DocsText::NO_MEMORY);
    }
    // An application without parents is refused here without a lookup. The array serves the method
    // search, while the picked list holds the same parents with their selectors.
    const int16_t method = n > 0 ? match_method_for_parents(macro, parents, n) : -1;
    if (method < 0) {
        object_list_clear(current_figure->picked);
        return fail(r, at, DocsText::NO_METHOD);
    }
    // Taken before the macro runs, so that its objects can be told apart by number. With 10
    // objects before, first is 11; if the macro adds 3, claims start at 11, and if it adds none,
    // results_from is 0.
    const int16_t first = static_cast<int16_t>(current_figure->count + 1);
    current_kind = macro;
    const uint8_t built = apply_macro(method, 0);
    object_list_clear(current_figure->picked);
    // The list is refreshed before the outcome is tested, so it matches the figure even when the
    // macro fails.
    take_objects(r);
    if (!built) return fail(r, at, DocsText::NO_METHOD);
    r->results_from = first <= current_figure->count ? first : 0;
    return true;
}

// "MaR", the result number (and a locus's selectors), the value count and
// the style bytes, then the values.
bool read_result(BinCursor* c, BinReader* r, const Label& label) {
    const BinCursor at = *c;
    int16_t k = 0;
    if (read_be16(c, &k) < 0) return fail(r, *c, DocsText::BAD_RECORD);
    // The claim precedes the rest of the record because this form names no kind: kind, method and
    // parents are taken from the claimed object, and they decide how the following bytes are read.
    GeomObject* o = claim_macro_result(r, k);
    if (!o) return fail(r, at, DocsText::BAD_REFERENCE, std::to_string(k));
    RecordHeader h{};
    h.kind = o->kind;
    h.method = o->method;
    h.selectors = o->sides;
    // A text result holds its number parents' embedded bytes.
    h.parent_count = static_cast<int16_t>(std::min<int16_t>(o->parent_count, MAX_PARENTS));
    // The parent count was capped at MAX_PARENTS above, which keeps this copy inside the header's
    // array.
    for (int16_t i = 0; i < h.parent_count; ++i) h.parents[i] = o->parents[i];
    const bool locus = is_kind(o, KIND_LOCUS);
    int32_t selectors = 0;
    if (locus && read_be32(c, &selectors) < 0) return fail(r, *c, DocsText::BAD_RECORD);
    if (locus) h.selectors = static_cast<uint32_t>(selectors);
    uint8_t style[3];
    if (!take_count(c, r, 1, MAX_VALUE_COUNT, &h.value_count) || copy_three_bytes(c, style) < 0)
        return fail(r, *c, DocsText::BAD_RECORD);
    // For a locus the object is finished with the file's selectors and count first; the comparison
    // below then applies to the count it has afterwards.
    if (locus && !finish_created_object(o, h)) return fail(r, at, DocsText::BAD_COUNT);
    if (h.value_count != o->value_count) return fail(r, at, DocsText::BAD_COUNT);
    RecordTail tail{};
    if (!read_tail(c, r, h, &tail)) return false;
    uint8_t fields[5];
    if (h.value_count > 0 && o->values && kind_write_class(o->kind, o->method, fields))
        for (int i = 0; i < 5 && i < o->value_count; ++i) {
            // Only the coordinates the file carries are overwritten; the others keep what the
            // macro application gave them.
            if (fields[i] & 1) o->values[i].x = construction_block[i].x;
            if (fields[i] & 2) o->values[i].y = construction_block[i].y;
            if (fields[i] & 4) o->values[i].z = construction_block[i].z;
        }
    // The place handed on is the first value read. When the record gave no text position but the
    // object already has a box, the box's own corner is used instead: left 40 and top 25 give (40,
    // 25), where the cleared block would give (0, 0).
    ValueRecord place = construction_block[0];
    if ((h.value_count == 0 || !is_text_kind(o->kind)) && o->text_box)
        place = ValueRecord{static_cast<double>(o->text_box->left), static_cast<double>(o->text_box->top), 0, 0};
    if (!dress_from_tail(c, r, o, tail, style, place)) return false;
    return place_label(c, r, o, label);
}

// The construction form: the kind's file code, the parent selectors, the
// parent and value counts, the style bytes and the parent numbers.
bool read_construction(BinCursor* c, BinReader* r, const std::string& code, const Label& label) {
    const BinCursor at = *c;
    finish_macro_results(r);
    RecordHeader h{};
    // An empty code skips the search and ends in the same refusal as an unknown one.
    h.kind = code.empty() ? nullptr : find_tool_by_file_code(code.c_str());
    if (!h.kind || kind_row(h.kind) < 0) return fail(r, at, DocsText::UNKNOWN_KIND, "'" + code + "'");
    int32_t selectors = 0;
    uint8_t style[3];
    if (read_be32(c, &selectors) < 0 || !take_count(c, r, 2, MAX_PARENTS, &h.parent_count) ||
        read_be16(c, &h.value_count) < 0 || copy_three_bytes(c, style) < 0)
        return fail(r, *c, DocsText::BAD_RECORD);
    h.selectors = static_cast<uint32_t>(selectors);
    if (h.value_count < 0 || h.value_count > MAX_VALUE_COUNT) return fail(r, at, DocsText::BAD_COUNT);
    for (int16_t i = 0; i < h.parent_count; ++i)
        if (!take_parent(c, r, &h.parents[i])) return false;
    const bool locus = h.kind == &tool_kinds[KIND_LOCUS];
    if (locus && h.parent_count != 2) return fail(r, at, DocsText::BAD_COUNT);
    if (!selectors_fit(h, h.parent_count)) return fail(r, at, DocsText::BAD_SELECTOR);
    // The file does not store the method; it follows from the kind and the parents. It must be
    // known before the counts are settled, since one of them depends on it, and before read_tail,
    // which uses it to choose the fields.
    h.method = match_method_for_parents(h.kind, h.parents, h.parent_count);
    if (h.method < 0) return fail(r, at, DocsText::NO_METHOD);
    // The counts this edition keeps for the kinds whose count the file may
    // give otherwise; a regular polygon's vertex as the text records count.
    const int16_t type = h.kind->type ? h.kind->type->code : 0;
    if (type == TYPE_SEGMENT || type == TYPE_VECTOR) h.value_count = 2;
    // One value more than there are parents: a triangle on 3 points gets 4, whatever the file
    // says.
    if (type == TYPE_TRIANGLE || type == TYPE_POLYGON || h.kind == &tool_kinds[KIND_POLREG])
        h.value_count = static_cast<int16_t>(h.parent_count + 1);
    // Method 0 has a single value; any other method takes the count from the upper 16 bits of the
    // selectors, so 0x00050002 gives 5.
    if (h.kind == &tool_kinds[KIND_PREG]) h.value_count = static_cast<int16_t>(h.method == 0 ? 1 : h.selectors >> 16);
    // The check comes after the replacements above, so it judges the counts the object will be
    // created with and not those in the file.
    if (!counts_fit(h)) return fail(r, at, DocsText::BAD_COUNT);
    RecordTail tail{};
    if (!read_tail(c, r, h, &tail)) return false;
    // The first two values are copied out because construction_block is shared and need not
    // survive the creation calls below.
    const ValueRecord read[2] = {construction_block[0], construction_block[1]};
    GeomObject* o = create_from_header(&h);
    object_list_clear(current_figure->picked);
    if (!o) return fail(r, at, DocsText::NO_METHOD);
    // Appending at once gives the object its number for the records that follow; no full rebuild
    // is needed, as nothing was deleted.
    r->figure.objects.push_back(o);
    if (!finish_created_object(o, h)) return fail(r, at, DocsText::BAD_COUNT);
    o->sides = h.selectors;
    if (is_kind(o, KIND_ANGLE) && o->value_count >= 2) {
        // An angle gets the z of its first two values back from the saved copy once creation is
        // finished.
        o->values[0].z = read[0].z;
        o->values[1].z = read[1].z;
    }
    // The position of a point placed on an object is noted once it is finished, and travels with
    // the reader to finish_figure_read.
    if (is_kind(o, KIND_PT_ON) && o->value_count >= 2) r->figure.placed.push_back({o, {o->values[0].x, o->values[0].y}});
    if (!dress_from_tail(c, r, o, tail, style, read[0])) return false;
    return place_label(c, r, o, label);
}

bool read_bin_object(BinCursor* c, BinReader* r) {
    std::string word;
    if (read_pstring(c, &word, WORD_MAX_LENGTH) < 0) return fail(r, *c, DocsText::BAD_RECORD);
    Label label{};
    // A label comes ahead of the record it belongs to, so it is held here and attached only once
    // the object exists.
    if (word == "Nob") {
        if (!read_label(c, r, &label)) return false;
        if (read_pstring(c, &word, WORD_MAX_LENGTH) < 0) return fail(r, *c, DocsText::BAD_RECORD);
    }
    // An application yields no single object to carry a label, so a labelled one is refused; a
    // macro's results take their labels through their own records.
    if (word == "Ma:") return !label.present ? read_application(c, r) : fail(r, *c, DocsText::BAD_LABEL);
    if (word == "MaR") return read_result(c, r, label);
    if (word.size() > CODE_MAX_LENGTH) return fail(r, *c, DocsText::UNKNOWN_KIND, "'" + word + "'");
    return read_construction(c, r, word, label);
}

// ------------------------------------------------------------ the header

bool starts_with_word(const BinCursor& c, const char* word) {
    // The length includes the terminating zero, so a four-letter word needs 5 bytes and must end
    // there. The cursor does not move, which is why callers advance it by 5 themselves.
    const auto n = static_cast<int32_t>(std::strlen(word) + 1);
    return c.end - c.at >= n && std::memcmp(c.bytes + c.at, word, static_cast<std::size_t>(n)) == 0;
}

// "UMA:", the macro definitions, "FDE:".
bool read_used_macros(BinCursor* c, BinReader* r) {
    if (!starts_with_word(*c, "UMA:")) return true;
    c->at += 5;
    while (!starts_with_word(*c, "FDE:")) {
        // With too few bytes left the closing word can never match, so this test is what ends the
        // loop when the section is not closed.
        if (c->at >= c->end) return fail(r, *c, DocsText::BAD_RECORD);
        const int32_t at = c->at;
        ToolKind* macro = read_bin_macro(c, bin_header_units, &r->figure.failure);
        // read_bin_macro is handed the failure record itself, so its reason is kept by returning
        // false directly.
        if (!macro) return false;
        // A macro already known as it stands is the one its objects use.
        StageRefusal refusal = StageRefusal::NONE;
        if (!stage_macro(&r->figure.macros, macro, &refusal))
            return fail(r, BinCursor{c->bytes, at, c->end}, refusal == StageRefusal::NO_MEMORY ? DocsText::NO_MEMORY : DocsText::BAD_RECORD);
    }
    c->at += 5;
    return true;
}

bool read_style_flags(BinCursor* c, BinReader* r, GeomObject* o) {
    if (c->at >= c->end) return fail(r, *c, DocsText::BAD_RECORD);
    // The header stores a single style byte for these objects; it goes in the third place of the
    // usual three, with the first two 0.
    const uint8_t style[3] = {0, 0, c->bytes[c->at++]};
    return apply_bin_style(o, style, r->units) || fail(r, *c, DocsText::BAD_STYLE);
}

// The units word, the skipped words, the origin, the axes and the grid.
bool read_figure_header(BinCursor* c, BinReader* r) {
    int16_t flags = 0, skipped = 0;
    if (read_be16(c, &flags) < 0) return fail(r, *c, DocsText::BAD_RECORD);
    // The two-bit field is lowered by one and never goes below 0: 0 and 1 both give 0, 2 gives 1
    // and 3 gives 2. The units must be set before any style is applied, since apply_bin_style
    // receives them.
    r->units.length = static_cast<int16_t>(std::max(0, ((flags >> 10) & 3) - 1));
    r->units.angle = (flags & 0x1000) ? 0 : 1;
    if (!take_count(c, r, 2, INT16_MAX, &skipped)) return false;
    // take_count has checked that this many 2-byte words remain, so the skip cannot pass the end.
    c->at += 2 * skipped;
    // The origin and the axes must exist before any record is read: they are fetched below as
    // objects 1 and 2, and the records' parent numbers count them.
    if (create_origin_and_axes() != 0) return fail(r, *c, DocsText::NO_MEMORY);
    GeomObject* origin = object_by_number(1);
    GeomObject* axes = object_by_number(2);
    int16_t x = 0, y = 0;
    if (read_be16(c, &x) < 0 || read_be16(c, &y) < 0) return fail(r, *c, DocsText::BAD_RECORD);
    origin->values[0].x = x;
    origin->values[0].y = y;
    if (!read_style_flags(c, r, origin)) return false;
    // Only the axes' values 1 and 2 come from the file; value 0 stays as it was created.
    for (int i = 1; i <= 2; ++i)
        if (read_decimal_real(c, &axes->values[i].x) < 0 || read_decimal_real(c, &axes->values[i].y) < 0)
            return fail(r, *c, DocsText::BAD_VALUES);
    if (!read_style_flags(c, r, axes)) return false;
    object_list_clear(current_figure->picked);
    // create_object is passed neither the kind nor the parent, so the axes go into the picked list
    // and the grid's kind into current_kind beforehand.
    object_list_append(current_figure->picked, axes, 0);
    GeomObject* parents[1] = {axes};
    const int16_t method = match_method_for_parents(&tool_kinds[KIND_GRID], parents, 1);
    current_kind = &tool_kinds[KIND_GRID];
    GeomObject* grid = method >= 0 ? create_object(method, nullptr, 0, 1, 255) : nullptr;
    object_list_clear(current_figure->picked);
    if (!grid) return fail(r, *c, DocsText::NO_MEMORY);
    // This first fill of the list puts the origin, the axes and the grid within reach of the first
    // record's parent numbers.
    take_objects(r);
    return read_style_flags(c, r, grid);
}

}  // namespace

// On false, the reader's figure holds the position and reason, and the objects built so far remain
// in the figure; nothing is undone here.
bool read_bin_figure(const char* file, int32_t length, BinReader* reader) {
    reader->figure.text = file;
    reader->figure.objects.clear();
    reader->results_from = 0;
    const int32_t h = check_bin_header(file, length);
    BinCursor c{reinterpret_cast<const uint8_t*>(file), h, length};
    if (h < 0) return fail(reader, BinCursor{nullptr, 0, 0}, DocsText::NOT_A_FIGURE);
    int16_t size = 0;
    read_be16(&c, &size);
    // The size is unsigned, so a stored word that reads as -25536 means 40000. It is counted from
    // the size word itself, which lies at h, and from here on it bounds every read.
    c.end = h + static_cast<uint16_t>(size);
    if (!read_used_macros(&c, reader) || !read_figure_header(&c, reader)) return false;
    while (c.at < c.end)
        if (!read_bin_object(&c, reader)) return false;
    // The last application has no following record to discard its unclaimed results, so this
    // happens here, before the figure is finished.
    finish_macro_results(reader);
    finish_figure_read(&reader->figure, 0);
    return true;
}
