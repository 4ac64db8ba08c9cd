// The driver contract: the parent a click gives, the matching of picked
// parents against the methods' signatures, the generic driver and the
// drivers that wrap it, and the state a construction keeps between clicks.
//
// Signature marks: bit 15 (SIG_MARK_B) fills a slot, bit 14 (SIG_MARK_A)
// rejects a whole method. They live in the shared method tables, so a
// driver that completes a construction clears its kind's marks before it
// answers; the tool commands clear them when a construction is abandoned.
#include "figure/figure.h"
#include "view/configure_tool.h"
#include "view/drivers.h"
#include "view/operations.h"
#include "view/view.h"

DriverState driver_state;

namespace {

constexpr uint16_t MARKS = SIG_MARK_A | SIG_MARK_B;

uint16_t meaning(uint16_t word) { return word & static_cast<uint16_t>(~MARKS); }

bool is_group(uint16_t word) { return (meaning(word) & 0xF000) == SIG_ANY_OF; }

// An unmarked word whose slot takes an object of type code t.
bool word_takes(uint16_t word, int16_t t) {
    if (word & MARKS) return false;
    switch (word) {
        case SIG_SIDED: return t >= TYPE_SEGMENT && t <= TYPE_POLYGON;
        case SIG_STRAIGHT:
            return t == TYPE_LINE || t == TYPE_RAY || t == TYPE_AXES || (t >= TYPE_SEGMENT && t <= TYPE_POLYGON);
        default: return word == t;
    }
}

// The alternatives behind group word i, bounded by the end word.
int group_size(const uint16_t* words, int i) {
    int n = 0;
    while (n < (meaning(words[i]) & 0x0FFF) && words[i + 1 + n] != 0) ++n;
    return n;
}

// Fills the first open slot of the signature that takes type t; false when
// none does.
bool take_slot(uint16_t* words, int16_t t) {
    if (meaning(words[0]) == SIG_MANY) {
        if (words[1] == 0 || meaning(words[1]) != t) return false;
        words[1] |= SIG_MARK_B;
        return true;
    }
    for (int i = 0; words[i] != 0;) {
        if (!is_group(words[i])) {
            if (word_takes(words[i], t)) {
                words[i] |= SIG_MARK_B;
                return true;
            }
            ++i;
            continue;
        }
        words[i] |= SIG_MARK_B;
        const int n = group_size(words, i);
        bool taken = false;
        for (int k = 1; k <= n; ++k) taken = taken || word_takes(words[i + k], t);
        if (taken) {
            for (int k = 1; k <= n; ++k) words[i + k] |= SIG_MARK_B;
            return true;
        }
        i += 1 + n;
    }
    return false;
}

void reject(uint16_t* words) {
    for (int i = 0; words[i] != 0; ++i) words[i] |= SIG_MARK_A;
}

bool is_complete(const uint16_t* words) {
    if (words == nullptr) return true;
    if (words[0] & SIG_MARK_A) return false;
    for (int i = 0; words[i] != 0; ++i)
        if (!(words[i] & SIG_MARK_B) && words[i] != SIG_MANY) return false;
    return true;
}

}  // namespace

// ------------------------------------------------------------- matching

int16_t match_construction_args(ToolKind* kind, GeomObject* object, uint8_t first_only) {
    if (kind == nullptr || kind->methods == nullptr || object == nullptr) return -1;
    const int16_t t = type_code(object);
    for (int16_t m = 0; kind->methods[m]; ++m) {
        uint16_t* words = kind->methods[m]->signature;
        if (words == nullptr || words[0] == 0 || (words[0] & SIG_MARK_A)) continue;
        if (!take_slot(words, t)) reject(words);
    }
    int16_t complete = -1;
    for (int16_t m = 0; kind->methods[m]; ++m) {
        if (!is_complete(kind->methods[m]->signature)) continue;
        if (first_only) return m;
        complete = m;
    }
    return complete;
}

// ---------------------------------------------------- shared by the drivers

ClickParent take_click_parent(GeomObject** implicit) {
    const uint8_t nested = in_sub_construction;
    const uint8_t pending = tool_state.implicit_pending;
    const uint8_t answer = next_parent_from_click(implicit);
    if (!nested && in_sub_construction) {
        // The driver of the auxiliary kind takes this same click, once.
        if (sub_construction_restart) driver_state.reconfigure_requested = 255;
        return ClickParent::none;
    }
    if (answer) return object_list_count(candidates) > 0 ? ClickParent::candidate : ClickParent::empty;
    if (pending || nested != in_sub_construction || tool_state.candidates_ambiguous) return ClickParent::none;
    return ClickParent::empty;
}

void allow_implicit_points() {
    implicit_point_allowed = current_kind && current_kind->implicit_points && !in_sub_construction ? 255 : 0;
}

void mark_picked_objects() {
    ObjectList* picked = current_figure->picked;
    for (int16_t i = 0; i < object_list_count(picked); ++i) picked->objects[i]->flags |= OBJ_PICKED;
}

bool pick_once(GeomObject* object) {
    if (object->flags & OBJ_PICKED) return false;
    if (!object_list_append(current_figure->picked, object, 0)) return false;
    object->flags |= OBJ_PICKED;
    return true;
}

void reset_driver_state() {
    driver_state.placement_pending = 0;
    driver_state.pending_method = 0;
    driver_state.axes_first_direction_set = 0;
}

// ------------------------------------------------------------ the drivers

uint8_t tool_generic(int16_t* method, GeomObject** object) {
    *method = 0;
    *object = nullptr;
    allow_implicit_points();
    if (take_click_parent(object) != ClickParent::candidate) return 0;
    GeomObject* candidate = candidates->objects[0];
    if (pick_state.tool_fresh) {
        // Marks an implicit point's construction cleared are put back.
        mark_picked_objects();
        if (candidate->flags & OBJ_PICKED) return 0;
    }
    if (!object_list_append(current_figure->picked, candidate, candidates->flags[0])) return 0;
    if (pick_state.tool_fresh) candidate->flags |= OBJ_PICKED;
    const int16_t m = match_construction_args(current_kind, candidate, 255);
    const uint16_t* signature = m < 0 ? nullptr : current_kind->methods[m]->signature;
    // A method of any number of parents is completed by its own driver.
    if (m < 0 || (signature && meaning(signature[0]) == SIG_MANY)) return 0;
    clear_variant_type_marks(current_kind);
    *method = m;
    return 255;
}

// The generic driver, its picks left unmarked.
uint8_t drive_parallel_perpendicular(int16_t* method, GeomObject** object) {
    pick_state.tool_fresh = 0;
    return tool_generic(method, object);
}
