// The executable: the host presents the machine, then the program runs on it.
#include <string>
#include <vector>

#include "platform/host.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    if (int code = host_start(argc, argv, &args)) return code;
    std::vector<char*> dos_argv;
    for (std::string& arg : args) dos_argv.push_back(arg.data());
    dos_argv.push_back(nullptr);
    start_program(static_cast<int>(args.size()), dos_argv.data());
}
