// Equation texts: the equation of a line, a circle or a conic in the frame
// of an axes object, as an equation object shows it. Every text is built in
// equation_text, which grows as it is written (its end is the write
// position), with the number of decimals and the tolerance of the equation
// object being written.
//
// Frames: an axes object holds its origin O (record 0) and unit vectors U,
// V (records 1, 2) in window pixels, y growing downwards; `style` 0 is a
// cartesian frame, 1, 2, 3 polar with angles in degrees, grads, radians;
// `sides` 1 marks the standard axes (O = (0, 0), U = (length_scale, 0),
// V = (0, -length_scale)). Equations are written in units of length with
// the second coordinate growing upwards. Texts are code page 437: ² is
// 0xFD, ° 0xF8, ∞ 0xEC; "r=" and the byte 0xB0 stand for the line at
// infinity in polar frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/toolbox/messages.h"

struct GeomObject;
struct ConicWork;
struct ValueRecord;

// The equation texts' words, in the message table's order.
enum class EquationWord : uint8_t {
    LINE_AT_INFINITY,  // the line at infinity
    RADIUS,            // the polar radius's name
    ANGLE,             // the polar angle's name
    NOT_SIMPLE_POLAR,  // a conic with no focus at the pole
    AND,               // joins two lines
    DOUBLE,            // before (or, when it starts with a blank, after) the line at infinity
    COUNT,
};

inline constexpr MessageTable<EquationWord, std::size_t(EquationWord::COUNT)> equation_words = {{
    "recta infinita",
    "r",
    "t",
    "no es una ecuación polar \"simple\"",
    " y ",
    "Doble ",
}};

// Code page 437 bytes of the texts.
inline constexpr char SQUARE_CHAR = '\xFD';
inline constexpr char DEGREE_CHAR = '\xF8';
inline constexpr char INFINITY_CHAR = '\xEC';
inline constexpr char POLAR_INFINITY_CHAR = '\xB0';

// ----------------------------------------------------------- frames

// An axes object's origin and unit vectors in window pixels; the standard
// axes' from length_scale.
struct AxesFrame {
    double ox, oy;  // origin
    double ux, uy;  // first unit vector
    double vx, vy;  // second unit vector
};
AxesFrame axes_frame(const GeomObject* axes);
// Style 0: a cartesian frame.
bool axes_are_cartesian(const GeomObject* axes);

// ----------------------------------------------------------- the text

extern std::string equation_text;  // the text being built
extern int16_t equation_digits;    // d: decimals of its numbers, 0..16 (4 at start)
extern float equation_epsilon;     // 10^-d: smaller magnitudes count as 0, values
                                   // within it of a whole number as that number

// d and ε from the equation object's signed `thickness`, clamped to 0..16.
void set_equation_digits(const GeomObject* equation);

// x with d decimals, trailing zeros and a trailing point removed ("-0" is
// "0").
std::string format_equation_number(double x);
// |x| as a term of a sum: the whole number within ε of it, written in full,
// or |x| with four (d <= 4) or sixteen decimals cut to d; "" when |x| <= ε.
std::string term_number_text(double x);
// " + " or " - " and term_number_text(x); nothing when |x| <= ε.
void append_signed_number(double x, std::string& text);
void append_char(std::string& text, char c);
// The angle (radians, in and out) in the unit of the polar axes (their
// style), or, without axes, of style 0 degrees, 1 grads, 2 radians, 3
// multiples of π; answers the unit's text ("°", "gr", "rd", "").
const char* angle_in_axes_unit(const GeomObject* axes, double* angle, int16_t style);
// Rewrites cos(t - φ) as ± cos or ± sin of (t - φ') with |φ'| <= π/4
// (φ' 0 within ε of a multiple of π/2): "c", "s", "-c" or "-s".
const char* reduce_phase_angle(double* phi);
// The shift of a reduced phase φ' (radians) as written after the angle's
// name: "-" and φ' for φ' >= 0, else "+" and |φ'|, in the unit of
// angle_in_axes_unit(axes, style), followed by the unit.
std::string phase_shift_text(double phi, const GeomObject* axes, int16_t style);
// Scales n coefficients to small whole numbers: by k / m with m the largest
// magnitude and k the least multiple (up to 100) of the least k0 (1..101)
// that makes the smallest nonzero ratio whole, when k makes every ratio
// whole within ε (true); otherwise so that the largest is 10 (false).
bool reduce_to_whole_numbers(double* coefficients, int n);

// ------------------------------------------------------------- lines

// The equation of the line that is the equation object's first parent, in
// the axes that are its second, into equation_text. False (the text left
// as it was) when the cartesian axes have no inverse.
bool format_coordinate_equation(const GeomObject* equation);
// The same for a line given by a point and a direction (record 0 and 1),
// or at infinity, in the explicit form when explicit_form is 0x10.
bool format_line_records(const GeomObject* equation, const ValueRecord* line, bool at_infinity, int16_t explicit_form);
// Polar normal form of a·x + b·y + c = 0 in window pixels: p the distance
// from the axes' origin in units, φ in (-π, π] the direction of the
// perpendicular from the origin, counter-clockwise from the first axis.
void line_polar_form(double a, double b, double c, const GeomObject* axes, double* p, double* phi);
// Appends the line's text: cartesian from (a, b, c) (changed in place by
// the reduction), general or explicit (explicit_form 0x10); polar from (p, φ).
void format_line_equation(double* coefficients, std::string& text, int16_t explicit_form, bool cartesian);
// The cartesian forms, each appended: "2x - 3y + 5 = 0", "y = 0.5x + 1.25",
// "y = (2x + 3)/5".
void format_general_line(const double* coefficients, std::string& text);
void format_explicit_line_real(const double* coefficients, std::string& text);
void format_explicit_line_integer(int32_t a, int32_t b, int32_t c, std::string& text);

// ------------------------------------------------ circles and conics

// The equation of the circle or conic whose coefficients and elements the
// work area holds (window pixels), in the axes that are the equation
// object's second parent, into equation_text: empty for axes without an
// inverse and for conics with no real curve or none determined (types 3,
// 10, 11, 16).
void format_object_equation(const GeomObject* equation, const ConicWork& work);
// A circle's texts from six coefficients in the frame (a = c, b = 0): form
// 0x20 centre and radius, else expanded; polar forms in polar axes.
void format_circle_equation(const double* coefficients, const GeomObject* equation, int16_t form, bool cartesian);
// Polar normal form of a·u + b·v + c = 0 already in the frame, measured from
// the frame's origin.
void line_polar_form_in_frame(double a, double b, double c, double* p, double* phi);

// ------------------------------------------------- equation objects

// The equation of the object's first parent (a line, a circle or a conic)
// into its box, which is made when missing; a circle both straight and at
// infinity has none (the object does not exist).
void format_equation_text(GeomObject* equation);
