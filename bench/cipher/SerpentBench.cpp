#include "plugins/cipher/Serpent.h"
#include "tests/plugins/cipher/GcryptSerpent.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

// ECB throughput of our Serpent and libgcrypt's on the same data, in MB/s, with the ratio of the two
// printed at the end. Small inputs are timed the way the program uses the class: a fresh object per
// operation, Encrypt then Finish.
namespace {

constexpr int kECB = 1;
constexpr int kLarge = 64 * 1024;
constexpr int kSmall = 200;

QByteArray bytes(int size, int seed) {
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 131 + seed * 17 + (i >> 8));
    return data;
}

const QByteArray kKey = bytes(32, 1);

void countBytes(benchmark::State& state, int size) {
    state.counters["MB"] = benchmark::Counter(double(state.iterations()) * size / 1e6, benchmark::Counter::kIsRate);
}

// One object, one whole-block call per iteration.
void oursLarge(benchmark::State& state, bool encrypt) {
    Serpent cipher(kKey, 2, kECB);
    const QByteArray data = bytes(kLarge, 2);
    for (auto _ : state) {
        const QByteArray out = encrypt ? cipher.Encrypt(data) : cipher.Decrypt(data);
        benchmark::DoNotOptimize(out.constData());
    }
    countBytes(state, kLarge);
}

void gcryptLarge(benchmark::State& state, bool encrypt) {
    GcryptSerpent cipher(kKey, GCRY_CIPHER_MODE_ECB);
    QByteArray data = bytes(kLarge, 2);
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    for (auto _ : state) {
        encrypt ? cipher.EncryptInPlace(p, kLarge) : cipher.DecryptInPlace(p, kLarge);
        benchmark::ClobberMemory();
    }
    countBytes(state, kLarge);
}

// A fresh object per operation. With keySetup the key schedule is built each time; without, a keyed
// object is copied, which is what a fresh object costs once the schedule is there.
void oursSmall(benchmark::State& state, bool encrypt, bool keySetup) {
    const Serpent keyed(kKey, 2, kECB);
    const QByteArray data = bytes(kSmall, 3);
    for (auto _ : state) {
        Serpent cipher = keySetup ? Serpent(kKey, encrypt ? 0 : 1, kECB) : keyed;
        QByteArray out = encrypt ? cipher.Encrypt(data) : cipher.Decrypt(data);
        out += encrypt ? cipher.FinishEncrypt() : cipher.FinishDecrypt();
        benchmark::DoNotOptimize(out.constData());
    }
    countBytes(state, kSmall);
}

// libgcrypt enciphers whole blocks only; the last 200 mod 16 bytes stay as they are, as in ours.
void gcryptSmall(benchmark::State& state, bool encrypt, bool keySetup) {
    GcryptSerpent cipher(kKey, GCRY_CIPHER_MODE_ECB);
    QByteArray data = bytes(kSmall, 3);
    auto* p = reinterpret_cast<unsigned char*>(data.data());
    for (auto _ : state) {
        if (keySetup)
            cipher.SetKey(kKey);
        encrypt ? cipher.EncryptInPlace(p, kSmall / 16 * 16) : cipher.DecryptInPlace(p, kSmall / 16 * 16);
        benchmark::ClobberMemory();
    }
    countBytes(state, kSmall);
}

// Both sides must compute the same thing for the comparison to mean anything.
bool sameResults() {
    for (int size : {kLarge, kSmall}) {
        const QByteArray data = bytes(size, 4);
        Serpent ours(kKey, 2, kECB);
        GcryptSerpent theirs(kKey, GCRY_CIPHER_MODE_ECB);
        const int whole = size / 16 * 16;
        if (ours.Encrypt(data) != theirs.Encrypt(data.left(whole)) ||
            ours.Decrypt(data.left(whole)) != theirs.Decrypt(data.left(whole)))
            return false;
    }
    return true;
}

// Collects the MB counter (a rate: MB/s) per benchmark name while printing as usual.
class RateReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rates;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("MB");
            if (run.run_type == Run::RT_Iteration && it != run.counters.end())
                rates[run.benchmark_name()] = it->second.value;
        }
    }
};

void registerPair(const std::string& name, std::function<void(benchmark::State&)> ours,
                  std::function<void(benchmark::State&)> theirs) {
    benchmark::RegisterBenchmark((name + "/ours").c_str(), ours);
    benchmark::RegisterBenchmark((name + "/libgcrypt").c_str(), theirs);
}

} // namespace

int main(int argc, char** argv) {
    if (!sameResults()) {
        std::fprintf(stderr, "our Serpent and libgcrypt's disagree; nothing to compare\n");
        return 1;
    }
    std::vector<std::string> pairs;
    for (bool encrypt : {true, false}) {
        const std::string direction = encrypt ? "Encrypt" : "Decrypt";
        registerPair(
            direction + "/64KiB", [=](benchmark::State& s) { oursLarge(s, encrypt); },
            [=](benchmark::State& s) { gcryptLarge(s, encrypt); });
        registerPair(
            direction + "/200B", [=](benchmark::State& s) { oursSmall(s, encrypt, false); },
            [=](benchmark::State& s) { gcryptSmall(s, encrypt, false); });
        registerPair(
            direction + "/200B+key", [=](benchmark::State& s) { oursSmall(s, encrypt, true); },
            [=](benchmark::State& s) { gcryptSmall(s, encrypt, true); });
        pairs.insert(pairs.end(), {direction + "/64KiB", direction + "/200B", direction + "/200B+key"});
    }
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const std::string& pair : pairs) {
        const auto ours = reporter.rates.find(pair + "/ours");
        const auto theirs = reporter.rates.find(pair + "/libgcrypt");
        if (ours != reporter.rates.end() && theirs != reporter.rates.end() && theirs->second > 0)
            std::printf("ratio ours/libgcrypt %-18s %7.1f / %7.1f MB/s = %.2f\n", pair.c_str(), ours->second,
                        theirs->second, ours->second / theirs->second);
    }
    return 0;
}
