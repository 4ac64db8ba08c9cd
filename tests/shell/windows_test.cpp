/*
 * Opens windows on a headless screen and checks what the window functions leave behind in the
 * pixels, the window records and the queue of waiting updates. Each test starts from a white
 * screen and an emptied event queue, then opens windows in back-to-front order. Screen checks read
 * device colours back from the video memory, while update checks drain the queue and compare
 * window ids, so the order of the updates is tested along with their number. Drags and control
 * tracking block until the button comes up, so their mouse input is queued or scripted before the
 * call. Because windows, ports and queue are global state, tests that loop over cases dispose
 * their windows before the next case.
 */
#include <gtest/gtest.h>

#include "shell/toolbox/toolbox_internal.h"
#include "tests/support/program_screen.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/bgi.h"
#include "platform/dos.h"
#include "platform/extender.h"
#include "platform/host.h"
#include "platform/mouse_driver.h"
#include "platform/vga.h"
#include "shell/menu_bar.h"
#include "shell/shell.h"
#include "shell/toolbox/toolbox.h"
#include "view/view.h"
#include "shell/toolbox/windows.h"


// Rect comparisons for the expectations (this file only).
static bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Lets a failed expectation print the rectangle's edges. Like the comparison above, it stands
// outside the unnamed namespace so that GoogleTest's templates can find it by argument-dependent
// lookup.
static std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

// These are the values read back from the screen. The drawing calls take logical numbers instead,
// so a fill with 3 is expected to read back as RED, 12.
constexpr uint8_t BLACK = 0;  // device colours
constexpr uint8_t WHITE = 15;
constexpr uint8_t GREY = 7;   // logical 12
constexpr uint8_t RED = 12;   // logical 3

// The program's white screen with the raster engine, the mouse and the
// program's own fonts; no windows.
class WindowScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(set_up_white_screen());
        ASSERT_TRUE(load_program_fonts());
        init_mouse();
        headless_set_ticks(1000);
        // Anything left waiting would be counted by the tests that compare the update or mouse
        // queue with an exact content.
        flush_events(EVERY_EVENT);
    }

    // The content rectangle is in screen coordinates; the kind decides how far the frame reaches
    // beyond it. A window opened later lies in front of those opened before.
    static Window* open(Rect content, uint8_t kind) {
        Window* w = new_window(content, kind);
        EXPECT_NE(w, nullptr);
        show_window(w);
        return w;
    }
    // The ids of the waiting updates, in queue order; the queue is emptied.
    static std::vector<int32_t> take_updates() {
        // An update event carries its window's id in `message`, so a result can be compared with
        // ids() even after other windows have gone. Events of other types stay in the queue.
        std::vector<int32_t> ids;
        Event e;
        while (update_queue_count() > 0 && get_next_event(UPDATE_EVENTS, &e)) ids.push_back(e.message);
        return ids;
    }
    // Reads the ids from the records, so the windows given must still exist. For a disposed window
    // the id has to be saved beforehand.
    static std::vector<int32_t> ids(std::initializer_list<const Window*> windows) {
        std::vector<int32_t> out;
        for (const Window* w : windows) out.push_back(w->id);
        return out;
    }
    // Every pixel of the screen rectangle [left, right) x [top, bottom) is `colour`.
    static ::testing::AssertionResult all_pixels(int left, int top, int right, int bottom, uint8_t colour) {
        // Stops at the first wrong pixel and reports its place and value. An empty rectangle
        // succeeds.
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                if (vga_pixel(x, y) != colour)
                    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << int{vga_pixel(x, y)};
        return ::testing::AssertionSuccess();
    }
    // Plays the script (ticks from now) until the code under test returns;
    // a last pointer move far ahead leaves room for the polls after the release.
    static void play(std::vector<ScriptAction> actions) {
        // The script must hold at least one action, since the last one is copied. A release at
        // tick 4, for example, is followed by a move to the same point at tick 1004.
        ScriptAction last = actions.back();
        last.kind = ScriptAction::Kind::move;
        last.when += 1000;
        actions.push_back(last);
        // If the code under test is still polling when the script ends, the whole test process
        // exits with status 1 instead of waiting forever for input that will not come.
        start_headless_script(std::move(actions), "/tmp", [] {
            std::fputs("script ran out\n", stderr);
            std::_Exit(1);
        });
    }
    static ScriptAction action(int32_t when, ScriptAction::Kind kind, int16_t x, int16_t y) {
        ScriptAction a{};
        a.when = when;
        a.kind = kind;
        a.x = x;
        a.y = y;
        return a;
    }
    // The pointer moves before the button goes down, so the press is made at the new place. The
    // button stays down until a script or the test releases it.
    static void press_at(int16_t x, int16_t y) {
        mouse_driver_move(x, y);
        mouse_driver_set_button(0, true);
    }
};

