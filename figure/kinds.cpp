// The 48 tool kinds: what each builds, its short name and file code, its
// Spanish and English names, the value count of its objects and its help
// line. The view installs the driver and preview of each at start-up.
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/table_init.h"

namespace {

// Holds the built-in tool table as static data, with the steps that finish it at start-up.
// tool_kinds takes shape at compile time through kind(), which leaves null whatever has to be set
// while the program runs. init_kind_names then fills both names in one sweep, and init_kind_help
// fills the help line of one row per call, each from a constant table that shares the row numbers
// of tool_kinds. The two order arrays name kinds by their KIND_ constants, so they stay right when
// a row moves, provided the constants and the three tables move together.
constexpr uint8_t YES = 255;
// The two values fill the implicit_points byte of a row. YES has all eight bits set, and new_macro
// in macro_definition.cpp writes the same 255 for macros, so a test must ask for nonzero and not
// for 1. In the table the property checks, the measurements and the text and table kinds carry NO,
// while rows 6 to 22 carry YES throughout.
constexpr uint8_t NO = 0;

// A kind row before start-up: names, icon, methods and help are filled by
// init_tool_table, the driver and preview by the view.
constexpr ToolKind kind(uint8_t implicit_points, int type_row, const char* short_name,
                        const char* file_code, int16_t count) {
    // The values are matched to the members of ToolKind by position, and several neighbours are
    // pointers, so a member added or moved in the struct can shift them without an error wherever
    // the types still fit. The call for row 14, with T_ARC and 4, gives a row that points at
    // object_types[9] and has a count of 4. The nulls are what a reader finds until start-up has
    // run: code that executes earlier must not use a name, icon, driver or help line.
    return ToolKind{implicit_points, &object_types[type_row], short_name, file_code,
                    nullptr, nullptr, nullptr, count, nullptr, nullptr, nullptr, nullptr, 0};
}

// Rows of object_types.
enum : int {
    // kind() uses these numbers as plain indexes into object_types, with no check, so they have to
    // follow the order of that table. A row lies one below the type code: new_macro reaches the
    // point type as object_types[TYPE_POINT - 1], and place_object_label tests codes 1, 7 and 9
    // for what are here T_POINT 0, T_LINE 6 and T_CIRCLE 8. A new type needs its place in
    // object_types and its number here together. The enum is unscoped, so a row passes to the int
    // parameter without a cast.
    T_POINT = 0, T_SEGMENT = 1, T_VECTOR = 2, T_TRIANGLE = 3, T_POLYGON = 4, T_REGULAR = 5,
    T_LINE = 6, T_RAY = 7, T_CIRCLE = 8, T_ARC = 9, T_CONIC = 10, T_AXES = 11, T_GRID = 12,
    T_LOCUS = 13, T_ANGLE = 14, T_TEXT = 15, T_NUMBER = 16, T_PROPERTY = 17, T_EQUATION = 18,
    T_TABLE = 19,
};

}  // namespace

