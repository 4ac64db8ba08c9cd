// The object-type, tool-kind, method and attribute-tool tables, the tool
// registry, the expected-type lists and the preferences.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "figure/method_operations.h"
#include "platform/keys.h"
#include "shell/shell.h"
#include "shell/toolbox/menus.h"
#include "shell/toolbox/toolbox.h"

namespace {

// The tables use 66 icons (19 for the attribute tools, 47 for the kinds), so 80 leaves some to
// spare. The count must also stay below 256, because each icon carries its index in one byte.
constexpr int TEST_ICONS = 80;
// Whether init_tool_table ran with the test icons in place (not when another
// test of this process initialised the tables first).
bool icons_given_at_start;

// The tables initialised once per process, with a tool icon file of 80
// icons whose first byte is their index, and an empty per-user directory.
std::string tables_home() {
    // The static initialiser runs the set-up on the first call only; later calls just return the
    // stored path. The environment variable and the icons have to be in place before
    // init_tool_table runs.
    static std::string home = [] {
        // The process id in the name gives test processes running side by side separate
        // directories.
        auto dir = std::filesystem::temp_directory_path() /
                   ("plexo2_tables_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        setenv("PLEXO2_HOME", dir.c_str(), 1);
        // Static because tool_icons goes on pointing into this buffer after the lambda has
        // returned.
        static std::vector<uint8_t> icons(TEST_ICONS * ICON_BYTES, 0);
        for (int i = 0; i < TEST_ICONS; ++i) icons[i * ICON_BYTES] = static_cast<uint8_t>(i);
        mem_free(&tool_icons);  // the program's, when an earlier test read them
        tool_icons = icons.data();
        tool_icon_count = TEST_ICONS;
        // Has to be read before init_tool_table, after which the tables are ready in either case
        // and the two situations can't be told apart.
        icons_given_at_start = !tool_table_ready();
        install_operations();
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // lambda returns a string.
        EXPECT_TRUE(init_tool_table());
        return dir.string();
    }();
    return home;
}

class Tables : public ::testing::Test {
protected:
    // The first test built on this fixture triggers the one-time set-up. Tests that must see the
    // tables uninitialised, or that need no tables, use plain TEST instead.
    void SetUp() override { tables_home(); }
};

std::string cp437(const char* utf8) { return cp437_from_utf8(utf8); }

// Gives the address inside tool_kinds, so comparing a look-up's result with it checks that the
// very same row was found, not an equal copy.
ToolKind* kind_at(int16_t row) { return &tool_kinds[row]; }

// The method list is an array of pointers ended by a null one. A kind whose list pointer is itself
// null counts as having 0 methods.
int method_count(const ToolKind* kind) {
    int n = 0;
    while (kind->methods && kind->methods[n]) ++n;
    return n;
}

// Copies the signature up to its 0 end word and leaves that word out, so size() is the number of
// real words. Group words such as 0x2007 count as words of their own. Mark bits are copied too.
std::vector<uint16_t> words(const ConstructionMethod* method) {
    std::vector<uint16_t> out;
    for (int i = 0; method->signature[i] != 0; ++i) out.push_back(method->signature[i]);
    return out;
}

// Reads back the index that tables_home wrote in the first byte. A missing icon gives -1, since 0
// is the index of a real icon.
int icon_index(const uint8_t* icon) { return icon ? icon[0] : -1; }

}  // namespace

// ------------------------------------------------------------ before start-up

TEST(TablesBeforeStart, KindsHaveNoNamesUntilInitialised) {
    // Skipped when a test that ran earlier in the process has already set up the tables, because
    // initialisation fills in the names and the registry.
    if (tool_table_ready()) GTEST_SKIP() << "the tables were initialised earlier in this process";
    for (int16_t row : {KIND_PREG, KIND_LABEL, KIND_REDEFINE, KIND_PT}) {
        EXPECT_EQ(tool_kinds[row].name, nullptr) << row;
        EXPECT_EQ(tool_kinds[row].english_name, nullptr) << row;
    }
    // A look-up before start-up must cope with rows whose names are still null, and simply finds
    // nothing.
    EXPECT_EQ(find_tool_by_name(cp437("Etiqueta").c_str(), 0), nullptr);
    EXPECT_EQ(tool_registry_count(), 0);
}

// ----------------------------------------------------------------- types

TEST_F(Tables, TypeRowsCarryTheirCodesAndRegularPolygonAnswersFive) {
    // Rows and codes are not the same numbering: rows 4 and 5 both have code 5, 6 is not used, and
    // from row 6 on the code is the row plus one, so row 8 has code 9.
    const int16_t codes[TYPE_COUNT] = {1, 2, 3, 4, 5, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    int fives = 0;
    for (int row = 0; row < TYPE_COUNT; ++row) {
        EXPECT_EQ(object_types[row].code, codes[row]) << row;
        EXPECT_NE(object_types[row].code, 6);
        EXPECT_NE(object_types[row].draw, nullptr);
        EXPECT_NE(object_types[row].hit_test, nullptr);
        // The comparison adds 1 for a match and 0 otherwise. Rows 4 and 5 are the two matches
        // expected below.
        fives += object_types[row].code == TYPE_POLYGON;
    }
    EXPECT_EQ(fives, 2);
    EXPECT_EQ(tool_kinds[KIND_POLREG].type, &object_types[REGULAR_POLYGON_ROW]);
    EXPECT_EQ(tool_kinds[KIND_POL].type->code, tool_kinds[KIND_POLREG].type->code);
    // The two polygon rows share a code but not a draw function, so code that must tell them apart
    // needs the row pointer, not the code.
    EXPECT_NE(object_types[4].draw, object_types[5].draw);
    // The last four rows, 16 to 19, reuse the draw and hit-test functions of row 15.
    for (int row = 16; row < TYPE_COUNT; ++row) {
        EXPECT_EQ(object_types[row].draw, object_types[15].draw);
        EXPECT_EQ(object_types[row].hit_test, object_types[15].hit_test);
    }
}

TEST_F(Tables, TypeTextsAreCodePage437AsTheyStand) {
    struct Case { int row; const char* hint; const char* keyword; };
    const Case cases[] = {
        {0, "Este punto", "point"},
        {3, "Este triángulo", "triangle"},
        {5, "Este polígono regular", "regular polygon"},
        {8, "Este circunferencia", "circle"},
        {10, "Este cónica", "conic"},
        {11, "Este sistema de coordenadas", "coordinate system"},
        {19, "Esta tabla", "table"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(object_types[c.row].hint_name), cp437(c.hint)) << c.row;
        EXPECT_STREQ(object_types[c.row].keyword, c.keyword);
    }
    // Written as a raw byte so that this check does not depend on cp437_from_utf8. The hex escape
    // ends at the n, which is not a hex digit; a following letter from a to f would be swallowed
    // into it.
    EXPECT_STREQ(object_types[3].hint_name, "Este tri\xA0ngulo");  // á in code page 437
}

// ----------------------------------------------------------------- kinds

TEST_F(Tables, KindRowsInFull) {
    struct Case {
        int16_t row; uint8_t implicit; int type_row; const char* short_name; const char* code;
        const char* name; const char* english; int16_t count;
    };
    const Case cases[] = {
        {KIND_PT,         255, 0,  "Pt",     "PL", "Punto",                    "Point",              1},
        {KIND_INT,        0,   0,  "Int",    "PI", "Punto(s) de intersección", "Intersection Point", 1},
        {KIND_POLREG,     255, 5,  "PolReg", "PR", "Polígono regular",         "Regular Polygon",    -1},
        {KIND_CON,        255, 10, "Con",    "",   "Cónica",                   "Conic",              5},
        {KIND_TRANSF,     0,   0,  "Transf", "RE", "Transferencia de medidas", "Measurement Transfer", -1},
        {KIND_LABEL,      0,   0,  "",       "",   "Etiqueta",                 "Label",              0},
        {KIND_EQCO,       0,   18, "Eq/Co",  "EQ", "Ecuación y coordenadas",   "Equation & Coordinates", 3},
        {KIND_PAR_CHECK,  0,   17, "Par?",   "Pa", "Paralelo",                 "Parallel",           0},
        {KIND_TABLE,      0,   19, "Table",  "",   "Tabular",                  "Tabulate",           -1},
        {KIND_REDEFINE,   0,   0,  "",       "",   "Redefinir objeto",         "Redefine Object",    0},
    };
    for (const Case& c : cases) {
        const ToolKind& k = tool_kinds[c.row];
        SCOPED_TRACE(c.row);
        EXPECT_EQ(k.implicit_points, c.implicit);
        // Compared by address, because a comparison of codes could not tell row 4 from row 5.
        EXPECT_EQ(k.type, &object_types[c.type_row]);
        EXPECT_STREQ(k.short_name, c.short_name);
        EXPECT_STREQ(k.file_code, c.code);
        EXPECT_EQ(std::string(k.name), cp437(c.name));
        EXPECT_STREQ(k.english_name, c.english);
        EXPECT_EQ(k.count, c.count);
        EXPECT_NE(k.driver, nullptr);
        EXPECT_NE(k.preview, nullptr);
        EXPECT_EQ(k.last, 0);
    }
    // The vertex kind of regular polygons: no names, driver, preview or help.
    const ToolKind& preg = tool_kinds[KIND_PREG];
    EXPECT_EQ(preg.name, nullptr);
    EXPECT_EQ(preg.english_name, nullptr);
    EXPECT_EQ(preg.driver, nullptr);
    EXPECT_EQ(preg.preview, nullptr);
    EXPECT_EQ(preg.help, nullptr);
    EXPECT_STREQ(preg.file_code, "PP");
}

TEST_F(Tables, EveryKindButTheVertexKindHasBothNamesAndHelp) {
    // Sets drop duplicates, so their final sizes show whether two kinds share a name. The look-ups
    // by name need them distinct to give back one particular kind.
    std::set<std::string> names, english;
    for (int16_t row = 0; row < KIND_COUNT; ++row) {
        if (row == KIND_PREG) continue;
        // These have to be ASSERTs: the inserts below build a std::string from each pointer, which
        // is undefined for null.
        ASSERT_NE(tool_kinds[row].name, nullptr) << row;
        ASSERT_NE(tool_kinds[row].english_name, nullptr) << row;
        ASSERT_NE(tool_kinds[row].help, nullptr) << row;
        names.insert(tool_kinds[row].name);
        english.insert(tool_kinds[row].english_name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(KIND_COUNT - 1));
    EXPECT_EQ(english.size(), static_cast<size_t>(KIND_COUNT - 1));
}

TEST_F(Tables, HelpLinesAsTheyStandAndTheTranslationLineMended) {
    EXPECT_EQ(std::string(tool_kinds[KIND_TRAN].help),
              cp437("Construye la imagen trasladada de un objeto según un vector."));
    EXPECT_EQ(std::string(tool_kinds[KIND_DIL].help),
              cp437("Construye la imagen de un objeto dilatado desde un punto por un factor determinado."));
    // Without its closing full stop, as in the message table.
    EXPECT_EQ(std::string(tool_kinds[KIND_AXES].help),
              cp437("Crea un juego de ejes definido por tres puntos; el primer punto posiciona el origen, "
                    "el segundo punto posiciona el eje X y el tercero posiciona el eje Y"));
    EXPECT_EQ(std::string(tool_kinds[KIND_TEXT].help),
              cp437("Situa un comentario en una posición determinada del plano"));
}

TEST_F(Tables, FileCodesAreUniqueAndToldApartByCase) {
    std::set<std::string> codes;
    int non_empty = 0;
    for (int16_t row = 0; row < KIND_COUNT; ++row) {
        // The code must be a string even where it is empty. Only the non-empty ones take part in
        // the length and uniqueness checks.
        const char* code = tool_kinds[row].file_code;
        ASSERT_NE(code, nullptr) << row;
        if (!*code) continue;
        EXPECT_EQ(std::strlen(code), 2u) << row;
        ++non_empty;
        codes.insert(code);
    }
    // A duplicate code would be stored once in the set but counted twice in non_empty, so equal
    // numbers mean that no two kinds share one.
    EXPECT_EQ(static_cast<int>(codes.size()), non_empty);
    EXPECT_EQ(non_empty, KIND_COUNT - 6);  // Con, 32, Equi?, IsOn?, Table and 47 have none
    // PA and Pa belong to different kinds, as do PE and Pe, so a comparison that ignored case
    // would give back the wrong kind for one of each pair.
    EXPECT_EQ(find_tool_by_file_code("PA"), kind_at(KIND_PAR));
    EXPECT_EQ(find_tool_by_file_code("Pa"), kind_at(KIND_PAR_CHECK));
    EXPECT_EQ(find_tool_by_file_code("PE"), kind_at(KIND_PERP));
    EXPECT_EQ(find_tool_by_file_code("Pe"), kind_at(KIND_PERP_CHECK));
    EXPECT_EQ(find_tool_by_file_code("pa"), nullptr);
    // An empty argument must not match one of the six kinds that have no file code.
    EXPECT_EQ(find_tool_by_file_code(""), nullptr);
    EXPECT_EQ(find_tool_by_file_code(nullptr), nullptr);
    EXPECT_EQ(find_tool_by_file_code("PP"), kind_at(KIND_PREG));
}

// -------------------------------------------------------------- registry

TEST_F(Tables, RegistryHoldsTheKindsInRegistrationOrderWithTheVertexKindLast) {
    // The index is the position in the registry and the value is the row in tool_kinds: position 3
    // holds row 11, for example. The 48 entries name each row once, ending with row 1, the vertex
    // kind.
    const int16_t order[] = {0, 2, 3, 11, 6, 12, 7, 8, 9, 10, 13, 14, 15, 20, 19, 17, 18, 21, 25, 22, 23, 24,
                             47, 26, 27, 28, 29, 30, 31, 40, 41, 42, 43, 44, 35, 36, 37, 38, 39, 45, 46, 32,
                             33, 34, 16, 4, 5, 1};
    ASSERT_EQ(tool_registry_count(), KIND_COUNT);
    for (int i = 0; i < KIND_COUNT; ++i) EXPECT_EQ(kind_row(tool_registry[i]), order[i]) << i;
    // A null pointer stands after the last entry, so the array can be walked without the count.
    EXPECT_EQ(tool_registry[KIND_COUNT], nullptr);
}

TEST_F(Tables, IconsFollowTheAttributeToolsThenTheRegistry) {
    if (!icons_given_at_start) GTEST_SKIP() << "the tables were initialised without the test icons";
    // Icons are handed out by a running counter. Rows 0 to 13 take the icon of their own number,
    // the axes row takes 14 and 15 as it has two, and the rows after it are therefore one ahead:
    // row 15 has icon 16.
    for (int row = 0; row < 14; ++row) EXPECT_EQ(icon_index(attribute_tools[row].icon), row);
    EXPECT_EQ(icon_index(attribute_tools[SHOW_AXES_ROW].icon), 14);
    EXPECT_EQ(icon_index(show_axes_second_icon), 15);
    for (int row = 15; row < ATTRIBUTE_TOOL_COUNT; ++row) EXPECT_EQ(icon_index(attribute_tools[row].icon), row + 1);
    // The attribute tools end at icon 18, so the first registered kind gets 19. From there the
    // icon is 19 plus the registry position: KIND_PT_ON at position 1 has 20, KIND_GRID at
    // position 46 has 65.
    EXPECT_EQ(icon_index(tool_kinds[KIND_PT].icon), 19);
    EXPECT_EQ(icon_index(tool_kinds[KIND_PT_ON].icon), 20);
    EXPECT_EQ(icon_index(tool_kinds[KIND_GRID].icon), 19 + 46);  // the last one before PReg
    EXPECT_EQ(tool_kinds[KIND_PREG].icon, nullptr);
    // The vertex kind is registered but takes no icon, so 47 of the 48 kinds move the counter on,
    // from 19 to 66.
    EXPECT_EQ(tool_icon_counter, 19 + 47);
}

TEST_F(Tables, LookUpsByNameMatchExactly) {
    for (int16_t row = 0; row < KIND_COUNT; ++row) {
        if (row == KIND_PREG) continue;
        // With a name given, the look-up goes by the name; the second argument, a menu command,
        // matters when the name is null.
        EXPECT_EQ(find_tool_by_name(tool_kinds[row].name, 0), kind_at(row)) << row;
        EXPECT_EQ(find_tool_by_english_name(tool_kinds[row].english_name), kind_at(row)) << row;
    }
    EXPECT_EQ(find_tool_by_name(cp437("Polígono regular").c_str(), 0), kind_at(KIND_POLREG));
    // The í is the single byte A1 in code page 437 but two bytes in UTF-8, which is why the next
    // look-up finds nothing.
    EXPECT_EQ(find_tool_by_name("Pol\xA1gono", 0), kind_at(KIND_POL));
    EXPECT_EQ(find_tool_by_name("Polígono", 0), nullptr);  // UTF-8 is not what the program holds
    EXPECT_EQ(find_tool_by_name("punto", 0), nullptr);
    // The plain English word belongs to the checking kind, so KIND_PERP must go by another English
    // name.
    EXPECT_EQ(find_tool_by_english_name("Perpendicular"), kind_at(KIND_PERP_CHECK));
    EXPECT_EQ(find_tool_by_english_name(nullptr), nullptr);
    // Attribute tools are reported as their row plus one, so that 0 can mean not found: Puntero is
    // row 0 and gives 1, Definir macro is row 17 and gives 18.
    EXPECT_EQ(find_attribute_tool_by_name("Puntero", 0), 1);
    EXPECT_EQ(find_attribute_tool_by_name(cp437("Animación múltiple").c_str(), 0), 6);
    EXPECT_EQ(find_attribute_tool_by_name("Definir macro", 0), 18);
    // Punto names a tool kind. The two look-ups search separate tables, so the attribute tools
    // don't have it.
    EXPECT_EQ(find_attribute_tool_by_name("Punto", 0), 0);
    EXPECT_EQ(find_attribute_tool_by_english_name("Hide/Show"), 9);
    EXPECT_EQ(find_attribute_tool_by_english_name("Nothing"), 0);
}

TEST_F(Tables, LookUpByCommandReadsTheMenuItem) {
    // The menu mixes two kinds and one attribute tool, so that each look-up also meets items that
    // belong to the other table.
    Menu* menu = create_menu(130, tool_kinds[KIND_SEG].icon, tool_kinds[KIND_SEG].name, 0, 0, MENU_LIST);
    ASSERT_NE(menu, nullptr);
    insert_menu_item(menu, tool_kinds[KIND_SEG].icon, tool_kinds[KIND_SEG].name, -1, 0);
    insert_menu_item(menu, tool_kinds[KIND_VEC].icon, tool_kinds[KIND_VEC].name, -1, 0);
    insert_menu_item(menu, attribute_tools[9].icon, attribute_tools[9].name, -1, 0);
    menu_list_append(menu);
    // A command holds the menu's id in its high 16 bits and the item number, counted from 1, in
    // the low ones. 130 << 16 | 2 is the second item of menu 130, the one inserted for KIND_VEC.
    EXPECT_EQ(find_tool_by_name(nullptr, 130 << 16 | 2), kind_at(KIND_VEC));
    EXPECT_EQ(find_tool_by_name(nullptr, 130 << 16 | 3), nullptr);
    // Item 3 was made from attribute row 9, so the answer is 10. The kind look-up above finds
    // nothing for the same command.
    EXPECT_EQ(find_attribute_tool_by_name(nullptr, 130 << 16 | 3), 10);
    EXPECT_EQ(find_tool_by_name(nullptr, 130 << 16 | 4), nullptr);  // past the last item
    EXPECT_EQ(find_tool_by_name(nullptr, 130 << 16 | 0), nullptr);
    EXPECT_EQ(find_tool_by_name(nullptr, 131 << 16 | 1), nullptr);  // no such menu
    EXPECT_EQ(find_attribute_tool_by_name(nullptr, 131 << 16 | 1), 0);
}

TEST_F(Tables, RegistryGrowsByTenAndRemovalClosesTheGap) {
    ToolKind macros[6] = {};
    const int16_t before = tool_registry_count();
    // This expects the registry not to have grown before in this process; 48 kinds fit in the
    // first 50 places.
    EXPECT_EQ(tool_registry_capacity, 50);
    // The 48 kinds and these six make 54, which goes past 50 and forces one step of ten. The entry
    // at index 0 is checked afterwards to show that growing kept the old contents.
    for (ToolKind& m : macros) ASSERT_TRUE(tool_registry_add(&m));
    EXPECT_EQ(tool_registry_count(), before + 6);
    EXPECT_EQ(tool_registry_capacity, 60);
    // Adding a kind that is already there reports success and leaves the count alone.
    EXPECT_TRUE(tool_registry_add(&macros[1]));  // registered once only
    EXPECT_EQ(tool_registry_count(), before + 6);
    EXPECT_EQ(tool_registry[0], kind_at(KIND_PT));

    tool_registry_remove(&macros[0]);
    tool_registry_remove(&macros[3]);
    // With 0 and 3 taken out, the others move up in their old order, and the null end moves up
    // with them to position before + 4.
    const ToolKind* expected[] = {&macros[1], &macros[2], &macros[4], &macros[5], nullptr};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(tool_registry[before + i], expected[i]) << i;
    EXPECT_EQ(kind_row(tool_registry[before - 1]), KIND_PREG);

    ToolKind stranger{};
    // Removing a kind that was never registered changes nothing.
    tool_registry_remove(&stranger);
    EXPECT_EQ(tool_registry_count(), before + 4);
    // kind_row gives a row only for kinds inside tool_kinds; a kind from elsewhere and a null
    // pointer both give -1.
    EXPECT_EQ(kind_row(&stranger), -1);
    EXPECT_EQ(kind_row(nullptr), -1);
    // The macros are local to this test, so the registry must not keep pointers to them once it
    // returns. Two are already out, and removing them again does no harm.
    for (ToolKind& m : macros) tool_registry_remove(&m);
    EXPECT_EQ(tool_registry_count(), before);
}

// --------------------------------------------------------------- methods

TEST_F(Tables, MethodsPerKindInOrder) {
    struct Case { int16_t row; int count; };
    const Case cases[] = {
        {KIND_PT, 1}, {KIND_PREG, 2}, {KIND_PT_ON, 8}, {KIND_INT, 10}, {KIND_AXES, 2}, {KIND_GRID, 1},
        {KIND_LINE, 2}, {KIND_RAY, 2}, {KIND_CIR, 2}, {KIND_MID, 2}, {KIND_PBISS, 2}, {KIND_COMPAS, 2},
        {KIND_TRANSF, 4}, {KIND_LOCUS, 3}, {KIND_S2VECT, 1}, {KIND_LGTH, 2}, {KIND_ANGVAL, 2},
        {KIND_EQCO, 2}, {KIND_NUM, 1}, {KIND_REDEFINE, 1}, {KIND_LABEL, 1}, {KIND_ISON_CHECK, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(method_count(kind_at(c.row)), c.count) << c.row;
    int total = 0;
    for (int16_t row = 0; row < KIND_COUNT; ++row) total += method_count(kind_at(row));
    EXPECT_EQ(total, METHOD_COUNT);
    // Each method must stand exactly once in the list of the kind that method_kind_row names.
    // Together with the total above, this leaves no room for a duplicate or for a method listed
    // under some other kind.
    for (int i = 0; i < METHOD_COUNT; ++i) {
        const ToolKind* k = kind_at(method_kind_row(i));
        int seen = 0;
        for (int m = 0; k->methods[m]; ++m) seen += k->methods[m] == &construction_methods[i];
        EXPECT_EQ(seen, 1) << i;
    }

    ConstructionMethod** on = tool_kinds[KIND_PT_ON].methods;
    // The position in the list matters: expected-type entries and composite steps refer to a
    // method by its index, so reordering the methods would change what those indices mean.
    const ComputeOperation on_computes[] = {compute_point_on_line, compute_point_on_segment, compute_point_on_polygon,
                                            compute_point_on_circle, compute_point_on_arc};
    for (int m = 0; m < 5; ++m) EXPECT_EQ(on[m]->compute, on_computes[m]) << m;
    EXPECT_EQ(words(on[6]), std::vector<uint16_t>{TYPE_GRID});
    EXPECT_EQ(on[6]->place, nullptr);
    EXPECT_EQ(on[7]->place, place_point_on_locus);

    ConstructionMethod** ints = tool_kinds[KIND_INT].methods;
    EXPECT_EQ(ints[0]->compute, intersection_update_line_line);
    EXPECT_EQ(ints[2]->compute, intersection_update_line_circle_2);
    EXPECT_EQ(ints[4]->compute, intersection_update_circle_circle_2);
    EXPECT_EQ(words(ints[9]), (std::vector<uint16_t>{TYPE_CONIC, TYPE_CONIC}));

    // The seven-way length method first, the distance second.
    ConstructionMethod** lengths = tool_kinds[KIND_LGTH].methods;
    // 0x2007 is a group word meaning that one of the next seven types will do. The eight words
    // therefore describe a single object.
    EXPECT_EQ(words(lengths[0]), (std::vector<uint16_t>{0x2007, 2, 3, 9, 10, 4, 5, 11}));
    // Two objects: a point, then one of the four types 1, 7, 12 and 9 announced by 0x2004.
    EXPECT_EQ(words(lengths[1]), (std::vector<uint16_t>{1, 0x2004, 1, 7, 12, 9}));
    EXPECT_EQ(lengths[0]->same, same_distance);
}

TEST_F(Tables, TransformationSignaturesListTheTenTypes) {
    // The group word for ten alternatives and the ten types themselves, shared by all five
    // transformations. Each case adds the words that follow the transformed object, such as 3 for
    // the vector of a translation.
    const std::vector<uint16_t> ten = {0x200A, 1, 7, 8, 2, 3, 4, 5, 9, 10, 11};
    struct Case { int16_t row; std::vector<uint16_t> tail; SameOperation same; };
    const Case cases[] = {
        {KIND_TRAN, {3}, same_translation},
        {KIND_REFL, {SIG_STRAIGHT}, same_axial_symmetry},
        {KIND_SYM, {1}, same_point_symmetry},
        {KIND_ROT, {1, 17}, same_rotation},
        {KIND_DIL, {1, 17}, same_dilation},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> expected = ten;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(words(tool_kinds[c.row].methods[0]), expected) << c.row;
        EXPECT_EQ(tool_kinds[c.row].methods[0]->same, c.same) << c.row;
    }
    // Ray before line in the membership check.
    EXPECT_EQ(words(tool_kinds[KIND_ISON_CHECK].methods[0]),
              (std::vector<uint16_t>{1, 0x200A, 8, 7, 12, 2, 3, 4, 5, 9, 10, 11}));
}

TEST_F(Tables, EverySignatureIsWellFormed) {
    for (int i = 0; i < METHOD_COUNT; ++i) {
        SCOPED_TRACE(i);
        std::vector<uint16_t> w = words(&construction_methods[i]);
        for (size_t j = 0; j < w.size(); ++j) {
            uint16_t word = w[j];
            // Mark bits are temporary and set in this same table while a tool is in use, so a test
            // that sets them has to clear them before it ends.
            ASSERT_EQ(word & (SIG_MARK_A | SIG_MARK_B), 0);
            // This word may stand only at the start, with exactly one further word after it.
            if (word == SIG_MANY) {
                ASSERT_EQ(j, 0u);
                ASSERT_EQ(w.size(), 2u);
            } else if (word & SIG_ANY_OF) {
                // The low part of the word is the number of alternatives. In {1, 0x2004, 1, 7, 12,
                // 9} the group word is at j = 1 and n is 4, so its alternatives end at index 5,
                // the last one.
                size_t n = word - SIG_ANY_OF;
                ASSERT_GE(n, 2u);
                // Checked before the loop below, which would otherwise read past the end of the
                // vector.
                ASSERT_LE(j + n, w.size() - 1);
                for (size_t a = 1; a <= n; ++a) ASSERT_TRUE(w[j + a] >= 1 && w[j + a] <= 20 && w[j + a] != 6);
                // Jumps over the alternatives, and the loop's own step then moves to the word
                // after the group.
                j += n;
            } else {
                ASSERT_TRUE((word >= 1 && word <= 20 && word != 6) || word == SIG_SIDED || word == SIG_STRAIGHT);
            }
        }
        // No hint on a group word.
        const ConstructionMethod& m = construction_methods[i];
        // Methods without a hint array are passed over by the loop condition.
        for (size_t j = 0; m.hints && j < w.size(); ++j) {
            if (w[j] == SIG_MANY || (w[j] & SIG_ANY_OF)) {
                EXPECT_EQ(m.hints[j], nullptr) << j;
            }
        }
    }
}

TEST_F(Tables, SlotsThatStayEmpty) {
    for (int i = 0; i < METHOD_COUNT; ++i) {
        const ConstructionMethod& m = construction_methods[i];
        int16_t row = method_kind_row(i);
        SCOPED_TRACE(i);
        // These two kinds are built from a list of steps, so their own compute slot stays empty.
        bool composite = row == KIND_COMPAS || row == KIND_S2VECT;
        EXPECT_EQ(m.steps != nullptr, composite);
        // A regular polygon's further vertex has a compute: its record is
        // its generator's, but its existence follows the generator's.
        bool no_compute = composite || row == KIND_PT || row == KIND_LABEL || row == KIND_REDEFINE;
        EXPECT_EQ(m.compute == nullptr, no_compute);
        EXPECT_EQ(m.same == nullptr, row == KIND_LABEL || row == KIND_REDEFINE);
    }
}

TEST_F(Tables, HintsAreParallelToTheSignatureWords) {
    const ConstructionMethod* distance = tool_kinds[KIND_LGTH].methods[1];
    ASSERT_NE(distance->hints, nullptr);
    // Hint i belongs to signature word i. In {1, 0x2004, 1, 7, 12, 9}, word 1 is the group word
    // and has none, word 2 is the point alternative and word 5 the circle.
    EXPECT_EQ(std::string(distance->hints[0]), cp437("Distancia desde este punto"));
    EXPECT_EQ(distance->hints[1], nullptr);
    EXPECT_EQ(std::string(distance->hints[2]), cp437("hasta este punto"));
    EXPECT_EQ(std::string(distance->hints[5]), cp437("hasta este circunferencia"));

    const ConstructionMethod* translation = tool_kinds[KIND_TRAN].methods[0];
    EXPECT_EQ(translation->hints[0], nullptr);
    EXPECT_EQ(std::string(translation->hints[1]), cp437("Trasladar este punto"));
    EXPECT_EQ(std::string(translation->hints[10]), cp437("Trasladar este cónica"));
    EXPECT_EQ(std::string(translation->hints[11]), cp437("Segun este vector"));
    // Both signatures have 12 words: the group word, ten alternatives and one last object.
    // EXPECT_STREQ takes two null pointers as equal, which covers the group word.
    for (int w = 0; w < 12; ++w)
        EXPECT_STREQ(tool_kinds[KIND_SYM].methods[0]->hints[w], tool_kinds[KIND_REFL].methods[0]->hints[w]) << w;

    EXPECT_EQ(std::string(tool_kinds[KIND_TEXT].methods[0]->hints[0]), cp437("Editar este exto"));
    EXPECT_EQ(std::string(tool_kinds[KIND_PAR_CHECK].methods[0]->hints[0]), cp437("¿Es paralela esta dirección"));
    // Checks the first byte directly, without going through the conversion that both sides of
    // other comparisons could depend on.
    EXPECT_EQ(tool_kinds[KIND_PAR_CHECK].methods[0]->hints[0][0], '\xA8');  // ¿
    EXPECT_EQ(tool_kinds[KIND_SEG].methods[0]->hints, nullptr);  // the type's name is shown
    EXPECT_EQ(std::string(tool_kinds[KIND_TABLE].methods[0]->hints[1]), cp437("Tabular este valor"));
}

// -------------------------------------------------------- composite steps

// Each step refers only to initial slots and earlier steps, and the counts
// agree with the signature.
TEST_F(Tables, CompositeStepListsReferToEarlierSlots) {
    // Slots are numbered from 1: the initial objects' slots come first, then one for each step's
    // result. In the first case slots 1 to 3 are given, step 0 takes 2 and 3 and fills 4, step 1
    // takes 1 and 4 and fills 5, and step 2 takes 3 and 5.
    struct Case {
        const ConstructionMethod* method; int initial_slots;
        std::vector<int16_t> kinds; std::vector<int16_t> finals; std::vector<std::vector<int16_t>> refs;
    };
    const Case cases[] = {
        {tool_kinds[KIND_COMPAS].methods[0], 3, {KIND_MID, KIND_SYM, KIND_CIR}, {0, 0, 1}, {{2, 3}, {1, 4}, {3, 5}}},
        {tool_kinds[KIND_COMPAS].methods[1], 4, {KIND_MID, KIND_SYM, KIND_CIR}, {0, 0, 1}, {{2, 4}, {1, 5}, {4, 6}}},
        {tool_kinds[KIND_S2VECT].methods[0], 7, {KIND_MID, KIND_SYM, KIND_MID, KIND_SYM, KIND_VEC}, {0, 0, 0, 1, 1},
         {{2, 7}, {1, 8}, {5, 9}, {4, 10}, {7, 11}}},
    };
    for (const Case& c : cases) {
        const MacroBody* body = c.method->steps;
        ASSERT_NE(body, nullptr);
        // Relies on these signatures having no group words, so that one word stands for one
        // initial object.
        int initial = static_cast<int>(words(c.method).size());
        // The counts array holds the number of steps first, then one entry for each initial
        // object, then the index of the first final step.
        int steps = body->counts[0];
        ASSERT_EQ(steps, static_cast<int>(c.kinds.size()));
        int slots = 0;
        // An initial object takes one slot for itself plus as many further ones as its count says.
        for (int i = 0; i < initial; ++i) slots += 1 + body->counts[1 + i];
        EXPECT_EQ(slots, c.initial_slots);
        int first_final = -1;
        for (int k = 0; k < steps; ++k) {
            const MacroStep& s = body->steps[k];
            SCOPED_TRACE(k);
            EXPECT_EQ(kind_row(s.kind), c.kinds[k]);
            EXPECT_EQ(s.final, c.finals[k]);
            EXPECT_EQ(s.value_count, s.kind->count);
            // The step's method is an index into its kind's own list, so it must stay below that
            // list's length.
            EXPECT_LT(s.method, method_count(s.kind));
            ASSERT_EQ(s.parent_count, static_cast<int16_t>(c.refs[k].size()));
            for (int p = 0; p < s.parent_count; ++p) {
                EXPECT_EQ(s.parent_refs[p], c.refs[k][p]);
                EXPECT_GE(s.parent_refs[p], 1);
                // Step k, counted from 0, may use the initial slots and the k results before it.
                // Step 1 of a body with three initial slots can go up to slot 4; a higher number
                // would name a result not yet made.
                EXPECT_LE(s.parent_refs[p], slots + k);
            }
            // Keeps the first final step only. The last case has two, steps 3 and 4, and expects
            // 3.
            if (s.final && first_final < 0) first_final = k;
        }
        EXPECT_EQ(body->counts[initial + 1], first_final);
        EXPECT_EQ(body->attributes, nullptr);
    }
    EXPECT_EQ(tool_kinds[KIND_COMPAS].methods[0]->steps->steps[2].method, 1);  // circle by centre and point
}

// --------------------------------------------------------- attribute tools

TEST_F(Tables, AttributeToolRows) {
    struct Case { int row; uint8_t mode; uint16_t attribute; const char* name; const char* english; };
    const Case cases[] = {
        {0, 2, 1, "Puntero", "Pointer"},
        {3, 2, 4, "Giro y semejanza", "Rotate and Dilate"},
        {5, 9, 0, "Animación múltiple", "Multiple Animation"},
        {8, 6, 0x8000, "Ocultar/Mostrar", "Hide/Show"},
        {11, 6, 0xF8, "Modificar apariencia", "Modify Appearance"},
        {13, 6, 0x200, "Rellenar", "Fill"},
        {14, 8, 0, "Mostrar ejes", "Show Axes"},
        {17, 7, 3, "Definir macro", "Define Macro"},
    };
    for (const Case& c : cases) {
        const AttributeTool& t = attribute_tools[c.row];
        EXPECT_EQ(static_cast<int>(t.mode), c.mode) << c.row;
        // The cast makes the comparison one of bit patterns, so 0x8000 matches whether or not the
        // field is signed.
        EXPECT_EQ(static_cast<uint16_t>(t.attribute), c.attribute) << c.row;
        EXPECT_EQ(std::string(t.name), cp437(c.name)) << c.row;
        EXPECT_STREQ(t.english_name, c.english);
    }
    for (const AttributeTool& t : attribute_tools) EXPECT_NE(t.help, nullptr);
    EXPECT_EQ(std::string(attribute_tools[10].help), cp437("Modifica el patrón de recta de un objeto."));
}

// --------------------------------------------------------- expected types

TEST_F(Tables, ExpectedTypesKeepTheFirstHintAndTheLastMethod) {
    ExpectedTypeList list{};
    ASSERT_TRUE(expected_type_list_init(&list));
    build_expected_type_list(&list, kind_at(KIND_LINE));
    ASSERT_EQ(list.entries[0].code, TYPE_POINT);
    EXPECT_EQ(std::string(list.entries[0].hint), cp437("Por este punto"));
    // Compared as pointers: the list refers to the hint in the method table and makes no copy of
    // it.
    EXPECT_EQ(list.entries[0].hint, tool_kinds[KIND_LINE].methods[0]->hints[0]);
    // Both methods of this kind ask for a point, which gives one entry: its hint is from method 0,
    // its method index from method 1.
    EXPECT_EQ(list.entries[0].method, 1);
    EXPECT_EQ(list.entries[1].code, 0);

    expected_type_list_clear(&list);
    build_expected_type_list(&list, kind_at(KIND_INT));
    struct Entry { int16_t code; int16_t method; };
    // Ten methods come down to four types, each with the index of the last method that takes it.
    // Conic has 9, the conic with conic method. Code 0 ends the list.
    const Entry intersections[] = {{SIG_STRAIGHT, 6}, {TYPE_CIRCLE, 7}, {TYPE_ARC, 8}, {TYPE_CONIC, 9}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.entries[i].code, intersections[i].code) << i;
        EXPECT_EQ(list.entries[i].method, intersections[i].method) << i;
    }
    expected_type_list_free(&list);
}

TEST_F(Tables, PointOnObjectListSetsItsFlagAndWalksTheAlternatives) {
    ExpectedTypeList list{};
    // The flag is global and may be left set by an earlier build, so it is cleared to show that
    // building the list for KIND_SEG does not set it.
    point_on_object_list_built = 0;
    build_expected_type_list(&list, kind_at(KIND_SEG));
    EXPECT_EQ(point_on_object_list_built, 0);
    expected_type_list_clear(&list);
    build_expected_type_list(&list, kind_at(KIND_PT_ON));
    EXPECT_EQ(point_on_object_list_built, 255);
    // Group words are replaced by their alternatives in signature order. Method 0 gives 7, 8 and
    // 12, method 1 gives 2 and 3, method 2 gives 4 and 5, and the other five give one type each.
    // The 0 is the end entry.
    const int16_t codes[] = {7, 8, 12, 2, 3, 4, 5, 9, 10, 11, 13, 14, 0};
    const int16_t methods[] = {0, 0, 0, 1, 1, 2, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(list.entries[i].code, codes[i]) << i;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(list.entries[i].method, methods[i]) << i;
    EXPECT_EQ(std::string(list.entries[2].hint), cp437("En este eje"));
    expected_type_list_free(&list);
}

TEST_F(Tables, MarkedWordsAreLeftOutUntilTheMarksAreCleared) {
    ToolKind* kind = kind_at(KIND_PAR);
    // Points into the shared method table, so the marks set here stay visible to other users of it
    // until clear_variant_type_marks has run.
    uint16_t* signature = kind->methods[0]->signature;
    signature[0] |= SIG_MARK_B;  // the point slot is filled
    ExpectedTypeList list{};
    build_expected_type_list(&list, kind);
    // The marked word is skipped, not removed. The straight word keeps its position, and so its
    // own hint.
    EXPECT_EQ(list.entries[0].code, SIG_STRAIGHT);
    EXPECT_EQ(std::string(list.entries[0].hint), cp437("Paralelo a esta dirección"));
    EXPECT_EQ(list.entries[1].code, 0);
    // A different mark bit on the second word, to show that clearing takes off both sorts and
    // gives back the plain codes.
    signature[1] |= SIG_MARK_A;
    clear_variant_type_marks(kind);
    EXPECT_EQ(words(kind->methods[0]), (std::vector<uint16_t>{TYPE_POINT, SIG_STRAIGHT}));
    expected_type_list_clear(&list);
    build_expected_type_list(&list, kind);
    EXPECT_EQ(list.entries[0].code, TYPE_POINT);
    EXPECT_EQ(list.entries[1].code, SIG_STRAIGHT);
    expected_type_list_free(&list);
    clear_variant_type_marks(nullptr);
    // A null kind adds nothing and allocates nothing: the entries pointer stays null, as the free
    // before it left it.
    build_expected_type_list(&list, nullptr);
    EXPECT_EQ(list.entries, nullptr);
}

TEST_F(Tables, ExpectedTypeListGrowsByTwentyKeepingItsEntries) {
    ExpectedTypeList list{};
    ASSERT_TRUE(expected_type_list_init(&list));
    EXPECT_EQ(list.capacity, 20);
    for (int16_t i = 1; i <= 19; ++i) ASSERT_TRUE(type_slot_list_append(&list, i, nullptr, i));
    EXPECT_EQ(list.capacity, 20);  // 19 entries and the end fill it
    // The twentieth entry needs a 21st place for the end, so the list grows from 20 to 40 and the
    // earlier entries must survive the move.
    ASSERT_TRUE(type_slot_list_append(&list, 20, "x", 20));
    EXPECT_EQ(list.capacity, 40);
    for (int16_t i = 0; i < 20; ++i) EXPECT_EQ(list.entries[i].method, i + 1);
    EXPECT_STREQ(list.entries[19].hint, "x");
    EXPECT_EQ(list.entries[20].code, 0);
    expected_type_list_free(&list);
}

// ------------------------------------------------------------- preferences

namespace {

// An image of the preferences file to be filled field by field. Bytes 2 and 3 are single-byte
// options; the other fields are 16-bit words.
struct PreferenceBytes {
    uint8_t b[PREFERENCES_FILE_SIZE];
    void word(int offset, int16_t v) {
        // Low byte first, whatever the byte order of the machine. 200 is stored as C8 00 and -5 as
        // FB FF.
        b[offset] = static_cast<uint8_t>(v & 0xFF);
        b[offset + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
};

// Each value is allowed and also differs from its start value, such as 200 samples against 50. A
// field that was ignored in favour of its default would therefore show up.
PreferenceBytes saved_values() {
    PreferenceBytes p{};
    p.word(0, 200);
    p.b[2] = 0;
    p.b[3] = 1;
    p.word(4, 10);
    p.word(6, 3);
    p.word(8, 4);
    p.word(10, 3);
    p.word(12, 0);
    p.word(14, 0x70);
    p.word(16, 2);
    return p;
}

void write_preferences_file(const void* bytes, size_t n) {
    // The stream is closed when the function returns, so a read straight afterwards sees the full
    // contents. Truncating matters for the short file, which must not keep the tail of a longer
    // one.
    std::ofstream out(tables_home() + "/plexo2.prf", std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
}

void remove_preferences_file() { std::filesystem::remove(tables_home() + "/plexo2.prf"); }

// Compares field by field, since padding bytes in the structure could differ between equal values.
// A new preference has to be added here, or the tests that use this won't notice it.
bool same_preferences(const Preferences& a, const Preferences& b) {
    return a.locus_samples == b.locus_samples && a.locus_join == b.locus_join &&
           a.locus_envelope == b.locus_envelope && a.length_decimals == b.length_decimals &&
           a.angle_decimals == b.angle_decimals && a.other_decimals == b.other_decimals &&
           a.length_unit == b.length_unit && a.angle_unit == b.angle_unit &&
           a.equation_forms == b.equation_forms && a.coordinate_system == b.coordinate_system &&
           a.automatic_points == b.automatic_points;
}

}  // namespace

TEST(Preferences, StartValues) {
    const Preferences& s = preference_start_values;
    EXPECT_EQ(s.locus_samples, 50);
    EXPECT_EQ(s.locus_join, 255);
    EXPECT_EQ(s.locus_envelope, 255);
    EXPECT_EQ(s.length_decimals, 2);
    EXPECT_EQ(s.angle_decimals, 1);
    EXPECT_EQ(s.other_decimals, 2);
    EXPECT_EQ(s.length_unit, 1);
    EXPECT_EQ(s.angle_unit, 1);
    EXPECT_EQ(s.equation_forms, 0x30);
    EXPECT_EQ(s.coordinate_system, 0);
    EXPECT_EQ(s.automatic_points, 255);
}

TEST(Preferences, SavedValuesInRangeAreTaken) {
    PreferenceBytes bytes = saved_values();
    Preferences p = preferences_from_bytes(bytes.b, PREFERENCES_FILE_SIZE);
    EXPECT_EQ(p.locus_samples, 200);
    EXPECT_EQ(p.locus_join, 0);
    EXPECT_EQ(p.locus_envelope, 1);
    EXPECT_EQ(p.length_decimals, 10);
    EXPECT_EQ(p.angle_decimals, 3);
    EXPECT_EQ(p.other_decimals, 4);
    EXPECT_EQ(p.length_unit, 3);
    EXPECT_EQ(p.angle_unit, 0);
    EXPECT_EQ(p.equation_forms, 0x70);
    EXPECT_EQ(p.coordinate_system, 2);
    // The file image has no value for this one, so it keeps its start value.
    EXPECT_EQ(p.automatic_points, 255);
}

// Each field outside its range takes its start value; the others keep theirs.
TEST(Preferences, OutOfRangeFieldsTakeTheirStartValues) {
    // The member pointer lets one loop test any 16-bit field. The two single-byte options don't
    // fit that type and have their own loop below.
    struct Case { const char* what; int offset; int width; int16_t value; int16_t Preferences::*field; };
    const Case cases[] = {
        {"samples 4", 0, 2, 4, &Preferences::locus_samples},
        {"samples 1001", 0, 2, 1001, &Preferences::locus_samples},
        {"samples -5", 0, 2, -5, &Preferences::locus_samples},
        {"length decimals 0", 4, 2, 0, &Preferences::length_decimals},
        {"length decimals 5", 4, 2, 5, &Preferences::length_decimals},
        {"angle decimals 9", 6, 2, 9, &Preferences::angle_decimals},
        {"other decimals 11", 8, 2, 11, &Preferences::other_decimals},
        {"length unit 4", 10, 2, 4, &Preferences::length_unit},
        {"length unit -1", 10, 2, -1, &Preferences::length_unit},
        {"angle unit 3", 12, 2, 3, &Preferences::angle_unit},
        {"equation bit 0x08", 14, 2, 0x18, &Preferences::equation_forms},
        {"equation bit 0x80", 14, 2, 0x80, &Preferences::equation_forms},
        {"coordinate system 4", 16, 2, 4, &Preferences::coordinate_system},
    };
    for (const Case& c : cases) {
        PreferenceBytes bytes = saved_values();
        bytes.word(c.offset, c.value);
        Preferences p = preferences_from_bytes(bytes.b, PREFERENCES_FILE_SIZE);
        // Built from the untouched image, then given the start value in the one tested field.
        // Comparing everything with it shows that a bad field does not disturb its neighbours.
        Preferences good = preferences_from_bytes(saved_values().b, PREFERENCES_FILE_SIZE);
        EXPECT_EQ(p.*c.field, preference_start_values.*c.field) << c.what;
        good.*c.field = preference_start_values.*c.field;
        EXPECT_TRUE(same_preferences(p, good)) << c.what;
    }
    // The saved image uses 0 and 1, which are accepted; larger bytes such as these give 255, the
    // start value, and are not merely read as true.
    for (uint8_t option : {2, 128, 254}) {
        PreferenceBytes bytes = saved_values();
        bytes.b[2] = option;
        bytes.b[3] = option;
        Preferences p = preferences_from_bytes(bytes.b, PREFERENCES_FILE_SIZE);
        EXPECT_EQ(p.locus_join, 255) << int(option);
        EXPECT_EQ(p.locus_envelope, 255) << int(option);
        EXPECT_EQ(p.locus_samples, 200);
    }
}

TEST_F(Tables, PreferencesFileIsReadFromTheUserDirectory) {
    PreferenceBytes bytes = saved_values();
    bytes.word(0, 3000);  // out of range
    write_preferences_file(bytes.b, sizeof bytes.b);
    read_preferences_file();
    EXPECT_EQ(preferences.locus_samples, 50);
    EXPECT_EQ(preferences.length_decimals, 10);
    EXPECT_EQ(preferences.coordinate_system, 2);
    // The saved image has join 0 and envelope 1, which gives 0x4000. With both on, as in the start
    // values, the result is 0xC000, so join is the 0x8000 bit.
    EXPECT_EQ(locus_option_bits(), 0x4000u);

    write_preferences_file(bytes.b, PREFERENCES_FILE_SIZE - 1);  // short: nothing is taken
    read_preferences_file();
    // One byte too few and the whole file is refused. The values from the earlier read don't
    // survive either: everything returns to the start values.
    EXPECT_TRUE(same_preferences(preferences, preference_start_values));
    EXPECT_EQ(locus_option_bits(), 0xC000u);

    // Loads other values first, so that the return to the start values below comes from the file
    // being absent and not from the state left before.
    write_preferences_file(saved_values().b, PREFERENCES_FILE_SIZE);
    read_preferences_file();
    EXPECT_EQ(preferences.locus_samples, 200);
    remove_preferences_file();
    read_preferences_file();
    EXPECT_TRUE(same_preferences(preferences, preference_start_values));
}
