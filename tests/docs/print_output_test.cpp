// Printed output byte-wise for each printer language: the small figure on
// every model at every resolution, portrait and landscape. Each stream is
// decoded back into a page of dots that must equal the page the job drew
// in its bands, and its digest must equal the golden one reviewed by hand
// (fixtures/print_goldens.txt; a missing table is written, and the test
// fails, for a person to review; PLEXO2_PRINT_DUMPS=DIR writes the streams
// there, with each decoded page as a picture).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/docs/print_decoders.h"

using namespace print_fixture;
using namespace print_decoders;

namespace {

class PrintOutput : public SmallFigureTest {};

uint64_t digest(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return h;
}

std::string case_name(const PrinterConfig& c) {
    const PrinterDesc& d = printer_descs[c.model];
    std::string name = std::string(d.name) + " / " + d.resolution_names[c.resolution] + (c.portrait ? " / Vertical" : " / Horizontal");
    return name;
}

std::map<std::string, std::string> read_goldens(const std::string& path) {
    std::map<std::string, std::string> goldens;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const size_t bar = line.rfind(" = ");
        if (bar != std::string::npos) goldens[line.substr(0, bar)] = line.substr(bar + 3);
    }
    return goldens;
}

std::string starts(const std::string& bytes, const std::string& with) { return bytes.substr(0, with.size()); }

}  // namespace

TEST_F(PrintOutput, EveryModelResolutionAndOrientationDecodesToThePageTheJobDrew) {
    const std::string golden_path = std::string(PLEXO2_TEST_FIXTURES) + "/print_goldens.txt";
    const std::map<std::string, std::string> goldens = read_goldens(golden_path);
    std::ostringstream table;
    for (int16_t model = 0; model < PRINTER_MODEL_COUNT; model++) {
        for (int16_t resolution = 0; resolution < count_resolutions(printer_descs[model]); resolution++) {
            for (uint8_t portrait : {uint8_t{255}, uint8_t{0}}) {
                PrinterConfig c = printer_config_start;
                c.model = model;
                c.resolution = resolution;
                c.portrait = portrait;
                c.page_size = 0;
                const std::string name = case_name(c);
                PageDots drawn;
                const std::string bytes = print_captured(c, &drawn);
                const PrintGeometry g = compute_print_geometry(c);
                const int32_t u = resolution == 1 ? 360 : 180;
                const PageDots printed = decode_stream(bytes, model, g, static_cast<int32_t>(u * 0.3));
                EXPECT_GT(drawn.ink(), 0) << name;
                EXPECT_TRUE(printed.dots == drawn.dots) << name << ": the stream prints another page";
                const std::string reset = is_pcl_model(model) ? "\x1b" "E" : "\x1b@";
                EXPECT_EQ(starts(bytes, reset), reset) << name;
                EXPECT_EQ(bytes.substr(bytes.size() - 3), "\f" + reset) << name;
                char line[64];
                std::snprintf(line, sizeof line, "%zu bytes, %016llx", bytes.size(),
                              static_cast<unsigned long long>(digest(bytes)));
                table << name << " = " << line << "\n";
                if (const char* dir = std::getenv("PLEXO2_PRINT_DUMPS")) {  // the streams, for a person to read
                    std::string file = name;
                    for (char& ch : file) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                    std::ofstream(std::string(dir) + "/" + file + ".prn", std::ios::binary) << bytes;
                    write_page_picture(printed, std::string(dir) + "/" + file + ".ppm");
                }
                auto golden = goldens.find(name);
                if (golden != goldens.end()) {
                    EXPECT_EQ(golden->second, line) << name;
                }
            }
        }
    }
    if (goldens.empty()) {
        std::ofstream(golden_path) << table.str();
        FAIL() << "wrote " << golden_path << ": review it and run again";
    }
}

TEST(PrintCompressions, EachLineComesBackWithinTheWorstCaseBound) {
    std::vector<std::vector<uint8_t>> lines = {
        {0x42},
        std::vector<uint8_t>(300, 0),
        std::vector<uint8_t>(300, 0xFF),
    };
    std::vector<uint8_t> alternating(342), mixed(300), runs;
    for (size_t i = 0; i < alternating.size(); i++) alternating[i] = i % 2 ? 0xAA : 0x55;
    for (size_t i = 0; i < mixed.size(); i++) mixed[i] = static_cast<uint8_t>(i * 37 % 5 == 0 ? 0 : i * 91);
    for (int n : {1, 2, 127, 128, 129, 256, 257, 3}) runs.insert(runs.end(), n, static_cast<uint8_t>(n));
    lines.push_back(alternating);
    lines.push_back(mixed);
    lines.push_back(runs);
    for (const std::vector<uint8_t>& line : lines) {
        const auto n = static_cast<int32_t>(line.size());
        std::vector<uint8_t> out(pack_bits_bound(n) + 16, 0xEE);
        const int32_t packed = pack_bits(line.data(), n, out.data());
        EXPECT_LE(packed, pack_bits_bound(n));
        EXPECT_EQ(out[pack_bits_bound(n)], 0xEE);
        size_t used = 0;
        EXPECT_EQ(unpack_bits(out.data(), &used, line.size()), line);
        EXPECT_EQ(used, static_cast<size_t>(packed));

        std::vector<uint8_t> pairs(run_length_bound(n) + 16, 0xEE);
        const int32_t length = pcl_run_length(line.data(), n, pairs.data());
        EXPECT_LE(length, run_length_bound(n));
        EXPECT_EQ(pairs[run_length_bound(n)], 0xEE);
        EXPECT_EQ(unpack_run_length(pairs.data(), length), line);
    }
}

// Drawn in bands, the page of a figure of solid pens is the page drawn in
// one band: what the decoders give back is the raster engine's picture at
// the printer's scale. (A dashed line starts its dash afresh at each band's
// edge, as it does at the view's edge on the screen.)
TEST_F(PrintOutput, InBandsASolidFigureGivesThePageDrawnInOneBand) {
    for (GeomObject* o : figure_objects()) o->dash = 0x0101;
    struct Case {
        int16_t model, resolution;
    };
    const Case cases[] = {{PRINTER_STYLUS_COLOR, 0}, {PRINTER_LASERJET, 1}, {PRINTER_EPSON_24, 1}, {PRINTER_DESKJET_CYM, 1}};
    for (const Case& k : cases) {
        for (uint8_t portrait : {uint8_t{255}, uint8_t{0}}) {
            PrinterConfig c = printer_config_start;
            c.model = k.model, c.resolution = k.resolution, c.portrait = portrait, c.page_size = 0;
            PageDots banded, whole;
            print_captured(c, &banded);
            EXPECT_GT(compute_print_geometry(c).passes * compute_print_geometry(c).pins,
                      compute_print_geometry(c).band_rows) << "more than one band";
            print_band_byte_limit = 50'000'000;
            print_captured(c, &whole);
            print_band_byte_limit = 64000;
            EXPECT_GT(banded.ink(), 0);
            EXPECT_TRUE(banded.dots == whole.dots) << case_name(c);
        }
    }
}
