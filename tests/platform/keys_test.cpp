/*
 * Checks the translation of key names to BIOS key codes, the conversion between UTF-8 and code
 * page 437, and the BIOS keyboard buffer. The first two are tested by plain calls, while the
 * buffer is shared state that its test empties before use.
 */
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/keys.h"

namespace {

struct KeyCase {
    const char* text;
    uint16_t code;
    uint16_t flags;
};

TEST(Keys, ScriptKeysGiveBiosCodesAndHeldFlags) {
    // The high byte is the scan code and the low byte the character, 0 for keys such as the
    // arrows: 0x1E61 is scan 0x1E with 'a'. "A" and "Shift+a" share a code, but only the second
    // reports a held flag.
    const KeyCase cases[] = {
        {"a", 0x1E61, 0},
        {"A", 0x1E41, 0},
        {"1", 0x0231, 0},
        {" ", 0x3920, 0},
        {"+", 0x0D2B, 0},
        {"Enter", 0x1C0D, 0},
        {"esc", 0x011B, 0},
        {"Tab", 0x0F09, 0},
        {"Backspace", 0x0E08, 0},
        {"Delete", 0x5300, 0},
        {"Left", 0x4B00, 0},
        {"Down", 0x5000, 0},
        {"F1", 0x3B00, 0},
        {"F3", 0x3D00, 0},
        {"F10", 0x4400, 0},
        {"Ctrl+N", 0x310E, KB_CTRL},
        {"Ctrl+a", 0x1E01, KB_CTRL},
        {"Alt+A", 0x1E00, KB_ALT},
        {"Alt+1", 0x7800, KB_ALT},
        {"Shift+Tab", 0x0F00, KB_LEFT_SHIFT},
        {"Shift+a", 0x1E41, KB_LEFT_SHIFT},
        {"Ctrl+Backspace", 0x0E7F, KB_CTRL},
        {"Ctrl+Left", 0x4B00, KB_CTRL},
        {"0x1C0D", 0x1C0D, 0},
        {"ñ", 0x00A4, 0},
    };
    for (const KeyCase& c : cases) {
        uint16_t code = 0, flags = 0;
        ASSERT_TRUE(parse_key(c.text, &code, &flags)) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(flags, c.flags) << c.text;
    }
}

TEST(Keys, UnknownKeysAreRefused) {
    uint16_t code, flags;
    // 0x12345 does not fit in 16 bits.
    for (const char* text : {"Bogus", "0x12345", "0xZZ", "ab", "€"}) EXPECT_FALSE(parse_key(text, &code, &flags)) << text;
}

TEST(Keys, Cp437RoundTripsTheSpanishTextsAndDropsTheRest) {
    std::string text = "¡Ñandú! ¿Qué? ° ² ÷ ∞ √ π ⌐";
    std::string cp = cp437_from_utf8(text);
    // Without the cast, a signed char would compare as a negative number.
    EXPECT_EQ(static_cast<uint8_t>(cp[0]), 0xAD);  // ¡
    EXPECT_EQ(static_cast<uint8_t>(cp[1]), 0xA5);  // Ñ
    EXPECT_EQ(utf8_from_cp437(cp), text);
    EXPECT_EQ(cp437_from_utf8("a€b"), "ab");
    EXPECT_EQ(cp437_from_unicode(U'∞'), 0xEC);
    EXPECT_EQ(cp437_from_unicode(U'⌐'), 0xA9);
}

TEST(BiosKeyboard, BufferHoldsFifteenKeysAndPeekLeavesThem) {
    bios_clear_keyboard();
    // Codes 0x1E61 to 0x1E6F fit; the last five pushes are dropped.
    for (int i = 0; i < 20; i++) bios_key_push(static_cast<uint16_t>(0x1E61 + i));
    uint16_t code = 0;
    ASSERT_TRUE(bios_key_peek(&code));
    EXPECT_EQ(code, 0x1E61);
    int taken = 0;
    while (bios_key_peek(&code)) {
        EXPECT_EQ(bios_key_read(), 0x1E61 + taken);
        taken++;
    }
    EXPECT_EQ(taken, 15);
}

}  // namespace
