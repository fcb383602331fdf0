// Opening a large project: every work paper read with its name and texts deciphered and its
// eight styled texts parsed, against reading the same rows raw in the same run; and one save.
#include "BenchStore.h"
#include "ProjectGenerator.h"
#include "app/store/AVMethods.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ProtectedText.h"
#include "app/store/ScopedProgKey.h"
#include "app/security/Security.h"
#include "framework/Base64.h"
#include "framework/database/Database.h"
#include "plugins/cipher/Serpent.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>
#include <optional>
#include <chrono>

namespace {

constexpr int kTasks = 5000;
constexpr int kTextBytes = 1024;
const QString kProject = QStringLiteral("BENCH-5000");

std::unique_ptr<BenchStore> g_store;

bool prepare() {
    QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(ARDVELS_BENCH_APP_DIR);
    g_store = std::make_unique<BenchStore>(dir);
    if (!g_store->IsReady()) {
        std::fprintf(stderr, "store not ready: %s\n", qPrintable(g_store->Error()));
        return false;
    }
    if (!ProjectGenerator::WriteProject(kProject, kTasks, kTextBytes)) {
        std::fprintf(stderr, "project not written: %s\n", qPrintable(DatabaseMethods::DB->ErrorMessage()));
        return false;
    }
    return true;
}

// Every work paper of the project deciphered, every styled text parsed: the number of runs, or
// none when a task is missing.
std::optional<size_t> loadDecoded() {
    const ScopedProgKey key(kProject);
    size_t runs = 0;
    const auto papers = DatabaseMethods::LoadProjectArdvels(kProject);
    for (const ArdvelPtr& av : papers)
        for (const ArdvelTextField& f : kArdvelTexts)
            if (const auto styled = AVMethods::LoadStyledText((*av).*f.text))
                runs += size_t(styled->StyleRunCount());
    if (papers.size() != size_t(kTasks))
        return std::nullopt;
    return runs;
}

void BM_LoadProjectDecoded(benchmark::State& state) {
    for (auto _ : state)
        if (!loadDecoded())
            state.SkipWithError("wrong task count");
    state.SetItemsProcessed(state.iterations() * kTasks);
}

// The same load without parsing the styles: how the cost splits between cipher and XML.
void BM_LoadProjectDecipheredOnly(benchmark::State& state) {
    const ScopedProgKey key(kProject);
    for (auto _ : state)
        benchmark::DoNotOptimize(DatabaseMethods::LoadProjectArdvels(kProject));
    state.SetItemsProcessed(state.iterations() * kTasks);
}

void BM_LoadProjectRaw(benchmark::State& state) { RunRawProjectRead(state, kProject, kTasks); }

// 40,000 stored fields of about 1 KB, as the project's texts are stored.
constexpr int kFields = 40000;

const std::vector<QString>& storedFields() {
    static const std::vector<QString> fields = [] {
        const ScopedProgKey key(kProject);
        std::vector<QString> out;
        out.reserve(kFields);
        for (int i = 0; i < kFields; ++i)
            out.push_back(ProtectedText::Store(ProjectGenerator::StyledTextXml(i, kTextBytes)));
        return out;
    }();
    return fields;
}

// The whole field decipher: Base64, Serpent, the blank tail, UTF-8 to text.
qsizetype fieldDecipher() {
    const ScopedProgKey key(kProject);
    qsizetype chars = 0;
    for (const QString& f : storedFields())
        chars += ProtectedText::Read(f).size();
    return chars;
}

void BM_FieldDecipher(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(fieldDecipher());
    state.SetItemsProcessed(state.iterations() * kFields);
}

// The cipher alone on the same bytes: one keyed object, whole blocks of each field.
class PureCipher {
public:
    PureCipher() : m_cipher(fw::DecodeBase64(Security::ProgKeyFor(kProject)), 2, 1) {
        for (const QString& f : storedFields())
            m_bytes.push_back(fw::DecodeBase64(f));
    }
    qsizetype Run() {
        qsizetype n = 0;
        for (const QByteArray& b : m_bytes)
            n += m_cipher.Decrypt(QByteArray::fromRawData(b.constData(), b.size() / 16 * 16)).size();
        return n;
    }

private:
    Serpent m_cipher;
    std::vector<QByteArray> m_bytes;
};

void BM_PureCipher(benchmark::State& state) {
    PureCipher cipher;
    for (auto _ : state)
        benchmark::DoNotOptimize(cipher.Run());
    state.SetItemsProcessed(state.iterations() * kFields);
}

// The two sides of a ratio in turn, each timed on its own, so that load from elsewhere on the
// machine falls on both alike; the ratio is taken from the sums.
struct Sides {
    double first = 0, second = 0;
};
std::map<std::string, Sides> g_sides;

template <class First, class Second>
void sideBySide(benchmark::State& state, const std::string& name, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    Sides& sums = g_sides[name];
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!first())
            state.SkipWithError("first side failed");
        const auto t1 = Clock::now();
        if (!second())
            state.SkipWithError("second side failed");
        const auto t2 = Clock::now();
        sums.first += std::chrono::duration<double>(t1 - t0).count();
        sums.second += std::chrono::duration<double>(t2 - t1).count();
    }
}

