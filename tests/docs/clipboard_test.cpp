// The clipboard of objects: what a copy writes as figure text (the parents
// it needs, free points where parents stay behind, the length limit), the
// texts file, the picture of the marquee's area read pixel for pixel,
// pastes and their places, a paste that cannot be read or has nothing to
// read, and cuts that delete only what was written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "docs/docs.h"
#include "docs/figure_files.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "platform/bgi.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/extender.h"
#include "platform/vga.h"
#include "shell/shell.h"
#include "shell/toolbox/text_boxes.h"
#include "shell/toolbox/toolbox.h"
#include "tests/docs/figure_fixture.h"
#include "tests/support/bmp_reader.h"
#include "tests/support/program_screen.h"
#include "view/view.h"

namespace {


class Clipboard : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/plexo2_objects_clipboard_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        setenv("PLEXO2_HOME", home.c_str(), 1);
        unsetenv("PLEXO2_DRIVES");
        dos_reset();
        ASSERT_TRUE(set_up_white_screen());
        start_empty_figure();
        length_scale = 30;
        marquee_valid = 0;
        forget_clipboard_figure();
        clipboard_figure.fresh = 0;
        clipboard_figure.offset_x = clipboard_figure.offset_y = 0;
    }
    void TearDown() override {
        dos_fail_call(0);
        std::filesystem::remove_all(home);
    }

    GeomObject* build(int16_t kind_row, std::initializer_list<Pick> picks, int16_t values = -1,
                      std::initializer_list<ValueRecord> block = {}) {
        return build_object(kind_row, picks, values, block);
    }
    GeomObject* point(double x, double y) { return build(KIND_PT, {}, -1, {{x, y, 0, 0}}); }
    GeomObject* segment(GeomObject* a, GeomObject* b) { return build(KIND_SEG, {{a, 0}, {b, 0}}); }

    GeomObject* typed_number(int16_t left, int16_t top, const char* text, double value) {
        GeomObject* n = build(KIND_NUM, {}, -1, {{0, 0, value, 0}});
        if (n) fill_text_box(n, left, top, text);
        return n;
    }
    // A table of two columns on the number and two rows of cells.
    GeomObject* table_on(GeomObject* number) {
        driver_state.new_box = Rect{-200, -100, -40, -20};
        GeomObject* table = build(KIND_TABLE, {{number, 0}, {number, 0}, {number, 0}, {number, 0}}, 0);
        if (!table || !table->text_box) return nullptr;
        TextBox* box = table->text_box;
        static const char cells[] = "4,5\0" "3,5\0" "--\0" "7\0";
        TextBox* filled = create_textbox(box->left, box->top, box->width, box->height, sizeof cells);
        std::memcpy(filled->text, cells, sizeof cells);
        filled->length = sizeof cells - 1;
        filled->font = box->font;
        filled->style = box->style;
        EXPECT_TRUE(grow_textbox_line_table(filled, 3));
        filled->line_starts[1] = filled->line_starts[2] = 0;
        filled->line_count = 2;
        free_textbox(box);
        table->text_box = filled;
        table->row_count = 2;
        current_figure->table = table;  // as the table tool leaves it
        return table;
    }

    void select(std::initializer_list<GeomObject*> objects) {
        clear_selection();
        for (GeomObject* o : objects) select_object(o, 0, 255);
    }
    static std::string records() { return clipboard_figure.text ? clipboard_figure.text : ""; }
    std::string file(const char* name) const {
        std::ifstream in(home + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static GeomObject* last_object() { return object_by_number(current_figure->count); }
    static std::pair<double, double> place_of(const GeomObject* o) { return {o->values[0].x, o->values[0].y}; }

    std::string home;
};

TEST_F(Clipboard, ASegmentBringsItsFreePointsAndTheSelectionStaysAsItWas) {
    GeomObject* a = point(100, 100);
    GeomObject* b = point(200, 150);
    GeomObject* s = segment(a, b);
    select({s});
    EXPECT_TRUE(copy_selection(0));
    const std::string text = records();
    EXPECT_EQ(text.rfind("1: Pt, 0, CN:0, VN:1\r", 0), 0u) << text;
    EXPECT_NE(text.find("\r2: Pt, 0, CN:0, VN:1\r"), std::string::npos) << text;
    EXPECT_NE(text.find("\r3: Seg, 0, CN:2, VN:2\r"), std::string::npos) << text;
    EXPECT_NE(text.find("\rConst: 1 2\r"), std::string::npos) << text;
    EXPECT_EQ(text.find("4: "), std::string::npos) << "nothing else";
    EXPECT_EQ(file("$clipplx.fig"), build_figure_header() + text);
    EXPECT_EQ(object_list_count(current_figure->selection), 1);
    EXPECT_EQ(a->number, 3);
    EXPECT_EQ(s->number, 5);
    EXPECT_EQ(clipboard_figure.fresh, 255);
}

// Points built on others that stay behind are copied as free points where
// they stand; two pastes of the one copy land 5 and then 10 pixels right
// of and below them.
TEST_F(Clipboard, PointsWhoseParentsStayBehindAreWrittenFreeAndPastesStepBy5) {
    GeomObject* m = build(KIND_MID, {{point(0, 0), 0}, {point(100, 40), 0}});
    GeomObject* n = build(KIND_MID, {{point(200, 0), 0}, {point(200, 100), 0}});
    GeomObject* s = segment(m, n);
    select({s});
    ASSERT_TRUE(copy_selection(0));
    EXPECT_EQ(records().find("Mid"), std::string::npos) << records();
    const int16_t before = current_figure->count;
    for (int paste = 1; paste <= 2; ++paste) {
        SCOPED_TRACE(paste);
        paste_clipboard();
        ASSERT_EQ(current_figure->count, before + 3 * paste);
        GeomObject* copied = last_object();
        ASSERT_TRUE(is_kind(copied, KIND_SEG));
        const double d = 5.0 * paste;
        for (int k = 0; k < 2; ++k) {
            GeomObject* end = copied->parents[k];
            EXPECT_TRUE(is_kind(end, KIND_PT));
            EXPECT_EQ(end->parent_count, 0);
            EXPECT_EQ(place_of(end), std::make_pair(place_of(s->parents[k]).first + d, place_of(s->parents[k]).second + d));
        }
        EXPECT_DOUBLE_EQ(copied->values[1].x, n->values[0].x + d) << "the segment follows its points";
    }
}

// A formula copied with what it measures is pasted as a formula that runs:
// its text read back and compiled on the pasted length.
TEST_F(Clipboard, AFormulaIsPastedRunningOnThePastedParents) {
    GeomObject* s = segment(point(0, 0), point(90, 0));
    GeomObject* length = build(KIND_LGTH, {{s, 0}});
    GeomObject* f = build_formula({{length, 0}}, "a * 2,5", 200, 100);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->values[0].undefined, 0);
    ASSERT_DOUBLE_EQ(f->values[0].z, 2.5 * length->values[0].z);
    ASSERT_NE(f->values[0].z, 0);
    select({s, length, f});
    ASSERT_TRUE(copy_selection(0));
    EXPECT_NE(records().find("Formula"), std::string::npos) << records();
    const int16_t before = current_figure->count;
    paste_clipboard();
    ASSERT_GT(current_figure->count, before);
    GeomObject* pasted = last_object();
    ASSERT_TRUE(is_kind(pasted, KIND_FORMULA));
    EXPECT_NE(pasted->parents[0], length);
    EXPECT_EQ(pasted->values[0].undefined, 0);
    EXPECT_DOUBLE_EQ(pasted->values[0].z, f->values[0].z);
}

