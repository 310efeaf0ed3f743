/*
 * Times the conversion of whole programs, adding up texts and heap allocations over the
 * iterations.
 */
#include "convert_texts.h"

#include "heap_count.h"
#include "tolvex.h"

ConvertedTexts convert_texts(benchmark::State& state, const std::vector<std::string>& program) {
    ConvertedTexts run;
    for (auto _ : state) {
        // Read inside the loop, so allocations between iterations are not counted.
        const size_t before = heap_allocations();
        for (const std::string& text : program) {
            TOLVEX_ExecConvert(text.c_str());
        }
        run.allocations += heap_allocations() - before;
        run.texts += program.size();
    }
    return run;
}