// The index of a row is the number of the kind: record_step compares an object's kind pointer with
// &tool_kinds[KIND_FORMULA], so rows cannot be reordered on their own. constinit makes the
// compiler reject the table unless it can be built before any code runs, which frees it from the
// initialisation order of other files. It does not make the table const, and start-up writes into
// it. A count of -1 is no real number of values: Pol and Text have it, and new_macro gives it to
// macros, so storage cannot be sized from it directly.
constinit ToolKind tool_kinds[KIND_COUNT] = {
    /*  0 */ kind(YES, T_POINT,    "Pt",      "PL", 1),
    /*  1 */ kind(NO,  T_POINT,    "PReg",    "PP", -1),
    /*  2 */ kind(NO,  T_POINT,    "Pt/",     "PS", 3),
    /*  3 */ kind(NO,  T_POINT,    "Int",     "PI", 1),
    /*  4 */ kind(YES, T_AXES,     "Axes",    "AX", 3),
    /*  5 */ kind(YES, T_GRID,     "Grid",    "GR", 3),
    /*  6 */ kind(YES, T_SEGMENT,  "Seg",     "SE", 2),
    /*  7 */ kind(YES, T_VECTOR,   "Vec",     "VE", 2),
    /*  8 */ kind(YES, T_TRIANGLE, "Tr",      "TT", 4),
    /*  9 */ kind(YES, T_POLYGON,  "Pol",     "PO", -1),
    /* 10 */ kind(YES, T_REGULAR,  "PolReg",  "PR", -1),
    /* 11 */ kind(YES, T_LINE,     "Line",    "DR", 2),
    /* 12 */ kind(YES, T_RAY,      "Ray",     "DD", 2),
    /* 13 */ kind(YES, T_CIRCLE,   "Cir",     "CE", 2),
    /* 14 */ kind(YES, T_ARC,      "Arc",     "AR", 4),
    /* 15 */ kind(YES, T_CONIC,    "Con",     "",   5),
    /* 16 */ kind(YES, T_ANGLE,    "Angle",   "AN", 4),
    /* 17 */ kind(YES, T_POINT,    "Mid",     "MI", 1),
    /* 18 */ kind(YES, T_LINE,     "PBiss",   "ME", 2),
    /* 19 */ kind(YES, T_LINE,     "Par",     "PA", 2),
    /* 20 */ kind(YES, T_LINE,     "Perp",    "PE", 2),
    /* 21 */ kind(YES, T_LINE,     "Biss",    "BI", 2),
    /* 22 */ kind(YES, T_CIRCLE,   "Compas",  "CO", 2),
    /* 23 */ kind(NO,  T_POINT,    "Transf",  "RE", -1),
    /* 24 */ kind(NO,  T_LOCUS,    "Locus",   "LI", -1),
    /* 25 */ kind(YES, T_VECTOR,   "S2Vect",  "S2", 2),
    /* 26 */ kind(YES, T_POINT,    "Tran",    "TR", 1),
    /* 27 */ kind(YES, T_POINT,    "Refl",    "SD", 1),
    /* 28 */ kind(YES, T_POINT,    "Sym",     "SP", 1),
    /* 29 */ kind(YES, T_POINT,    "Rot",     "RO", 1),
    /* 30 */ kind(YES, T_POINT,    "Dil",     "DI", 1),
    /* 31 */ kind(YES, T_POINT,    "Inv",     "IN", 1),
    /* 32 */ kind(NO,  T_POINT,    "",        "",   0),
    /* 33 */ kind(NO,  T_TEXT,     "Text",    "TE", -1),
    /* 34 */ kind(NO,  T_NUMBER,   "Num",     "NO", 1),
    /* 35 */ kind(NO,  T_NUMBER,   "Lgth",    "LO", 1),
    /* 36 */ kind(NO,  T_NUMBER,   "Area",    "SU", 1),
    /* 37 */ kind(NO,  T_NUMBER,   "Slo",     "PN", 1),
    /* 38 */ kind(NO,  T_NUMBER,   "AngVal",  "MA", 1),
    /* 39 */ kind(NO,  T_EQUATION, "Eq/Co",   "EQ", 3),
    /* 40 */ kind(NO,  T_PROPERTY, "Col?",    "AL", 0),
    /* 41 */ kind(NO,  T_PROPERTY, "Par?",    "Pa", 0),
    /* 42 */ kind(NO,  T_PROPERTY, "Perp?",   "Pe", 0),
    /* 43 */ kind(NO,  T_PROPERTY, "Equi?",   "",   0),
    /* 44 */ kind(NO,  T_PROPERTY, "IsOn?",   "",   0),
    /* 45 */ kind(NO,  T_NUMBER,   "Formula", "FO", 1),
    /* 46 */ kind(NO,  T_TABLE,    "Table",   "",   -1),
    /* 47 */ kind(NO,  T_POINT,    "",        "",   0),
};

