// Throughput and footprint of the block model on a generated CAM finishing program.
//
// BM_AddBlock/N feeds the N lines of the program into a fresh qNcGeometry. Timed: the
// AddBlock calls only; the program is generated beforehand and the model is built and
// destroyed with the clock stopped. Reported:
//   items_per_second      blocks per second through AddBlock
//   bytes_per_block       growth of the resident set (VmRSS) over one whole feed, model
//                         construction included, divided by N
//   heap_bytes_per_block  the same for live heap bytes (usable sizes of the blocks held)
//   allocs_per_block      operator new calls during one feed, divided by N
//   alloc_free_blocks     share of AddBlock calls that made no heap allocation at all
// The footprint figures come from one untimed feed made before the timed ones.
// Each timed feed also pays for the first touch of the model's memory, as loading a program
// in a fresh process does; on a virtual machine page faults are a good part of that.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "CamProgram.h"
#include "Ncgeometry.h"

namespace {

// Resident set size of this process in bytes, from /proc/self/status.
std::int64_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            std::int64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Each program is generated once, with the clock stopped, and kept for every run.
const CamProgram& Program(std::size_t lineCount) {
    static std::map<std::size_t, CamProgram> programs;
    auto found = programs.find(lineCount);
    if (found == programs.end()) found = programs.emplace(lineCount, MakeCamProgram(lineCount)).first;
    return found->second;
}

struct Footprint {
    double residentBytesPerBlock = 0;
    double heapBytesPerBlock = 0;
    double allocationsPerBlock = 0;
    double allocationFreeShare = 0;
};

// One feed into a fresh model, measured from before its construction to after the last block.
Footprint MeasureFeed(const CamProgram& program) {
    malloc_trim(0);
    const std::int64_t residentBefore = ResidentBytes();
    const std::int64_t heapBefore = allocation_counter::LiveBytes();
    const std::uint64_t allocationsBefore = allocation_counter::Allocations();

    std::size_t allocationFreeBlocks = 0;
    auto model = std::make_unique<qNcGeometry>();
    for (const std::u16string_view line : program.lines) {
        const std::uint64_t before = allocation_counter::Allocations();
        model->AddBlock(line);
        if (allocation_counter::Allocations() == before) ++allocationFreeBlocks;
    }
    benchmark::DoNotOptimize(model->GetX(0));

    const double n = static_cast<double>(program.lines.size());
    Footprint footprint;
    footprint.residentBytesPerBlock = static_cast<double>(ResidentBytes() - residentBefore) / n;
    footprint.heapBytesPerBlock = static_cast<double>(allocation_counter::LiveBytes() - heapBefore) / n;
    footprint.allocationsPerBlock = static_cast<double>(allocation_counter::Allocations() - allocationsBefore) / n;
    footprint.allocationFreeShare = static_cast<double>(allocationFreeBlocks) / n;
    model.reset();
    malloc_trim(0);
    return footprint;
}

void BM_AddBlock(benchmark::State& state) {
    const CamProgram& program = Program(static_cast<std::size_t>(state.range(0)));
    static std::map<std::size_t, Footprint> footprints;
    auto measured = footprints.find(program.lines.size());
    if (measured == footprints.end()) measured = footprints.emplace(program.lines.size(), MeasureFeed(program)).first;

    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<qNcGeometry>();
        state.ResumeTiming();

        for (const std::u16string_view line : program.lines) model->AddBlock(line);

        state.PauseTiming();
        benchmark::DoNotOptimize(model->BlockCount());
        benchmark::DoNotOptimize(model->GetX(0) + model->GetY(0) + model->GetZ(0) + model->LinearLength);
        model.reset();
        state.ResumeTiming();
    }

    const auto blocks = static_cast<std::int64_t>(program.lines.size());
    state.SetItemsProcessed(state.iterations() * blocks);
    state.counters["bytes_per_block"] = measured->second.residentBytesPerBlock;
    state.counters["heap_bytes_per_block"] = measured->second.heapBytesPerBlock;
    state.counters["allocs_per_block"] = measured->second.allocationsPerBlock;
    state.counters["alloc_free_blocks"] = measured->second.allocationFreeShare;
}

}  // namespace

BENCHMARK(BM_AddBlock)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
