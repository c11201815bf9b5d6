#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Timing, processes and memory for the benchmark.
namespace Measure {

// Milliseconds on a steady clock.
double nowMs();

// The median of the values (the mean of the middle two for an even count).
double median(std::vector<double> values);

// Runs once untimed to warm up, then `runs` times; each call returns the
// milliseconds of its own timed part.
std::vector<double> repeat(int runs, const std::function<double()> &once);

// Runs a program found on PATH with the given arguments, its standard output
// going to outputFile (or, when outputFile is empty, captured into
// *captured). Returns the wall-clock milliseconds from start to exit, or -1
// when it could not be started or did not exit with 0.
double run(const QStringList &command, const QString &outputFile, QByteArray *captured = nullptr,
           const QStringList &extraEnvironment = {});

// CLOCK_MONOTONIC in nanoseconds, comparable between processes.
long long monotonicNs();

// Memory of this process, in KiB: the peak since the last resetPeak() and
// the resident size now.
long peakKb();
long residentKb();
// Starts a new peak (false where the system does not allow it).
bool resetPeak();

} // namespace Measure