// A paste placed by a click: the first free object at the click, the
// others as far from it as they were, a label with its point.
TEST_F(Clipboard, APlacedPastePutsTheFirstFreeObjectAtThePlace) {
    GeomObject* a = point(100.5, 100);
    GeomObject* b = point(160, 130);
    b->text_box = create_textbox(170, 115, 12, 14, 2);
    ASSERT_NE(b->text_box, nullptr);
    std::strcpy(b->text_box->text, "B");
    b->text_box->length = 1;
    place_object_label(b, 255);  // where the label tool leaves it
    select({segment(a, b)});
    ASSERT_TRUE(copy_selection(0));
    PasteShift shift{5, 5, 255, Point{30, -20}};
    ReadFailure failure{};
    ASSERT_TRUE(paste_figure_text(clipboard_figure.text, clipboard_figure.length, &shift, &failure)) << failure.reason;
    GeomObject* copied = last_object();
    EXPECT_EQ(place_of(copied->parents[0]), std::make_pair(29.5, -20.0)) << "moved by whole pixels";
    EXPECT_EQ(place_of(copied->parents[1]), std::make_pair(89.0, 10.0));
    ASSERT_NE(copied->parents[1]->text_box, nullptr);
    EXPECT_EQ(copied->parents[1]->text_box->left, b->text_box->left - 71) << "the label goes with its point";
    EXPECT_EQ(copied->parents[1]->text_box->top, b->text_box->top - 120);
    EXPECT_EQ(shift.dx, -71);
    EXPECT_EQ(shift.dy, -120);
}