// ------------------------------------------------------------- hit tests

TEST_F(WindowScreen, EachPartAnswersUpToItsEdges) {
    // The edges tested are inclusive: the document frame ends at x 301, which still hits, while
    // 302 misses. Its close box answers from (106, 85) to (117, 96), the palette's smaller one
    // from (404, 288) to (413, 297). The first window reaches up under the menu bar, which wins
    // down to row 19. Frame edges beside and below the content count as content.
    Window* top = open({10, 10, 80, 60}, 2);   // frame (9, 9, 82, 62)
    Window* doc = open({100, 100, 300, 200}, 5);  // frame (99, 81, 301, 201)
    Window* pal = open({400, 300, 500, 400}, 6);  // frame (399, 285, 501, 401)
    struct Case {
        int16_t x, y;
        int16_t part;
        Window* window;
    } cases[] = {
        {50, 19, IN_MENU_BAR, nullptr}, {50, 20, IN_CONTENT, top},  {83, 30, IN_NO_WINDOW, nullptr},
        // document window: close box, title bar, frame edges
        {110, 90, IN_CLOSE_BOX, doc},   {125, 90, IN_TITLE_BAR, doc}, {106, 85, IN_CLOSE_BOX, doc},
        {105, 85, IN_TITLE_BAR, doc},   {117, 96, IN_CLOSE_BOX, doc}, {118, 96, IN_TITLE_BAR, doc},
        {110, 97, IN_TITLE_BAR, doc},   {150, 81, IN_TITLE_BAR, doc}, {150, 80, IN_NO_WINDOW, nullptr},
        {150, 99, IN_TITLE_BAR, doc},   {150, 100, IN_CONTENT, doc},  {99, 150, IN_CONTENT, doc},
        {301, 150, IN_CONTENT, doc},    {302, 150, IN_NO_WINDOW, nullptr}, {150, 201, IN_CONTENT, doc},
        {150, 202, IN_NO_WINDOW, nullptr}, {301, 81, IN_TITLE_BAR, doc},
        // palette window
        {408, 292, IN_CLOSE_BOX, pal},  {425, 292, IN_TITLE_BAR, pal}, {404, 288, IN_CLOSE_BOX, pal},
        {403, 288, IN_TITLE_BAR, pal},  {413, 297, IN_CLOSE_BOX, pal}, {414, 297, IN_TITLE_BAR, pal},
        {408, 298, IN_TITLE_BAR, pal},  {450, 299, IN_TITLE_BAR, pal}, {450, 300, IN_CONTENT, pal},
        {399, 401, IN_CONTENT, pal},    {450, 402, IN_NO_WINDOW, nullptr},
    };
    for (const Case& c : cases) {
        // A pointer that is neither null nor a window shows that find_window writes the result
        // even when it finds nothing. It is compared but never followed.
        Window* found = reinterpret_cast<Window*>(1);
        EXPECT_EQ(find_window({c.x, c.y}, &found), c.part) << c.x << ", " << c.y;
        EXPECT_EQ(found, c.window) << c.x << ", " << c.y;
    }
}

