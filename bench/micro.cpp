// Micro-benchmarks of the two loops a line goes through: Get_Line, per MiB
// of one long line and per short line, and Parse_Command_Line, per command
// handed over (to a dosshell that runs nothing).
#include <benchmark/benchmark.h>
#include <stdio.h>

#include "shell/dosshell.h"
#include "shell/tern.hpp"
#include "text/text_io.hpp"
#include "text/ustrings.hpp"

// Runs nothing: the figure is the splitter's alone.
extern "C" int dosshell(const char* command) {
    benchmark::DoNotOptimize(command);
    return 0;
}

namespace {

// A regular file holding Count copies of Line and its line feed.
FILE* File_Of_Lines(const char* line, size_t length, size_t count) {
    FILE* file = tmpfile();
    for (size_t i = 0; i < count; ++i) {
        fwrite(line, 1, length, file);
        fputc('\n', file);
    }
    return file;
}

// Reads Count lines from the start of File, each iteration.
void Read_Lines(benchmark::State& state, FILE* file, size_t count, size_t bytes) {
    Text_File input;
    Open(input, file, fileno(file), File_Mode::In_File);
    Unbounded_String line;
    for (auto _ : state) {
        rewind(file);
        for (size_t i = 0; i < count; ++i) Get_Line(input, line);
        benchmark::DoNotOptimize(line.Data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    fclose(file);
}

// One line of Range MiB without a line end but the last.
void Get_Line_Long(benchmark::State& state) {
    const size_t length = static_cast<size_t>(state.range(0)) << 20;
    Unbounded_String text;
    for (size_t i = 0; i < length; ++i) text.Append("a", 1);
    Read_Lines(state, File_Of_Lines(text.Data(), length, 1), 1, length + 1);
}
BENCHMARK(Get_Line_Long)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

// 100,000 lines of 14 characters.
void Get_Line_Short(benchmark::State& state) {
    const char line[] = "# a short line";
    const size_t count = 100000;
    Read_Lines(state, File_Of_Lines(line, sizeof line - 1, count), count, count * sizeof line);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(Get_Line_Short)->Unit(benchmark::kMillisecond);

// One line of Range commands "true;".
void Parse_Command_Line_Per_Command(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    Unbounded_String line;
    for (size_t i = 0; i < count; ++i) line.Append("true;", 5);
    for (auto _ : state) Parse_Command_Line(line);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(Parse_Command_Line_Per_Command)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
