// The watch pass under simulation: runs seeds until a count or a time is reached, prints each kind
// of violation once with its seed and shrunk script, and the figures of the run.
//   velkaron_sim [--seeds N] [--first SEED] [--stride K] [--seconds S] [--expect KIND] [--trace]
//                [--script FILE] [--save FILE] [--scripts-first FOLDER]
// --expect stops at the first violation of that kind and succeeds only if one was found; --trace
// prints each shrunk script's run as the oracle saw it. --script replays a saved script in place of
// the seeds; --save writes the shortest script of the first violation shown, for --script, so that
// it can be kept as a regression case (tests/sim/regressions/). --scripts-first, with --expect,
// replays the saved scripts of a folder before the seeds, which run only where none shows the
// violation: a planted fault mostly shows at once in a script kept for another, where the seeds may
// take a minute to meet it; the script that shows it is named, not shrunk.
#include "Simulation.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    long seeds = -1;
    uint64_t first = 1;
    uint64_t stride = 1;
    double seconds = -1;
    std::string expect;
    bool trace = false;
    std::string script;
    std::string save;
    std::string scriptsFirst;
};

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--trace") {
            options.trace = true;
            --i;
            continue;
        }
        if (i + 1 >= argc)
            break;
        const char* value = argv[i + 1];
        if (name == "--seeds")
            options.seeds = std::atol(value);
        else if (name == "--first")
            options.first = std::strtoull(value, nullptr, 10);
        else if (name == "--stride")
            options.stride = std::strtoull(value, nullptr, 10);
        else if (name == "--seconds")
            options.seconds = std::atof(value);
        else if (name == "--expect")
            options.expect = value;
        else if (name == "--script")
            options.script = value;
        else if (name == "--save")
            options.save = value;
        else if (name == "--scripts-first")
            options.scriptsFirst = value;
        else
            std::fprintf(stderr, "sim: unknown option %s\n", name.c_str());
    }
    if (options.seeds < 0 && options.seconds < 0)
        options.seeds = 100;
    return options;
}