namespace {

// One row of kind_names: the first string of a pair goes to ToolKind::name and the second to
// english_name. Both have the same type, so a pair written the wrong way round still compiles and
// shows up only as names in the wrong language. Row 13, for example, must read "Circunferencia"
// and then "Circle".
struct KindNames {
    const char* name;
    const char* english_name;
};

// The tool-name groups of the message table, by row; PReg has none.
const KindNames kind_names[KIND_COUNT] = {
    /*  0 */ {"Punto",                    "Point"},
    /*  1 */ {nullptr,                    nullptr},
    /*  2 */ {"Punto sobre objeto",       "Point on Object"},
    /*  3 */ {"Punto(s) de intersección", "Intersection Point"},
    /*  4 */ {"Nuevo ejes",               "New Axes"},
    /*  5 */ {"Definir cuadrícula",       "Define Grid"},
    /*  6 */ {"Segmento",                 "Segment"},
    /*  7 */ {"Vector",                   "Vector"},
    /*  8 */ {"Triángulo",                "Triangle"},
    /*  9 */ {"Polígono",                 "Polygon"},
    /* 10 */ {"Polígono regular",         "Regular Polygon"},
    /* 11 */ {"Recta",                    "Line"},
    /* 12 */ {"Semirrecta",               "Ray"},
    /* 13 */ {"Circunferencia",           "Circle"},
    /* 14 */ {"Arco",                     "Arc"},
    /* 15 */ {"Cónica",                   "Conic"},
    /* 16 */ {"Marca de ángulo",          "Mark Angle"},
    /* 17 */ {"Punto medio",              "Midpoint"},
    /* 18 */ {"Mediatriz",                "Perpendicular Bisector"},
    /* 19 */ {"Recta paralela",           "Parallel Line"},
    /* 20 */ {"Recta perpendicular",      "Perpendicular Line"},
    /* 21 */ {"Bisectriz",                "Angle Bisector"},
    /* 22 */ {"Compás",                   "Compass"},
    /* 23 */ {"Transferencia de medidas", "Measurement Transfer"},
    /* 24 */ {"Lugar geométrico",         "Locus"},
    /* 25 */ {"Suma de vectores",         "Vector Sum"},
    /* 26 */ {"Traslación",               "Translation"},
    /* 27 */ {"Simetría axial",           "Reflection"},
    /* 28 */ {"Simetría",                 "Symmetry"},
    /* 29 */ {"Rotación",                 "Rotation"},
    /* 30 */ {"Homotecia",                "Dilation"},
    /* 31 */ {"Inversión",                "Inverse"},
    /* 32 */ {"Etiqueta",                 "Label"},
    /* 33 */ {"Comentarios",              "Comments"},
    /* 34 */ {"Edición numérica",         "Numerical Edit"},
    /* 35 */ {"Distancia y longitud",     "Distance & Length"},
    /* 36 */ {"Area",                     "Area"},
    /* 37 */ {"Pendiente",                "Slope"},
    /* 38 */ {"Angulo",                   "Angle"},
    /* 39 */ {"Ecuación y coordenadas",   "Equation & Coordinates"},
    /* 40 */ {"Alineado",                 "Collinear"},
    /* 41 */ {"Paralelo",                 "Parallel"},
    /* 42 */ {"Perpendicular",            "Perpendicular"},
    /* 43 */ {"Equidistante",             "Equidistant"},
    /* 44 */ {"Pertenece",                "Member"},
    /* 45 */ {"Calcular",                 "Calculate"},
    /* 46 */ {"Tabular",                  "Tabulate"},
    /* 47 */ {"Redefinir objeto",         "Redefine Object"},
};

// The help lines of the message window, by row; PReg has none. Row 26
// describes the translation (the message table's own line for it describes
// a dilation).
const char* const kind_help[KIND_COUNT] = {
    /*  0 */ "Crea un punto en un espacio libre, en un objeto o en una intersección.",
    /*  1 */ nullptr,
    /*  2 */ "Crea un punto sobre un objeto.",
    /*  3 */ "Construye el(los) punto(s) en la intersección de dos objetos.",
    /*  4 */ "Crea un juego de ejes definido por tres puntos; el primer punto posiciona el origen, el segundo punto posiciona el eje X y el tercero posiciona el eje Y",
    /*  5 */ "Hace aparecer la parrilla de puntos correspondiente al sistema de coordenadas actual.",
    /*  6 */ "Construye un segmento determinado por sus extremos.",
    /*  7 */ "Construye un vector con magnitud y dirección definidas por dos puntos extremos.",
    /*  8 */ "Construye un triángulo determinado por tres puntos (vértices).",
    /*  9 */ "Construye un polígono de n lados. (El último punto debe ser también el punto de partida).",
    /* 10 */ "Construye un polígono regular de hasta 30 lados. Hay que indicar el centro, un vértice y un tercer punto que fije el número de vértices. (P. convexo si el desplazamiento es en el sentido de las agujas del reloj. P. estrellado en caso contrario.)",
    /* 11 */ "Construye la recta que pasa por dos puntos o que pasa por un punto y tiene una determinada dirección.",
    /* 12 */ "Construye la semirrecta determinada por un punto y una dirección.",
    /* 13 */ "Construye la circunferencia definida por un punto, que se toma como centro, y un radio.",
    /* 14 */ "Construye el arco definido por un punto inicial, un punto que proporciona la curvatura y un punto final.",
    /* 15 */ "Construye una cónica (elipse, parábola o hipérbola) definida por cinco puntos.",
    /* 16 */ "Coloca una marca de ángulo en un ángulo definido por tres puntos; el segundo punto es el vértice.",
    /* 17 */ "Construye un punto medio de un segmento, el lado de un polígono o entre dos puntos.",
    /* 18 */ "Construye la perpendicular por el punto medio de un segmento, el lado de un polígono o entre dos puntos.",
    /* 19 */ "Construye la recta que pasa por un punto y es paralela a una recta, segmento, semirrecta, eje o lado de un polígono.",
    /* 20 */ "Construye la recta que pasa por un punto y es perpendicular a una recta, segmento, semirrecta, eje o lado de un polígono.",
    /* 21 */ "Construye la bisectriz del ángulo que se indica mediante tres puntos: un punto en uno de sus lados, el vértice y un punto en el otro lado.",
    /* 22 */ "Construye la circunferencia definida por un punto, que se toma como centro, y cuyo radio es la longitud de un segmento o la distancia entre dos puntos",
    /* 23 */ "Copia una longitud, indicada por un número, en una semirrecta, eje, vector o circunferencia (en este último caso, hay que seleccionar una circunferencia y un punto sobre ella).",
    /* 24 */ "Construye automáticamente el lugar geométrico que realiza un objeto al desplazarse por un determinado camino.",
    /* 25 */ "Construye el vector suma de dos vectores, que se han de indicar, a partir de un punto que se toma como origen del vector resultante.",
    /* 26 */ "Construye la imagen trasladada de un objeto según un vector.",
    /* 27 */ "Construye la imagen simétrica de un objeto respecto de una recta, semirrecta, vector, eje o lado de un polígono.",
    /* 28 */ "Construye la imagen simétrica de un objeto respecto de un punto.",
    /* 29 */ "Construye la imagen de un objeto que gira alrededor de un punto un determinado ángulo.",
    /* 30 */ "Construye la imagen de un objeto dilatado desde un punto por un factor determinado.",
    /* 31 */ "Construye el punto inverso de uno dado, según una circunferencia.",
    /* 32 */ "Adjunta una etiqueta creada por un usuario a un punto, recta o circunferencia.",
    /* 33 */ "Situa un comentario en una posición determinada del plano",
    /* 34 */ "Crea y edita valores numéricos; se puede modificar el valor, precisión, unidades, tipo, tamaño, estilo y color.",
    /* 35 */ "Muestra la distancia, longitud, perímetro, circunferencia o longitud de arco de un objeto correspondiente.",
    /* 36 */ "Mide el área de polígonos, círculos y elipses.",
    /* 37 */ "Mide la pendiente de una recta, segmento, semirrecta o vector.",
    /* 38 */ "Mide el ángulo determinado por tres puntos, el segundo de los cuales ha de ser el vértice.",
    /* 39 */ "Genera las coordenadas de un punto o la ecuación de una recta, circunferencia, o elipse.",
    /* 40 */ "Verifica si tres puntos descansan o no en la misma recta.",
    /* 41 */ "Verifica si dos rectas, segmentos, semirrectas, vectores, ejes o laterales de un polígono son paralelos o no.",
    /* 42 */ "Verifica si dos rectas, segmentos, semirrectas, vectores, ejes o laterales de un polígono son perpendiculares o no.",
    /* 43 */ "Verifica si tres puntos son equidistantes o no.",
    /* 44 */ "Verifica si un punto descansa o no sobre un objeto.",
    /* 45 */ "Genera el resultado de una expresión matemática; puede contener valores o mediciones numéricas.",
    /* 46 */ "Crea una tabla para tabular valores, mediciones, cálculos o coordenadas numéricas de un punto.",
    /* 47 */ "Redefine las características de dependencia de un punto previamente definido.",
};

}  // namespace

