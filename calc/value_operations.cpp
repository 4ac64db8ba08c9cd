// The values' column of the method table: the methods that build numbers,
// measurements, checks, formulas and measurement transfers, installed at
// start-up with the model's hooks the calculator serves.
#include <iterator>

#include "calc/calc.h"
#include "calc/calc_internal.h"
#include "figure/figure.h"
#include "shell/toolbox/toolbox.h"

namespace {

// (kind row, method of the kind): its compute.
constexpr MethodOperations value_operations[] = {
    {KIND_TRANSF,     0, compute_transfer_on_direction, nullptr},
    {KIND_TRANSF,     1, compute_transfer_on_circle,    nullptr},
    {KIND_TRANSF,     2, compute_transfer_from_point,   nullptr},
    {KIND_TRANSF,     3, compute_transfer_on_polygon,   nullptr},
    {KIND_TEXT,       0, compute_embedded_numbers,      nullptr},
    {KIND_NUM,        0, compute_number_object,         nullptr},
    {KIND_LGTH,       0, compute_measure_slot,          nullptr},
    {KIND_LGTH,       1, compute_measure_slot,          nullptr},
    {KIND_AREA,       0, compute_measure_slot,          nullptr},
    {KIND_SLO,        0, compute_measure_slot,          nullptr},
    {KIND_ANGVAL,     0, compute_measure_slot,          nullptr},
    {KIND_ANGVAL,     1, compute_measure_slot,          nullptr},
    {KIND_EQCO,       0, compute_coordinate_object,     nullptr},
    {KIND_EQCO,       1, compute_equation_object,       nullptr},
    {KIND_COL_CHECK,  0, compute_collinear_check,       nullptr},
    {KIND_PAR_CHECK,  0, compute_parallel_check,        nullptr},
    {KIND_PERP_CHECK, 0, compute_perpendicular_check,   nullptr},
    {KIND_EQUI_CHECK, 0, compute_equidistant_check,     nullptr},
    {KIND_ISON_CHECK, 0, compute_member_check,          nullptr},
    {KIND_FORMULA,    0, compute_calculation_object,    nullptr},
};

void post_calculator_update() { post_update_event(calculator_window); }

// The edited formula follows its record; gone, or undone away, it is forgotten.
void follow_edited_formula(GeomObject* old, GeomObject* replacement) {
    if (!old) calculator_object = nullptr;
    else if (old == calculator_object) calculator_object = replacement;
}

// The unit of the formula compiled last, which a replayed formula keeps.
uint8_t compiled_result_unit() { return formula_unit_code; }

}  // namespace

void install_value_operations() {
    install_method_operations(value_operations, static_cast<int>(std::size(value_operations)));
    model_hooks.post_calculator_update = post_calculator_update;
    model_hooks.recompile_formula = recompile_formula;
    model_hooks.object_replaced = follow_edited_formula;
    model_hooks.format_measure_value_text = format_measure_value_text;
    model_hooks.calculator_result_unit = compiled_result_unit;
}