TEST_F(Clipboard, ATableGoesToTheTextsFileWithTabsAndTextsWithTheirNumbers) {
    GeomObject* typed = typed_number(90, 60, "3,5 cm", 3.5);
    GeomObject* text = build(KIND_TEXT, {{typed, 0}}, 1);
    fill_text_box(text, 61, -31, "L = \x07.");
    GeomObject* table = table_on(typed);
    ASSERT_NE(table, nullptr);
    select({text, table});
    copy_selection(0);
    EXPECT_EQ(file("$clipplx.txt"), "L = 3,5 cm.\r4,5\t3,5\r--\t7\r");
    EXPECT_STREQ(get_text_clipboard_buffer(), "L = 3,5 cm.\r4,5\t3,5\r--\t7\r");
    EXPECT_EQ(records().find("Table"), std::string::npos) << "tables are not copied as records";
}

// A text brings the numbers it shows, which keep their marks of being
// shown, and a property check it stands on, which is not copied: the text
// stays a text on its numbers alone. A number no copied text shows loses
// those marks.
TEST_F(Clipboard, ATextKeepsItsNumbersAndLeavesACheckBehind) {
    driver_state.new_box = Rect{-150, 120, -30, 160};
    GeomObject* check = build(KIND_COL_CHECK, {{point(0, 0), 0}, {point(30, 30), 0}, {object_by_number(1), 0}});
    GeomObject* shown = typed_number(90, 60, "3,5", 3.5);
    GeomObject* text = build(KIND_TEXT, {{check, 0}, {shown, 0}}, 1);
    fill_text_box(text, 61, -31, "x = \x07");
    GeomObject* alone = typed_number(150, 60, "7", 7);
    for (GeomObject* n : {shown, alone}) n->flags2 |= 0x06;
    select({text, alone});
    ASSERT_TRUE(copy_selection(0));
    const std::string text_records = records();
    EXPECT_NE(text_records.find("\r2: Text, 0, CN:1, VN:1\r"), std::string::npos) << text_records;
    EXPECT_NE(text_records.find("Const: 1, Val:"), std::string::npos) << text_records;
    EXPECT_EQ(text_records.find("Col"), std::string::npos);
    const std::size_t second = text_records.find("\r2: "), third = text_records.find("\r3: Num");
    ASSERT_NE(third, std::string::npos);
    EXPECT_NE(text_records.substr(0, second).find(", nA, P,"), std::string::npos) << "the shown number keeps its marks";
    EXPECT_NE(text_records.substr(third).find(", A, nP,"), std::string::npos) << "the other loses them";
    const int16_t before = current_figure->count;
    paste_clipboard();
    ASSERT_EQ(current_figure->count, before + 3);
    GeomObject* pasted = object_by_number(static_cast<int16_t>(before + 2));
    ASSERT_TRUE(is_kind(pasted, KIND_TEXT));
    ASSERT_EQ(pasted->parent_count, 1);
    EXPECT_EQ(pasted->parents[0], object_by_number(static_cast<int16_t>(before + 1)));
}

