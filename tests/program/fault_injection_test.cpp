// Start-up and a short construction run again and again with memory, or
// the file calls, failing from the N-th call on (PLEXO2_FAIL_ALLOC,
// PLEXO2_FAIL_FILE): every run ends with exit code 0, or with exit code 1
// and a message that says why, and never crashes, hangs, or leaves a
// sanitizer's report. The runs go in parallel, one thread each.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/headless.h"
#include "tests/program/script_steps.h"

namespace {

constexpr Spot A{230, 212}, B{450, 300}, C{300, 380}, ON_SEGMENT{285, 234};
// "No guardar" of the save question, which stands at the centre.
constexpr Spot DONT_SAVE{204, 272};

// Two points, their segment, a circle, the segment's midpoint, a point
// dragged, undo, the circle's centre deleted with what hangs on it, "Nuevo"
// without saving, "Salir".
const std::string construction =
    dismiss_about_box() + choose_quick(POINTS_BUTTON) + click_at(A) + click_at(B) + choose_from_group(SEGMENT_TOOL) +
    click_at(A) + click_at(B) + choose_quick(CIRCLES_BUTTON) + click_at(C) + click_at(A) +
    choose_from_group(MIDPOINT_TOOL) + click_at(ON_SEGMENT) + escape_to_pointer() +
    drag_along(A, {{250, 200}, {270, 190}}) + undo() + click_at(C) + press_key("Delete") + press_key("Ctrl+N", 10) +
    click_at(DONT_SAVE) + press_key("Ctrl+Q");

// What a run that ends with code 1 must have said: the reason it could not
// go on.
const std::regex failure_said(
    "Not enough memory|not enough memory|No queda memoria|Graphics System Error|cannot read|is damaged");

struct Counts {
    long allocations = -1, file_calls = -1;
};

// The counts a run reports when a hook is set beyond its reach.
Counts counted_calls() {
    ProgramRun run = run_headless(construction, {}, "PLEXO2_FAIL_ALLOC=2147483647 ");
    Counts counts;
    std::smatch m;
    if (std::regex_search(run.errors, m, std::regex("plexo2: (\\d+) allocations and (\\d+) file calls counted"))) {
        counts.allocations = std::stol(m[1]);
        counts.file_calls = std::stol(m[2]);
    }
    EXPECT_EQ(run.exit_code, 0) << run.output;
    return counts;
}

// Why the run with `setting` failed, or "" when it ended as it should.
std::string judge(const std::string& setting, const ProgramRun& run) {
    const std::string said = setting + " (exit " + std::to_string(run.exit_code) + "): " + run.errors.substr(0, 600);
    if (run.errors.find("Sanitizer") != std::string::npos || run.errors.find("runtime error") != std::string::npos)
        return said;
    if (run.exit_code == 0) return "";
    if (run.exit_code == 1 && std::regex_search(run.errors, failure_said)) return "";
    return said;  // a crash, a hang (124 from timeout), a leak (23) or a silent failure
}

// Runs the construction with `variable`=N for each N given, on every
// processor at once; the faults found, in N order.
std::vector<std::string> run_each(const std::string& variable, const std::vector<long>& ns) {
    std::vector<std::string> faults(ns.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < ns.size();) {
            const std::string setting = variable + "=" + std::to_string(ns[i]);
            faults[i] = judge(setting, run_headless(construction, {}, setting + " "));
        }
    };
    std::vector<std::thread> threads(std::max(1u, std::thread::hardware_concurrency()));
    for (std::thread& t : threads) t = std::thread(work);
    for (std::thread& t : threads) t.join();
    faults.erase(std::remove(faults.begin(), faults.end(), ""), faults.end());
    return faults;
}

std::vector<long> from_one_to(long last, long step) {
    std::vector<long> ns;
    for (long n = 1; n <= last; n += step) ns.push_back(n);
    return ns;
}

void expect_no_faults(const std::vector<std::string>& faults) {
    EXPECT_TRUE(faults.empty()) << faults.size() << " runs failed; the first: " << faults.front();
}

class FaultInjection : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { counts = counted_calls(); }
    static Counts counts;
};
Counts FaultInjection::counts;

// Every allocation of the run in its turn; a few hundred runs.
TEST_F(FaultInjection, MemoryFailingFromAnyAllocationOnEndsCleanly) {
    ASSERT_GT(counts.allocations, 100);
    expect_no_faults(run_each("PLEXO2_FAIL_ALLOC", from_one_to(counts.allocations + 1, 1)));
}

// The file calls are mostly the chunks of the font and icon files read at
// start-up, where neighbouring calls fail alike: every third is enough to
// meet each file and each step of reading it.
TEST_F(FaultInjection, FileCallsFailingFromAnyCallOnEndCleanly) {
    ASSERT_GT(counts.file_calls, 10);
    expect_no_faults(run_each("PLEXO2_FAIL_FILE", from_one_to(counts.file_calls + 1, 3)));
}

}  // namespace
