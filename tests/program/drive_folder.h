// A test whose runs see drive D: as a temporary folder of its own (C: is the
// root), removed at the end: for the files the program saves and opens.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class DriveFolderRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = "/tmp/plexo2-drive-XXXXXX";
        folder = mkdtemp(pattern.data());
        drives = "PLEXO2_DRIVES='C=/;D=" + folder + "' ";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The file's bytes; empty when it is missing.
    std::string read(const std::string& name) const {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    std::string folder;  // drive D:
    std::string drives;  // the environment that maps the drives, for run_program
};