// The settings file on a memory-backed disk where there is one: the program flushes it on every
// record, and a spinning or virtual disk would measure its own flush instead of the pass.
class CSimFolder {
public:
    CSimFolder()
    {
        std::string pattern =
            (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/velkaron-sim-XXXXXX");
        m_path = mkdtemp(&pattern[0]);
    }
    ~CSimFolder() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

constexpr double kShrinkSeconds = 120;

void PrintViolation(const Violation& violation, const Script& script, const CSimFolder& folder,
                    Options& options)
{
    const bool trace = options.trace;
    ShrinkReport shrinking;
    const Script shrunk = Shrink(script, violation.kind, folder.Path(), kShrinkSeconds, shrinking);
    // The first violation's only: a seed of several kinds would otherwise leave its last one's.
    if (!options.save.empty()) {
        std::ofstream(options.save, std::ios::binary) << Save(shrunk);
        options.save.clear();
    }
    const Outcome again = Simulate(shrunk, folder.Path(), trace);
    std::string detail = violation.detail;
    for (const Violation& shown : again.violations)
        if (shown.kind == violation.kind) {
            detail = shown.detail;
            break;
        }
    std::printf("VIOLATION: %s, seed %llu: %s\n"
                "  the shortest script that shows it (%zu of %zu events, %ld runs to shrink%s):\n  %s",
                violation.kind.c_str(), static_cast<unsigned long long>(script.seed), detail.c_str(),
                shrunk.events.size(), script.events.size(), shrinking.runs,
                shrinking.stoppedAtTheTimeLimit ? ", stopped at the time limit" : "",
                Describe(shrunk).c_str());
    std::fflush(stdout);
}

std::string Kinds(const std::map<std::string, long>& counts)
{
    std::string text;
    for (const auto& [kind, count] : counts)
        text += (text.empty() ? "" : ", ") + kind + " " + std::to_string(count);
    return text.empty() ? "none" : text;
}

// key=value pairs on one line, apart by tabs, for tools/sim to add up over its workers.
void PrintMachineLine(const Figures& f, double seconds)
{
    std::printf(
        "figures:\tseeds=%ld\tevents=%ld\tpasses=%ld\trestarts=%ld\tprompts=%ld\toffered=%ld\topened=%ld"
        "\tambiguous=%ld\topened after its prompt=%ld\topened held past the bound=%ld\tseconds=%.3f",
        f.seeds, f.events, f.passes, f.restarts, f.prompts, f.offered, f.opened, f.ambiguous,
        f.openedAfterItsPrompt, f.openedHeldPastBound, seconds);
    for (const auto& [kind, count] : f.residuals)
        std::printf("\tresidual: %s=%ld", kind.c_str(), count);
    for (const auto& [kind, count] : f.duplicates)
        std::printf("\tsecond offer: %s=%ld", kind.c_str(), count);
    for (const auto& [kind, count] : f.records)
        std::printf("\trecord: %s=%ld", kind.c_str(), count);
    for (const auto& [kind, count] : f.violations)
        std::printf("\tviolation: %s=%ld", kind.c_str(), count);
    std::printf("\n");
}

bool LoadScript(const std::string& path, Script& script)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return Load(text.str(), script);
}

std::vector<std::string> ScriptsIn(const std::string& folder)
{
    std::vector<std::string> paths;
    for (const auto& file : std::filesystem::directory_iterator(folder))
        if (file.path().extension() == ".script")
            paths.push_back(file.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

int main(int argc, char** argv)
{
    // Each listing copies the folder; kept on the heap rather than mapped afresh each time, the
    // copies cost what the pass costs, not what the kernel's zeroed pages cost.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    Options options = Parse(argc, argv);
    Script saved;
    if (!options.script.empty()) {
        if (!LoadScript(options.script, saved)) {
            std::fprintf(stderr, "sim: %s holds no script\n", options.script.c_str());
            return 2;
        }
        options.seeds = 1;
        options.seconds = -1;
    }
    const CSimFolder folder;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    Figures total;
    double simulating = 0;
    std::set<std::string> shown;
    bool found = false;
    if (!options.scriptsFirst.empty() && !options.expect.empty()) {
        for (const std::string& path : ScriptsIn(options.scriptsFirst)) {
            Script script;
            if (!LoadScript(path, script)) {
                std::fprintf(stderr, "sim: %s holds no script\n", path.c_str());
                return 2;
            }
            const double before = elapsed();
            const Outcome outcome = Simulate(script, folder.Path());
            simulating += elapsed() - before;
            total.Add(outcome.figures);
            // Kept as it was found, shrunk or not: shrinking it again would cost more than the seeds.
            for (const Violation& violation : outcome.violations)
                if (violation.kind == options.expect && !found) {
                    std::printf("VIOLATION: %s, script %s: %s\n", violation.kind.c_str(), path.c_str(),
                                violation.detail.c_str());
                    found = true;
                }
            if (found)
                break;
        }
    }
    for (uint64_t seed = options.first, n = 0;; seed += options.stride, ++n) {
        if ((options.seeds >= 0 && static_cast<long>(n) >= options.seeds) ||
            (options.seconds >= 0 && elapsed() >= options.seconds) || (found && !options.expect.empty()))
            break;
        const Script script = options.script.empty() ? GenerateScript(seed) : saved;
        const double before = elapsed();
        const Outcome outcome = Simulate(script, folder.Path());
        simulating += elapsed() - before;
        total.Add(outcome.figures);
        for (const Violation& violation : outcome.violations) {
            if (!options.expect.empty() && violation.kind != options.expect)
                continue;
            if (shown.insert(violation.kind).second)
                PrintViolation(violation, script, folder, options);
            found = true;
        }
    }
    long violations = 0;
    for (const auto& [kind, count] : total.violations)
        violations += count;
    std::printf("sim: %ld seeds, %ld events in %.1f s of simulating; "
                "%ld passes (%.0f a second), %ld restarts (%.0f a second)\n",
                total.seeds, total.events, simulating, total.passes, total.passes / simulating,
                total.restarts, total.restarts / simulating);
    std::printf("sim: the oracle: %ld prompts, %ld offered (%ld opened), "
                "%ld opened after an offer it cannot be sure of, "
                "%ld opened on an answer given before they came, "
                "%ld held past the writer's bound and opened as they were\n",
                total.prompts, total.offered, total.opened, total.ambiguous, total.openedAfterItsPrompt,
                total.openedHeldPastBound);
    std::printf("sim: allowed residuals: %s\n", Kinds(total.residuals).c_str());
    std::printf("sim: allowed second offers: %s\n", Kinds(total.duplicates).c_str());
    std::printf("sim: allowed records: %s\n", Kinds(total.records).c_str());
    std::printf("sim: violations: %ld%s%s\n", violations, violations ? ": " : "",
                violations ? Kinds(total.violations).c_str() : "");
    PrintMachineLine(total, simulating);
    if (!options.expect.empty()) {
        std::printf("sim: %s %s\n", options.expect.c_str(), found ? "found" : "NOT found");
        return found ? 0 : 1;
    }
    return violations == 0 ? 0 : 1;
}
