// The steps every figure reader takes to build one object from a record
// once its fields are read: the kind's value-count rule, the selector and
// parent checks, the object made through the construction engine and
// finished by its kind's rule, the label and the text-like boxes, and the
// pass over the whole figure when all records are in. The text records
// and the other edition's binary records share them.
#pragma once

#include <cstdint>
#include <string>

#include "docs/docs_texts.h"
#include "docs/figure_files.h"

struct GeomObject;
struct ToolKind;
struct ValueRecord;

inline constexpr std::size_t NAME_MAX_LENGTH = 32;
inline constexpr int16_t MAX_PARENTS = 127;
inline constexpr int16_t MAX_LOCUS_SAMPLES = 4000;
inline constexpr std::size_t MAX_BOX_TEXT = 30000;  // bytes of one box's text

// What the header and parent fields of one ordinary record say.
struct RecordHeader {
    ToolKind* kind;
    uint32_t selectors;
    int16_t parent_count;   // as written: 2 for a locus
    int16_t value_count;    // as the text's "VN:" counts: a regular polygon's
                            // generator its sides, a vertex on it 1
    int16_t method;
    GeomObject* final;      // a macro result: the replayed object it dresses
    GeomObject* parents[MAX_PARENTS];
};

// A text-like object's box as its record gives it.
struct BoxContents {
    int16_t rect[4];    // left, top, width, height
    std::string text;   // the box's bytes, in this system's character set
};

// A selector byte names a part its parent has.
bool selectors_fit(const RecordHeader& h, int16_t count);
// The value count fits the kind's layout.
bool counts_fit(const RecordHeader& h);
// A text's parents are texts, checks and numbers, one embedded byte each.
bool text_parents_fit(const RecordHeader& h, const std::string& text);
// Kinds whose record holds their box's rectangle and contents.
bool writes_box_contents(const ToolKind* kind);
// The object of the header's kind from its parents (method matched again
// on them, not computed yet); null when none fits or memory failed.
GeomObject* create_from_header(RecordHeader* h);
// What the kind's rule finishes after create_object; false when the record
// does not fit the object made.
bool finish_created_object(GeomObject* o, const RecordHeader& h);
// The label box of the record (Helvetica, colour 15).
bool attach_label(GeomObject* o, const std::string& label, const int16_t rect[4]);
// The box read replaces the one the object was made with.
bool install_box(GeomObject* o, const BoxContents& read);
// Answer i (0 true, 1 false) of a property check replaced by the box read,
// its text in `colour`; false when memory failed.
bool replace_property_answer(GeomObject* o, int i, const BoxContents& read, int16_t colour);
// A number or an equation without a box gets the one that shows its value;
// with a place, a number's box (and value record 0) stands there, where its
// record put it, not where the last box was made.
void make_value_box(GeomObject* o, const ValueRecord* place);
