// The print job's geometry, its bands, the page header and its end.
#include <gtest/gtest.h>

#include <cstring>

#include "figure/interactions.h"
#include "platform/bios.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "tests/docs/print_fixture.h"
#include "view/text_objects.h"

using namespace print_fixture;

namespace {

// Runs print jobs on the small figure and checks the bytes they send, the page rows they visit and
// the state they leave behind. Some tests go through print_figure with a pass probe; others call
// begin_print_job and end_print_job themselves, so that globals can be read while the job is open.
// Output goes to a capture on port 0, opened before the job and closed after it. TearDown restores
// only the printer configuration and the band limit, so a test that makes allocations fail or a
// port refuse must undo that itself.
class PrintJobTest : public SmallFigureTest {};

}  // namespace


TEST(PrintGeometryTest, TheJobsMeasuresFollowTheModelAndResolution) {
    struct Case {
        int16_t model, page_size, resolution;
        int32_t width, height, passes, line_bytes;
        int16_t planes, guard;
    };
    const Case cases[] = {
        {PRINTER_LASERJET, 2, 2, 2400, 3104, 3104, 300, 1, 8},  // 10.95 is just below 10.95 as a float
        {PRINTER_EPSON_9, 0, 0, 480, 684, 85, 480, 1, 1},
        {PRINTER_EPSON_24, 0, 1, 1440, 1710, 71, 4320, 1, 1},
        {PRINTER_STYLUS_COLOR, 3, 1, 2736, 3672, 3672, 342, 4, 8},
        {PRINTER_DESKJET_CYM, 0, 0, 600, 738, 738, 75, 3, 8},
        {PRINTER_PROPRINTER, 1, 2, 1920, 766, 95, 1920, 1, 1},
    };
    // Only whole passes count: the 9-pin's 684 rows in passes of 8 give 85, and the last 4 rows
    // are dropped. For the one-row printers line_bytes is width / 8, as 2400 / 8 = 300; the 24-pin
    // takes three bytes a column, 1440 x 3 = 4320.
    for (const Case& c : cases) {
        PrinterConfig config = printer_config_start;
        config.model = c.model, config.page_size = c.page_size, config.resolution = c.resolution;
        const PrintGeometry g = compute_print_geometry(config);
        EXPECT_EQ(g.width, c.width) << c.model;
        EXPECT_EQ(g.height, c.height) << c.model;
        EXPECT_EQ(g.passes, c.passes) << c.model;
        EXPECT_EQ(g.line_bytes, c.line_bytes) << c.model;
        EXPECT_EQ(g.planes, c.planes) << c.model;
        EXPECT_EQ(g.guard_passes, c.guard) << c.model;
        // A multiple of 24 holds whole passes of 1, 8 or 24 rows alike, so no pass is split
        // between two bands.
        EXPECT_EQ(g.band_rows % 24, 0) << c.model;
        // The limit is for the bitmap of one plane. At 300 bytes a row 64000 bytes allow 213 rows,
        // so a LaserJet band at 300 dpi has 192 at most once cut to a multiple of 24.
        EXPECT_LE(int64_t{g.width} * g.band_rows / 8, 64000) << c.model;
        EXPECT_GT(usable_passes(g), 0) << c.model;
    }
}

TEST_F(PrintJobTest, ALaserJetA4PageAt300DpiSendsEachOfIts3104RowsWhole) {
    PrinterConfig c = printer_config_start;
    c.page_size = 2;
    c.resolution = 2;
    PageDots page;
    const std::string bytes = print_captured(c, &page);
    int32_t rows = 0;
    // Each row is a command of 7 characters followed by 300 data bytes, so the search goes on 307
    // further. Searching from the next byte instead could count dots that happen to spell the
    // command.
    for (size_t at = bytes.find("\x1b*b300W"); at != std::string::npos; at = bytes.find("\x1b*b300W", at + 307)) rows++;
    EXPECT_EQ(rows, 3104);
    // The literals are split after \x1b because E is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    EXPECT_EQ(bytes.substr(0, 13), "\x1b" "E\x1b&l26a2e66F");
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "\x1b*rB\f\x1b" "E");
}

namespace {

// Filled by record_row in the order of the calls. It outlives a job, so it must be cleared before
// each one that is checked.
std::vector<int32_t> probed_rows;
void record_row(int32_t row) { probed_rows.push_back(row); }

}  // namespace

