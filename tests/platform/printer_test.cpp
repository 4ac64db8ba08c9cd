// The printer ports on files of a temporary folder, the refusing hook, the
// default port files in the data directory, and the fixed headless clock.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/host.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder, serving both as drive C and as the data directory, so
// that port files never mix between tests.
class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so the template must be a writable array.
        char name[] = "/tmp/plexo2_lpt_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        setenv("PLEXO2_DRIVES", ("C=" + root).c_str(), 1);
        setenv("PLEXO2_HOME", root.c_str(), 1);
        dos_reset();
        // Ports left open would keep their earlier file; closed ones look up their setting again
        // at the next write.
        printer_close_ports();
    }
    void TearDown() override {
        // Undoes whatever a test may have set on the ports, so that a failed test leaves nothing
        // for the next.
        for (int port = 0; port < PRINTER_PORTS; port++) {
            printer_set_refusing(port, false);
            printer_capture(port, nullptr);
            unsetenv(("PLEXO2_LPT" + std::to_string(port + 1)).c_str());
        }
        printer_close_ports();
        unsetenv("PLEXO2_HOME");
        unsetenv("PLEXO2_DRIVES");
        dos_reset();
        // The folder goes last, after the ports have let go of their files in it.
        fs::remove_all(root);
    }
    std::string read(const std::string& path) {
        // Bytes sent may still be buffered, so they are flushed before the file is opened.
        printer_flush_ports();
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void send(int port, const std::string& bytes) {
        // The low four bits of the status hold the error flags; 0 means the byte was taken.
        for (char c : bytes) EXPECT_EQ(bios_printer_write(port, static_cast<uint8_t>(c)) & 0x0F, 0);
    }
    std::string root;
};

TEST_F(PrinterTest, EachPortWritesToItsSettingAndAddsBehindWhatTheFileHolds) {
    setenv("PLEXO2_LPT2", (root + "/second.prn").c_str(), 1);
    send(1, "ab");
    // Closing forces the next write to reopen the file, which must append and not truncate.
    printer_close_ports();
    // The literal is split because E would otherwise be read as a hex digit of the escape; the
    // explicit length keeps the final zero byte.
    send(1, std::string("\x1b" "E\0", 3));
    EXPECT_EQ(read(root + "/second.prn"), std::string("ab\x1b" "E\0", 5));
    EXPECT_FALSE(fs::exists(root + "/lpt1.prn"));
}

TEST_F(PrinterTest, WithoutSettingThePortsWriteFilesInTheDataDirectory) {
    send(0, "1");
    send(2, "33");
    EXPECT_EQ(read(root + "/lpt1.prn"), "1");
    EXPECT_EQ(read(root + "/lpt3.prn"), "33");
}

TEST_F(PrinterTest, ARefusingPortOrAFileThatCannotBeOpenedTakesNothing) {
    setenv("PLEXO2_LPT1", (root + "/missing/dir/lpt.prn").c_str(), 1);
    EXPECT_EQ(bios_printer_write(0, 'x') & 0x0F, PRINTER_TIME_OUT | PRINTER_IO_ERROR);
    EXPECT_NE(bios_printer_status(0) & 0x0F, 0);
    EXPECT_NE(bios_printer_write(3, 'x') & 0x0F, 0);  // no LPT4
    printer_set_refusing(1, true);
    EXPECT_NE(bios_printer_write(1, 'x') & 0x0F, 0);
    printer_set_refusing(1, false);
    // Only "y" may reach the file: the refused "x" is not kept for later.
    send(1, "y");
    EXPECT_EQ(read(root + "/lpt2.prn"), "y");
}

TEST_F(PrinterTest, ACapturedPortKeepsItsBytesInMemory) {
    // The port holds a pointer to this string until TearDown detaches it, so nothing may be sent
    // to port 2 in between.
    std::string bytes;
    printer_capture(2, &bytes);
    send(2, std::string("\f\0", 2));
    EXPECT_EQ(bytes, std::string("\f\0", 2));
    EXPECT_FALSE(fs::exists(root + "/lpt3.prn"));
}

TEST(DosClockTest, AHeadlessRunSeesTheFirstOfJanuary2000AtMidnight) {
    ASSERT_EQ(host.name, headless_host.name);
    DosDate date;
    DosTime time;
    dos_get_date(&date);
    dos_get_time(&time);
    EXPECT_EQ(date.year, 2000);
    EXPECT_EQ(date.month, 1);
    EXPECT_EQ(date.day, 1);
    // Weekdays count from Sunday as 0, so 6 is Saturday.
    EXPECT_EQ(date.weekday, 6);
    EXPECT_EQ(time.hour, 0);
    EXPECT_EQ(time.minute, 0);
    EXPECT_EQ(time.second, 0);
}

}  // namespace