// The point (200, 175) lies in the content of both windows, so the answer depends on their order
// alone.
TEST_F(WindowScreen, TheFrontWindowWinsWhereWindowsOverlap) {
    Window* back = open({100, 100, 300, 200}, 5);
    Window* front = open({150, 150, 350, 250}, 2);
    Window* found = nullptr;
    EXPECT_EQ(find_window({200, 175}, &found), IN_CONTENT);
    EXPECT_EQ(found, front);
    EXPECT_EQ(find_window({120, 90}, &found), IN_TITLE_BAR);  // only the back one is there
    EXPECT_EQ(found, back);
}

// ----------------------------------------------------- records and frames

TEST_F(WindowScreen, FrameRectanglesFollowTheKind) {
    // Every case has the same content, so the differences are the frame's. Kind 5 reaches 19 rows
    // above the content and kind 6 reaches 15; kinds 2 and 3 add 2 and 3 pixels at the right and
    // bottom; kind 4 adds 5 on all sides.
    struct Case {
        uint8_t kind;
        Rect frame;
    } cases[] = {
        {1, {99, 99, 301, 201}},  {2, {99, 99, 302, 202}},  {3, {99, 99, 303, 203}}, {4, {95, 95, 305, 205}},
        {5, {99, 81, 301, 201}},  {6, {99, 85, 301, 201}},  {9, {99, 99, 301, 201}},
    };
    for (const Case& c : cases) {
        Window* w = new_window({100, 100, 300, 200}, c.kind);
        EXPECT_EQ(w->frame_rect, c.frame) << int{c.kind};
        // The port's bounds are the 640 by 480 screen seen from the content's top-left corner: 0 -
        // 100 = -100, 640 - 100 = 540 and 480 - 100 = 380.
        EXPECT_EQ(w->port.bounds, (Rect{-100, -100, 540, 380}));
        EXPECT_EQ(w->port.port_rect, (Rect{0, 0, 200, 100}));
        show_window(w);
        EXPECT_EQ(w->frame_rect, c.frame) << int{c.kind};
        EXPECT_EQ(w->visible, 255);
        dispose_window(w);
    }
}

// An event may outlive its window and names it by id. Were ids reused, such an event would reach a
// newer window; the second window is made after the first is freed to give reuse its chance.
TEST_F(WindowScreen, IdsAreNeverReused) {
    Window* a = new_window({10, 30, 20, 40}, 2);
    int32_t first = a->id;
    dispose_window(a);
    Window* b = new_window({10, 30, 20, 40}, 2);
    EXPECT_GT(b->id, first);
    EXPECT_EQ(window_from_id(first), nullptr);
    EXPECT_EQ(window_from_id(b->id), b);
    EXPECT_EQ(window_from_id(0), nullptr);
}