TEST_F(PrintJobTest, WithBandRowsForcedSmallTheBandsCoverEveryPageRowOnce) {
    struct Case {
        int16_t model, resolution;
        uint8_t portrait;
    };
    const Case cases[] = {{PRINTER_LASERJET, 0, 255}, {PRINTER_LASERJET, 1, 0}, {PRINTER_EPSON_9, 0, 255},
                          {PRINTER_EPSON_24, 1, 0}, {PRINTER_STYLUS_COLOR, 0, 255}};
    for (const Case& k : cases) {
        PrinterConfig c = printer_config_start;
        c.model = k.model, c.resolution = k.resolution, c.portrait = k.portrait;
        PageDots normal;
        print_captured(c, &normal);
        // The limit stays at 1 until the geometry below has been computed, since the check on
        // band_rows is about the bands this limit gives.
        print_band_byte_limit = 1;  // the least band rows: a pass or a few between the guards
        probed_rows.clear();
        std::string bytes;
        printer_capture(0, &bytes);
        print_pass_probe = record_row;
        print_figure();
        print_pass_probe = nullptr;
        printer_capture(0, nullptr);
        const PrintGeometry g = compute_print_geometry(c);
        EXPECT_LE(g.band_rows, 72) << k.model;
        const int32_t first = static_cast<int32_t>((c.portrait ? c.page_top : c.page_left) * g.scale);
        ASSERT_EQ(static_cast<int32_t>(probed_rows.size()), g.passes) << k.model;
        // The passes must start exactly g.pins rows apart from the page's first row on. Together
        // with the count above this excludes a gap, a repeated row and a change of order where one
        // band follows another.
        for (int32_t i = 0; i < g.passes; i++) ASSERT_EQ(probed_rows[i], first + i * g.pins) << k.model << " pass " << i;
        PageDots small;
        print_captured(c, &small);
        EXPECT_GT(small.ink(), 0);
        // Put back inside the loop, because the next case begins with a print at the normal limit.
        print_band_byte_limit = 64000;
    }
}

TEST_F(PrintJobTest, APrinterThatTakesNothingEndsTheJobAfterTenSecondsOfTheFirstByte) {
    // The last free point of the figure is watched, or the first object if there is none. Its
    // record is compared bit for bit after the job, so even a rounding error from scaling there
    // and back would show.
    GeomObject* free_point = first_object();
    for (GeomObject* o : figure_objects())
        if (is_kind(o, KIND_PT)) free_point = o;
    const ValueRecord before = free_point->values[0];
    const double scale_before = length_scale;
    // The clock moves while the job waits, as in a headless run's script.
    start_headless_script({ScriptAction{host.ticks() + 100000, ScriptAction::Kind::move, 0, 0, 0, ""}}, "",
                          stop_headless_script);
    printer_set_refusing(0, true);
    std::string bytes;
    printer_capture(0, &bytes);
    const int32_t start = timer_ticks();
    // The job starts although the printer refuses: the refusal is met only when bytes are sent.
    // The later steps are still called in their usual order and must return without waiting again,
    // which is why the total stays just above the 600 ticks of one wait.
    EXPECT_TRUE(begin_print_job());
    send_page_setup();
    print_figure_bands(nullptr);
    end_print_job();
    const int32_t waited = timer_ticks() - start;
    stop_headless_script();
    printer_set_refusing(0, false);
    printer_capture(0, nullptr);
    EXPECT_EQ(print_job.aborted, 255);
    EXPECT_TRUE(bytes.empty());
    EXPECT_GT(waited, 600);
    EXPECT_LT(waited, 610) << "no byte after the first waits again";
    EXPECT_EQ(std::memcmp(&before, &free_point->values[0], sizeof before), 0);
    EXPECT_EQ(length_scale, scale_before);
    // After an aborted job the output must be back on the screen: no printing flag, scale 1 and
    // the screen's own plot hook.
    EXPECT_EQ(printing, 0);
    EXPECT_EQ(output_scale, 1);
    EXPECT_EQ(plot_hook_a, plot_cursor_a);
}

