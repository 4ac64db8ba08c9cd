// The command line of the executable: which host presents the machine, and
// the files to open, in DOS form.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "platform/dos.h"
#include "platform/host.h"

namespace {

// False for a path that is no readable file (a folder, among others).
bool read_text_file(const std::string& path, std::string* text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    try {
        std::ostringstream all;
        all << in.rdbuf();
        *text = all.str();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A host path as the program sees it: absolute paths through the drive map,
// relative ones relative to the current DOS directory.
std::string dos_argument(const std::string& arg) {
    if (!arg.empty() && arg[0] == '/') return dos_path_from_host(arg);
    std::string dos = arg;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

}  // namespace

int host_start(int argc, char** argv, std::vector<std::string>* program_args) {
    host_catch_signals();
    bool headless = false;
    std::string script_path, dump_dir = ".";
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--headless") {
            headless = true;
        } else if ((arg == "--script" || arg == "--dump-dir") && i + 1 < argc) {
            (arg == "--script" ? script_path : dump_dir) = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: plexo2 [--headless [--script FILE] [--dump-dir DIR]] [file ...]\n");
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (headless) {
        std::string text;
        std::vector<ScriptAction> actions;
        std::string error;
        if (!script_path.empty() && !read_text_file(script_path, &text)) {
            std::fprintf(stderr, "plexo2: cannot read the script %s\n", script_path.c_str());
            return 2;
        }
        if (!parse_script(text, &actions, &error)) {
            std::fprintf(stderr, "plexo2: %s\n", error.c_str());
            return 2;
        }
        host = headless_host;
        start_headless_script(std::move(actions), dump_dir);
    } else {
        host = sdl_host;
    }
    const std::string program = host_program_path();
    if (program.empty()) {  // its fonts and icons could not be found
        std::fputs("plexo2: the program's folder lies on no drive (see PLEXO2_DRIVES)\n", stderr);
        return 1;
    }
    program_args->assign(1, program);
    for (const std::string& file : files) {
        std::string dos = dos_argument(file);
        if (dos.empty()) std::fprintf(stderr, "plexo2: %s lies on no drive; it is not opened\n", file.c_str());
        else program_args->push_back(dos);
    }
    return 0;
}