void BM_DecodedBesideRaw(benchmark::State& state) {
    sideBySide(
        state, "load", [] { return loadDecoded().has_value(); },
        [] { return ReadProjectRaw(kProject, kTasks) >= 0; });
}

void BM_FieldsBesideCipher(benchmark::State& state) {
    PureCipher cipher;
    sideBySide(
        state, "fields", [] { return fieldDecipher() > 0; }, [&cipher] { return cipher.Run() > 0; });
}

void BM_SaveAV(benchmark::State& state) {
    const ScopedProgKey key(kProject);
    const auto papers = DatabaseMethods::LoadProjectArdvels(kProject);
    Ardvel av = *papers.at(papers.size() / 2);
    int n = 0;
    for (auto _ : state) {
        av.workStep = ProjectGenerator::StyledTextXml(++n, kTextBytes);
        if (!DatabaseMethods::saveAV(av)) {
            state.SkipWithError("save failed");
            break;
        }
    }
}

BENCHMARK(BM_LoadProjectDecoded)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadProjectDecipheredOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadProjectRaw)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FieldDecipher)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PureCipher)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_DecodedBesideRaw)->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_FieldsBesideCipher)->Unit(benchmark::kMillisecond)->MinTime(4.0);
BENCHMARK(BM_SaveAV)->Unit(benchmark::kMillisecond);

// Keeps the mean time per iteration of each run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                seconds[r.run_name.function_name] = r.GetAdjustedRealTime() / 1e3; // ms -> s
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!prepare())
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%d tasks, 8 styled texts of about %d bytes each; each ratio from its two sides run in turn\n",
                kTasks, kTextBytes);
    if (const Sides load = g_sides["load"]; load.second > 0) {
        std::printf("load deciphered and parsed:    %.0f ms in all\n", load.first * 1e3);
        std::printf("raw read of the same rows:     %.0f ms in all\n", load.second * 1e3);
        std::printf("ratio:                         %.2fx\n", load.first / load.second);
    }
    if (const Sides fields = g_sides["fields"]; fields.second > 0) {
        std::printf("field decipher of %d fields: %.0f ms in all\n", kFields, fields.first * 1e3);
        std::printf("pure cipher of the same bytes: %.0f ms in all\n", fields.second * 1e3);
        std::printf("ratio:                         %.2fx\n", fields.first / fields.second);
    }
    if (const double save = reporter.seconds["BM_SaveAV"]; save > 0)
        std::printf("saveAV of one task:         %.2f ms\n", save * 1e3);
    g_store.reset();
    benchmark::Shutdown();
    return 0;
}
