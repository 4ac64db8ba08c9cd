// Every include of the program's sources against the table of allowed
// arrows in layers.txt: a source may include its own folder and the folders
// its line lists; an include that points up or across is reported with the
// file and line that wrote it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// folder -> the folders it may include besides itself.
using LayerTable = std::map<std::string, std::vector<std::string>>;

LayerTable parse_layer_table(std::istream& in) {
    LayerTable table;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream words(line.substr(0, colon));
        std::string folder;
        words >> folder;
        std::istringstream allowed(line.substr(colon + 1));
        std::vector<std::string>& list = table[folder];
        for (std::string f; allowed >> f;) list.push_back(f);
    }
    return table;
}

// The table's folder that holds a path (the longest that is a prefix), or ""
// when none does.
std::string folder_of(const LayerTable& table, const std::string& path) {
    std::string best;
    for (const auto& [folder, allowed] : table)
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    return best;
}

// "file:line: ..." for each include of `text` (the source at `path`) that
// the table forbids or that does not name its folder from the root.
std::vector<std::string> check_includes(const LayerTable& table, const std::string& path, std::istream& text,
                                        const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> faults;
    const std::string from = folder_of(table, path);
    if (from.empty()) return faults;
    const std::vector<std::string>& allowed = table.at(from);
    std::string line;
    for (int n = 1; std::getline(text, line); n++) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        const std::string where = path + ":" + std::to_string(n) + ": ";
        if (!root.empty() && !fs::exists(root / target)) {
            faults.push_back(where + "includes \"" + target + "\", which does not name its folder from the root");
            continue;
        }
        const std::string to = folder_of(table, target);
        if (to.empty() || to == from) continue;
        if (std::find(allowed.begin(), allowed.end(), to) == allowed.end())
            faults.push_back(where + "includes \"" + target + "\": " + from + "/ may not include " + to + "/");
    }
    return faults;
}

TEST(Layers, TheTableReportsAnUpwardIncludeWithItsFileAndLine) {
    std::istringstream table_text(
        "# comment\n"
        "platform:\n"
        "shell/toolbox: platform\n"
        "figure: platform shell/toolbox   # the model\n"
        "view: platform shell/toolbox figure\n");
    const LayerTable table = parse_layer_table(table_text);
    ASSERT_EQ(table.size(), 4u);

    std::istringstream figure_source(
        "// the model\n"
        "#include \"figure/figure.h\"\n"
        "#include \"shell/toolbox/ports.h\"\n"
        "#include \"view/view.h\"\n");
    const std::vector<std::string> faults = check_includes(table, "figure/store.cpp", figure_source, {});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "figure/store.cpp:4: includes \"view/view.h\": figure/ may not include view/");

    // The toolbox is its own folder under shell/: the longest prefix decides.
    std::istringstream toolbox_source("#include \"figure/figure.h\"\n");
    EXPECT_EQ(check_includes(table, "shell/toolbox/events.cpp", toolbox_source, {}).size(), 1u);

    // Folders the table does not name (tests, bench) are not checked.
    std::istringstream test_source("#include \"view/view.h\"\n");
    EXPECT_TRUE(check_includes(table, "tests/figure/store_test.cpp", test_source, {}).empty());
}

TEST(Layers, NoSourceIncludesUpOrAcross) {
    const fs::path root = PLEXO2_SOURCE_DIR;
    std::ifstream table_file(root / "layers.txt");
    ASSERT_TRUE(table_file) << "layers.txt is missing";
    const LayerTable table = parse_layer_table(table_file);
    std::vector<std::string> faults;
    for (const auto& [folder, allowed] : table) {
        for (const fs::directory_entry& e : fs::directory_iterator(root / folder)) {
            const std::string ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string path = fs::relative(e.path(), root).generic_string();
            if (folder_of(table, path) != folder) continue;
            std::ifstream text(e.path());
            for (std::string& f : check_includes(table, path, text, root)) faults.push_back(std::move(f));
        }
    }
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " includes break the layers:\n" << all;
}

}  // namespace
