// plexo2.prf as the preferences dialog writes it, and the dialog's key
// filter on the object-count field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "docs/docs.h"
#include "figure/figure.h"
#include "figure/figure_internal.h"
#include "platform/dos.h"
#include "shell/toolbox/toolbox.h"

namespace {

class PreferencesFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/plexo2_preferences_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        setenv("PLEXO2_HOME", home.c_str(), 1);
        unsetenv("PLEXO2_DRIVES");
        dos_reset();
    }
    void TearDown() override { std::filesystem::remove_all(home); }

    std::string contents() const {
        std::ifstream in(home + "/plexo2.prf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int entries() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(home)) n += entry.is_regular_file();
        return n;
    }

    std::string home;
};

// Every field away from its start value, "máximal" for lengths.
const Preferences chosen = {1000, 0, 1, 10, 4, 3, 3, 0, 0x40, 3, 255};

}  // namespace

TEST_F(PreferencesFile, TheBytesRoundTripInFieldOrderLittleEndian) {
    uint8_t bytes[PREFERENCES_FILE_SIZE];
    preferences_to_bytes(chosen, bytes);
    const uint8_t expected[PREFERENCES_FILE_SIZE] = {0xE8, 3, 0, 1, 10, 0, 4, 0, 3, 0, 3, 0, 0, 0, 0x40, 0, 3, 0};
    for (int i = 0; i < PREFERENCES_FILE_SIZE; i++) EXPECT_EQ(bytes[i], expected[i]) << "offset " << i;
    const Preferences back = preferences_from_bytes(bytes, PREFERENCES_FILE_SIZE);
    uint8_t again[PREFERENCES_FILE_SIZE];
    preferences_to_bytes(back, again);
    EXPECT_TRUE(std::equal(bytes, bytes + PREFERENCES_FILE_SIZE, again));

    ASSERT_TRUE(write_preferences_file(chosen));
    EXPECT_EQ(contents(), std::string(reinterpret_cast<const char*>(expected), PREFERENCES_FILE_SIZE));
    EXPECT_EQ(entries(), 1) << "the temporary file is gone";
}

// The writer's calls in order: create the temporary file, write, close,
// rename. A failure at any of them keeps the old file and leaves nothing
// else behind.
TEST_F(PreferencesFile, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(write_preferences_file(preference_start_values));
    const std::string old = contents();
    for (int call = 1; call <= 4; call++) {
        SCOPED_TRACE(call);
        dos_fail_call(call);
        EXPECT_FALSE(write_preferences_file(chosen));
        dos_fail_call(0);
        EXPECT_EQ(contents(), old);
        EXPECT_EQ(entries(), 1);
    }
}

TEST(PreferencesDialogKeys, OnlyDigitsAndBackspaceReachTheCountField) {
    struct Case {
        uint16_t key;
        int16_t item;
        uint8_t swallowed;
    } cases[] = {
        {'0', 3, 0}, {'9', 3, 0}, {0x0E08, 3, 0}, {'a', 3, 255}, {'-', 3, 255}, {',', 3, 255},
        {0x4B00, 3, 255},  // an arrow key
        {'a', 5, 0},       // keys elsewhere are not the filter's
    };
    for (const Case& c : cases) {
        Event key{};
        key.type = KEY_DOWN;
        key.message = c.key;
        int16_t result = c.item;
        EXPECT_EQ(digit_key_filter(nullptr, &key, &result), c.swallowed) << std::hex << c.key;
    }
    int16_t result = 3;
    EXPECT_EQ(digit_key_filter(nullptr, nullptr, &result), 0) << "idle time";
}
