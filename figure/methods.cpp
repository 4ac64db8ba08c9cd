// The construction methods of the built-in kinds: the signature of parent
// types of each, its pick hints, its compute, interaction and place
// operations, its duplicate test, and the step lists of the composite
// methods of "Compás" and "Suma de vectores". The computes and places of
// the methods whose objects the conics, the values and the view own are
// left null here: their owners install them at start-up
// (install_method_operations).
#include <array>
#include <span>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/method_operations.h"
#include "figure/table_init.h"
#include "shell/toolbox/toolbox.h"

namespace {

// Signature words: type codes, and the group words.
enum : uint16_t {
    // The fixed underlying type matches the element type of Words, so type codes, group words and
    // the results of any() mix freely in one signature. None of them may be 0: signature_length
    // stops at the first 0, and the words after it would be lost.
    P = TYPE_POINT, SEG = TYPE_SEGMENT, VEC = TYPE_VECTOR, TRI = TYPE_TRIANGLE,
    POL = TYPE_POLYGON, LIN = TYPE_LINE, RAY = TYPE_RAY, CIR = TYPE_CIRCLE, ARC = TYPE_ARC,
    CON = TYPE_CONIC, AXE = TYPE_AXES, GRD = TYPE_GRID, LOC = TYPE_LOCUS, ANG = TYPE_ANGLE,
    TXT = TYPE_TEXT, NUM = TYPE_NUMBER, PRO = TYPE_PROPERTY, EQU = TYPE_EQUATION,
    // These three words each stand for something wider than one type code. SIDE and STR fill a
    // slot by themselves, as in {P, STR}, and so can carry a hint. MANY is a prefix: it stands in
    // front of the type it governs, as in {MANY, P} for polygons or {MANY, NUM} for tables.
    SIDE = SIG_SIDED, STR = SIG_STRAIGHT, MANY = SIG_MANY,
};
// One slot that accepts any of the n codes that follow.
constexpr uint16_t any(int n) { return static_cast<uint16_t>(SIG_ANY_OF + n); }

// The limit counts words, not parents, and one word must stay free for the closing 0. The longest
// signatures are those of rotation and dilation: any(10), ten types, the centre and the number
// make 13 words. Unwritten elements of the array are zero, which is what ends a shorter signature
// without an explicit 0.
constexpr int MAX_WORDS = 16;
using Words = std::array<uint16_t, MAX_WORDS>;        // ended by 0
using Hints = std::array<const char*, MAX_WORDS>;     // UTF-8, one per signature word

// One row is the source for one record of construction_methods, at the same index. The rows also
// hold what those records are not given directly: the kind, which method_row searches by, and the
// UTF-8 hints, which init_method_hints converts and hands over separately.
struct MethodRow {
    // The method number is not stored. It follows from how many earlier rows carry the same kind,
    // so a row inserted before others of its kind renumbers them, also for the composite steps
    // that name a method by number.
    int16_t kind;
    // Held by value and not const, because the public record points straight at this array instead
    // of at a copy. A write through the record is therefore a write to this table.
    Words signature;  // the run-time marks of the drivers are written here
    // A pointer, so that two methods can share one list, as KIND_REFL and KIND_SYM do. Null means
    // the method brings no hints of its own, and init_method_hints passes over it.
    const Hints* hints;
    // Null in the table has two meanings: the owner of the object installs the operation later, or
    // the method is composite and has a step list instead, as with KIND_COMPAS and KIND_S2VECT.
    ComputeOperation compute;
    // Null where the parents alone settle the result, for example for intersections, midpoints and
    // parallels, which leave nothing of their own to drag.
    InteractOperation interact;
    // Set only in KIND_PT_ON rows, since a point on an object has a position of its own along that
    // object. The rows for conics and grids start out null.
    PlaceOperation place;
    // Where the parents do not fix the object, the row takes one of the never_same tests: two free
    // points, or two lines of different direction through one point, have equal parents and are
    // still different objects. Only KIND_LABEL and KIND_REDEFINE have no test.
    SameOperation same;
    // Not null for three rows only: both methods of KIND_COMPAS and the one of KIND_S2VECT.
    MacroBody* steps;
};

// ------------------------------------------------------------ pick hints
// Parallel to the signature words; a group word (0x2000 + n, 0x1FFF) has none.

const Hints pt_on_line_hints    = {nullptr, "En esta recta", "En esta semirrecta", "En este eje"};
// Goes with {any(2), SEG, VEC}. The group word is word 0 and gets the null, so a vector, which
// matches word 2, is announced by entry 2. Swapping two types in the signature without swapping
// the texts would announce the wrong object.
const Hints pt_on_segment_hints = {nullptr, "En este segmento", "En este vector"};
const Hints pt_on_polygon_hints = {nullptr, "En este triángulo", "En este polígono"};
// The signature is the single word CIR with no group word before it, so the text sits at index 0
// and not at 1 as in the lists above.
const Hints pt_on_circle_hints  = {"De este círculo"};
const Hints pt_on_arc_hints     = {"En este arco"};
const Hints pt_on_conic_hints   = {"En este cónica"};
const Hints pt_on_grid_hints    = {"En este punto de la parrilla"};
const Hints pt_on_locus_hints   = {"En este lugar geométrico"};
// The order of the texts is the order of the parents, start point first. It matters here: the
// vector row compares parents in order, whereas the segment row, which has no hints, ignores their
// order.
const Hints vec_hints     = {"Desde este punto", "hasta este punto"};
const Hints tr_hints      = {"Este punto en el vértice", "por este vértice", "y este vértice"};
const Hints line0_hints   = {"Por este punto"};
const Hints line1_hints   = {"Por este punto", "y este punto"};
// Method 0 of the circle has the centre as its only parent, and the radius is kept by the object
// itself. Method 1 below has a second point that fixes the radius, which is why it needs a second
// text.
const Hints cir0_hints    = {"Utilizando este punto como centro"};
const Hints cir1_hints    = {"Utilizando este punto como centro", "y este punto para el radio"};
const Hints arc_hints     = {"Por este vértice", "este punto medio", "y este punto"};
const Hints mid0_hints    = {"Punto medio entre este punto", "y este punto"};
// For method 1, whose signature is the single word SIDE: one pick supplies both end points.
// Methods 0 and 1 share one duplicate test, so the two ways of naming the same pair of ends can be
// compared.
const Hints mid1_hints    = {"Punto medio de este segmento"};
const Hints pbiss0_hints  = {"Este punto", "Este segundo punto"};
const Hints pbiss1_hints  = {"Mediatriz de este segmento"};
// The point is word 0 and the direction word 1. STR accepts several straight types but is a single
// word, so one text has to suit them all; hence the neutral "dirección".
const Hints par_hints     = {"Por este punto", "Paralelo a esta dirección"};
const Hints perp_hints    = {"Por este punto", "Perpendicular a esta dirección"};
// The ten transformable types, in the order of their group word: point,
// line, ray, segment, vector, triangle, polygon, circle, arc, conic.
const Hints tran_hints = {nullptr, "Trasladar este punto", "Trasladar esta recta",
    "Trasladar esta semirrecta", "Trasladar este segmento", "Trasladar este vector",
    "Trasladar este triángulo", "Trasladar este polígono", "Trasladar este circunferencia",
    "Trasladar este arco", "Trasladar este cónica", "Segun este vector"};
// Used by two rows that differ only in their last word: STR for KIND_REFL, P for KIND_SYM. The
// last text therefore says "este objeto" and names neither an axis nor a centre. A change to
// either signature has to keep the other in step with this list.
const Hints refl_hints = {nullptr, "Simétrica de este punto", "Simétrica de esta recta",
    "Simétrica de esta semirrecta", "Simétrica de este segmento", "Simétrica de este vector",
    "Simétrica de este triángulo", "Simétrica de este polígono",
    "Simétrica de este circunferencia", "Simétrica de este arco", "Simétrica de este cónica",
    "con respecto a este objeto"};
// Thirteen entries for thirteen words: the group word, ten types, then the centre as word 11 and
// the angle as word 12. The two closing nulls would be there anyway, as the rest of the array is
// null; written out, they show that the words exist.
const Hints rot_hints = {nullptr, "Rotar este punto", "Rotar esta recta", "Rotar esta semirrecta",
    "Rotar este segmento", "Rotar este vector", "Rotar este triángulo", "Rotar este polígono",
    "Rotar este circunferencia", "Rotar este arco", "Rotar este cónica",
    nullptr, nullptr};  // the centre and angle show their type's hint
// Same layout as rot_hints. The order of the ten types is repeated in four hint lists and five
// signatures, so moving or adding a type means editing all nine, as well as the count given to
// any().
const Hints dil_hints = {nullptr, "Homotecia de este punto", "Homotecia de esta recta",
    "Homotecia de esta semirrecta", "Homotecia de este segmento", "Homotecia de este vector",
    "Homotecia de este triángulo", "Homotecia de este polígono",
    "Homotecia de este circunferencia", "Homotecia de este arco", "Homotecia de este cónica",
    nullptr, nullptr};  // the centre and factor show their type's hint
// The signature {TXT, PRO, NUM} has no group word in front, so the first text belongs to word 0.
const Hints text_hints = {"Editar este exto", "Editar este texto de propiedad", "Incluir este número"};
// The texts follow the order of this row's signature, SEG, VEC, CIR, ARC, TRI, POL, CON, which is
// not the order used by the transformations. Copying a block of texts from one list to the other
// would mix up the types.
const Hints lgth0_hints = {nullptr, "Longitud de este segmento", "Longitud de este vector",
    "Longitud de esta circunferencia", "Longitud de este arco", "Perímetro de este triángulo",
    "Perimetro de este polígono", "Circunferencia de este cónica"};
// The group word stands in the middle here: {P, any(4), P, LIN, AXE, CIR}. The null is thus at
// index 1, and the point occurs twice with different texts, entry 0 as the start of the distance
// and entry 2 as its end.
const Hints lgth1_hints = {"Distancia desde este punto", nullptr, "hasta este punto",
    "hasta esta recta", "hasta este eje", "hasta este circunferencia"};
// The signature is {P, AXE} but only the point has a text. The entry for the axes is null because
// the array fills up with nulls, and it is still copied as word 1.
const Hints coords_hints   = {"Coordenadas de este punto"};
// The first slot covers words 0 to 3, group word included, so the text for the axes, the second
// slot, is at index 4. Another curve type added to the group would push it to 5.
const Hints equation_hints = {nullptr, "Ecuación de esta recta", "Ecuación de este circunferencia",
    "Ecuación de este cónica", "en este sistema de coordenadas"};
// Both words are STR, so the two texts form one question spread over two picks, and their order
// cannot be changed.
const Hints par_check_hints  = {"¿Es paralela esta dirección", "a esta otra dirección ?"};
const Hints perp_check_hints = {"¿Es perpendicular esta dirección", "a esta otra dirección ?"};
// MANY takes index 0 and has no text. The one text belongs to NUM and serves for each value
// picked, since the repeated type appears only once in the signature.
const Hints table_hints      = {nullptr, "Tabular este valor"};

// ------------------------------------------------- composite step lists
// Slots: the initial objects (each after its hidden parents), then the
// steps, counted from 1. The pairs midpoint and symmetric point translate
// a point by a vector.

// "Compás" 0 (A, B, C): 4 midpoint of B and C; 5 A's symmetric about 4;
// 6 the circle with centre C through 5, radius AB.
int16_t compass0_counts[] = {3, 0, 0, 0, 2};
// Parents are slot numbers, in the order the step's own method expects. With A=(0,0), B=(3,4),
// C=(10,0), slot 4 is (6.5,2) and slot 5 is (13,4), that is C + (B - A). The distance from C to
// slot 5 is 5, the same as AB.
int16_t compass0_mid[] = {2, 3}, compass0_sym[] = {1, 4}, compass0_circle[] = {3, 5};
// A step's result takes the next slot after the initial objects, here 3 + 1 = 4 for the first.
// Each step refers only to lower slots, so the order is binding: inserting or moving a step shifts
// the numbers that later parent lists use. The number after the kind is the method within it:
// KIND_CIR needs 1, centre and point, because method 0 has no second point.
MacroStep compass0_steps[] = {
    {0, 0, 2, 1, compass0_mid,    &tool_kinds[KIND_MID], 0, {}},
    {0, 0, 2, 1, compass0_sym,    &tool_kinds[KIND_SYM], 0, {}},
    {1, 0, 2, 2, compass0_circle, &tool_kinds[KIND_CIR], 1, {}},
};
// Reached through the steps pointer of the first KIND_COMPAS row. Its signature must keep
// supplying three points in this order, as the slot numbers rely on it.
MacroBody compass0_body = {compass0_counts, compass0_steps, nullptr, 0};

// "Compás" 1 (segment with ends 1 and 2 as slot 3, C): 5 midpoint of 2 and
// C; 6 1's symmetric about 5; 7 the circle with centre C through 6.
int16_t compass1_counts[] = {3, 2, 0, 2};
// The ends of the segment come before the segment itself, so C is slot 4 and not 2. No step uses
// slot 3, but it has to be counted. Slot 6 is end 2 + C - end 1, which lies one segment length
// from C.
int16_t compass1_mid[] = {2, 4}, compass1_sym[] = {1, 5}, compass1_circle[] = {4, 6};
// The same three constructions as in compass0_steps; only the slot numbers differ, because the
// segment brings its two ends along as hidden parents.
MacroStep compass1_steps[] = {
    {0, 0, 2, 1, compass1_mid,    &tool_kinds[KIND_MID], 0, {}},
    {0, 0, 2, 1, compass1_sym,    &tool_kinds[KIND_SYM], 0, {}},
    {1, 0, 2, 2, compass1_circle, &tool_kinds[KIND_CIR], 1, {}},
};
// Belongs to the second KIND_COMPAS row, {SEG, P}. Swapping the segment and the point there would
// make C slot 1 and invalidate the three parent lists.
MacroBody compass1_body = {compass1_counts, compass1_steps, nullptr, 0};

// "Suma de vectores" 0 (u with ends 1, 2 as slot 3; v with ends 4, 5 as
// slot 6; O): 11 = O + u + v, and the vector from O to 11.
int16_t vector_sum_counts[] = {5, 2, 2, 0, 3};
// Each midpoint and symmetry pair adds one vector. With u from (0,0) to (2,1), v from (1,1) to
// (1,4) and O=(5,5): slot 8 is (3.5,3), slot 9 is (7,6) = O + u, slot 10 is (4,5), and slot 11 is
// (7,9) = O + u + v. The starts of u and v need not coincide with O or with each other.
int16_t sum_mid_u[] = {2, 7}, sum_sym_u[] = {1, 8}, sum_mid_v[] = {5, 9}, sum_sym_v[] = {4, 10},
        sum_vector[] = {7, 11};
// Seven slots are taken before the first step: two ends and the vector for u, the same for v, and
// O. The results are therefore slots 8 to 12. The second pair starts from slot 9, the result of
// the first, so the pairs cannot run in the other order without new slot numbers.
MacroStep vector_sum_steps[] = {
    {0, 0, 2, 1, sum_mid_u,  &tool_kinds[KIND_MID], 0, {}},
    {0, 0, 2, 1, sum_sym_u,  &tool_kinds[KIND_SYM], 0, {}},
    {0, 0, 2, 1, sum_mid_v,  &tool_kinds[KIND_MID], 0, {}},
    {1, 0, 2, 1, sum_sym_v,  &tool_kinds[KIND_SYM], 0, {}},
    {1, 0, 2, 2, sum_vector, &tool_kinds[KIND_VEC], 0, {}},
};
// Used by the KIND_S2VECT row, whose signature {VEC, VEC, P} fixes the order u, v, O assumed by
// the slots.
MacroBody vector_sum_body = {vector_sum_counts, vector_sum_steps, nullptr, 0};

// ------------------------------------------------------------ the methods
// Rows by kind, and within a kind in method order (the index is
// GeomObject.method: the figure files and the drivers rely on it).

MethodRow method_rows[METHOD_COUNT] = {
    // kind          signature                               hints                 compute                                    interact                   place                   same                          steps
    {KIND_PT,        {},                                     nullptr,              nullptr,                                   interact_point,            nullptr,                never_same_c,                 nullptr},
    {KIND_PREG,      {P},                                    nullptr,              compute_regular_polygon_vertex_point,      interact_regular_polygon,  nullptr,                never_same_c,                 nullptr},
    {KIND_PREG,      {P, P},                                 nullptr,              compute_regular_polygon_vertices,          interact_regular_polygon,  nullptr,                never_same_c,                 nullptr},
    {KIND_PT_ON,     {any(3), LIN, RAY, AXE},                &pt_on_line_hints,    compute_point_on_line,                     interact_point,            place_point_on_line,    never_same_point_on_object,   nullptr},
    {KIND_PT_ON,     {any(2), SEG, VEC},                     &pt_on_segment_hints, compute_point_on_segment,                  interact_point,            place_point_on_segment, never_same_point_on_object,   nullptr},
    {KIND_PT_ON,     {any(2), TRI, POL},                     &pt_on_polygon_hints, compute_point_on_polygon,                  interact_point,            place_point_on_polygon, never_same_point_on_object,   nullptr},
    {KIND_PT_ON,     {CIR},                                  &pt_on_circle_hints,  compute_point_on_circle,                   interact_point,            place_point_on_circle,  never_same_point_on_object,   nullptr},
    {KIND_PT_ON,     {ARC},                                  &pt_on_arc_hints,     compute_point_on_arc,                      interact_point,            place_point_on_arc,     never_same_point_on_object,   nullptr},
    {KIND_PT_ON,     {CON},                                  &pt_on_conic_hints,   nullptr,                                   interact_point,            nullptr,                never_same_point_on_object,   nullptr},
    {KIND_PT_ON,     {GRD},                                  &pt_on_grid_hints,    nullptr,                                   interact_point,            nullptr,                never_same_point_on_object,   nullptr},
    {KIND_PT_ON,     {LOC},                                  &pt_on_locus_hints,   compute_point_on_locus,                    interact_point,            place_point_on_locus,   never_same_point_on_object,   nullptr},
    {KIND_INT,       {STR, STR},                             nullptr,              intersection_update_line_line,             nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_INT,       {STR, any(2), CIR, ARC},                nullptr,              intersection_update_line_circle,           nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_INT,       {STR, any(2), CIR, ARC},                nullptr,              intersection_update_line_circle_2,         nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_INT,       {any(2), CIR, ARC, any(2), CIR, ARC},   nullptr,              intersection_update_circle_circle,         nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_INT,       {any(2), CIR, ARC, any(2), CIR, ARC},   nullptr,              intersection_update_circle_circle_2,       nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_INT,       {STR, CON},                             nullptr,              nullptr,                                   nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_INT,       {STR, CON},                             nullptr,              nullptr,                                   nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_INT,       {CIR, CON},                             nullptr,              nullptr,                                   nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_INT,       {ARC, CON},                             nullptr,              nullptr,                                   nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_INT,       {CON, CON},                             nullptr,              nullptr,                                   nullptr,                   nullptr,                same_two_parents_with_index,  nullptr},
    {KIND_AXES,      {P},                                    nullptr,              compute_axes_from_origin,                  interact_axes,             nullptr,                never_same_c,                 nullptr},
    {KIND_AXES,      {P, P, P},                              nullptr,              compute_axes_from_three_points,            interact_whole_object,     nullptr,                same_parents_and_index,       nullptr},
    {KIND_GRID,      {AXE},                                  nullptr,              compute_grid,                              nullptr,                   nullptr,                same_parents_and_index,       nullptr},
    {KIND_SEG,       {P, P},                                 nullptr,              compute_vertex_list,                       interact_whole_object,     nullptr,                same_two_parents_unordered,   nullptr},
    {KIND_VEC,       {P, P},                                 &vec_hints,           compute_vertex_list,                       interact_whole_object,     nullptr,                same_parents_and_index,       nullptr},
    {KIND_TR,        {P, P, P},                              &tr_hints,            compute_vertex_list,                       interact_whole_object,     nullptr,                same_parents_cyclic,          nullptr},
    {KIND_POL,       {MANY, P},                              nullptr,              compute_vertex_list,                       interact_whole_object,     nullptr,                same_parents_cyclic,          nullptr},
    {KIND_POLREG,    {MANY, P},                              nullptr,              compute_vertex_list,                       interact_regular_polygon,  nullptr,                never_same_a,                 nullptr},
    {KIND_LINE,      {P},                                    &line0_hints,         compute_line_through_point_with_direction, interact_free_direction,   nullptr,                never_same_c,                 nullptr},
    {KIND_LINE,      {P, P},                                 &line1_hints,         compute_through_two_points_unordered,      interact_whole_object,     nullptr,                same_two_parents_unordered,   nullptr},
    {KIND_RAY,       {P},                                    nullptr,              compute_line_through_point_with_direction, interact_free_direction,   nullptr,                never_same_c,                 nullptr},
    {KIND_RAY,       {P, P},                                 nullptr,              compute_ray_through_two_points,            interact_whole_object,     nullptr,                same_parents_and_index,       nullptr},
    {KIND_CIR,       {P},                                    &cir0_hints,          compute_circle_with_fixed_radius,          interact_free_direction,   nullptr,                never_same_c,                 nullptr},
    {KIND_CIR,       {P, P},                                 &cir1_hints,          compute_circle_centre_and_point,           interact_whole_object,     nullptr,                same_parents_and_index,       nullptr},
    {KIND_ARC,       {P, P, P},                              &arc_hints,           compute_arc_through_three_points,          interact_whole_object,     nullptr,                same_parents_and_index,       nullptr},
    {KIND_CON,       {P, P, P, P, P},                        nullptr,              nullptr,                                   interact_whole_object,     nullptr,                same_parents_and_index,       nullptr},
    {KIND_ANGLE,     {P, P, P},                              nullptr,              compute_angle_mark,                        interact_angle_mark,       nullptr,                same_parents_and_index,       nullptr},
    {KIND_MID,       {P, P},                                 &mid0_hints,          compute_midpoint_of_two_points,            nullptr,                   nullptr,                same_segment_end_points,      nullptr},
    {KIND_MID,       {SIDE},                                 &mid1_hints,          compute_midpoint_of_segment,               nullptr,                   nullptr,                same_segment_end_points,      nullptr},
    {KIND_PBISS,     {P, P},                                 &pbiss0_hints,        compute_bisector_of_two_points,            nullptr,                   nullptr,                same_segment_end_points,      nullptr},
    {KIND_PBISS,     {SIDE},                                 &pbiss1_hints,        compute_bisector_of_segment,               nullptr,                   nullptr,                same_segment_end_points,      nullptr},
    {KIND_PAR,       {P, STR},                               &par_hints,           compute_parallel_line,                     nullptr,                   nullptr,                same_parents_and_index,       nullptr},
    {KIND_PERP,      {P, STR},                               &perp_hints,          compute_perpendicular_line,                nullptr,                   nullptr,                same_parents_and_index,       nullptr},
    {KIND_BISS,      {P, P, P},                              nullptr,              compute_angle_bisector,                    interact_whole_object,     nullptr,                same_parents_and_index,       nullptr},
    {KIND_COMPAS,    {P, P, P},                              nullptr,              nullptr,                                   nullptr,                   nullptr,                same_parents_and_index,       &compass0_body},
    {KIND_COMPAS,    {SEG, P},                               nullptr,              nullptr,                                   nullptr,                   nullptr,                same_parents_and_index,       &compass1_body},
    {KIND_TRANSF,    {any(3), VEC, RAY, AXE, NUM},           nullptr,              nullptr,                                   nullptr,                   nullptr,                same_parents_and_index,       nullptr},
    {KIND_TRANSF,    {CIR, P, NUM},                          nullptr,              nullptr,                                   nullptr,                   nullptr,                same_parents_and_index,       nullptr},
    {KIND_TRANSF,    {P, NUM},                               nullptr,              nullptr,                                   interact_measure_transfer, nullptr,                never_same_c,                 nullptr},
    {KIND_TRANSF,    {any(2), TRI, POL, NUM},                nullptr,              nullptr,                                   nullptr,                   nullptr,                same_parents_and_index,       nullptr},
    {KIND_LOCUS,     {P, P},                                 nullptr,              compute_point_locus,                       interact_locus,            nullptr,                same_parents_and_index,       nullptr},
    {KIND_LOCUS,     {LIN, P},                               nullptr,              compute_line_locus,                        interact_locus,            nullptr,                same_parents_and_index,       nullptr},
    {KIND_LOCUS,     {any(4), SEG, RAY, CIR, VEC, P},        nullptr,              compute_object_locus,                      interact_locus,            nullptr,                same_parents_and_index,       nullptr},
    {KIND_S2VECT,    {VEC, VEC, P},                          nullptr,              nullptr,                                   nullptr,                   nullptr,                same_parents_and_index,       &vector_sum_body},
    {KIND_TRAN,      {any(10), P, LIN, RAY, SEG, VEC, TRI, POL, CIR, ARC, CON, VEC}, &tran_hints,          compute_translation,                       nullptr,                   nullptr,                same_translation,             nullptr},
    {KIND_REFL,      {any(10), P, LIN, RAY, SEG, VEC, TRI, POL, CIR, ARC, CON, STR}, &refl_hints,          compute_axial_symmetry,                    nullptr,                   nullptr,                same_axial_symmetry,          nullptr},
    {KIND_SYM,       {any(10), P, LIN, RAY, SEG, VEC, TRI, POL, CIR, ARC, CON, P}, &refl_hints,          compute_point_symmetry,                    nullptr,                   nullptr,                same_point_symmetry,          nullptr},
    {KIND_ROT,       {any(10), P, LIN, RAY, SEG, VEC, TRI, POL, CIR, ARC, CON, P, NUM}, &rot_hints,           compute_rotation,                          nullptr,                   nullptr,                same_rotation,                nullptr},
    {KIND_DIL,       {any(10), P, LIN, RAY, SEG, VEC, TRI, POL, CIR, ARC, CON, P, NUM}, &dil_hints,           compute_dilation,                          nullptr,                   nullptr,                same_dilation,                nullptr},
    {KIND_INV,       {P, any(2), CIR, ARC},                  nullptr,              compute_inversion,                         nullptr,                   nullptr,                same_parents_and_index,       nullptr},
    {KIND_LABEL,     {any(3), P, LIN, CIR},                  nullptr,              nullptr,                                   nullptr,                   nullptr,                nullptr,                      nullptr},
    {KIND_TEXT,      {TXT, PRO, NUM},                        &text_hints,          nullptr,                                   interact_text_object,      nullptr,                same_parents_and_index,       nullptr},
    {KIND_NUM,       {},                                     nullptr,              nullptr,                                   interact_text_object,      nullptr,                same_parents_and_index,       nullptr},
    {KIND_LGTH,      {any(7), SEG, VEC, CIR, ARC, TRI, POL, CON}, &lgth0_hints,    nullptr,                                   interact_text_object,      nullptr,                same_distance,                nullptr},
    {KIND_LGTH,      {P, any(4), P, LIN, AXE, CIR},          &lgth1_hints,         nullptr,                                   interact_text_object,      nullptr,                same_distance,                nullptr},
    {KIND_AREA,      {any(4), CIR, TRI, POL, CON},           nullptr,              nullptr,                                   interact_text_object,      nullptr,                same_kind_and_parents,        nullptr},
    {KIND_SLO,       {any(4), LIN, RAY, SEG, VEC},           nullptr,              nullptr,                                   interact_text_object,      nullptr,                same_kind_and_parents,        nullptr},
    {KIND_ANGVAL,    {P, P, P},                              nullptr,              nullptr,                                   interact_text_object,      nullptr,                same_kind_and_parents,        nullptr},
    {KIND_ANGVAL,    {ANG},                                  nullptr,              nullptr,                                   interact_text_object,      nullptr,                same_kind_and_parents,        nullptr},
    {KIND_EQCO,      {P, AXE},                               &coords_hints,        nullptr,                                   interact_text_object,      nullptr,                same_parents_flagged,         nullptr},
    {KIND_EQCO,      {any(3), LIN, CIR, CON, AXE},           &equation_hints,      nullptr,                                   interact_text_object,      nullptr,                same_kind_and_parents,        nullptr},
    {KIND_COL_CHECK, {P, P, P},                              nullptr,              nullptr,                                   interact_text_object,      nullptr,                same_parents_cyclic,          nullptr},
    {KIND_PAR_CHECK, {STR, STR},                             &par_check_hints,     nullptr,                                   interact_text_object,      nullptr,                same_two_parents_with_index_b, nullptr},
    {KIND_PERP_CHECK,{STR, STR},                             &perp_check_hints,    nullptr,                                   interact_text_object,      nullptr,                same_two_parents_with_index_b, nullptr},
    {KIND_EQUI_CHECK,{P, P, P},                              nullptr,              nullptr,                                   interact_text_object,      nullptr,                same_parents_and_index,       nullptr},
    {KIND_ISON_CHECK,{P, any(10), RAY, LIN, AXE, SEG, VEC, TRI, POL, CIR, ARC, CON}, nullptr, nullptr,                       interact_text_object,      nullptr,                same_parents_and_index,       nullptr},
    {KIND_FORMULA,   {MANY, NUM},                            nullptr,              nullptr,                                   interact_text_object,      nullptr,                never_same_c,                 nullptr},
    {KIND_TABLE,     {MANY, NUM},                            &table_hints,         compute_table_object,                      interact_text_object,      nullptr,                never_same_c,                 nullptr},
    {KIND_REDEFINE,  {P},                                    nullptr,              nullptr,                                   nullptr,                   nullptr,                nullptr,                      nullptr},
};

// The index of method `method` of kind row `kind` in the method table; -1
// when the kind has no such method.
int method_row(int16_t kind, int16_t method) {
    // The && makes the countdown run only on rows of the wanted kind. For KIND_PT_ON and method 3,
    // the rows at indexes 3, 4 and 5 bring it down to 0, and index 6, the circle, is returned. A
    // negative method never reaches 0 and ends in -1.
    for (int i = 0; i < METHOD_COUNT; ++i)
        if (method_rows[i].kind == kind && method-- == 0) return i;
    return -1;
}

// Counts words, group words included: {any(3), LIN, RAY, AXE} gives 4 although it describes one
// parent. That is the count the hint arrays need.
int signature_length(const Words& words) {
    // The bound is tested first, so an array filled to the last word would not be read past its
    // end.
    int n = 0;
    while (n < MAX_WORDS && words[n] != 0) ++n;
    return n;
}

}  // namespace