// The shadow of kind 2 starts 4 pixels in from the content's corner: the row below runs from x 104
// and the column at the right from y 104, while (103, 151) and (201, 103) stay white. Frame
// rectangles exclude their right and bottom, so (202, 152) is already outside.
TEST_F(WindowScreen, ShadowAndDialogFramesDrawTheirLines) {
    open({100, 100, 200, 150}, 2);  // L 100, T 100, R 200, B 150
    EXPECT_EQ(vga_pixel(99, 99), BLACK);
    EXPECT_EQ(vga_pixel(200, 120), BLACK);  // right edge of the frame at R
    EXPECT_TRUE(all_pixels(100, 100, 200, 150, WHITE));
    EXPECT_EQ(vga_pixel(103, 151), WHITE);
    EXPECT_TRUE(all_pixels(104, 151, 202, 152, BLACK));  // shadow below
    EXPECT_EQ(vga_pixel(201, 103), WHITE);
    EXPECT_TRUE(all_pixels(201, 104, 202, 152, BLACK));  // shadow at the right
    EXPECT_EQ(vga_pixel(202, 152), WHITE);

    open({300, 100, 400, 150}, 3);
    EXPECT_TRUE(all_pixels(304, 152, 403, 153, BLACK));
    EXPECT_TRUE(all_pixels(402, 104, 403, 153, BLACK));
    EXPECT_EQ(vga_pixel(303, 152), WHITE);

    open({100, 300, 200, 350}, 4);
    // Across the left edge at mid height: frames at distance 5, 2 and 1, grey between and inside.
    const uint8_t row[] = {WHITE, BLACK, GREY, GREY, BLACK, BLACK, GREY};
    // The index runs over x 94 to 100: the first is still screen, the second is the outer frame at
    // 100 - 5 = 95, and the last is the first pixel of the content.
    for (int i = 0; i < 7; i++) EXPECT_EQ(vga_pixel(94 + i, 320), row[i]) << 94 + i;
    EXPECT_TRUE(all_pixels(100, 300, 200, 350, GREY));
    EXPECT_EQ(vga_pixel(204, 354), BLACK);
    EXPECT_EQ(vga_pixel(205, 355), WHITE);
}

TEST_F(WindowScreen, DocumentFrameHasStripesCloseBoxAndCentredTitle) {
    Window* w = new_window({100, 100, 300, 200}, 5);
    // The title is set before the window is shown, so the first drawing of the frame already
    // includes it.
    w->title = "Figura";
    show_window(w);
    // Down the column x 250 (right of the title): frame, stripes every other row, frame.
    for (int y = 81; y < 101; y++) {
        // Row 81 is the top of the frame and row 99 the line just above the content. The odd rows
        // from 85 to 95 give six stripes.
        bool black = y == 81 || y == 99 || (y >= 85 && y <= 95 && y % 2 == 1);
        EXPECT_EQ(vga_pixel(250, y), black ? BLACK : WHITE) << y;
    }
    // Along the stripe at T-9: stripe, cleared column, close box, cleared column, stripe.
    struct Pixel {
        int x;
        uint8_t colour;
    } stripe[] = {{99, BLACK}, {100, WHITE}, {101, BLACK}, {105, BLACK}, {106, WHITE}, {107, BLACK},
                  {108, WHITE}, {116, WHITE}, {117, BLACK}, {118, WHITE}, {119, BLACK}, {298, BLACK},
                  {299, WHITE}, {300, BLACK}};
    for (const Pixel& p : stripe) EXPECT_EQ(vga_pixel(p.x, 91), p.colour) << p.x;
    // The drawn box covers x 107 to 117 and y 85 to 95. The area that answers a click is one
    // column wider at the left and one row taller at the bottom.
    EXPECT_TRUE(all_pixels(107, 85, 118, 86, BLACK));  // close box top and bottom
    EXPECT_TRUE(all_pixels(107, 95, 118, 96, BLACK));

    select_font(2, 15);
    // The content spans x 100 to 300, so the title is centred on 200. Halving drops an odd pixel,
    // which is why the check of the right-hand gap starts one pixel further out.
    const int half = text_width("Figura") / 2;
    EXPECT_GT(half, 5);
    EXPECT_TRUE(all_pixels(200 - half - 5, 91, 200 - half, 92, WHITE));  // the gap
    EXPECT_TRUE(all_pixels(200 + half + 1, 91, 200 + half + 5, 92, WHITE));
    EXPECT_EQ(vga_pixel(200 - half - 6, 91), BLACK);
    EXPECT_FALSE(all_pixels(200 - half, 86, 200 + half, 96, WHITE));  // the title's ink
}