// A figure text holding a number and a table on it.
std::string number_and_table_records(GeomObject* number, GeomObject* table) {
    number->number = 1;
    table->number = 2;
    std::string text;
    write_figure_object(number, &text);
    write_figure_object(table, &text);
    renumber_objects();
    return text;
}

TEST_F(Clipboard, APastedTableGivesWayToTheFiguresOwn) {
    GeomObject* typed = typed_number(90, 60, "3,5", 3.5);
    GeomObject* table = table_on(typed);
    ASSERT_NE(table, nullptr);
    const std::string text = number_and_table_records(typed, table);
    const int16_t before = current_figure->count;
    PasteShift shift{5, 5, 0, {}};
    ReadFailure failure{};
    ASSERT_TRUE(paste_figure_text(text.data(), static_cast<int32_t>(text.size()), &shift, &failure)) << failure.reason;
    EXPECT_EQ(current_figure->count, before + 1) << "the number stays, the table goes";
    EXPECT_EQ(current_figure->table, table);
    EXPECT_EQ(type_code(last_object()), TYPE_NUMBER);
    ASSERT_NE(last_object()->text_box, nullptr);
    EXPECT_EQ(last_object()->text_box->left, 95) << "the number moved with the paste";
    EXPECT_EQ(last_object()->text_box->top, 65);

    // Into a figure without a table, the pasted one becomes its table.
    free_figure(current_figure->undo_partner);
    free_figure(current_figure);
    ASSERT_NE(new_figure_record(), nullptr);
    ASSERT_EQ(create_origin_and_axes(), 0);
    ASSERT_TRUE(paste_figure_text(text.data(), static_cast<int32_t>(text.size()), &shift, &failure)) << failure.reason;
    EXPECT_EQ(current_figure->count, 4);
    EXPECT_EQ(current_figure->table, last_object());
    EXPECT_EQ(type_code(last_object()), TYPE_TABLE);
}

// A text read part of the way leaves nothing behind: no object, the
// figure's table, the reading flag as it was.
TEST_F(Clipboard, APasteThatCannotBeReadWholeLeavesTheFigureAsItWas) {
    GeomObject* typed = typed_number(90, 60, "3,5", 3.5);
    GeomObject* table = table_on(typed);
    select({segment(point(0, 0), point(50, 50))});
    ASSERT_TRUE(copy_selection(0));
    const std::string good = records();
    const std::string before = save_figure_file();
    reading_figure_file = 0;
    for (const std::string& broken : {good + "4: Foo, 0, CN:0, VN:1\rR, W, t, DS:1 1, GT:1, V, nSt\rVal: 1 2\r\r",
                                      good.substr(0, good.size() - 12)}) {
        PasteShift shift{5, 5, 0, {}};
        ReadFailure failure{};
        EXPECT_FALSE(paste_figure_text(broken.data(), static_cast<int32_t>(broken.size()), &shift, &failure));
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_EQ(save_figure_file(), before);
        EXPECT_EQ(current_figure->table, table);
        EXPECT_EQ(reading_figure_file, 0);
    }
}

