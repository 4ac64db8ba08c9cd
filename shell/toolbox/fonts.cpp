// The bitmap fonts and icon files read at start-up, the current font and
// colour, its metrics, and string widths.
#include <cstdio>

#include "platform/dos.h"
#include "shell/toolbox/toolbox.h"
#include "shell/toolbox/toolbox_internal.h"

std::array<uint16_t*, 3> font_table;
std::array<int32_t, 3> font_words;
const std::array<FontName, 3> font_names = {{{"Geneva", 12}, {"Helvetica", 12}, {"Chicago", 12}}};

uint8_t* tool_icons;
int32_t tool_icon_count;
uint8_t* setting_icons;
int32_t setting_icon_count;

// No font is current until the first select_font.
TextState text_state = [] {
    TextState t{};
    t.font = -1;
    return t;
}();
FontMetrics font_metrics;

namespace {

// Font number = index; read from the current directory.
constexpr std::array<const char*, 3> font_files = {"cursfont.fbf", "textfont.fbf", "sys_font.fbf"};

uint16_t little_endian_word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool report_font_failure(const char* what, const char* name) {
    std::fprintf(stderr, what, name);
    return false;
}

// After a short read: the file ended (damaged) or could not be read.
bool file_ended(int file) {
    uint8_t probe;
    return dos_read(file, &probe, 1) == 0;
}

// Turns the file's little-endian words into host words, checks them, and
// lays the glyph strip out as bytes (the high byte of each word first).
bool decode_font_record(uint8_t* bytes, int32_t count) {
    auto* words = reinterpret_cast<uint16_t*>(bytes);
    for (int32_t i = 0; i < count; i++) words[i] = little_endian_word(bytes + 2 * i);
    if (!validate_font_record(words, count)) return false;
    int32_t strip_words = words[FONT_ROW_WORDS] * words[FONT_HEIGHT];
    for (int32_t i = FONT_HEADER_WORDS; i < FONT_HEADER_WORDS + strip_words; i++) {
        uint16_t w = words[i];
        bytes[2 * i] = static_cast<uint8_t>(w >> 8);
        bytes[2 * i + 1] = static_cast<uint8_t>(w & 0xFF);
    }
    return true;
}

bool load_font(int32_t font) {
    const char* name = font_files[font];
    mem_free(&font_table[font]);
    font_words[font] = 0;

    int file = dos_open(name, DOS_READ);
    if (file < 0) return report_font_failure("plexo2: cannot read the font file %s\n", name);
    uint8_t head[2];
    int got = dos_read(file, head, 2);
    if (got < 0) {
        dos_close(file);
        return report_font_failure("plexo2: cannot read the font file %s\n", name);
    }
    int32_t count = got == 2 ? little_endian_word(head) : 0;
    if (count < FONT_HEADER_WORDS || count > MAX_FONT_WORDS) {
        dos_close(file);
        return report_font_failure("plexo2: the font file %s is damaged\n", name);
    }
    auto* block = static_cast<uint8_t*>(mem_alloc(2 * count));
    if (!block) {
        dos_close(file);
        return report_font_failure("plexo2: not enough memory for the font file %s\n", name);
    }
    int32_t read = read_file_into_block(block, 2 * count, file);
    bool ended = read < 2 * count && file_ended(file);
    dos_close(file);
    if (read < 2 * count || !decode_font_record(block, count)) {
        mem_free(&block);
        if (read < 2 * count && !ended) return report_font_failure("plexo2: cannot read the font file %s\n", name);
        return report_font_failure("plexo2: the font file %s is damaged\n", name);
    }
    font_table[font] = reinterpret_cast<uint16_t*>(block);
    font_words[font] = count;
    return true;
}

// An icon file: a count of 4-byte units, then the icons. A missing file
// leaves no icons; a short one only the icons it holds in full. Either is
// said on standard error, and the program goes on with blank icons.
void load_icons(const char* name, uint8_t** block, int32_t* count) {
    mem_free(block);
    *count = 0;
    int file = dos_open(name, DOS_READ);
    if (file < 0) {
        std::fprintf(stderr, "plexo2: cannot read the icon file %s: its icons are blank\n", name);
        return;
    }
    uint8_t head[2];
    int32_t bytes = dos_read(file, head, 2) == 2 ? 4 * little_endian_word(head) : -1;
    if (bytes > 0) *block = static_cast<uint8_t*>(mem_alloc(bytes));
    const int32_t read = *block ? read_file_into_block(*block, bytes, file) : 0;
    dos_close(file);
    *count = read / ICON_BYTES;
    if (bytes > 0 && !*block)
        std::fprintf(stderr, "plexo2: not enough memory for the icon file %s: its icons are blank\n", name);
    else if (bytes < 0 || read < bytes)
        std::fprintf(stderr, "plexo2: the icon file %s is short: %d icons are read, the others are blank\n", name,
                     static_cast<int>(*count));
}

// The font types of the format's family (proportional, fixed-width and
// width-only records, 0x9000 to 0xBFFF); any other is damage.
constexpr uint16_t FIRST_FONT_TYPE = 0x9000, LAST_FONT_TYPE = 0xBFFF;
// No glyph, line or advance of a font for a 640 x 480 screen reaches this.
constexpr uint16_t MAX_FONT_PIXELS = 255;

// The type, and the sizes that line heights and menu rows are made of: at
// most a glyph's height each (ascent, descent, leading), a width of 1 to
// MAX_FONT_PIXELS.
bool has_sane_metrics(const uint16_t* words) {
    const uint16_t type = words[FONT_TYPE], height = words[FONT_HEIGHT], width = words[FONT_MAX_WIDTH];
    if (type < FIRST_FONT_TYPE || type > LAST_FONT_TYPE) return false;
    if (height > MAX_FONT_PIXELS || width < 1 || width > MAX_FONT_PIXELS) return false;
    return words[FONT_ASCENT] <= height && words[FONT_DESCENT] <= height && words[FONT_LEADING] <= height;
}

const uint16_t* current_record() {
    int32_t f = text_state.font;
    return f >= 0 && f < static_cast<int32_t>(font_table.size()) ? font_table[f] : nullptr;
}

}  // namespace