TEST_F(WindowScreen, TheDrawingWindowsClipLeavesOutTheShownPalette) {
    drawing_window = open({2, 70, 638, 478}, 5);
    drawing_window->role = ROLE_DRAWING;
    Window* palette = open({300, 200, 400, 260}, 6);  // frame (299, 185, 401, 261)
    palette->floating = 255;
    // The shown state comes first because the second pass draws red across the palette's place;
    // that red would still be there if the order were turned round. The flag is set directly, so
    // nothing is erased or queued between the passes.
    for (uint8_t shown : {255, 0}) {
        palette->visible = shown;
        set_port(&drawing_window->port);
        // Local coordinates count from the content's corner at (2, 70): 98 + 2 = 100, 150 + 70 =
        // 220 and 598 + 2 = 600.
        draw_raster_rect(RECT_HLINE, COORD_LOCAL, 98, 150, 598, 151, 3);  // screen row 220, x 100..599
        EXPECT_TRUE(all_pixels(100, 220, 299, 221, RED));
        EXPECT_EQ(static_cast<bool>(all_pixels(299, 220, 401, 221, RED)), !shown);
        EXPECT_TRUE(all_pixels(401, 220, 600, 221, RED));
    }
}

// ------------------------------------------------------ list and updates

TEST_F(WindowScreen, NewWindowsGoBehindThePaletteAndFrontWindowSkipsIt) {
    // The list runs from front to back. These windows are never shown, yet front_window still
    // returns them, so being in the list is enough here. The palette gets its role after it is
    // made, and the dialog made next goes in behind it.
    Window* back = new_window({10, 30, 50, 60}, 2);
    EXPECT_EQ(front_window(), back);
    Window* palette = new_window({100, 100, 200, 200}, 6);
    palette->role = ROLE_PALETTE;
    EXPECT_EQ(window_list, palette);
    EXPECT_EQ(front_window(), back);
    Window* dialog = new_window({300, 300, 400, 400}, 4);
    EXPECT_EQ(window_list, palette);
    EXPECT_EQ(palette->next, dialog);
    EXPECT_EQ(dialog->next, back);
    EXPECT_EQ(front_window(), dialog);
    dispose_window(dialog);
    dispose_window(back);
    EXPECT_EQ(front_window(), nullptr);  // the palette alone
}

TEST_F(WindowScreen, HideAndDisposeUpdateOnlyTheOverlappedWindows) {
    // The frame of `mid` is (95, 115, 355, 145): it overlaps `big` and `cross` but stays clear of
    // `far`, which must therefore get no update.
    Window* big = open({50, 50, 400, 300}, 5);
    Window* cross = open({200, 20, 220, 460}, 2);  // crosses `mid` like a plus sign
    Window* far = open({500, 350, 600, 450}, 2);
    Window* mid = open({100, 120, 350, 140}, 4);
    EXPECT_EQ(update_queue_count(), 0);  // showing posts nothing

    hide_window(mid);
    EXPECT_EQ(take_updates(), ids({big, cross}));  // back to front
    // This is the part of the uncovered place left of `cross`, whose frame begins at x 199.
    EXPECT_TRUE(all_pixels(95, 115, 199, 145, WHITE));
    hide_window(mid);
    EXPECT_EQ(update_queue_count(), 0);

    show_window(mid);
    palette_window = mid;
    set_port(&mid->port);
    // Updates are left waiting on purpose before the disposal. The one for `mid` must vanish,
    // `big` must be listed once although it is both waiting and uncovered, and `cross` is added.
    post_update_event(far);
    post_update_event(mid);
    post_update_event(big);
    // Saved now because the record is gone after dispose_window. For the same reason the palette
    // and current port globals must stop pointing into it.
    const int32_t mid_id = mid->id;
    dispose_window(mid);
    EXPECT_EQ(palette_window, nullptr);
    EXPECT_EQ(current_port, &screen_port);
    EXPECT_EQ(window_from_id(mid_id), nullptr);
    EXPECT_EQ(take_updates(), ids({far, big, cross}));  // none for the freed window

    Event stale{};
    stale.type = UPDATE_EVENT;
    stale.message = mid_id;
    handle_redraw_event(stale);  // names no window any more: ignored
}

// ----------------------------------------------------------------- moves

