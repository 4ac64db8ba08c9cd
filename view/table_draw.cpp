// The grid, headings and values of a table, until tables are drawn: the
// table shows only its box's frame.
#include "figure/figure.h"
#include "shell/toolbox/text_boxes.h"
#include "view/primitives.h"
#include "view/text_objects.h"

int16_t table_options = -1;

void draw_table_object(GeomObject* table, uint8_t colour, uint8_t) {
    const TextBox* b = table->text_box;
    draw_frame_box(b->left, b->top, b->left + b->width, b->top + b->height, colour, 255);
}
