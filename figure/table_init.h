// The steps of init_tool_table that each table file carries out for its own
// table, and the text store they share. Private to the table files.
#pragma once

#include <cstdint>

#include "figure/figure.h"

// A code-page-437 copy of a UTF-8 text, kept for the run (null for null);
// `ok` is kept for the callers that count failures and is never cleared.
const char* keep_text(const char* utf8, bool* ok);

// Each answers false when memory failed for one of its texts.
bool init_attribute_tool_texts();  // names, English names, help lines
void assign_attribute_tool_icons();  // icons 0..18; leaves tool_icon_counter at 19
bool init_type_texts();            // hint names and keywords of the 20 rows
bool init_kind_names();            // Spanish and English names, all rows but PReg
bool init_kind_help(int16_t row);  // the help line of one kind
bool init_method_hints();          // the hint arrays of the methods that have them
void init_method_records();        // construction_methods from their table rows
// The fixed registration order of the kinds (PReg comes last, apart), and
// the order in which their methods are linked.
extern const int16_t kind_registration_order[KIND_COUNT - 1];
extern const int16_t kind_link_order[KIND_COUNT - 1];
