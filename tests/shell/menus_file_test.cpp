/*
 * Checks that the tool menus survive being written as text and read back. The tests start from the
 * fixture's bar, pass text to read_menus_text or read_menus_file, and judge the outcome through
 * describe_bar, describe_button, the Trash menu and the password functions. The bar, the Trash and
 * the lock are shared state, so a test that reads several texts in a row works on what the
 * previous read left. Two rules run through the cases: tools that an accepted text doesn't place
 * turn up in the Trash, and a refused text changes nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/shell_texts.h"
#include "tests/shell/tool_bar_fixture.h"

namespace {

using MenusFile = ToolBarFixture;

// An empty row becomes a lone carriage return, the blank line that separates blocks; lines({})
// gives the header alone.
std::string lines(std::initializer_list<const char*> rows) {
    std::string out = "Menus PlexoII vers. DOS 1.0\r\r";
    for (const char* row : rows) out += std::string(row) + "\r";
    return out;
}

int16_t trash_items() { return menu_item_count(trash_menu); }

TEST_F(MenusFile, TheStartUpBarWrittenAndReadBackGivesTheSameMenusTrashIncluded) {
    ASSERT_TRUE(insert_menu_item(trash_menu, tool_kinds[KIND_CIR].icon, tool_kinds[KIND_CIR].name, -1, 0));
    // Must come before the snapshot below, so that the bar being compared has the circle in the
    // Trash and no longer on its button.
    remove_menu_item(button(131), 1);  // the circle lives in the Trash now
    const std::string before = describe_bar();
    const std::string text = save_menus_file(0);
    EXPECT_TRUE(text.starts_with("Menus PlexoII vers. DOS 1.0\r\rPointer\r  Rotate\rDilate\r")) << text;
    EXPECT_NE(text.find("\r\rTrash\rCircle\r\r"), std::string::npos);
    const MenusReadResult result = read_menus_text(text);
    ASSERT_TRUE(result.read) << result.reason;
    EXPECT_EQ(describe_bar(), before);
    EXPECT_EQ(save_menus_file(0), text);
    EXPECT_EQ(trash_menu->item_data[0], trash_icons.data() + ICON_BYTES);  // the full icon
}

TEST_F(MenusFile, BlocksAreNumberedByBlankLinesAndLevelsBecomeGaps) {
    // Two leading spaces give Line a gap of 2 and three give Arc a gap of 3. The double blank line
    // after Line makes no empty button, since Circle still gets id 130, and the unknown name is
    // skipped without refusing the text.
    ASSERT_TRUE(read_menus_text(lines({"Pointer", "", "Segment", "  Line", "", "", "Circle", "Unknown tool", "   Arc",
                                       "", "Trash"}))
                    .read);
    EXPECT_EQ(describe_button(128), "128@3+0: Pointer");
    EXPECT_EQ(describe_button(129), "129@27+0: Segment Line+2");
    EXPECT_EQ(describe_button(130), "130@51+0: Circle Arc+3");
    EXPECT_EQ(button(131), nullptr);
}

TEST_F(MenusFile, UnplacedToolsGoToTheTrashWithOrWithoutATrashLine) {
    for (bool trash_line : {false, true}) {
        SCOPED_TRACE(trash_line);
        std::string text = lines({"Pointer", "Point", ""});
        if (trash_line) text += "Trash\rCircle\r\r";
        ASSERT_TRUE(read_menus_text(text).read);
        const int16_t items = trash_items();
        ASSERT_GT(items, 10);
        // The kinds first (the regular point has no place), then the attribute tools.
        const std::string first = name_of(trash_menu->item_texts[1]);
        EXPECT_EQ(first, trash_line ? "Circle" : "Point on Object");
        EXPECT_EQ(name_of(trash_menu->item_texts[items]), "Define Macro");
        int kinds = 0, attributes = 0;
        // Starts at 1 because entry 0 is the menu's own title. Each name is looked up in both
        // tables, so the two sums show how many kinds and how many attribute tools landed here.
        for (int16_t n = 1; n <= items; n++) {
            kinds += find_tool_by_name(trash_menu->item_texts[n], 0) != nullptr;
            attributes += find_attribute_tool_by_name(trash_menu->item_texts[n], 0) > 0;
        }
        EXPECT_EQ(kinds, KIND_COUNT - 2);  // all but the point on the bar and the regular point
        // The one missing is Pointer, which the text put on the bar. The totals are the same with
        // and without a Trash line, so a Circle named there is not added a second time.
        EXPECT_EQ(attributes, ATTRIBUTE_TOOL_COUNT - 1);
    }
}

TEST_F(MenusFile, BlocksBeyondTheBarsRoomLeaveTheirToolsToTheTrash) {
    std::string text = "Menus PlexoII vers. DOS 1.0\r\r";
    int blocks = 0;
    for (int16_t row = 0; row < KIND_COUNT; row++)
        if (tool_kinds[row].english_name) {
            // One block per tool asks for one button per tool, more than the bar can hold.
            text += std::string(tool_kinds[row].english_name) + "\r\r";
            blocks++;
        }
    ASSERT_TRUE(read_menus_text(text).read);
    int16_t buttons = 0;
    const Menu* last = nullptr;
    for (; tool_menu_list[buttons]; buttons++) last = tool_menu_list[buttons];
    // Proves that the bar did run out of room; otherwise the checks below would say nothing about
    // the overflow.
    EXPECT_LT(buttons, blocks);
    EXPECT_LE(last->origin_x + menu_metrics.button_pitch, trash_menu->origin_x);
    EXPECT_EQ(last->id, 128 + buttons - 1);
    // Each button took one kind, so the kinds left over are blocks minus buttons: 30 blocks on 25
    // buttons would leave 5. No attribute tool was named, so the whole set of them is added.
    EXPECT_EQ(trash_items(), blocks - buttons + ATTRIBUTE_TOOL_COUNT);
}

TEST_F(MenusFile, ARefusedTextLeavesTheBarTheTrashAndTheLockAsTheyWere) {
    ASSERT_TRUE(set_menu_password("llave"));
    const std::string hash = menu_password_hash();
    const std::string before = describe_bar();
    const Menu* kept_trash = trash_menu;
    const std::string start = lines({"Pointer", "Point"});
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut in the middle of a line", start.substr(0, start.size() - 3)},
        {"no tool it knows", lines({"Foo", "", "Bar", "", "Trash"})},
        {"bytes of no text", lines({"Pointer"}) + std::string("\x01\x02\xff", 3) + "\r"},
        {"a name past any tool's", lines({std::string(200, 'x').c_str()})},
        {"a password line of ten characters", lines({"Password: 0123456789", "", "Pointer", ""})},
        {"a password hash that is not one", lines({"Password: $argon2id$garbage", "", "Pointer", ""})},
        {"macros without their end", lines({"Used macro", "", "Pointer", ""})},
        {"a password line cut short", "Menus PlexoII vers. DOS 1.0\r\rPassword: $argon2id"},
        {"a macro line cut short", "Menus PlexoII vers. DOS 1.0\r\rUsed macro"},
        {"nothing after the header", lines({})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MenusReadResult result = read_menus_text(c.text);
        EXPECT_FALSE(result.read);
        EXPECT_NE(result.reason, nullptr);
        EXPECT_EQ(describe_bar(), before);
        // Compares the pointer, not the contents: a refused read must keep the same Trash record,
        // as other code may be holding it.
        EXPECT_EQ(trash_menu, kept_trash);
        EXPECT_EQ(menu_password_hash(), hash);
    }
    EXPECT_FALSE(read_menus_text("Figure PlexoII vers. DOS 1.0\r\rPointer\r").read);
}

// The other edition's files end their macros with "Toolbar description:";
// in this edition's files that line is no end of the section.
TEST_F(MenusFile, TheOtherEditionsMacroSectionEndsAtItsOwnWord) {
    // No header here, because read_menus_file is given the body directly; its last argument, 0 or
    // 255, selects the edition whose rules apply.
    const std::string body = "Used macro\r\rM\r\rToolbar description:\r\rPointer\rPoint\r\r";
    const MenusReadResult ours = read_menus_file(body.data(), static_cast<int32_t>(body.size()), 0);
    EXPECT_FALSE(ours.read);
    EXPECT_STREQ(ours.reason, menus_file_texts[MenusFileText::MACROS_UNENDED]);
    ASSERT_TRUE(read_menus_file(body.data(), static_cast<int32_t>(body.size()), 255).read);
    EXPECT_EQ(describe_button(128), "128@3+0: Pointer Point");
}

TEST_F(MenusFile, LinesEndedByLineFeedsReadAsCarriageReturns) {
    // The carriage return and line feed after Pointer must count as one line end. Taken as two
    // they would make a blank line, and Point would start a button of its own.
    ASSERT_TRUE(read_menus_text("Menus PlexoII vers. DOS 1.0\n\nPointer\r\nPoint\n\nSegment\n").read);
    EXPECT_EQ(describe_button(128), "128@3+0: Pointer Point");
    EXPECT_EQ(describe_button(129), "129@27+0: Segment");
}

// ------------------------------------------------------------ the password

TEST_F(MenusFile, TheLockIsWrittenAsAHashThatVerifiesAndNoFileHoldsTheWord) {
    ASSERT_TRUE(set_menu_password("clave8ch"));
    EXPECT_TRUE(check_menu_password("clave8ch"));
    EXPECT_FALSE(check_menu_password("clave8cH"));
    EXPECT_FALSE(check_menu_password(""));
    const std::string text = save_menus_file(0);
    EXPECT_EQ(text.find("clave8ch"), std::string::npos);
    const size_t line = text.find("\r\rPassword: $argon2id$");
    ASSERT_NE(line, std::string::npos) << text;

    // Without the lock cleared first, the check after reading would pass even if the file's
    // password line were ignored.
    clear_menu_password();
    EXPECT_FALSE(check_menu_password("clave8ch"));
    ASSERT_TRUE(read_menus_text(text).read);
    EXPECT_TRUE(check_menu_password("clave8ch"));
    EXPECT_FALSE(check_menu_password("otra"));

    ASSERT_TRUE(set_menu_password(""));  // an empty word removes the lock
    EXPECT_FALSE(menu_password_set());
    EXPECT_EQ(save_menus_file(0).find("Password:"), std::string::npos);
}

TEST_F(MenusFile, AnOldClearPasswordIsReadHashedAndWrittenAsTheHash) {
    // The second word has nine characters and is accepted, while the ten-character one among the
    // refused texts is not.
    for (const char* word : {"secreto", "nueve9999"}) {
        SCOPED_TRACE(word);
        // Removes the lock left by the previous word, so that the check can only succeed through
        // the line just read.
        clear_menu_password();
        // The three spaces after the colon are not part of the password: the bare word must
        // verify.
        ASSERT_TRUE(read_menus_text(lines({(std::string("Password:   ") + word).c_str(), "", "Pointer", ""})).read);
        EXPECT_TRUE(check_menu_password(word));
        const std::string text = save_menus_file(0);
        EXPECT_EQ(text.find(word), std::string::npos);
        EXPECT_NE(text.find("Password: $argon2id$"), std::string::npos);
    }
}

TEST_F(MenusFile, AFileWithoutAPasswordLineLeavesTheLockAsItWas) {
    ASSERT_TRUE(set_menu_password("abc"));
    // Reading rebuilds the bar but must not treat the absent line as an empty password, which
    // would remove the lock.
    ASSERT_TRUE(read_menus_text(lines({"Pointer", ""})).read);
    EXPECT_TRUE(check_menu_password("abc"));
}

}  // namespace
