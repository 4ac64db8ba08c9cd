/*
 * Runs the program as a child process and gives back what it printed, how it ended and the screens
 * it dumped. Except for the signalled run, the public runners build a command line for
 * run_program, which writes the script into the run's folder, goes through the shell and reads the
 * redirected output back. Each run gets its own folder under one root shared by the process. The
 * dump readers later open bitmaps in that folder by name, so they need it still on disk.
 */
#include "tests/program/headless.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A file that cannot be opened reads as an empty string, which read_screen_dump then rejects by
// its size.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Little-endian: bytes 80 02 00 00 (hex) give 640. The casts to uint8_t keep bytes from 0x80 up
// from being sign-extended.
uint32_t u32(const std::string& s, size_t at) {
    return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

// Every run of this test process lies in one folder, taken away when the
// process ends unless PLEXO2_TEST_DUMPS asks to keep the dumps.
struct RunFolders {
    // Empty until the first run makes the folder.
    std::string root;
    ~RunFolders() {
        if (!root.empty() && !std::getenv("PLEXO2_TEST_DUMPS")) std::filesystem::remove_all(root);
    }
};
RunFolders run_folders;

std::string new_run_folder() {
    if (run_folders.root.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/plexo2-runs-XXXXXX";
        // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
        run_folders.root = mkdtemp(pattern.data());
    }
    std::string pattern = run_folders.root + "/run-XXXXXX";
    return mkdtemp(pattern.data());
}

// The default `dir` is evaluated at each call, so each such run gets a new folder. `environment`
// stands directly before the timeout command and must end with a space unless empty.
ProgramRun run_program(const std::string& environment, const std::string& options, const std::string& script,
                       const std::vector<std::string>& args, const std::string& dir = new_run_folder(),
                       const std::string& executable = PLEXO2_EXECUTABLE) {
    ProgramRun run{-1, "", "", dir};
    std::ofstream(run.dir + "/script.txt") << script;
    std::string command = "PLEXO2_HOME='" + run.dir + "' " + environment + "timeout 60 '" + executable + "' ";
    size_t at;
    std::string expanded = options;
    // The folder's own name may hold "DIR": the search goes on after it.
    for (at = expanded.find("DIR"); at != std::string::npos; at = expanded.find("DIR", at + run.dir.size()))
        expanded.replace(at, 3, run.dir);
    command += expanded;
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " > '" + run.dir + "/output.txt' 2> '" + run.dir + "/errors.txt' < /dev/null";
    int status = std::system(command.c_str());
    // A run stopped by the 60-second limit shows as timeout's own exit code, 124.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = read_all(run.dir + "/errors.txt");
    run.output = read_all(run.dir + "/output.txt") + run.errors;
    return run;
}

}  // namespace

ProgramRun run_headless(const std::string& script, const std::vector<std::string>& args,
                        const std::string& environment) {
    return run_program(environment, "--headless --script 'DIR/script.txt' --dump-dir 'DIR'", script, args);
}

int run_headless_signalled(const std::string& script, int signal, int delay_ms) {
    const std::string dir = new_run_folder();
    const std::string script_path = dir + "/script.txt";
    std::ofstream(script_path) << script;
    // Forked directly, without shell or timeout, so that the signal reaches the program itself.
    const pid_t child = fork();
    if (child == 0) {
        setenv("PLEXO2_HOME", dir.c_str(), 1);
        execl(PLEXO2_EXECUTABLE, PLEXO2_EXECUTABLE, "--headless", "--script", script_path.c_str(), "--dump-dir",
              dir.c_str(), static_cast<char*>(nullptr));
        // _exit skips static destructors; a plain exit here would run ~RunFolders in the child and
        // delete the parent's folders.
        _exit(127);
    }
    usleep(delay_ms * 1000);
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProgramRun run_windowed(const std::string& environment) { return run_program(environment, "", "", {}); }

ProgramRun run_with_options(const std::string& options) { return run_program("", options, "", {}); }

ProgramRun run_headless_moved(const std::string& script, const std::vector<std::string>& data_files) {
    namespace fs = std::filesystem;
    std::string dir = new_run_folder();
    fs::path program(PLEXO2_EXECUTABLE);
    fs::copy_file(program, fs::path(dir) / "plexo2");
    for (const std::string& name : data_files) fs::copy_file(program.parent_path() / name, fs::path(dir) / name);
    return run_program("", "--headless --script 'DIR/script.txt' --dump-dir 'DIR'", script, {}, dir, dir + "/plexo2");
}

bool read_screen_dump(const ProgramRun& run, const std::string& name, ScreenDump* dump) {
    std::string bmp = read_all(run.dir + "/" + name + ".bmp");
    // 54 bytes of headers, 16 palette entries of 4 bytes, then two pixels to a byte: 153718 bytes.
    if (bmp.size() != 118 + 640 * 480 / 2 || bmp.compare(0, 2, "BM") != 0) return false;
    if (u32(bmp, 18) != 640 || u32(bmp, 22) != 480 || (static_cast<uint8_t>(bmp[28]) != 4)) return false;
    // Palette entries are stored blue, green, red, so 2 - c turns them round.
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) dump->palette[i][c] = static_cast<uint8_t>(bmp[54 + 4 * i + 2 - c]);
    for (int y = 0; y < 480; y++) {
        // Rows are stored bottom first: y = 479 starts at byte 118, y = 0 at 153398.
        size_t row = 118 + static_cast<size_t>(479 - y) * 320;
        for (int x = 0; x < 640; x++) {
            uint8_t pair = static_cast<uint8_t>(bmp[row + x / 2]);
            // The left pixel is the high half: 0xF3 gives 15, then 3.
            dump->pixels[y * 640 + x] = x % 2 ? pair & 0x0F : pair >> 4;
        }
    }
    return true;
}

ScreenDump read_dump(const ProgramRun& run, const std::string& name) {
    // Zeroed, because a failed read leaves it untouched and EXPECT lets the test go on with it.
    ScreenDump dump{};
    EXPECT_TRUE(read_screen_dump(run, name, &dump)) << name;
    return dump;
}