// Without a figure text a paste changes nothing, its undo step included.
TEST_F(Clipboard, APasteWithNothingToPasteKeepsTheUndoStep) {
    point(10, 10);
    reset_undo(0);
    point(20, 20);
    const int16_t count = current_figure->count;
    paste_clipboard();
    EXPECT_EQ(current_figure->count, count);
    ASSERT_NE(current_figure->undo_partner, nullptr);
    EXPECT_EQ(current_figure->undo_partner->count, count - 1);
}

TEST_F(Clipboard, ACutDeletesWhatItWroteAndUndoBringsItBack) {
    GeomObject* s = segment(point(0, 0), point(80, 20));
    const int16_t count = current_figure->count;
    select({s});
    cut_selection();
    EXPECT_EQ(current_figure->count, count - 1) << "the segment; its points were not selected";
    EXPECT_NE(file("$clipplx.fig").find("Seg"), std::string::npos);
    ASSERT_NE(current_figure->undo_partner, nullptr);
    EXPECT_EQ(current_figure->undo_partner->count, count);
    paste_clipboard();
    EXPECT_EQ(current_figure->count, count + 2);
}

// A cut whose copy is refused, by the length limit or by the disk, deletes
// nothing and takes no undo step; the user is told why.
TEST_F(Clipboard, ACutWhoseCopyIsRefusedDeletesNothing) {
    GeomObject* s = segment(point(0, 0), point(80, 20));
    reset_undo(0);
    const int16_t count = current_figure->count;
    select({s});
    dos_fail_call(1);  // the figure file's temporary file is not created
    testing::internal::CaptureStderr();
    cut_selection();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error de disco"), std::string::npos);
    dos_fail_call(0);
    EXPECT_EQ(current_figure->count, count);
    EXPECT_FALSE(std::filesystem::exists(home + "/$clipplx.fig"));

    for (int i = 0; i < 600; ++i) point(i, i % 50);
    const int16_t many = current_figure->count;
    select_all_objects();
    testing::internal::CaptureStderr();
    cut_selection();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("hacer la anulaci"), std::string::npos);
    EXPECT_EQ(current_figure->count, many);
    EXPECT_EQ(clipboard_figure.text, nullptr);
    EXPECT_EQ(current_figure->undo_partner->count, count) << "no undo step";
}

// Every pixel of the marquee's area, whose left edge lies inside a byte of
// the planes, is read with its own value.
TEST_F(Clipboard, ThePictureHoldsEveryPixelOfTheMarqueesArea) {
    for (int c = 0; c < 16; ++c) {
        setfillstyle(SOLID_FILL, c);
        bar(100 + 7 * c, 40, 106 + 7 * c, 60);
        setfillstyle(SOLID_FILL, 15 - c);
        bar(101 + 7 * c, 44 + c, 101 + 7 * c, 44 + c);  // one pixel
    }
    marquee_rect = Rect{99, 41, 213, 62};
    marquee_valid = 255;
    copy_selection(0);
    bmp_reader::Picture picture;
    ASSERT_TRUE(bmp_reader::read(home + "/$clipplx.bmp", &picture));
    ASSERT_EQ(picture.width, 114);
    ASSERT_EQ(picture.height, 21);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) wrong += picture.value(x, y) != vga_pixel(99 + x, 41 + y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(picture.value(2, 3), 15);
    EXPECT_FALSE(std::filesystem::exists(home + "/$clipplx.txt")) << "with a marquee, no texts";
}

// Without memory for the picture the bell rings and no picture is written.
TEST_F(Clipboard, APictureWithoutMemoryRingsTheBell) {
    marquee_rect = Rect{10, 10, 200, 100};
    marquee_valid = 255;
    const int bells = bios_bell_count();
    memory_reserve.probing = 255;  // the failure gives up no reserve block
    extender_fail_allocation(1);
    copy_selection(0);
    extender_fail_allocation(0);
    memory_reserve.probing = 0;
    EXPECT_EQ(bios_bell_count(), bells + 1);
    EXPECT_FALSE(std::filesystem::exists(home + "/$clipplx.bmp"));
}

}  // namespace