// Registration order of the kinds; their icons and the icon list of the
// macro dialog follow it. PReg is registered last, apart.
const int16_t kind_registration_order[KIND_COUNT - 1] = {
    KIND_PT, KIND_PT_ON, KIND_INT, KIND_LINE, KIND_SEG, KIND_RAY, KIND_VEC, KIND_TR, KIND_POL,
    KIND_POLREG, KIND_CIR, KIND_ARC, KIND_CON, KIND_PERP, KIND_PAR, KIND_MID, KIND_PBISS,
    KIND_BISS, KIND_S2VECT, KIND_COMPAS, KIND_TRANSF, KIND_LOCUS, KIND_REDEFINE, KIND_TRAN,
    KIND_REFL, KIND_SYM, KIND_ROT, KIND_DIL, KIND_INV, KIND_COL_CHECK, KIND_PAR_CHECK,
    KIND_PERP_CHECK, KIND_EQUI_CHECK, KIND_ISON_CHECK, KIND_LGTH, KIND_AREA, KIND_SLO,
    KIND_ANGVAL, KIND_EQCO, KIND_FORMULA, KIND_TABLE, KIND_LABEL, KIND_TEXT, KIND_NUM,
    KIND_ANGLE, KIND_AXES, KIND_GRID,
};

// The order in which the kinds receive their methods; PReg last, apart.
const int16_t kind_link_order[KIND_COUNT - 1] = {
    KIND_PT, KIND_PT_ON, KIND_INT, KIND_AXES, KIND_GRID, KIND_SEG, KIND_VEC, KIND_TR, KIND_POL,
    KIND_POLREG, KIND_LINE, KIND_RAY, KIND_ANGLE, KIND_CIR, KIND_ARC, KIND_CON, KIND_MID,
    KIND_PBISS, KIND_PAR, KIND_PERP, KIND_BISS, KIND_COMPAS, KIND_TRANSF, KIND_LOCUS,
    KIND_S2VECT, KIND_REDEFINE, KIND_TRAN, KIND_REFL, KIND_SYM, KIND_ROT, KIND_DIL, KIND_INV,
    KIND_LABEL, KIND_TEXT, KIND_NUM, KIND_LGTH, KIND_AREA, KIND_SLO, KIND_ANGVAL, KIND_EQCO,
    KIND_FORMULA, KIND_TABLE, KIND_COL_CHECK, KIND_PAR_CHECK, KIND_PERP_CHECK, KIND_EQUI_CHECK,
    KIND_ISON_CHECK,
};