TEST_F(WindowScreen, MovingCarriesThePictureAndUpdatesWhatItUncovered) {
    Window* under = open({20, 200, 620, 460}, 2);
    Window* w = open({100, 60, 200, 120}, 2);  // frame (99, 59, 202, 122)
    // The red block marks the picture 20 pixels right of and below the content's corner. After the
    // move to (300, 260) it must be found at (320, 280), copied and not redrawn, as nothing here
    // handles updates.
    fill_rect(COORD_SCREEN, {120, 80, 140, 90}, 3);
    move_window(w, 300, 260);  // the content's top-left goes there
    EXPECT_EQ(w->frame_rect, (Rect{299, 259, 402, 322}));
    EXPECT_EQ(w->port.bounds.left, -300);
    EXPECT_EQ(w->port.bounds.top, -260);
    EXPECT_TRUE(all_pixels(320, 280, 340, 290, RED));
    EXPECT_EQ(vga_pixel(299, 259), BLACK);
    EXPECT_TRUE(all_pixels(99, 59, 202, 122, WHITE));
    EXPECT_EQ(take_updates(), std::vector<int32_t>{});  // the old place overlapped nothing

    move_window(w, 300, 100);  // from over `under` to a place above it
    EXPECT_TRUE(all_pixels(320, 120, 340, 130, RED));
    EXPECT_TRUE(all_pixels(320, 280, 340, 290, WHITE));
    EXPECT_EQ(take_updates(), ids({under}));

    move_window(w, 300, 100);  // no distance: nothing at all
    EXPECT_EQ(update_queue_count(), 0);
}

// When the picture cannot be kept in memory the window still moves, but both its old and new
// places are left white, without even a frame. Its own update then joins that of the window it
// uncovered.
TEST_F(WindowScreen, WithoutMemoryAMoveFallsBackToUpdates) {
    Window* under = open({20, 200, 620, 460}, 2);
    Window* w = open({100, 220, 200, 280}, 2);
    fill_rect(COORD_SCREEN, {120, 240, 140, 250}, 3);
    extender_fail_all_allocations(true);
    move_window(w, 300, 100);
    // Allocation is restored before the checks, so that only the move itself runs without memory.
    extender_fail_all_allocations(false);
    EXPECT_EQ(w->frame_rect, (Rect{299, 99, 402, 162}));
    EXPECT_TRUE(all_pixels(299, 99, 402, 162, WHITE));  // drawn by its owner later
    EXPECT_TRUE(all_pixels(99, 219, 202, 282, WHITE));
    EXPECT_EQ(take_updates(), ids({under, w}));
}

// After the move, the point (320, 280) lies in both windows. The updates come back to front, so
// `front` is drawn last.
TEST_F(WindowScreen, AMoveUnderAWindowInFrontIsRedrawnByUpdates) {
    Window* w = open({100, 60, 200, 120}, 2);
    Window* front = open({280, 250, 360, 300}, 4);
    move_window(w, 300, 260);  // the new place is partly under `front`
    EXPECT_EQ(vga_pixel(320, 280), GREY);  // the front window was not painted over
    EXPECT_EQ(take_updates(), ids({w, front}));  // the front one is redrawn after
}

