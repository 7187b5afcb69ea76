#pragma once

#include <exception>
#include <string_view>

namespace quorin {

/// How the layers below the engine's `Log` write to it.
enum class Severity { Error = -1, Plain = 0, Tip = 1 };
using ReportSink = void (*)(std::string_view line, Severity severity);

void report(std::string_view line, Severity severity = Severity::Error);
/// Sends reports to `sink` from now on, and gives the previous one. At first they go to `trace`.
ReportSink setReportSink(ReportSink sink);

/// Writes a line to the trace output, which is the standard error stream unless a test has taken it over.
void trace(std::string_view line, Severity severity = Severity::Plain);
ReportSink setTraceSink(ReportSink sink);

void reportCaught(std::string_view label, const std::exception& error);

/// Runs `work`. If it throws, logs `label` and the error's text as an error, and answers false.
template <class Work>
bool guard(std::string_view label, Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        reportCaught(label, error);
        return false;
    }
}

/// `guard` for failures that are not worth a line in the log.
template <class Work>
bool guardQuietly(Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace quorin
