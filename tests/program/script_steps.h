// The steps of a headless script as a user takes them: the first screen,
// the pointer moved, clicks, presses and drags, tools chosen on the tool
// bar, a side-bar group torn off, and the keys of a few commands. Each step
// is script text, every line of it followed by the frames it waits. The
// spots, figures and tools that one test file alone uses stay in that file.
#pragma once

#include <string>
#include <vector>

// A place on the screen, in screen pixels.
struct Spot {
    int x, y;
    bool operator==(const Spot&) const = default;
};

// The spot half-way between two, rounded towards zero.
inline Spot halfway(Spot a, Spot b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

namespace script_steps_detail {

inline std::string line(const char* command, Spot s, int wait) {
    return std::string(command) + " " + std::to_string(s.x) + " " + std::to_string(s.y) + "\nwait " +
           std::to_string(wait) + "\n";
}

}  // namespace script_steps_detail

// ------------------------------------------------------------ the pointer

inline std::string move_to(Spot s, int wait = 3) { return script_steps_detail::line("move", s, wait); }
inline std::string press_at(Spot s, int wait = 3) { return script_steps_detail::line("down", s, wait); }
inline std::string release_at(Spot s, int wait = 3) { return script_steps_detail::line("up", s, wait); }

// The pointer goes there first, as a hand does, so the hover has seen it.
inline std::string click_at(Spot s) { return move_to(s) + script_steps_detail::line("click", s, 3); }

// A drag: the pointer brought to `from` (waiting `approach_wait`) and
// pressed there, pulled through the spots of `path` and let go at the last.
inline std::string grab_at(Spot from, int approach_wait = 3) {
    return move_to(from, approach_wait) + press_at(from, 3);
}
inline std::string pull_to(Spot s) { return move_to(s, 3); }
inline std::string let_go_at(Spot s) { return release_at(s, 3); }
inline std::string drag_along(Spot from, const std::vector<Spot>& path, int approach_wait = 3) {
    std::string script = grab_at(from, approach_wait);
    for (Spot s : path) script += pull_to(s);
    return script + let_go_at(path.back());
}

// ------------------------------------------------------------ keys

inline std::string press_key(const std::string& keys, int wait = 3) {
    return "key " + keys + "\nwait " + std::to_string(wait) + "\n";
}

// Dismisses the about box and lets the first screen settle.
inline std::string dismiss_about_box() { return "wait 1\nclick 320 240\nwait 3\n"; }
// Esc gives up the tool for the pointer.
inline std::string escape_to_pointer() { return press_key("Esc"); }
// "Regenerar dibujo": the whole figure redrawn in storage order.
inline std::string regenerate_drawing() { return press_key("Ctrl+F"); }
inline std::string undo() { return press_key("Ctrl+Z"); }
// "Ocultar/Mostrar atributos" from the "Opciones" menu.
inline std::string show_side_bar() { return press_key("Alt+O") + press_key("Down") + press_key("Enter", 40); }
// The message window, over the bottom of the drawing.
inline std::string show_message_window() { return press_key("F1"); }

// ------------------------------------------------------------ the tool bar

// The buttons of the tool groups, on the row at y 34; LABELS_BUTTON is the
// group of "Etiqueta" and "Fijar / Liberar", APPEARANCE_BUTTON that of
// "Ocultar/Mostrar", "Color", "Mostrar ejes" and the grid.
constexpr int TOOL_BAR_Y = 34;
constexpr int POINTER_BUTTON = 14, POINTS_BUTTON = 48, LINES_BUTTON = 72, CIRCLES_BUTTON = 96,
              CONSTRUCTIONS_BUTTON = 130, TRANSFORMATIONS_BUTTON = 154, LABELS_BUTTON = 270, APPEARANCE_BUTTON = 294;

// A quick click chooses the group's current tool: at start-up the pointer,
// "Punto", "Recta", "Circunferencia", "Recta perpendicular", "Simetría
// axial". The tool changes when the quick click's 10 ticks from the press
// are over.
inline std::string choose_quick(int button_x) { return script_steps_detail::line("click", {button_x, TOOL_BAR_Y}, 12); }

// A tool in a group's pull-down: its group's button and the row of its
// item; here those that several test files choose.
struct GroupItem {
    int button_x, item_y;
};
constexpr GroupItem INTERSECTION_TOOL{POINTS_BUTTON, 94};
constexpr GroupItem SEGMENT_TOOL{LINES_BUTTON, 76};
constexpr GroupItem TRIANGLE_TOOL{LINES_BUTTON, 136};
constexpr GroupItem MIDPOINT_TOOL{CONSTRUCTIONS_BUTTON, 94};

// The press held on the button past the quick click (10 ticks) pulls the
// group down; the release on the item, `release_dx` right of the button,
// chooses it.
inline std::string choose_from_group(GroupItem tool, int release_dx = 40) {
    const Spot item{tool.button_x + release_dx, tool.item_y};
    return press_at({tool.button_x, TOOL_BAR_Y}, 12) + move_to(item) + release_at(item);
}

// ------------------------------------------------------------ the side bar

// The group of the side-bar button at row `button_y` pulled down, dragged
// off its cells and let go at `to`, where it opens as a palette.
inline std::string tear_off_group(int button_y, Spot to) {
    return press_at({14, button_y}) + move_to({60, 120}) + move_to(to) + release_at(to);
}