// The window starts at 100 by 60. Losing size in either direction counts as shrinking, so 300 by
// 40 also updates the window underneath although it grows wider. An unchanged size queues nothing.
TEST_F(WindowScreen, ShrinkingUpdatesTheUncoveredWindowsGrowingOnlyItself) {
    struct Case {
        int16_t width, height;
        bool shrinks;
    } cases[] = {{150, 100, false}, {100, 60, false}, {80, 60, true}, {300, 40, true}};
    for (const Case& c : cases) {
        Window* under = open({50, 50, 500, 400}, 2);
        Window* w = open({100, 100, 200, 160}, 2);
        size_window(w, c.width, c.height);
        EXPECT_EQ(w->port.port_rect, (Rect{0, 0, c.width, c.height})) << c.width;
        EXPECT_EQ(w->frame_rect, (Rect{99, 99, static_cast<int16_t>(102 + c.width), static_cast<int16_t>(102 + c.height)}));
        if (c.width == 100 && c.height == 60) EXPECT_EQ(take_updates(), std::vector<int32_t>{});
        else if (c.shrinks) EXPECT_EQ(take_updates(), ids({under, w})) << c.width;
        else EXPECT_EQ(take_updates(), ids({w})) << c.width;
        // The column one past the right edge line belongs to the shadow, which starts at row 104.
        EXPECT_EQ(vga_pixel(100 + c.width + 1, 104), BLACK) << c.width;  // shown again at its new size
        dispose_window(w);
        dispose_window(under);
        // Drops whatever the disposals queued, so the next case sees its own updates alone.
        take_updates();
    }
}

// ------------------------------------------------------------------ drag

TEST_F(WindowScreen, DraggingThePaletteStopsAtTheLimitWithItsSize) {
    // The palette's frame is 102 by 76. Dragged from (350, 190) to (639, 470) it would start at
    // (588, 465); the limit's right and bottom push it back to 500 - 102 = 398 and 400 - 76 = 324.
    // The last case stays inside and moves by the pointer's own 10 and 10.
    struct Case {
        int16_t to_x, to_y;
        Rect frame;
    } cases[] = {
        {639, 470, {398, 324, 500, 400}},  // pushed back from the right and bottom
        {5, 25, {50, 60, 152, 136}},       // from the left and top
        {360, 200, {309, 195, 411, 271}},  // inside: the pointer's distance
    };
    const Rect limit = {50, 60, 500, 400};
    for (const Case& c : cases) {
        Window* under = open({20, 40, 620, 460}, 2);
        Window* palette = open({300, 200, 400, 260}, 6);  // frame (299, 185, 401, 261)
        palette->role = ROLE_PALETTE;
        palette_window = palette;
        fill_rect(COORD_SCREEN, {320, 220, 330, 230}, 3);
        save_restore_screen(2);
        reset_temporary_drawing();
        // The button has to be down before drag_window starts, and the script releases it at tick
        // 4. The stop at (200, 300) on the way must not affect the final place.
        press_at(350, 190);
        play({action(1, ScriptAction::Kind::move, 200, 300), action(2, ScriptAction::Kind::move, c.to_x, c.to_y),
              action(4, ScriptAction::Kind::up, c.to_x, c.to_y)});
        drag_window(palette, {350, 190}, limit);
        stop_headless_script();

        EXPECT_EQ(palette->frame_rect, c.frame);
        const Rect& f = palette->frame_rect;
        // The red block was painted at (320, 220), which is 21 right of and 35 below the frame's
        // corner at (299, 185), and must keep that offset.
        EXPECT_TRUE(all_pixels(f.left + 21, f.top + 35, f.left + 31, f.top + 45, RED));  // the picture came along
        EXPECT_EQ(palette->port.port_rect, (Rect{0, 0, 100, 60}));
        EXPECT_EQ(full_restore, 0);
        EXPECT_EQ(raster.prev_count, 0);  // the outline was taken back
        EXPECT_EQ(raster.temporary, 0);
        EXPECT_EQ(take_updates(), ids({under}));
        dispose_window(palette);
        dispose_window(under);
        flush_events(EVERY_EVENT);
    }
}

// -------------------------------------------------------------- controls

