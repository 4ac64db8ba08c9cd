// The headless script: one command a line, turned into timed actions.
//   move X Y | down X Y | up X Y | click X Y | drag X1 Y1 X2 Y2 STEPS
//   key K | type TEXT | hold M | release M | wait N | dump NAME
// Every command takes one tick but wait (N ticks), type (one a character),
// click (a rest of 10 ticks, then press and release one tick apart) and drag.
// Numbers out of their range are errors of the line: a coordinate must fit
// 16 bits, a wait is at most MAX_WAIT_TICKS, a drag at most MAX_DRAG_STEPS
// steps, and the whole script at most MAX_SCRIPT_TICKS long.
#include <limits>
#include <new>
#include <sstream>

#include "platform/bios.h"
#include "platform/host.h"
#include "platform/keys.h"

namespace {

constexpr int64_t MAX_WAIT_TICKS = 60 * 60 * 60;  // an hour
constexpr int MAX_DRAG_STEPS = 10000;
constexpr int64_t MAX_SCRIPT_TICKS = int64_t{1} << 30;  // room for the clock it starts at

struct ScriptBuilder {
    std::vector<ScriptAction>* actions;
    int64_t t = 0;
    uint16_t held = 0;  // shift flags held by hold/release

    void add(ScriptAction::Kind kind, int x = 0, int y = 0, uint16_t value = 0, std::string name = {}) {
        actions->push_back(
            {static_cast<int32_t>(t), kind, static_cast<int16_t>(x), static_cast<int16_t>(y), value, std::move(name)});
    }
    // A combination holds its modifiers while the key is typed.
    void key(uint16_t code, uint16_t flags) {
        bool combination = flags & ~held;
        if (combination) add(ScriptAction::Kind::modifiers, 0, 0, held | flags);
        add(ScriptAction::Kind::key, 0, 0, code);
        t++;
        if (combination) add(ScriptAction::Kind::modifiers, 0, 0, held);
    }
};

uint16_t modifier_flag(const std::string& name) {
    if (name == "Shift") return KB_LEFT_SHIFT;
    if (name == "Ctrl") return KB_CTRL;
    if (name == "Alt") return KB_ALT;
    return 0;
}

// Reads exactly `n` integers in from..to and nothing more from the rest of
// the line.
bool read_numbers(std::istringstream& in, int n, int* out, int64_t from, int64_t to) {
    for (int i = 0; i < n; i++) {
        long long v;
        if (!(in >> v) || v < from || v > to) return false;
        out[i] = static_cast<int>(v);
    }
    std::string extra;
    return !(in >> extra);
}

constexpr int64_t LOWEST_COORDINATE = std::numeric_limits<int16_t>::min();
constexpr int64_t HIGHEST_COORDINATE = std::numeric_limits<int16_t>::max();

bool read_coordinates(std::istringstream& in, int n, int* out) {
    return read_numbers(in, n, out, LOWEST_COORDINATE, HIGHEST_COORDINATE);
}

// A drag: its four coordinates, then its steps.
bool read_drag(std::istringstream& in, int* v) {
    for (int i = 0; i < 4; i++) {
        long long c;
        if (!(in >> c) || c < LOWEST_COORDINATE || c > HIGHEST_COORDINATE) return false;
        v[i] = static_cast<int>(c);
    }
    return read_numbers(in, 1, v + 4, 1, MAX_DRAG_STEPS);
}

bool parse_line(ScriptBuilder& b, const std::string& line) {
    std::istringstream in(line);
    std::string command;
    if (!(in >> command)) return true;
    int v[5];
    using Kind = ScriptAction::Kind;
    if (command == "move" || command == "down" || command == "up") {
        if (!read_coordinates(in, 2, v)) return false;
        b.add(command == "move" ? Kind::move : command == "down" ? Kind::down : Kind::up, v[0], v[1]);
        b.t++;
    } else if (command == "click") {
        if (!read_coordinates(in, 2, v)) return false;
        b.add(Kind::move, v[0], v[1]);
        b.t += 10;
        b.add(Kind::down, v[0], v[1]);
        b.t++;
        b.add(Kind::up, v[0], v[1]);
        b.t++;
    } else if (command == "drag") {
        if (!read_drag(in, v)) return false;
        b.add(Kind::move, v[0], v[1]);
        b.t += 10;
        b.add(Kind::down, v[0], v[1]);
        for (int i = 1; i <= v[4]; i++) {
            b.t++;
            b.add(Kind::move, v[0] + (v[2] - v[0]) * i / v[4], v[1] + (v[3] - v[1]) * i / v[4]);
        }
        b.t++;
        b.add(Kind::up, v[2], v[3]);
        b.t++;
    } else if (command == "wait") {
        if (!read_numbers(in, 1, v, 0, MAX_WAIT_TICKS)) return false;
        b.t += v[0];
    } else if (command == "key") {
        std::string k, extra;
        uint16_t code, flags;
        if (!(in >> k) || (in >> extra) || !parse_key(k, &code, &flags)) return false;
        b.key(code, flags);
    } else if (command == "type") {
        size_t start = line.find("type") + 4;
        if (start < line.size() && line[start] == ' ') start++;
        for (char c : cp437_from_utf8(line.substr(start)))
            b.key(bios_code_for_char(static_cast<uint8_t>(c)), 0);
    } else if (command == "hold" || command == "release") {
        std::string m, extra;
        if (!(in >> m) || (in >> extra) || modifier_flag(m) == 0) return false;
        if (command == "hold") b.held |= modifier_flag(m);
        else b.held &= static_cast<uint16_t>(~modifier_flag(m));
        b.add(Kind::modifiers, 0, 0, b.held);
        b.t++;
    } else if (command == "dump") {
        std::string name, extra;
        if (!(in >> name) || (in >> extra) || name.find('/') != std::string::npos) return false;
        b.add(Kind::dump, 0, 0, 0, name);
        b.t++;
    } else {
        return false;
    }
    return b.t <= MAX_SCRIPT_TICKS;
}

}  // namespace

bool parse_script(const std::string& text, std::vector<ScriptAction>* actions, std::string* error) {
    actions->clear();
    ScriptBuilder builder{actions};
    std::istringstream in(text);
    std::string line;
    try {
        for (int number = 1; std::getline(in, line); number++) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t hash = line.find('#');
            std::string code = line.substr(0, hash);
            if (!parse_line(builder, code)) {
                *error = "script line " + std::to_string(number) + ": cannot understand \"" + line + "\"";
                actions->clear();
                return false;
            }
        }
        builder.add(ScriptAction::Kind::end);  // a trailing wait still passes
    } catch (const std::bad_alloc&) {
        actions->clear();
        actions->shrink_to_fit();
        *error = "the script is too long to be held";
        return false;
    }
    return true;
}