TEST_F(PrintJobTest, WithoutMemoryForTheBandsOnlyTheFormFeedAndResetAreSentAndTheFigureKeepsItsSize) {
    GeomObject* last = nullptr;
    for (GeomObject* o : figure_objects()) last = o;
    const ValueRecord before = last->values[0];
    std::string bytes;
    printer_capture(0, &bytes);
    // Allocations fail only while the job starts. end_print_job is called even though the start
    // returned false, and the figure must have its old size afterwards.
    extender_fail_all_allocations(true);
    const bool started = begin_print_job();
    extender_fail_all_allocations(false);
    end_print_job();
    printer_capture(0, nullptr);
    EXPECT_FALSE(started);
    EXPECT_EQ(bytes, "\f\x1b" "E");
    EXPECT_FALSE(figure_zoomed());
    EXPECT_EQ(std::memcmp(&before, &last->values[0], sizeof before), 0);
    EXPECT_EQ(printing, 0);
}

TEST_F(PrintJobTest, TextBackgroundsArePaintedOnlyOnColourPrintersAndAgainAfterTheJob) {
    const struct { int16_t model; uint8_t painted; } cases[] = {
        {PRINTER_LASERJET, 0}, {PRINTER_EPSON_24, 0}, {PRINTER_DESKJET_CYM, 255}, {PRINTER_STYLUS_COLOR, 255}};
    std::string bytes;
    printer_capture(0, &bytes);
    for (const auto& c : cases) {
        printer_config = printer_config_start;
        printer_config.model = c.model;
        ASSERT_TRUE(begin_print_job());
        // The flag is read between begin and end because it differs from its screen value only
        // while a job is open.
        EXPECT_EQ(paint_text_backgrounds, c.painted) << "model " << c.model;
        end_print_job();
        EXPECT_EQ(paint_text_backgrounds, 255);
    }
    printer_capture(0, nullptr);
}

TEST_F(PrintJobTest, WhenABandBitmapCannotBeHadTheBandsTakeFewerRows) {
    printer_config = printer_config_start;
    const PrintGeometry full = compute_print_geometry(printer_config);
    std::string bytes;
    printer_capture(0, &bytes);
    // Room for a band of about half the rows; failures do not give up the
    // memory reserve meanwhile.
    const size_t limit = extender_limit();
    memory_reserve.probing = 255;
    extender_set_limit(extender_bytes_in_use() + 70000);
    const bool started = begin_print_job();
    // The rows are read while the job is open, but asserted only after the heap limit and the
    // probing flag are back. A failing ASSERT leaves the test at once and would otherwise pass the
    // small heap on to later tests.
    const int32_t rows = print_job.g.band_rows;
    end_print_job();
    extender_set_limit(limit);
    memory_reserve.probing = 0;
    printer_capture(0, nullptr);
    ASSERT_TRUE(started);
    EXPECT_LT(rows, full.band_rows);
    EXPECT_EQ(rows % 24, 0);
}

TEST(PageHeaderTest, TheDateInSpanishAndATitleCutSoThatABlankStays) {
    // The line is a blank and 77 columns: 8 for the name, 19 for the date and 50 blanks between
    // them. Hours have no leading zero, minutes have two digits.
    EXPECT_EQ(page_header_line_one(1, 1, 2000, 0, 0),
              " Plexo II" + std::string(77 - 8 - 19, ' ') + "1 Enero 2000 - 0:00");
    const std::string late = page_header_line_one(31, 12, 2026, 23, 59);
    EXPECT_EQ(late.size(), 78u);
    EXPECT_EQ(late.substr(late.size() - 25), "31 Diciembre 2026 - 23:59");
    const PrinterDesc& laser = printer_descs[PRINTER_LASERJET];
    // Here 19 is the length of the printer text without its brackets, so the whole is again 1 + 75
    // + 2 = 78 characters.
    EXPECT_EQ(page_header_line_two("C:\\FIG\\CASA.FIG", laser, 2),
              " C:\\FIG\\CASA.FIG" + std::string(75 - 15 - 19, ' ') + "(LaserJet HP 300 dpi)");
    const std::string long_title(120, 'x');
    const std::string cut = page_header_line_two(long_title.c_str(), laser, 2);
    EXPECT_EQ(cut.size(), 1u + 75 + 2);
    // Of the 120 letters 55 fit: 75 less the 19 of the printer text and the one blank that must
    // stay before the bracket.
    EXPECT_EQ(cut.substr(cut.size() - 23), "x (LaserJet HP 300 dpi)");
}