// Index i is the same method here and in method_rows. Each record keeps pointers into that table,
// so the table has to stay in place for as long as the records are used.
ConstructionMethod construction_methods[METHOD_COUNT];

// Gives other files the kind of a row, since method_rows itself is local to this one. The index is
// not checked and must lie between 0 and METHOD_COUNT - 1.
int16_t method_kind_row(int i) { return method_rows[i].kind; }

// May run before or after init_method_records, because each operation is written to the row as
// well as to the record. Called earlier, it changes the row from which the record is then built;
// called later, it changes the finished record directly.
void install_method_operations(const MethodOperations* entries, int count) {
    for (const MethodOperations& entry : std::span(entries, count)) {
        int i = method_row(entry.kind, entry.method);
        // An entry for a kind and method the table does not have is skipped without a report, and
        // the remaining entries are still installed.
        if (i < 0) continue;
        // A null operation in an entry means "leave as it is", so an owner can supply a compute
        // without a place, or the reverse. An operation cannot be removed this way, only replaced.
        if (entry.compute) method_rows[i].compute = construction_methods[i].compute = entry.compute;
        if (entry.place) method_rows[i].place = construction_methods[i].place = entry.place;
    }
}

// Has to run before init_method_hints: the whole record is assigned, so hint pointers stored
// earlier would be lost.
void init_method_records() {
    for (int i = 0; i < METHOD_COUNT; ++i) {
        const MethodRow& row = method_rows[i];
        // The signature is taken from method_rows[i] and not from row, because data() of a const
        // reference yields a pointer to const words, and the marks of the drivers have to be
        // writable.
        construction_methods[i] = ConstructionMethod{row.steps,    row.compute, row.interact, row.place,
                                                     row.same,     nullptr,     method_rows[i].signature.data()};
    }
}

// Builds for each row with hints an array of one text pointer per signature word and hangs it on
// the record. The result is false if something could not be stored, but the texts that did succeed
// stay in use.
bool init_method_hints() {
    bool ok = true;
    for (int i = 0; i < METHOD_COUNT; ++i) {
        const MethodRow& row = method_rows[i];
        if (!row.hints) continue;
        int n = signature_length(row.signature);
        // Keeps the array at one entry or more, so that a method without parents could still show
        // a text and no block of zero bytes is requested.
        if (n == 0) n = 1;
        auto* texts = static_cast<const char**>(mem_alloc(n * static_cast<int32_t>(sizeof(const char*))));
        if (!texts) {
            // Running out of memory for one method does not end the loop. Its record keeps the
            // hints it had, and the failure is remembered for the return value.
            ok = false;
            continue;
        }
        // The texts are copied by word index, nulls included, so entry w of the new array still
        // belongs to word w of the signature. keep_text receives the address of ok and can lower
        // it without stopping the loop.
        for (int w = 0; w < n; ++w) texts[w] = keep_text((*row.hints)[w], &ok);
        construction_methods[i].hints = texts;
    }
    return ok;
}
