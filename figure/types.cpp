// The 20 object types: their codes, the names hints show, the keywords of
// the figure files, and the draw and hit-test operation of each.
#include "conics/conics.h"
#include "figure/figure.h"
#include "figure/table_init.h"
#include "view/operations.h"

// Row positions are fixed; the regular polygon row answers code 5 like the
// polygon row. Rows 16-20 share the drawing and hit test of text-like objects.
// Hint names and keywords are filled at start-up from type_texts.
constinit ObjectType object_types[TYPE_COUNT] = {
    {TYPE_POINT,     nullptr, nullptr, draw_point,           hit_point},
    {TYPE_SEGMENT,   nullptr, nullptr, draw_segment,         hit_segment},
    {TYPE_VECTOR,    nullptr, nullptr, draw_vector,          hit_segment},
    {TYPE_TRIANGLE,  nullptr, nullptr, draw_polygon,         hit_polygon},
    {TYPE_POLYGON,   nullptr, nullptr, draw_polygon,         hit_polygon},
    {TYPE_POLYGON,   nullptr, nullptr, draw_regular_polygon, hit_polygon},
    {TYPE_LINE,      nullptr, nullptr, draw_line,            hit_line},
    {TYPE_RAY,       nullptr, nullptr, draw_ray,             hit_ray},
    {TYPE_CIRCLE,    nullptr, nullptr, draw_circle,          hit_circle},
    {TYPE_ARC,       nullptr, nullptr, draw_arc,             hit_arc},
    {TYPE_CONIC,     nullptr, nullptr, draw_conic,           hit_test_conic},
    {TYPE_AXES,      nullptr, nullptr, axes_draw,            hit_axes},
    {TYPE_GRID,      nullptr, nullptr, grid_draw,            grid_hit_test},
    {TYPE_LOCUS,     nullptr, nullptr, draw_locus,           hit_locus},
    {TYPE_ANGLE,     nullptr, nullptr, draw_angle,           hit_angle_mark},
    {TYPE_TEXT,      nullptr, nullptr, draw_text_object,     hit_text_box},
    {TYPE_NUMBER,    nullptr, nullptr, draw_text_object,     hit_text_box},
    {TYPE_PROPERTY,  nullptr, nullptr, draw_text_object,     hit_text_box},
    {TYPE_EQUATION,  nullptr, nullptr, draw_text_object,     hit_text_box},
    {TYPE_TABLE,     nullptr, nullptr, draw_text_object,     hit_text_box},
};

namespace {

struct TypeTexts {
    const char* hint_name;
    const char* keyword;
};

// The two text groups, by row.
const TypeTexts type_texts[TYPE_COUNT] = {
    {"Este punto",                  "point"},
    {"Este segmento",               "segment"},
    {"Este vector",                 "vector"},
    {"Este triángulo",              "triangle"},
    {"Este polígono",               "polygon"},
    {"Este polígono regular",       "regular polygon"},
    {"Esta recta",                  "line"},
    {"Esta semirrecta",             "ray"},
    {"Este circunferencia",         "circle"},
    {"Este arco",                   "arc"},
    {"Este cónica",                 "conic"},
    {"Este sistema de coordenadas", "coordinate system"},
    {"Esta parrilla",               "grid"},
    {"Este lugar geométrico",       "locus"},
    {"Este ángulo",                 "angle"},
    {"Este texto",                  "text"},
    {"Este número",                 "number"},
    {"Esta propiedad",              "property"},
    {"Esta ecuación",               "equation"},
    {"Esta tabla",                  "table"},
};

}  // namespace

bool init_type_texts() {
    bool ok = true;
    for (int row = 0; row < TYPE_COUNT; ++row) {
        object_types[row].hint_name = keep_text(type_texts[row].hint_name, &ok);
        object_types[row].keyword = keep_text(type_texts[row].keyword, &ok);
    }
    return ok;
}