bool validate_font_record(const uint16_t* words, int32_t count) {
    if (!words || count < FONT_HEADER_WORDS || count > MAX_FONT_WORDS) return false;
    if (!has_sane_metrics(words)) return false;
    int32_t first = words[FONT_FIRST_CHAR], last = words[FONT_LAST_CHAR];
    if (first > last || last > 255) return false;
    int64_t row_words = words[FONT_ROW_WORDS];
    int64_t locations = FONT_HEADER_WORDS + row_words * words[FONT_HEIGHT];
    int64_t entries = last - first + 3;
    if (locations + 2 * entries > count) return false;
    int64_t columns = row_words * 16;
    uint16_t previous = 0;
    for (int64_t i = 0; i < entries; i++) {
        uint16_t column = words[locations + i];
        if (column < previous || column > columns) return false;
        previous = column;
    }
    return true;
}

bool load_bitmap_fonts() {
    // The selection refers to the old blocks: the next select_font starts afresh.
    text_state.font = -1;
    text_state.record = nullptr;
    for (int32_t font = 0; font < static_cast<int32_t>(font_table.size()); font++)
        if (!load_font(font)) return false;
    return true;
}

bool init_fonts_and_icons() {
    if (!load_bitmap_fonts()) return false;
    load_icons("tools.ico", &tool_icons, &tool_icon_count);
    load_icons("sett.ico", &setting_icons, &setting_icon_count);
    return true;
}

const uint8_t* icon_at(const uint8_t* block, int32_t count, int32_t index) {
    static const std::array<uint8_t, ICON_BYTES> blank{};
    if (!block || index < 0 || index >= count) return blank.data();
    return block + static_cast<int64_t>(ICON_BYTES) * index;
}

void init_default_font() {
    select_font(0, COLOUR_BLACK);
    text_state.text_size = 12;
}

int16_t font_scale(int32_t font) {
    if (font == 2 || output_scale < 1) return 1;
    return output_scale;
}

void set_font_metrics(int32_t font) {
    TextState& t = text_state;
    t.font = font;
    t.record = current_record();
    t.scale = font_scale(font);
    if (!t.record) {
        t.strip = t.row_bytes = t.locations = t.offset_widths = 0;
        return;
    }
    const uint16_t* w = t.record;
    t.strip = FONT_HEADER_WORDS;
    t.row_bytes = 2 * w[FONT_ROW_WORDS];
    t.locations = FONT_HEADER_WORDS + w[FONT_ROW_WORDS] * w[FONT_HEIGHT];
    t.offset_widths = t.locations + w[FONT_LAST_CHAR] - w[FONT_FIRST_CHAR] + 3;
}

void select_font(int32_t font, uint8_t logical_colour) {
    uint8_t c = logical_colour & 0x0F;
    TextState& t = text_state;
    if (font == t.font && t.record && c == t.colour && font_scale(font) == t.selected_scale) return;
    t.selected_scale = font_scale(font);
    set_font_metrics(font);
    t.colour = c;
    const uint16_t* w = t.record;
    auto scaled = [&](int32_t index) {
        return static_cast<int16_t>(w ? static_cast<int16_t>(w[index]) * t.scale : 0);
    };
    FontMetrics& m = font_metrics;
    m.ascent = scaled(FONT_ASCENT);
    m.descent = scaled(FONT_DESCENT);
    m.leading = scaled(FONT_LEADING);
    m.max_width = scaled(FONT_MAX_WIDTH);
    m.line_height = static_cast<int16_t>(m.ascent + m.descent + m.leading);
}

bool find_offset_width(uint8_t c, uint16_t* offset_width) {
    const uint16_t* w = text_state.record;
    if (!w || c < w[FONT_FIRST_CHAR] || c > w[FONT_LAST_CHAR]) return false;
    *offset_width = w[text_state.offset_widths + c - w[FONT_FIRST_CHAR]];
    return true;
}

int32_t char_width(uint8_t c) {
    uint16_t ow;
    if (!find_offset_width(c, &ow)) return 0;
    text_state.scale = font_scale(text_state.font);
    return text_state.scale * (ow & 0xFF);
}

int32_t text_width(const char* text) {
    if (!text) return 0;
    int32_t width = 0;
    for (const char* p = text; *p; p++) width += char_width(static_cast<uint8_t>(*p));
    return width;
}

int32_t substring_width(const char* text, int32_t from, int32_t to) {
    if (!text || from < 0) return 0;
    int32_t width = 0;
    for (int32_t i = 0; i < from; i++)
        if (!text[i]) return 0;
    for (int32_t i = from; i < to && text[i]; i++) {
        auto c = static_cast<uint8_t>(text[i]);
        width += char_width(c) + (c == '\r' ? 3 : 0);
    }
    return width;
}