// Must run before anything reads a name, since the rows start with null there. keep_text receives
// the address of ok and nothing else here changes the flag, so false means that it reported a
// failure for at least one text. A failure does not end the loop: the remaining rows are still
// tried, and the caller learns that something failed but not in which row.
bool init_kind_names() {
    bool ok = true;
    for (int row = 0; row < KIND_COUNT; ++row) {
        // PReg is passed over by its number, not because its strings are null. Another kind
        // without names would need a skip of its own, or its null pointers would go to keep_text.
        if (row == KIND_PREG) continue;
        tool_kinds[row].name = keep_text(kind_names[row].name, &ok);
        // The two names are kept by separate calls even where they are equal, as with "Vector" in
        // row 7. A macro differs: new_macro points both members at one string, so code that
        // releases names has to tell the two cases apart.
        tool_kinds[row].english_name = keep_text(kind_names[row].english_name, &ok);
    }
    return ok;
}

// Works on a single row, so the choice and order of the rows lie with the caller. The row indexes
// both tables unchecked and must be from 0 to KIND_COUNT - 1. Passing over PReg, which
// init_kind_names does itself, is also left to the caller here, because that row has no help text
// to keep. False has the same meaning as in init_kind_names, but for this one text.
bool init_kind_help(int16_t row) {
    bool ok = true;
    tool_kinds[row].help = keep_text(kind_help[row], &ok);
    return ok;
}