class WindowControls : public WindowScreen {
  protected:
    // Item rectangles are relative to the content, whose corner is at (100, 100) on the screen.
    // The disabled button and the enabled one share a rectangle, with the disabled one first, so a
    // search must pass over it to reach the other.
    void SetUp() override {
        WindowScreen::SetUp();
        dialog_window = open({100, 100, 400, 300}, 4);
        items[0] = {1, 4, {0, 0, 300, 30}, nullptr, 0, 255, 0, 0, 0, 0, 0};     // static text
        items[1] = {2, 2, {10, 40, 80, 60}, nullptr, 0, 0, 0, 0, 0, 0, 0};      // disabled button
        items[2] = {3, 2, {10, 40, 80, 60}, nullptr, 0, 255, 0, 0, 0, 0, 1};    // button under it
        items[3] = {4, 7, {100, 40, 180, 60}, nullptr, 0, 255, 0, 0, 0, 0, 0};  // pop-up button
        dialog = {4, items, &items[2], &items[2], nullptr};
        dialog_window->dialog = &dialog;
        set_port(&dialog_window->port);
    }
    // The window points to `dialog` and that points to `items`; both belong to the fixture and so
    // last for the whole test.
    Window* dialog_window;
    DialogItem items[4];
    Dialog dialog;
};

// An item's right and bottom edges count as inside: (80, 60) finds the button and (81, 60) does
// not. On a miss, or in a window without a dialog, the answer is 0 and the pointer is set to null.
TEST_F(WindowControls, FindControlSkipsStaticTextsAndDisabledItems) {
    struct Case {
        int16_t x, y;
        DialogItem* item;
    } cases[] = {{20, 10, nullptr}, {20, 50, &items[2]}, {80, 60, &items[2]}, {81, 60, nullptr}, {150, 50, &items[3]}};
    for (const Case& c : cases) {
        DialogItem* found = &items[0];
        EXPECT_EQ(find_control({c.x, c.y}, dialog_window, &found), c.item ? 1 : 0) << c.x << ", " << c.y;
        EXPECT_EQ(found, c.item);
    }
    dialog_window->dialog = nullptr;
    DialogItem* found = &items[0];
    EXPECT_EQ(find_control({20, 50}, dialog_window, &found), 0);
    EXPECT_EQ(found, nullptr);
}

// Where the button comes up decides the answer, not where it went down. Mouse actions use screen
// coordinates and track_control uses local ones, so a press at (130, 150) is passed as (30, 50).
TEST_F(WindowControls, TrackingAnswersWhereTheButtonCameUpAndTakesTheRelease) {
    // A click already over when it is tracked: inside.
    press_at(130, 150);
    mouse_driver_set_button(0, false);
    Event down;
    // Takes the press off the queue and leaves the release waiting, which track_control must then
    // consume; the empty mouse queue afterwards proves it.
    ASSERT_TRUE(get_next_event(BUTTON_EVENTS, &down));
    EXPECT_EQ(track_control(&items[2], {30, 50}), 255);
    EXPECT_EQ(mouse_queue_count(), 0);

    // Pressed inside, left, released outside.
    press_at(130, 150);
    ASSERT_TRUE(get_next_event(BUTTON_EVENTS, &down));
    play({action(1, ScriptAction::Kind::move, 250, 250), action(3, ScriptAction::Kind::up, 250, 250)});
    EXPECT_EQ(track_control(&items[2], {30, 50}), 0);
    stop_headless_script();
    EXPECT_EQ(mouse_queue_count(), 0);

    // Pressed outside, released inside.
    press_at(250, 250);
    ASSERT_TRUE(get_next_event(BUTTON_EVENTS, &down));
    // The release at (140, 155) is (40, 55) in the dialog, inside the button's rectangle from (10,
    // 40) to (80, 60).
    play({action(1, ScriptAction::Kind::move, 140, 155), action(3, ScriptAction::Kind::up, 140, 155)});
    EXPECT_EQ(track_control(&items[2], {150, 150}), 255);
    stop_headless_script();

    // A pop-up answers its chosen entry, none here, above 0x1200.
    press_at(230, 150);
    mouse_driver_set_button(0, false);
    ASSERT_TRUE(get_next_event(BUTTON_EVENTS, &down));
    EXPECT_EQ(track_control(&items[3], {130, 50}), POPUP_CHOICE_BASE);
}

}  // namespace
