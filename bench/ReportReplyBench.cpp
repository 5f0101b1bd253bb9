/*
 * Times the parsing of two server replies held in memory: a status list of 1, 100 or 5000 reports,
 * and the answer to an upload. The texts are built before the loops, and a new reply object is
 * made in each pass, so no pass starts with the results of the one before.
 */
#include "tools/reports/ErrorReportUploadReply.h"
#include "tools/reports/ReportStatusReply.h"

#include <benchmark/benchmark.h>

#include <wx/string.h>

namespace
{
// The status list asks for every recorded report at once: a reply of this many statuses.
wxString statusReply(int reports)
{
    // The json delimiter is needed: the text has a closing parenthesis followed by a quote after
    // the rgba colour, which would end a plain raw string.
    wxString text = R"json({"statusdesc": {"0": {"title": "Open", "color": "#808080"},
                                       "2": {"title": "Seen", "color": "rgba(0, 0, 255, 255)"},
                                       "3": {"title": "Fixed", "color": "#00aa00"}},
                       "statuses": [)json";
    // Report 5 becomes key k00005 with status "1", cc 5 and ac "2". Status 1 has no entry in
    // statusdesc, so a quarter of a long list refers to an undescribed status.
    for (int i = 0; i < reports; ++i)
        text << (i ? "," : "") << wxString::Format(R"({"key": "k%05d", "status": "%d", "cc": %d, "ac": "%d"})", i,
                                                   i % 4, i % 7, i % 3);
    return text + "]}";
}

void BM_StatusReply(benchmark::State& state)
{
    const wxString text = statusReply(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        ReportStatusReply reply;
        benchmark::DoNotOptimize(reply.parse(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.length()));
}

// The upload's one answer: accepted, and a server's error page.
void BM_UploadReply(benchmark::State& state)
{
    // Argument 0 picks the accepted reply and 1 the error page. Both are read with code 200, so
    // only the text tells them apart.
    const wxString text = state.range(0) == 0
                              ? wxString(R"({"retcode":"ok","link":"https://reports.example/r/1234 ","key":"a1b2c3"})")
                              : wxString("<html><body><h1>500 Internal Server Error</h1></body></html>");
    for (auto _ : state)
    {
        ErrorReportUploadReply reply;
        reply.read(text, 200);
        benchmark::DoNotOptimize(reply.getOutcome());
    }
}
}

BENCHMARK(BM_StatusReply)->Arg(1)->Arg(100)->Arg(5000);
BENCHMARK(BM_UploadReply)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
