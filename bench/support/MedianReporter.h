#pragma once

#include <benchmark/benchmark.h>

#include <QtGlobal>

#include <map>
#include <string>
#include <vector>

// Keeps the console output and remembers each benchmark's median time per size argument:
// the machine is shared, and a median of five runs is what a single busy moment cannot move.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // benchmark name -> size -> milliseconds (the runs' unit): real time, and the CPU time
    // of the benchmark's thread
    std::map<std::string, std::map<qint64, double>> milliseconds;
    std::map<std::string, std::map<qint64, double>> cpuMilliseconds;
    bool failed = false;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed = true;
                continue;
            }
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.function_name;
            const qint64 size = std::stoll(run.run_name.args.substr(run.run_name.args.find_last_of('/') + 1));
            milliseconds[name][size] = run.GetAdjustedRealTime();
            cpuMilliseconds[name][size] = run.GetAdjustedCPUTime();
        }
    }
};
