// The text analysis on generated texts held in memory (line breaks already CR LF, as loading
// leaves them). Items are input lines.
//
//   BM_Split             cutting the text into lines (the part every analysis run pays first)
//   BM_SplitAndAnalyse   cutting plus analyseText, as the command line does it
//   BM_Analyse           analyseText alone (the cut is redone outside the timed part)
//   BM_Check             the output check that generation runs first (default options), on the
//                        analysed text; short lines (about 24 bytes) under /1, prose under /0

#include "InputText.h"

#include "analysis/TextAnalysis.h"
#include "document/TextLines.h"
#include "output/OutputCheck.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace {

const std::string& inputText(std::size_t lines)
{
    static std::map<std::size_t, std::string> cache;
    auto it = cache.find(lines);
    if (it == cache.end())
        it = cache.emplace(lines, quelmaro::bench::makeInputText(lines, 1, "\r\n")).first;
    return it->second;
}

void setCounters(benchmark::State& state, const std::string& text)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

void BM_Split(benchmark::State& state)
{
    const std::string& text = inputText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        quelmaro::TextLines lines = quelmaro::TextLines::split(text);
        benchmark::DoNotOptimize(lines.count());
    }
    setCounters(state, text);
}

void BM_SplitAndAnalyse(benchmark::State& state)
{
    const std::string& text = inputText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        quelmaro::TextLines lines = quelmaro::TextLines::split(text);
        quelmaro::analyseText(lines);
        benchmark::DoNotOptimize(lines.count());
    }
    setCounters(state, text);
}

void BM_Analyse(benchmark::State& state)
{
    const std::string& text = inputText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        quelmaro::TextLines lines = quelmaro::TextLines::split(text);
        state.ResumeTiming();
        quelmaro::analyseText(lines);
        benchmark::DoNotOptimize(lines.count());
        state.PauseTiming();
        { quelmaro::TextLines gone = std::move(lines); } // freeing is not the analysis
        state.ResumeTiming();
    }
    setCounters(state, text);
}

void BM_Check(benchmark::State& state)
{
    static const std::string text = quelmaro::bench::makeInputText(1'000'000, 1, "\r\n",
                                                                   quelmaro::bench::LineLengths::Short);
    static const std::string prose = inputText(1'000'000);
    const std::string& input = state.range(0) == 1 ? text : prose;
    quelmaro::TextLines lines = quelmaro::TextLines::split(input);
    quelmaro::analyseText(lines);
    const quelmaro::CheckSettings settings{};
    for (auto _ : state) {
        std::size_t found = 0;
        quelmaro::checkOutput(lines, settings, [&](const quelmaro::FoundProblem&) { ++found; });
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * lines.count());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(input.size()));
}

} // namespace

BENCHMARK(BM_Split)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitAndAnalyse)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Analyse)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Check)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Make the inputs and run the pass once on each first, so that the first benchmark does not
    // pay for the allocator settling on its large blocks.
    for (std::size_t lines : {std::size_t{100'000}, std::size_t{1'000'000}}) {
        quelmaro::TextLines text = quelmaro::TextLines::split(inputText(lines));
        quelmaro::analyseText(text);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
