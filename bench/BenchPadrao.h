#pragma once
// How every benchmark program runs: ours and the plain alternative
// interleaved in random order, each repeated at least five times (unless the
// command line says otherwise), then a summary with the median of the
// repetitions and their spread (the lowest and the highest as a percentage
// of the median), wall and CPU time.  A program ends with status 1 when a
// benchmark reported an error.
//
// With ORVANEL_BENCH_PEQUENO set (to anything but 0) every program builds a
// small database, gives each benchmark a tiny minimum time and a couple of
// iterations and runs it once: the smoke run that checks, in a few seconds,
// that every benchmark still runs clean.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ctime>
#include <map>
#include <tuple>
#include <string>
#include <vector>

namespace BenchPadrao {

// The smoke run's small mode.
inline bool Pequeno()
{
    const char *v = std::getenv("ORVANEL_BENCH_PEQUENO");
    return v && *v && std::strcmp(v, "0") != 0;
}
// A size of the benchmark's data: the measured one, or the small mode's.
inline int Tamanho(int medido, int pequeno) { return Pequeno() ? pequeno : medido; }
// A benchmark's minimum time in seconds (tiny in the small mode).
inline double TempoMinimo(double segundos) { return Pequeno() ? 0.001 : segundos; }
// A benchmark's fixed iterations (one or two in the small mode).
inline int Iteracoes(int n) { return Pequeno() ? (n > 1 ? 2 : 1) : n; }

// The calling thread's CPU time in seconds: each side of a pair measured in
// the same iterations keeps its own share.
inline double CpuDaThread()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One side of a pair: what runs before it and after it off the clock, and the
// side itself (true when it did all its work); its counter is its CPU time
// an iteration, in ms.
struct Lado {
    const char *contador;
    std::function<void()> antes;
    std::function<bool()> medir;
    std::function<void()> depois;
};

// Two sides in the same iterations, one after the other, the order swapped
// every iteration: both find the caches and the machine in the same state.
// This virtual machine moves between a fast and a slow state from one minute
// to the next, and two separate benchmarks can fall in different states; the
// counters are each side's CPU time an iteration and their ratio (a over b)
// over the repetition, while the benchmark's own times are of both sides.
// The first side that fails stops the benchmark with `falha`.
inline void Pareado(benchmark::State &state, const Lado &a, const Lado &b, const char *falha)
{
    double tempo[2] = {0, 0};
    int64_t n = 0;
    for (auto _ : state) {
        for (const int qual : {int(n % 2), int(1 - n % 2)}) {
            const Lado &lado = qual == 0 ? a : b;
            state.PauseTiming();
            if (lado.antes) lado.antes();
            state.ResumeTiming();
            const double t0 = CpuDaThread();
            const bool ok = lado.medir();
            tempo[qual] += CpuDaThread() - t0;
            state.PauseTiming();
            if (lado.depois) lado.depois();
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError(falha);
                break;
            }
        }
        if (state.error_occurred()) break;
        ++n;
    }
    if (n == 0 || tempo[1] <= 0) return;
    state.counters[a.contador] = tempo[0] * 1000 / double(n);
    state.counters[b.contador] = tempo[1] * 1000 / double(n);
    state.counters["razao"] = tempo[0] / tempo[1];
}

class Resumo : public benchmark::ConsoleReporter {
public:
    bool erro = false; // some benchmark reported an error

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.error_occurred) erro = true;
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            Medidas &m = m_medidas[r.benchmark_name()];
            if (m.real.empty()) m_ordem.push_back(r.benchmark_name());
            m.real.push_back(r.GetAdjustedRealTime());
            m.cpu.push_back(r.GetAdjustedCPUTime());
            m.unidade = benchmark::GetTimeUnitString(r.time_unit);
            for (const auto &[nome, contador] : r.counters) m.contadores[nome].push_back(contador.value);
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
        // the counters a benchmark reports, the median of its repetitions
        bool titulo = false;
        for (const std::string &nome : m_ordem)
            for (const auto &[contador, valores] : m_medidas[nome].contadores) {
                if (!titulo) std::printf("\n%-60s %5s %12s %16s\n", "Median of the counters", "reps", "value", "spread");
                titulo = true;
                const auto [v, baixo, alto] = estatistica(valores);
                std::printf("%-60s %5zu %12.3f    %+6.1f%%/%+6.1f%%\n", (nome + " " + contador).c_str(), valores.size(), v,
                            baixo, alto);
            }
    }

private:
    struct Medidas {
        std::vector<double> real, cpu;
        std::map<std::string, std::vector<double>> contadores;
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
    static char uma[] = "--benchmark_repetitions=1";
    static char aleatorio[] = "--benchmark_enable_random_interleaving=true";
    if (!repeticoes) args.push_back(Pequeno() ? uma : cinco);
    if (!intercalar && !Pequeno()) args.push_back(aleatorio);
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    Resumo resumo;
    const size_t rodados = benchmark::RunSpecifiedBenchmarks(&resumo);
    benchmark::Shutdown();
    if (resumo.erro) std::fprintf(stderr, "a benchmark reported an error\n");
    return resumo.erro || rodados == 0 ? 1 : 0;
}

}
