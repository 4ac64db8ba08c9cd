/*
 * Checks the file and drive helpers against an emulated DOS whose drive letters stand for host
 * folders. Each test gets a new folder as drive C; plant and contents reach it from the host side,
 * while the helpers go through DOS handles and paths. Failures come from dos_fail_call, which
 * makes a chosen DOS call fail, and from drive D, whose missing folder raises a critical error
 * that is noted in critical_error_seen. The current drive and directories persist between calls,
 * so table-driven tests set them again where a case depends on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

namespace {

namespace fs = std::filesystem;

// Answer 3 is the DOS code for failing the call, so the caller gets an ordinary error back instead
// of a retry or an abort. The flag is what tells a drive that is not ready from one that does not
// exist.
int answer_fail(int) {
    critical_error_seen = 255;
    return 3;
}

// C is a fresh folder, D a folder that is missing (not ready); the
// critical-error handler is the program's: it notes the error and fails.
class FileHelpers : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/plexo2_file_helpers_XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        map_drives("C=" + dir + ";D=" + dir + "/missing");
        dos_set_critical_error_handler(answer_fail);
        critical_error_seen = 0;
    }
    void TearDown() override {
        dos_set_critical_error_handler(nullptr);
        fs::remove_all(dir);
    }

    // The variable is set before dos_reset because the new mapping takes effect at the reset.
    static void map_drives(const std::string& setting) {
        setenv("PLEXO2_DRIVES", setting.c_str(), 1);
        dos_reset();
    }
    // Takes a host path with forward slashes. The parent folders are made first, since opening a
    // stream does not create them.
    void plant(const std::string& name, const std::string& bytes) const {
        fs::create_directories(fs::path(dir + "/" + name).parent_path());
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Byte i is i * 7 + 1 modulo 256, so neighbouring chunks differ: byte 0 is 1 and byte 100 is
    // 189. A chunk that is repeated or misplaced therefore shows in the comparison.
    static std::string pattern_bytes(size_t n) {
        std::string s(n, '\0');
        for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 + 1);
        return s;
    }
    static std::string cwd() { return dos_full_path("."); }

    std::string dir;
};

// ---------------------------------------------------------------- exists

TEST_F(FileHelpers, FileExistsOnlyForAFileOfThatNameInTheCurrentDirectory) {
    plant("Casa.fig", "x");
    plant("sub/dentro.fig", "x");
    // The names are looked up from the root, where Casa.fig lies. The patterns would match it and
    // sub\dentro.fig does exist, yet both kinds are refused, as is the name of a directory.
    ASSERT_EQ(dos_chdir("C:\\"), 0);
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {
        {"Casa.fig", true},  {"CASA.FIG", true},         {"casa.fig", true},
        {"*.fig", false},    {"casa.f?g", false},        {"sub\\dentro.fig", false},
        {"sub", false},      {"otra.fig", false},        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(file_exists(c.name), c.exists) << c.name;
    EXPECT_FALSE(file_exists(nullptr));
}

// ------------------------------------------------------------ block moves

TEST_F(FileHelpers, ABlockIsReadInChunksOfAHundredBytesUpToTheEndOfTheFile) {
    const std::string bytes = pattern_bytes(250);
    plant("data.bin", bytes);
    std::vector<char> block(400, '\x55');

    int file = dos_open("C:\\data.bin", DOS_READ);
    ASSERT_GE(file, 0);
    // The answer is the number of bytes that arrived, not the 400 asked for.
    EXPECT_EQ(read_file_into_block(block.data(), 400, file), 250);
    EXPECT_EQ(std::string(block.data(), 250), bytes);
    EXPECT_EQ(block[250], '\x55');  // nothing past what was read
    dos_close(file);

    // The third read fails: the first two chunks are in, 100 bytes each.
    file = dos_open("C:\\data.bin", DOS_READ);
    // Set after dos_open, so that the count covers the reads alone. The helper answers the bytes
    // already in the block, not an error code.
    dos_fail_call(3);
    EXPECT_EQ(read_file_into_block(block.data(), 250, file), 200);
    dos_close(file);

    // A count short of the file stops there; the file stays at that place.
    file = dos_open("C:\\data.bin", DOS_READ);
    EXPECT_EQ(read_file_into_block(block.data(), 130, file), 130);
    // Seeking 0 bytes from the current place moves nothing and answers the position.
    EXPECT_EQ(dos_seek(file, 0, DOS_SEEK_CUR), 130);
    dos_close(file);
}

TEST_F(FileHelpers, ABlockIsWrittenInChunksOfAHundredBytes) {
    const std::string bytes = pattern_bytes(70250);  // past 64 KB
    int file = dos_create("C:\\out.bin", 0);
    ASSERT_GE(file, 0);
    // 70250 does not fit in 16 bits, where it would wrap to 4714, so this needs a 32-bit count all
    // the way through.
    EXPECT_EQ(write_block_to_file(bytes.data(), static_cast<int32_t>(bytes.size()), file), 70250);
    dos_close(file);
    EXPECT_EQ(contents("out.bin"), bytes);

    // The second write fails: one chunk of 100 is out and the rest is not tried.
    file = dos_create("C:\\out.bin", 0);
    dos_fail_call(2);
    EXPECT_EQ(write_block_to_file(bytes.data(), 250, file), 100);
    dos_close(file);
    // Creating the file again emptied it; otherwise the earlier 70250 bytes would still follow the
    // first 100.
    EXPECT_EQ(contents("out.bin"), bytes.substr(0, 100));
}

TEST_F(FileHelpers, TheLengthIsCountedFromTheStartAndTheFileIsLeftThere) {
    // An empty file, one byte under a chunk, exactly one chunk, two and a half chunks, and a
    // length past 64 KB.
    for (size_t n : {0u, 99u, 100u, 250u, 70001u}) {
        plant("f.bin", pattern_bytes(n));
        int file = dos_open("C:\\f.bin", DOS_READ);
        ASSERT_GE(file, 0);
        char skipped[60];
        // Moves the file on by up to 60 bytes. Without going back to the start first, the 250-byte
        // file would count as 190.
        dos_read(file, skipped, sizeof skipped);  // already partly read
        EXPECT_EQ(count_file_length(file), static_cast<int32_t>(n)) << n;
        EXPECT_EQ(dos_seek(file, 0, DOS_SEEK_CUR), 0) << n;
        dos_close(file);
    }
}

// ---------------------------------------------------------------- drives

TEST_F(FileHelpers, OnlyAReadyDriveIsMadeCurrent) {
    // Drives are numbered from A as 0, so 2 is C.
    ASSERT_EQ(dos_get_drive(), 2);
    struct Case {
        int16_t drive;
        int16_t answer;
        int current;  // afterwards
        uint8_t critical;
    } cases[] = {
        {3, 1, 2, 255},  // D: its folder is missing
        {4, 1, 2, 0},    // E is not mapped
        {-1, 1, 2, 0},
        {26, 1, 2, 0},
        {2, 0, 2, 0},
    };
    for (const Case& c : cases) {
        // Set beforehand so that a 0 afterwards proves the helper cleared it. Only D sets it
        // again, because the handler runs for a mapped drive that is not ready and not for an
        // unknown number.
        critical_error_seen = 255;  // an earlier error is forgotten
        EXPECT_EQ(select_drive_checked(c.drive), c.answer) << c.drive;
        EXPECT_EQ(dos_get_drive(), c.current) << c.drive;
        EXPECT_EQ(critical_error_seen, c.critical) << c.drive;
    }
    // Drive 4 was refused above; once it is mapped, the same call accepts it.
    map_drives("C=" + dir + ";E=" + dir);
    EXPECT_EQ(select_drive_checked(4), 0);
    EXPECT_EQ(dos_get_drive(), 4);
}

TEST_F(FileHelpers, TheDriveTableHoldsTheMappedDrivesAndBOnlyWithTwoDiskettes) {
    struct Case {
        std::string extra;
        std::vector<int> drives;
    } cases[] = {
        {"", {2, 3}},
        {";A=" + dir, {0, 2, 3}},
        {";B=" + dir, {2, 3}},  // one diskette drive: B is A under another name
        {";A=" + dir + ";B=" + dir, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        map_drives("C=" + dir + ";D=" + dir + "/missing" + c.extra);
        // D is current and not ready while the table is built: it must still be listed, and still
        // be current afterwards.
        ASSERT_EQ(dos_set_drive(3), 26);
        enumerate_drives();
        std::vector<int> found;
        for (int d = 0; d < DRIVE_TABLE_SIZE; ++d) {
            // A negative entry marks a drive that is absent; the others hold their own number.
            if (drive_table[d] < 0) continue;
            found.push_back(d);
            EXPECT_EQ(drive_table[d], d);
        }
        EXPECT_EQ(found, c.drives) << c.extra;
        EXPECT_EQ(dos_get_drive(), 3) << c.extra;
    }
}

TEST_F(FileHelpers, ChangingToAPathTakesItsDriveAndDirectoryOnlyWhenBothCanBeHad) {
    fs::create_directories(dir + "/a/b");
    // E is the folder a, so e:\b and C:\a\b name the same host folder through different drives.
    map_drives("C=" + dir + ";D=" + dir + "/missing;E=" + dir + "/a");
    struct Case {
        const char* path;
        bool ok;
        std::string after;
    } cases[] = {
        {"C:\\a\\b", true, "C:\\A\\B"},
        {"e:\\b", true, "E:\\B"},
        {"C:\\nowhere", false, "C:\\"},  // the drive changes, the directory does not
        {"D:\\", false, "C:\\"},
        {"a\\b", false, "C:\\"},  // no drive: nothing changes
        {"", false, "C:\\"},
        {"1:\\a", false, "C:\\"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dos_set_drive(2), 26);
        // DOS keeps a current directory for each drive, so both are put back to the root or a case
        // would start where the last one ended.
        ASSERT_EQ(dos_chdir("C:\\"), 0);
        ASSERT_EQ(dos_chdir("E:\\"), 0);
        EXPECT_EQ(change_drive_and_dir(c.path), c.ok) << c.path;
        std::string after = cwd();
        // Upper-cased so that the comparison ignores the case of the path. The cast matters
        // because toupper is undefined for negative char values.
        for (char& ch : after) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(after, c.after) << c.path;
    }
    EXPECT_FALSE(change_drive_and_dir(nullptr));
}

}  // namespace
