// Figure texts: one record per object, the whole file built in memory, and
// the reader that rebuilds a figure from a file, whole or not at all.
//
// A record refers to other objects by their numbers, always to objects
// stored before it; the reader checks every number, count, selector, word
// and attribute against what it names before it uses it (a file is outside
// input). The kinds whose value count varies or that the reader finishes
// after building them have a row of the record table (figure_records.cpp).
// A formula keeps its text as written; a text that does not compile is
// kept, shown as not runnable. The objects one replay of a macro built are
// written as that instance: a line naming the macro and its initial
// objects, then a record for each of its final objects still there; the
// reader replays the macro and dresses those finals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "docs/staged_macros.h"

struct GeomObject;
struct TextCursor;
struct ToolKind;

// The file's first line for figures of this edition.
inline constexpr const char* FIGURE_HEADER = "Figure PlexoII vers. DOS 1.0";

// ----------------------------------------------------------------- writing

// One object record, blank line included; appended to out (null: counted).
// The first object of a macro instance is preceded by the instance's line
// ("Ma:", the macro's name and its initial objects); its final objects are
// "Ma R" records and its intermediate objects write nothing more.
int write_figure_object(const GeomObject* object, std::string* out);
// The first line and the window centre of the drawing window (of the
// current port when there is none), each line followed by a blank one.
std::string build_figure_header();
// Forgets the macro instance written last: every figure or clipboard text
// starts with it.
void forget_written_instance();
// The whole figure file: header, the used-macro section (the user macros
// that built objects of the figure), window centre and every record; empty
// when the figure has no objects.
std::string save_figure_file();

// ----------------------------------------------------------------- reading

// Why a figure file was refused: the line (from 1, counting carriage
// returns) and the reason, in code page 437.
struct ReadFailure {
    int32_t line;
    std::string reason;
};

// The figure reader's state while one text is read: the text, the paste
// numbering (parent numbers shifted by the base while pasting) and the
// window centre found, applied by the caller when the read succeeds.
struct FigureReader {
    const char* text;        // start of the whole text (for line numbers)
    int16_t paste_base;      // objects before the first record
    uint8_t other_edition;   // texts are Mac OS Roman
    uint8_t older;           // a "vers. 1.0" file: its macros take the older edition's rules
    uint8_t has_centre;      // "Window center x:" was read
    double centre_x, centre_y;  // pixels, y as the file has it (up)
    // The positions read for points on objects, by object number: the
    // recompute that places them again on their objects keeps them where
    // it agrees with them to 1e-9, so that the figure writes back the same.
    std::vector<std::pair<GeomObject*, std::pair<double, double>>> placed;
    // The figure's objects by number (entry n - 1), kept as records are
    // read: parents are looked up here.
    std::vector<GeomObject*> objects;
    // The macro instance replayed last: the number of the first object the
    // replay built and of the next one no "Ma R" record has claimed yet
    // (0: no instance open), and the places read for its points on
    // objects, by final index, kept until the instance is finished (its
    // objects move when the finals it does not list are deleted).
    int16_t instance_start;
    int16_t instance_cursor;
    std::vector<std::pair<int16_t, std::pair<double, double>>> final_places;
    // The macros of the "Used macro" section, staged until the figure is
    // read whole; records look macros up here first.
    StagedMacros macros;
    ReadFailure failure;
};


// The construction method of `kind` that these parents fit, found as the
// tools find it; the "Int" and "Lgth" kinds with a third parent match on
// the first two (a third parent of an intersection is its second root).
// -1 when none fits.
int16_t match_method_for_parents(ToolKind* kind, GeomObject** parents, int16_t count);

// The reading state of one read: set while it lives (no snapping to the
// grid, the file-reading flag set) and put back as it was, with the
// current kind and the global value count, on every way out.
struct ReadingFlags {
    uint8_t snap;
    uint8_t reading;
    ToolKind* kind;
    int16_t values;
    ReadingFlags();
    ~ReadingFlags();
    ReadingFlags(const ReadingFlags&) = delete;
    ReadingFlags& operator=(const ReadingFlags&) = delete;
};

// Reads one record at the cursor into the current figure; false with the
// reason in reader->failure (the figure may then hold part of the record's
// work: the caller drops the figure).
bool read_figure_record(TextCursor* c, FigureReader* reader);
// The objects read from reader->objects[first] on: recomputed in storage
// order (tables aside), texts laid out again once their numbers show their
// values, points on objects kept where the text put them, the marks of the
// construction cleared.
void finish_figure_read(FigureReader* reader, std::size_t first);
// Reads the text after the header line into the current figure, which must
// be empty, and recomputes every object in storage order; false with the
// failure filled in. snap_to_grid_active and reading_figure_file are
// restored on every exit.
bool read_figure_file(const char* text, int32_t length, FigureReader* reader);

// The figure file of `text` (its whole bytes) read into a new figure; on
// success the new figure is current, the old one and its undo partner
// freed, and the drawing window's origin set from the file's centre; on
// failure the old figure is current again, untouched, and *failure tells
// why. The header is checked by the caller.
bool replace_figure_from_text(const char* text, int32_t length, uint8_t other_edition, ReadFailure* failure);
