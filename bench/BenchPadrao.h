#pragma once
// How every benchmark program runs: ours and the plain alternative
// interleaved in random order, each repeated at least five times (unless the
// command line says otherwise), then a summary with the median of the
// repetitions and their spread (the lowest and the highest as a percentage
// of the median), wall and CPU time.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <string>
#include <vector>

namespace BenchPadrao {

class Resumo : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            Medidas &m = m_medidas[r.benchmark_name()];
            if (m.real.empty()) m_ordem.push_back(r.benchmark_name());
            m.real.push_back(r.GetAdjustedRealTime());
            m.cpu.push_back(r.GetAdjustedCPUTime());
            m.unidade = benchmark::GetTimeUnitString(r.time_unit);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-60s %5s %12s %16s %12s %16s\n", "Median of the repetitions", "reps", "wall", "spread",
                    "CPU", "spread");
        for (const std::string &nome : m_ordem) {
            Medidas &m = m_medidas[nome];
            const auto [real, realBaixo, realAlto] = estatistica(m.real);
            const auto [cpu, cpuBaixo, cpuAlto] = estatistica(m.cpu);
            std::printf("%-60s %5zu %9.3f %-2s %+6.1f%%/%+6.1f%% %9.3f %-2s %+6.1f%%/%+6.1f%%\n", nome.c_str(),
                        m.real.size(), real, m.unidade, realBaixo, realAlto, cpu, m.unidade, cpuBaixo, cpuAlto);
        }
    }

private:
    struct Medidas {
        std::vector<double> real, cpu;
        const char *unidade = "";
    };
    // median, and the lowest and highest in percent of it
    static std::tuple<double, double, double> estatistica(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        const double mediana = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        if (mediana <= 0) return {mediana, 0, 0};
        return {mediana, (v.front() / mediana - 1) * 100, (v.back() / mediana - 1) * 100};
    }
    std::map<std::string, Medidas> m_medidas;
    std::vector<std::string> m_ordem;
};

// Runs the registered benchmarks with the defaults above.
inline int executar(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    bool repeticoes = false, intercalar = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repeticoes = true;
        if (std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0) intercalar = true;
    }
    static char cinco[] = "--benchmark_repetitions=5";
    static char aleatorio[] = "--benchmark_enable_random_interleaving=true";
    if (!repeticoes) args.push_back(cinco);
    if (!intercalar) args.push_back(aleatorio);
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    Resumo resumo;
    benchmark::RunSpecifiedBenchmarks(&resumo);
    benchmark::Shutdown();
    return 0;
}

}
