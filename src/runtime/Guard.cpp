/*
 * Sends lines through two replaceable function pointers. Reports go to one sink, which starts as
 * `trace`; traced lines go to the other, which starts by writing to standard error, so until a
 * sink is replaced a caught error passes through both.
 */
#include "runtime/Guard.h"

#include <fmt/core.h>

#include <cstdio>
#include <string>
#include <utility>

namespace quorin {
namespace {

void printLine(std::string_view line, Severity severity) {
    // Put together first, so that prefix, text and line end leave in a single write.
    const std::string whole = fmt::format("{}{}\n", severity == Severity::Error ? "ERROR " : "", line);
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

ReportSink traceSink = printLine;
ReportSink reportSink = trace;

}  // namespace

void report(std::string_view line, Severity severity) {
    reportSink(line, severity);
}

ReportSink setReportSink(ReportSink sink) {
    return std::exchange(reportSink, sink);
}

void trace(std::string_view line, Severity severity) {
    traceSink(line, severity);
}

ReportSink setTraceSink(ReportSink sink) {
    return std::exchange(traceSink, sink);
}

void reportCaught(std::string_view label, const std::exception& error) {
    report(fmt::format("{}{}", label, error.what()));
}

}  // namespace quorin
