// The graphics library calls the program makes, on the emulated VGA:
// opening and closing the 640 x 480 x 16 screen, solid bars, colours, the
// palette, and reading and writing blocks of the screen.
#pragma once

#include <cstdint>

// Drivers, modes and result codes.
inline constexpr int VGA = 9;
inline constexpr int VGAHI = 2;
inline constexpr int grOk = 0;
inline constexpr int grNotDetected = -2;
inline constexpr int grInvalidDriver = -4;
inline constexpr int grNoLoadMem = -5;
inline constexpr int grInvalidMode = -10;

// Fill patterns and putimage operations.
inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;
inline constexpr int COPY_PUT = 0;
inline constexpr int XOR_PUT = 1;
inline constexpr int OR_PUT = 2;
inline constexpr int AND_PUT = 3;
inline constexpr int NOT_PUT = 4;

// Opens the screen (the host's display) in VGA 640 x 480 with 16 colours.
// On success the screen is black, the fill is solid in colour 15 and the
// drawing colour 15; otherwise graphresult() tells why.
void initgraph(int* driver, int* mode, const char* path);
int graphresult();  // the last result code, reset to grOk by the call
const char* grapherrormsg(int code);
void closegraph();

void setcolor(int colour);
int getcolor();
void setfillstyle(int pattern, int colour);
// Fills (left, top)-(right, bottom), both corners included, clipped to the
// screen, in the current fill.
void bar(int left, int top, int right, int bottom);
// DAC entry `colour` = the 6-bit triple; the attribute palette is identity,
// so pixel value `colour` shows in it.
void setrgbpalette(int colour, int red, int green, int blue);

// Screen blocks, corners included. A block holds its width - 1 and height - 1
// as two 16-bit words, then for each row the bytes of planes 0 to 3.
// imagesize answers 0 when the block would exceed 65,535 bytes.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// Memory the library takes for itself comes through these hooks, which the
// program may replace before initgraph (by default the extender's heap).
extern void* (*graph_get_mem)(unsigned size);
extern void (*graph_free_mem)(void* block, unsigned size);
