// DOS layer on a temporary folder mapped as drive C (and D, E where a test
// needs more drives).
#include "platform/dos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a small tree with mixed-case names, including two in Case that differ in case
// alone. The environment variable and the DOS layer's state belong to the whole process, so
// TearDown has to put both back.
class DosTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/plexo2_dos_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        // The text is copied because a later setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("PLEXO2_DRIVES")) saved_drives = old;
        // Tells an unset variable from one set to an empty string, so that TearDown can restore
        // either.
        had_drives = std::getenv("PLEXO2_DRIVES") != nullptr;
        fs::create_directories(root + "/Figs");
        fs::create_directories(root + "/figs2/sub");
        fs::create_directories(root + "/Case");
        write("Figs/Casa.FIG", "casa");
        write("Figs/b.fig", "bb");
        write("Case/Note.txt", "upper");
        write("Case/note.txt", "lower");
        write("a.mac", "mac");
        write("ab.mac", "");
        write("README", "readme");
        write(".hidden", "");
        map_drives("C=" + root);
    }

    void TearDown() override {
        if (had_drives)
            setenv("PLEXO2_DRIVES", saved_drives.c_str(), 1);
        else
            unsetenv("PLEXO2_DRIVES");
        // The handler is a function a test installed; it must not be called on behalf of the next
        // test. The reset comes after the environment is restored, so the layer does not keep a
        // mapping to the folder removed below.
        dos_set_critical_error_handler(nullptr);
        dos_reset();
        std::error_code ignored;
        // A test may have left a.mac read-only, renamed or deleted. The error_code overloads keep
        // a missing file from throwing here.
        fs::permissions(root + "/a.mac", fs::perms::owner_write, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }

    // The variable has to be set before the reset, which is when a new mapping takes effect.
    // Calling this again in a test replaces the mapping from SetUp.
    void map_drives(const std::string& setting) {
        setenv("PLEXO2_DRIVES", setting.c_str(), 1);
        dos_reset();
    }

    // An empty name gives the root without a trailing slash, which is the form dos_host_path
    // returns for "C:\\".
    std::string host(const std::string& relative) const { return relative.empty() ? root : root + "/" + relative; }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step reads it.
    void write(const std::string& relative, const std::string& text) { std::ofstream(host(relative)) << text; }

    // A missing file reads as "" just like an empty one, so a test that expects "" needs another
    // check that the file is there.
    std::string contents(const std::string& relative) const {
        std::ifstream in(host(relative));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Sorted by byte value, because the directory iterator promises no order: capitals come before
    // small letters. Hidden names and directories are included.
    std::vector<std::string> listing(const std::string& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(host(relative))) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The drive counts from 1 for A here, with 0 for the current drive, so C is 3. dos_get_drive,
    // dos_set_drive and the critical error handler count from 0 for A, so there C is 2. A root
    // directory reads as "", hence the separate text for a failure.
    std::string cwd(int drive) const {
        char buffer[128] = "unchanged";
        return dos_get_cwd(drive, buffer, sizeof buffer) == 0 ? buffer : "<fail>";
    }

    std::string root;
    std::string saved_drives;
    bool had_drives = false;
};

// Keeps the names in the order the search returns them, and the expected lists depend on that
// order. The result is empty when the first call already fails. The same DosFindData has to go to
// every dos_find_next, as it carries the search.
std::vector<std::string> find_all(const char* pattern, uint8_t attributes) {
    std::vector<std::string> names;
    DosFindData found{};
    for (int r = dos_find_first(pattern, attributes, &found); r == 0 && names.size() < 100; r = dos_find_next(&found))
        names.push_back(found.name);  // a search that never ends shows as 100 names
    return names;
}

// The handler is a plain function without a context argument, so it reports through globals. A
// test that reads them must reset them first.
int critical_calls = 0;
int critical_drive = -1;
int count_critical(int drive) {
    ++critical_calls;
    critical_drive = drive;
    return 3;  // fail
}

// Looks up each path as a host path and as a full DOS path; both must agree on which existing name
// was meant.
TEST_F(DosTest, ResolvesPathsOntoTheDriveRoot) {
    struct Case {
        const char* path;
        const char* host;  // below the root; nullptr when it names no host path
        const char* full;
    };
    // Names that exist take their spelling from disk, and names that don't keep the caller's. ".."
    // at the root stays there: "C:\\FIGS\\..\\..\\..\\A.MAC" drops Figs, ignores the other two and
    // ends at a.mac. A missing folder followed by ".." cancels out, too. A trailing backslash is
    // dropped except at a root.
    const Case cases[] = {
        {"C:\\FIGS\\CASA.FIG", "Figs/Casa.FIG", "C:\\Figs\\Casa.FIG"},
        {"c:/figs/casa.fig", "Figs/Casa.FIG", "C:\\Figs\\Casa.FIG"},
        {"C:\\Case\\note.txt", "Case/note.txt", "C:\\Case\\note.txt"},  // the exact case wins
        {"C:\\CASE\\NOTE.TXT", "Case/Note.txt", "C:\\Case\\Note.txt"},  // else the first in byte order
        {"C:\\FIGS\\New.Fig", "Figs/New.Fig", "C:\\Figs\\New.Fig"},
        {"C:\\NoDir\\X.fig", "NoDir/X.fig", "C:\\NoDir\\X.fig"},
        {"C:\\..\\README", "README", "C:\\README"},
        {"C:\\..\\..\\etc\\passwd", "etc/passwd", "C:\\etc\\passwd"},
        {"C:\\FIGS\\..\\..\\..\\A.MAC", "a.mac", "C:\\a.mac"},
        {"C:\\NoDir\\..\\.\\figs\\.\\..\\a.mac", "a.mac", "C:\\a.mac"},
        {"\\figs2\\SUB\\", "figs2/sub", "C:\\figs2\\sub"},
        {"C:\\", "", "C:\\"},
        {"Q:\\A.MAC", nullptr, ""},
        {"", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(dos_host_path(c.path), c.host ? host(c.host) : "");
        EXPECT_EQ(dos_full_path(c.path), c.full);
    }
    char text[8] = {};
    int handle = dos_open("C:\\FIGS\\CASA.FIG", DOS_READ);
    // Handles 0 to 4 are DOS's own, so a file gets 5 or more.
    ASSERT_GE(handle, 5);
    // Asks for 8 bytes and gets the 4 there are; the zeroed rest of the buffer ends the string.
    EXPECT_EQ(dos_read(handle, text, sizeof text), 4);
    EXPECT_STREQ(text, "casa");
    EXPECT_EQ(dos_close(handle), 0);
}

TEST_F(DosTest, CreateKeepsTheGivenCaseAndTruncates) {
    int handle = dos_create("C:\\FIGS\\New.Fig", DOS_ATTR_NORMAL);
    ASSERT_GE(handle, 5);
    EXPECT_EQ(dos_write(handle, "abc", 3), 3);
    EXPECT_EQ(dos_close(handle), 0);
    EXPECT_EQ(contents("Figs/New.Fig"), "abc");

    // The lookup ignores case, so this opens New.Fig, empties it and leaves its name alone. The
    // listing below shows that no second file appeared, and only then does the empty content mean
    // truncation.
    handle = dos_create("c:\\figs\\NEW.FIG", DOS_ATTR_NORMAL);  // the same file
    ASSERT_GE(handle, 5);
    EXPECT_EQ(dos_close(handle), 0);
    EXPECT_EQ(listing("Figs"), (std::vector<std::string>{"Casa.FIG", "New.Fig", "b.fig"}));
    EXPECT_EQ(contents("Figs/New.Fig"), "");

    EXPECT_EQ(dos_create("C:\\FIGS", DOS_ATTR_NORMAL), -1);  // a directory
    EXPECT_EQ(dos_create("C:\\NoDir\\X.FIG", DOS_ATTR_NORMAL), -1);
    EXPECT_EQ(dos_create("C:\\*.FIG", DOS_ATTR_NORMAL), -1);
}

// Follows one handle's position through writes, seeks and reads, then the same file through a
// write-only handle.
TEST_F(DosTest, ReadsWritesAndSeeks) {
    int handle = dos_create("C:\\DATA.BIN", DOS_ATTR_NORMAL);
    ASSERT_GE(handle, 5);
    EXPECT_EQ(dos_write(handle, "0123456789", 10), 10);
    EXPECT_EQ(dos_seek(handle, 0, DOS_SEEK_CUR), 10);
    EXPECT_EQ(dos_seek(handle, 2, DOS_SEEK_SET), 2);
    EXPECT_EQ(dos_seek(handle, 3, DOS_SEEK_CUR), 5);
    EXPECT_EQ(dos_seek(handle, -1, DOS_SEEK_END), 9);
    // From 9, going back 20 would land before the start, which is refused.
    EXPECT_EQ(dos_seek(handle, -20, DOS_SEEK_CUR), -1);
    // 3 is none of the three origins.
    EXPECT_EQ(dos_seek(handle, 0, 3), -1);

    char text[16] = {};
    // An absolute seek, so what follows does not depend on where the refused seeks left the
    // position.
    EXPECT_EQ(dos_seek(handle, 6, DOS_SEEK_SET), 6);
    EXPECT_EQ(dos_read(handle, text, sizeof text), 4);  // short at the end
    EXPECT_STREQ(text, "6789");
    EXPECT_EQ(dos_read(handle, text, sizeof text), 0);

    EXPECT_EQ(dos_seek(handle, 4, DOS_SEEK_SET), 4);
    EXPECT_EQ(dos_write(handle, nullptr, 0), 0);  // cuts the file here
    EXPECT_EQ(dos_close(handle), 0);
    EXPECT_EQ(contents("DATA.BIN"), "0123");
    // A closed handle is refused by both close and read.
    EXPECT_EQ(dos_close(handle), -1);
    EXPECT_EQ(dos_read(handle, text, 1), -1);

    handle = dos_open("C:\\DATA.BIN", DOS_WRITE);
    ASSERT_GE(handle, 5);
    // The refused read must not move the position: the write after it lands at 0 and turns "0123"
    // into "ab23". That also shows that opening for writing does not truncate.
    EXPECT_EQ(dos_read(handle, text, 1), -1);
    EXPECT_EQ(dos_write(handle, "ab", 2), 2);
    EXPECT_EQ(dos_close(handle), 0);
    EXPECT_EQ(contents("DATA.BIN"), "ab23");
}

TEST_F(DosTest, RefusesWhatIsNoFile) {
    struct Case {
        const char* path;
        int mode;
    };
    // Each row has one reason to fail. Mode 3, for example, is tried on a file that exists, so the
    // mode alone can be the cause.
    const Case cases[] = {
        {"C:\\FIGS", DOS_READ},        {"C:\\", DOS_READ},           {"C:\\MISSING.FIG", DOS_READ},
        {"C:\\A.MAC", 3},              {"C:\\*.MAC", DOS_READ},      {"Q:\\A.MAC", DOS_READ},
        {"C:\\NoDir\\A.MAC", DOS_READ_WRITE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(dos_open(c.path, c.mode), -1);
    }
    // Even a read of zero bytes fails, so the handle is checked before the count matters.
    EXPECT_EQ(dos_read(4, nullptr, 0), -1);  // DOS's own handles are not files here
}

TEST_F(DosTest, HandleTableFillsAndFrees) {
    std::vector<int> handles;
    // Stops at the first refused open; the bound of 1000 ends the loop should the table never
    // fill.
    for (int handle; (handle = dos_open("C:\\A.MAC", DOS_READ)) >= 0 && handles.size() < 1000;)
        handles.push_back(handle);
    // Has to be an ASSERT, since handles[3] is used below.
    ASSERT_GE(handles.size(), 20u);
    EXPECT_EQ(handles.front(), 5);
    EXPECT_EQ(dos_close(handles[3]), 0);
    // With the table full, the freed slot is the one left. Getting the same number back also lets
    // the loop below close each handle exactly once.
    EXPECT_EQ(dos_open("C:\\A.MAC", DOS_READ), handles[3]);
    for (int handle : handles) EXPECT_EQ(dos_close(handle), 0);
}

// Compares whole result lists, so a wrong match, a missing name and a wrong order all show.
TEST_F(DosTest, FindsByDosPatterns) {
    struct Case {
        const char* pattern;
        uint8_t attributes;
        std::vector<std::string> names;
    };
    // The attributes add hidden files or directories to the ordinary files; they don't filter the
    // ordinary ones out. "*.*" also matches names without an extension, while "*" matches those
    // alone. "?" stands for one character here, so "?.mac" leaves out ab.mac. A path ending in a
    // backslash has no name to match and finds nothing. Patterns without a root start from the
    // drive's current directory.
    const Case cases[] = {
        {"C:\\FIGS\\*.fig", DOS_ATTR_NORMAL, {"Casa.FIG", "b.fig"}},
        {"C:\\figs\\casa.fig", DOS_ATTR_NORMAL, {"Casa.FIG"}},
        {"C:\\*.*", DOS_ATTR_NORMAL, {"README", "a.mac", "ab.mac"}},
        {"C:\\*.*", DOS_ATTR_HIDDEN, {".hidden", "README", "a.mac", "ab.mac"}},
        {"C:\\*.*", DOS_ATTR_DIRECTORY, {"Case", "Figs", "README", "a.mac", "ab.mac", "figs2"}},  // no "." at a root
        {"C:\\FIGS\\*.*", DOS_ATTR_DIRECTORY, {".", "..", "Casa.FIG", "b.fig"}},
        {"C:\\FIGS2\\*.*", DOS_ATTR_NORMAL, {}},
        {"C:\\?.mac", DOS_ATTR_NORMAL, {"a.mac"}},
        {"C:\\*", DOS_ATTR_NORMAL, {"README"}},
        {"C:\\*.x", DOS_ATTR_NORMAL, {}},
        {"C:\\NoDir\\*.*", DOS_ATTR_DIRECTORY, {}},
        {"C:\\FIGS\\", DOS_ATTR_NORMAL, {}},
        {"*.MAC", DOS_ATTR_NORMAL, {"a.mac", "ab.mac"}},
        {"C:FIGS2\\*.*", DOS_ATTR_DIRECTORY, {".", "..", "sub"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(find_all(c.pattern, c.attributes), c.names);
    }

    DosFindData found{};
    ASSERT_EQ(dos_find_first("C:\\FIGS\\CASA.*", DOS_ATTR_NORMAL, &found), 0);
    EXPECT_EQ(found.size, 4u);
    // An ordinary file reports the archive bit although the search asked for no special
    // attributes.
    EXPECT_EQ(found.attributes, DOS_ATTR_ARCHIVE);
    // Without a wildcard, a directory is found under its own name rather than searched.
    ASSERT_EQ(dos_find_first("C:\\FIGS", DOS_ATTR_DIRECTORY, &found), 0);
    EXPECT_EQ(found.attributes, DOS_ATTR_DIRECTORY);
    EXPECT_STREQ(found.name, "Figs");
}

// The search must not depend on the entry it returned last, so that a caller can delete files
// while it walks through them.
TEST_F(DosTest, FindNextGoesOnAfterTheLastNameWasDeleted) {
    DosFindData found{};
    ASSERT_EQ(dos_find_first("C:\\FIGS\\*.FIG", DOS_ATTR_NORMAL, &found), 0);
    EXPECT_STREQ(found.name, "Casa.FIG");
    EXPECT_EQ(dos_delete("C:\\FIGS\\CASA.FIG"), 0);
    ASSERT_EQ(dos_find_next(&found), 0);
    EXPECT_STREQ(found.name, "b.fig");
    EXPECT_EQ(dos_find_next(&found), -1);
    // Once a search has ended, asking again still gives the end.
    EXPECT_EQ(dos_find_next(&found), -1);
}

TEST_F(DosTest, EachDriveKeepsItsCurrentDirectory) {
    // The drive letter may be small and the folder may end in a slash. D lies inside C's tree, so
    // one host folder is reachable through both drives.
    map_drives("C=" + root + ";d=" + root + "/figs2/");
    EXPECT_EQ(dos_get_drive(), 2);  // the host's working directory is on no drive
    EXPECT_EQ(cwd(0), "");

    EXPECT_EQ(dos_chdir("FIGS"), 0);
    EXPECT_EQ(cwd(0), "Figs");
    // 0 and 3 name the same drive while C is current.
    EXPECT_EQ(cwd(3), "Figs");
    EXPECT_EQ(dos_host_path("CASA.FIG"), host("Figs/Casa.FIG"));
    EXPECT_EQ(dos_full_path("..\\A.MAC"), "C:\\a.mac");
    EXPECT_EQ(dos_full_path("\\README"), "C:\\README");

    EXPECT_EQ(dos_chdir("D:SUB"), 0);  // D's directory; C stays current
    EXPECT_EQ(dos_get_drive(), 2);
    EXPECT_EQ(cwd(4), "sub");
    EXPECT_EQ(dos_full_path("D:X.FIG"), "D:\\sub\\X.FIG");
    // ".." stops at D's own root, although D's folder has a parent within C's tree.
    EXPECT_EQ(dos_full_path("D:\\..\\X.FIG"), "D:\\X.FIG");

    // The result is 26 whether or not the drive was selected, as the call for Q below shows. Only
    // dos_get_drive tells whether it worked.
    EXPECT_EQ(dos_set_drive(3), 26);
    EXPECT_EQ(dos_get_drive(), 3);
    EXPECT_EQ(dos_full_path("X.FIG"), "D:\\sub\\X.FIG");
    EXPECT_EQ(dos_full_path("C:X.FIG"), "C:\\Figs\\X.FIG");
    EXPECT_EQ(dos_set_drive(16), 26);  // Q is not mapped
    EXPECT_EQ(dos_get_drive(), 3);

    // A file, a missing folder and an unmapped drive are refused, and C's directory stays as it
    // was.
    EXPECT_EQ(dos_chdir("C:\\A.MAC"), -1);
    EXPECT_EQ(dos_chdir("C:\\NODIR"), -1);
    EXPECT_EQ(dos_chdir("Q:\\"), -1);
    EXPECT_EQ(cwd(3), "Figs");
    // Climbing above the root succeeds and ends at the root.
    EXPECT_EQ(dos_chdir("C:\\..\\.."), 0);
    EXPECT_EQ(cwd(3), "");
    EXPECT_EQ(cwd(17), "<fail>");
    char small[3];
    EXPECT_EQ(dos_get_cwd(4, small, sizeof small), -1);  // "sub" needs 4 bytes
}

TEST_F(DosTest, StartsInTheHostsWorkingDirectory) {
    // The working directory belongs to the whole process, so it is saved here and put back at the
    // end, before TearDown removes the folder the test stands in.
    std::string saved = fs::current_path();
    map_drives("C=" + root + ";D=" + root + "/Figs;E=" + root + "/figs2");
    fs::current_path(root + "/Case");
    // The reset reads the working directory, so it has to follow the change.
    dos_reset();
    EXPECT_EQ(dos_get_drive(), 2);
    EXPECT_EQ(cwd(0), "Case");
    // The directory is on neither D nor E, which therefore start at their roots.
    EXPECT_EQ(cwd(4), "");
    // A relative host path is taken from the host's working directory.
    EXPECT_EQ(dos_path_from_host("note.txt"), "C:\\Case\\note.txt");

    fs::current_path(root + "/Figs");  // on C and on D: the longer root wins
    dos_reset();
    EXPECT_EQ(dos_get_drive(), 3);
    EXPECT_EQ(cwd(0), "");
    // C also contains this folder, but only the drive that was chosen takes its directory from it.
    EXPECT_EQ(cwd(3), "");
    fs::current_path(saved);
}

TEST_F(DosTest, PathsFromTheHost) {
    map_drives("B=" + root + "/Figs;C=" + root);  // the longer root comes first here
    EXPECT_EQ(dos_path_from_host(host("Figs/Casa.FIG")), "B:\\Casa.FIG");
    // ".." is resolved before the drives are compared.
    EXPECT_EQ(dos_path_from_host(host("Case/../a.mac")), "C:\\a.mac");
    EXPECT_EQ(dos_path_from_host(host("")), "C:\\");
    EXPECT_EQ(dos_path_from_host(root + "x/a.mac"), "");  // a sibling sharing the prefix
    EXPECT_EQ(dos_path_from_host("/etc/passwd"), "");
    EXPECT_EQ(dos_path_from_host(""), "");
    // Going to DOS and back must give the same file. Case/Note.txt has a twin differing in case,
    // so this needs the exact spelling to win.
    for (const char* file : {"Figs/Casa.FIG", "Case/Note.txt", "a.mac"})
        EXPECT_EQ(dos_host_path(dos_path_from_host(host(file)).c_str()), host(file));
}

TEST_F(DosTest, RenameReplacesTheTarget) {
    map_drives("C=" + root + ";D=" + root + "/figs2");
    write("A.TMP", "new");
    // Both names are matched without regard to case: the source is A.TMP and the target is the
    // existing a.mac, which is replaced.
    EXPECT_EQ(dos_rename("C:\\a.tmp", "C:\\A.MAC"), 0);
    EXPECT_EQ(contents("a.mac"), "new");
    EXPECT_FALSE(fs::exists(host("A.TMP")));
    EXPECT_FALSE(fs::exists(host("A.MAC")));  // the target kept its name on disk

    // Nothing is at the target this time, so the new name keeps the spelling given.
    EXPECT_EQ(dos_rename("C:\\A.MAC", "C:\\FIGS\\MOVED.MAC"), 0);
    EXPECT_EQ(contents("Figs/MOVED.MAC"), "new");
    EXPECT_EQ(dos_rename("C:\\A.MAC", "C:\\B.MAC"), -1);  // gone
    EXPECT_EQ(dos_rename("C:\\README", "C:\\FIGS2"), -1);  // onto a directory
    // Both drives lie in the same host tree, so the host could do this rename; it is refused
    // because the drive letters differ.
    EXPECT_EQ(dos_rename("C:\\README", "D:\\README"), -1);  // DOS renames within one drive
    EXPECT_EQ(dos_rename("C:\\README", "Q:\\README"), -1);
    // The three refused renames left their source in place.
    EXPECT_EQ(contents("README"), "readme");
}

TEST_F(DosTest, ReadOnlyIsTheOwnersWritePermission) {
    // Starts with all bits set, so a call that succeeds without storing anything would show.
    uint8_t attributes = 0xFF;
    ASSERT_EQ(dos_get_attributes("C:\\A.MAC", &attributes), 0);
    EXPECT_EQ(attributes, DOS_ATTR_ARCHIVE);
    ASSERT_EQ(dos_get_attributes("C:\\FIGS", &attributes), 0);
    EXPECT_EQ(attributes, DOS_ATTR_DIRECTORY);
    // The leading dot is what makes a file hidden.
    ASSERT_EQ(dos_get_attributes("C:\\.HIDDEN", &attributes), 0);
    EXPECT_EQ(attributes, DOS_ATTR_HIDDEN | DOS_ATTR_ARCHIVE);

    // While the bit is set, opening for writing, creating over the file and deleting it all fail;
    // reading goes on working.
    ASSERT_EQ(dos_set_attributes("C:\\A.MAC", DOS_ATTR_READ_ONLY | DOS_ATTR_ARCHIVE), 0);
    EXPECT_EQ(fs::status(host("a.mac")).permissions() & fs::perms::owner_write, fs::perms::none);
    ASSERT_EQ(dos_get_attributes("C:\\A.MAC", &attributes), 0);
    EXPECT_EQ(attributes, DOS_ATTR_READ_ONLY | DOS_ATTR_ARCHIVE);
    EXPECT_EQ(dos_open("C:\\A.MAC", DOS_WRITE), -1);
    EXPECT_EQ(dos_open("C:\\A.MAC", DOS_READ_WRITE), -1);
    EXPECT_EQ(dos_create("C:\\A.MAC", DOS_ATTR_NORMAL), -1);
    EXPECT_EQ(dos_delete("C:\\A.MAC"), -1);
    int handle = dos_open("C:\\A.MAC", DOS_READ);
    EXPECT_GE(handle, 5);
    EXPECT_EQ(dos_close(handle), 0);

    // Leaving out the read-only bit gives the owner's write permission back, which the delete
    // below needs.
    ASSERT_EQ(dos_set_attributes("C:\\A.MAC", DOS_ATTR_NORMAL), 0);
    EXPECT_NE(fs::status(host("a.mac")).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(dos_delete("C:\\A.MAC"), 0);
    // A file cannot be turned into a directory through its attributes.
    EXPECT_EQ(dos_set_attributes("C:\\README", DOS_ATTR_DIRECTORY), -1);
    EXPECT_EQ(dos_get_attributes("C:\\A.MAC", &attributes), -1);

    handle = dos_create("C:\\LOCKED", DOS_ATTR_READ_ONLY);  // writable through this handle only
    ASSERT_GE(handle, 5);
    EXPECT_EQ(dos_write(handle, "x", 1), 1);
    EXPECT_EQ(dos_close(handle), 0);
    EXPECT_EQ(fs::status(host("LOCKED")).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(DosTest, DirectoriesAndDelete) {
    EXPECT_EQ(dos_mkdir("C:\\FIGS\\NewDir"), 0);
    EXPECT_TRUE(fs::is_directory(host("Figs/NewDir")));
    // Exists already, since the lookup ignores case.
    EXPECT_EQ(dos_mkdir("C:\\figs\\newdir"), -1);
    EXPECT_EQ(dos_mkdir("C:\\NoDir\\X"), -1);
    EXPECT_EQ(dos_delete("C:\\FIGS\\NEWDIR"), -1);  // not a file
    // Wildcards are refused, not expanded, so one call cannot delete several files.
    EXPECT_EQ(dos_delete("C:\\*.MAC"), -1);
    EXPECT_EQ(dos_delete("C:\\README"), 0);
    EXPECT_FALSE(fs::exists(host("README")));
    EXPECT_EQ(dos_delete("C:\\README"), -1);
}

TEST_F(DosTest, UnmappedDriveRefusesEverything) {
    critical_calls = 0;
    dos_set_critical_error_handler(count_critical);
    DosFindData found{};
    uint8_t attributes;
    EXPECT_EQ(dos_open("Q:\\A", DOS_READ), -1);
    EXPECT_EQ(dos_create("Q:\\A", DOS_ATTR_NORMAL), -1);
    EXPECT_EQ(dos_delete("Q:\\A"), -1);
    EXPECT_EQ(dos_mkdir("Q:\\A"), -1);
    EXPECT_EQ(dos_get_attributes("Q:\\A", &attributes), -1);
    EXPECT_EQ(dos_find_first("Q:\\*.*", DOS_ATTR_DIRECTORY, &found), -1);
    DosAllocation allocation{};
    // 17 is Q, counted from 1 for A. This call returns no status; 0xFF sectors per cluster marks
    // the failure.
    dos_get_allocation(17, &allocation);
    EXPECT_EQ(allocation.sectors_per_cluster, 0xFF);
    uint32_t free_bytes = 0;
    EXPECT_FALSE(dos_get_free_space(17, &free_bytes));
    EXPECT_EQ(critical_calls, 0);  // a missing drive is no critical error
}

TEST_F(DosTest, NotReadyDriveAsksTheCriticalErrorHandler) {
    // E is mapped but its folder does not exist. That makes it not ready, unlike a letter without
    // a mapping, and here the handler is asked.
    map_drives("C=" + root + ";E=" + root + "/missing");
    critical_calls = 0;
    critical_drive = -1;
    dos_set_critical_error_handler(count_critical);

    DosAllocation allocation{};
    dos_get_allocation(5, &allocation);
    EXPECT_EQ(allocation.sectors_per_cluster, 0xFF);
    EXPECT_EQ(critical_calls, 1);
    // The call above names E as 5, but the handler is given 4, counted from 0 for A.
    EXPECT_EQ(critical_drive, 4);

    EXPECT_EQ(dos_open("E:\\A.FIG", DOS_READ), -1);
    EXPECT_EQ(dos_create("E:\\A.FIG", DOS_ATTR_NORMAL), -1);
    EXPECT_EQ(dos_chdir("E:\\"), -1);
    // One from the allocation call, then one each from open, create and chdir: answering "fail"
    // ends a call without asking again.
    EXPECT_EQ(critical_calls, 4);
    uint32_t free_bytes = 0;
    EXPECT_FALSE(dos_get_free_space(5, &free_bytes));

    dos_get_allocation(0, &allocation);  // C is ready
    // Still 4, so neither the free space query on E nor the call for the ready drive asked the
    // handler.
    EXPECT_EQ(critical_calls, 4);
    EXPECT_GE(allocation.sectors_per_cluster, 1);
    EXPECT_LE(allocation.sectors_per_cluster, 128);
    EXPECT_EQ(allocation.bytes_per_sector, 512);
    EXPECT_EQ(allocation.media, 0xF8);
    EXPECT_GT(allocation.clusters, 0);
    EXPECT_TRUE(dos_get_free_space(3, &free_bytes));
}

// Global because the handler gets only the drive number and could not find the folder otherwise.
std::string retry_folder;
int create_folder_and_retry(int) {
    ++critical_calls;
    fs::create_directory(retry_folder);
    return 1;  // retry
}

TEST_F(DosTest, CriticalErrorRetryLooksAgain) {
    retry_folder = root + "/later";
    // The folder must not exist yet, or the handler would not be asked.
    map_drives("C=" + root + ";A=" + retry_folder);
    critical_calls = 0;
    dos_set_critical_error_handler(create_folder_and_retry);
    DosAllocation allocation{};
    dos_get_allocation(1, &allocation);
    // The handler made the folder, so the second look succeeds and does not ask again.
    EXPECT_EQ(critical_calls, 1);
    EXPECT_NE(allocation.sectors_per_cluster, 0xFF);
    // Drive A reports another media byte than C, which gives 0xF8.
    EXPECT_EQ(allocation.media, 0xF0);
}

TEST_F(DosTest, FailCallFailsExactlyTheNthCall) {
    // Counting starts with the next call: the open is the first and succeeds, the read is the
    // second and fails, and the read after it works again.
    dos_fail_call(2);
    int handle = dos_open("C:\\README", DOS_READ);
    ASSERT_GE(handle, 5);
    char text[8] = {};
    EXPECT_EQ(dos_read(handle, text, 2), -1);
    EXPECT_EQ(dos_read(handle, text, 2), 2);
    EXPECT_EQ(cwd(0), "");

    // A close that reports failure still gives up the handle, so a caller must not try to close it
    // again.
    dos_fail_call(1);
    EXPECT_EQ(dos_close(handle), -1);
    EXPECT_EQ(dos_read(handle, text, 2), -1);  // released all the same

    // Asking for the current directory counts as a call, too.
    dos_fail_call(1);
    EXPECT_EQ(cwd(0), "<fail>");
    dos_fail_call(3);
    dos_fail_call(0);
    EXPECT_EQ(find_all("C:\\*.MAC", DOS_ATTR_NORMAL).size(), 2u);
}

}  // namespace
