// Binary files of the other edition built from their layout: a macro
// definition, a figure holding every record form and the macro, and a
// macro file. The binary reader's tests read them; the fuzz seeds are
// written from them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/binary_layout.h"

// "Mitad": from two points, a segment between them (not kept), its middle
// and the points' perpendicular bisector; the middle comes first.
inline BinBytes bin_half_macro() {
    BinBytes m;
    m.text("Mitad").text("medio");
    m.be16(1);                                     // one method
    m.be16(2).be16(3).be16(2).be16(1);             // initials, steps, finals, first final step
    for (int i = 0; i < 2; ++i) m.be16(1).be16(0).style(0, 0, BIN_FLAG_SHOWN | BIN_FLAG_THICK);
    m.text("SE").be16(0).be16(0).be32(0).be16(2).be16(2).be16(1).be16(2);
    m.text("MI").be16(1).be16(1).be32(0).be16(1).be16(1).be16(3);
    m.text("ME").be16(0).be16(1).be32(0).be16(2).be16(2).be16(1).be16(2);
    return m;
}

// Numbers of the sample figure's objects once read: the origin, the axes
// and the grid come first.
enum SampleObject : int {
    SAMPLE_A = 4, SAMPLE_B, SAMPLE_SEGMENT, SAMPLE_CIRCLE, SAMPLE_LENGTH, SAMPLE_TEXT,
    SAMPLE_BISECTOR, SAMPLE_MIDDLE, SAMPLE_ON_SEGMENT, SAMPLE_TRACED, SAMPLE_LOCUS, SAMPLE_CHECK,
    SAMPLE_NUMBER, SAMPLE_FORMULA, SAMPLE_COUNT = SAMPLE_FORMULA,
};

// Every record form: points (one labelled), a segment to the origin whose
// value count the reader replaces, a hidden circle, a length in
// centimetres, a text, the macro applied and its second result claimed (the
// first one then goes, with the segment it alone stood on), a midpoint after
// it, the locus of a middle as its end runs along the segment, and a check
// of three points in a line with its two answers, a number typed in, and a
// formula of the length.
inline BinBytes bin_sample_body(int units = BIN_UNITS_CM_DEGREES) {
    BinBytes b;
    b.text("UMA:").raw(bin_half_macro().bytes).text("FDE:");
    b.raw(bin_figure_header(units, 10, -20).bytes);
    b.construction("PL", 0, {}, 1).real(60).real(90);
    b.text("Nob").text("A").quad(125, 20, 9, 12);
    b.construction("PL", 0, {}, 1, BIN_FLAG_SHOWN | BIN_FLAG_THICK).real(120.5).small_real(30);
    b.construction("SE", 0, {SAMPLE_A, 1}, 7, BIN_FLAG_SHOWN | BIN_FLAG_DASHED);
    b.construction("CE", 0, {SAMPLE_A, SAMPLE_B}, 2, 0);
    b.construction("LO", 0, {SAMPLE_SEGMENT}, 1, BIN_FLAG_SHOWN, 2, 0x81).be16(200).be16(40).real(0).byte(0x11);
    b.construction("TE", 0, {}, 1, BIN_FLAG_SHOWN).be16(200).be16(80).real(0).byte(0);
    b.quad(200, 80, 120, 20).text("Caf\xE9");
    b.text("Ma:").text("Mitad").be16(2).be16(SAMPLE_A).be16(0).be16(SAMPLE_B).be16(0);
    b.text("MaR").be16(2).be16(2).style(0, 0, BIN_FLAG_SHOWN | BIN_FLAG_THICK);
    b.construction("MI", 0, {SAMPLE_A, SAMPLE_B}, 1);
    b.construction("PS", 0, {SAMPLE_SEGMENT}, 3).real(35).real(35);
    b.construction("MI", 0, {SAMPLE_ON_SEGMENT, SAMPLE_B}, 1);
    b.construction("LI", 0, {SAMPLE_ON_SEGMENT, SAMPLE_TRACED}, 20);
    b.construction("AL", 0, {SAMPLE_A, SAMPLE_B, 1}, 0);
    b.quad(-200, 100, 80, 14).text("S\xED").quad(-200, 120, 80, 14).text("No");
    b.construction("NO", 0, {}, 1, BIN_FLAG_SHOWN, 2, 0).be16(-250).be16(-100).real(3.5).byte(0x01);
    b.quad(-250, -100, 60, 14).text("3.5");
    b.construction("FO", 0, {SAMPLE_LENGTH}, 1, BIN_FLAG_SHOWN, 2, 1).be16(-250).be16(-60).real(0).byte(0x01);
    b.quad(-250, -60, 100, 14).text("a*1.5");
    return b;
}

inline std::string bin_sample_figure(int units = BIN_UNITS_CM_DEGREES) {
    return bin_file(bin_sample_body(units).bytes, BIN_FIGURE);
}

inline std::string bin_sample_macro_file() { return bin_file(bin_half_macro().bytes, BIN_MACRO, "mitad"); }

// The seeds of the binary reader's fuzz target, by name.
inline std::vector<std::pair<std::string, std::string>> bin_seed_files() {
    BinBytes plain = bin_figure_header(0x1000);
    plain.construction("PL", 0, {}, 1).real(-1.25e-3).real(1e6);
    plain.construction("PL", 0, {}, 1).small_real(-2).small_real(7);
    plain.construction("DR", 0, {4}, 2).real(3).real(4);
    std::string sample = bin_sample_body().bytes;
    return {
        {"sample-figure", bin_sample_figure()},
        {"macro-file", bin_sample_macro_file()},
        {"plain-figure", bin_file(plain.bytes, BIN_FIGURE)},
        {"cut-figure", bin_file(sample.substr(0, sample.size() / 2), BIN_FIGURE)},
        {"unknown-kind", bin_file(bin_figure_header().text("ZZ").bytes, BIN_FIGURE)},
        // Bodies alone, which the target wraps in a header.
        {"body-figure", std::string(1, '\0') + sample},
        {"body-macro", std::string(1, '\1') + bin_half_macro().bytes},
    };
}
