// The 20 object types: their codes, the names hints show and the keywords
// of the figure files. The view installs the draw and hit-test operation of
// each at start-up.
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/table_init.h"

// Row positions are fixed; the regular polygon row answers code 5 like the
// polygon row. Hint names and keywords are filled at start-up from type_texts.
constinit ObjectType object_types[TYPE_COUNT] = {
    {TYPE_POINT,     nullptr, nullptr, nullptr, nullptr},
    {TYPE_SEGMENT,   nullptr, nullptr, nullptr, nullptr},
    {TYPE_VECTOR,    nullptr, nullptr, nullptr, nullptr},
    {TYPE_TRIANGLE,  nullptr, nullptr, nullptr, nullptr},
    {TYPE_POLYGON,   nullptr, nullptr, nullptr, nullptr},
    {TYPE_POLYGON,   nullptr, nullptr, nullptr, nullptr},
    {TYPE_LINE,      nullptr, nullptr, nullptr, nullptr},
    {TYPE_RAY,       nullptr, nullptr, nullptr, nullptr},
    {TYPE_CIRCLE,    nullptr, nullptr, nullptr, nullptr},
    {TYPE_ARC,       nullptr, nullptr, nullptr, nullptr},
    {TYPE_CONIC,     nullptr, nullptr, nullptr, nullptr},
    {TYPE_AXES,      nullptr, nullptr, nullptr, nullptr},
    {TYPE_GRID,      nullptr, nullptr, nullptr, nullptr},
    {TYPE_LOCUS,     nullptr, nullptr, nullptr, nullptr},
    {TYPE_ANGLE,     nullptr, nullptr, nullptr, nullptr},
    {TYPE_TEXT,      nullptr, nullptr, nullptr, nullptr},
    {TYPE_NUMBER,    nullptr, nullptr, nullptr, nullptr},
    {TYPE_PROPERTY,  nullptr, nullptr, nullptr, nullptr},
    {TYPE_EQUATION,  nullptr, nullptr, nullptr, nullptr},
    {TYPE_TABLE,     nullptr, nullptr, nullptr, nullptr},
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
