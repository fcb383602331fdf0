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

void BM_LoadProjectDecoded(benchmark::State& state) {
    const ScopedProgKey key(kProject);
    size_t runs = 0;
    for (auto _ : state) {
        const auto papers = DatabaseMethods::LoadProjectArdvels(kProject);
        for (const ArdvelPtr& av : papers)
            for (const ArdvelTextField& f : kArdvelTexts)
                if (const auto styled = AVMethods::LoadStyledText((*av).*f.text))
                    runs += size_t(styled->StyleRunCount());
        if (papers.size() != size_t(kTasks))
            state.SkipWithError("wrong task count");
    }
    benchmark::DoNotOptimize(runs);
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
void BM_FieldDecipher(benchmark::State& state) {
    const auto& fields = storedFields();
    const ScopedProgKey key(kProject);
    qsizetype chars = 0;
    for (auto _ : state)
        for (const QString& f : fields)
            chars += ProtectedText::Read(f).size();
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations() * kFields);
}

// The cipher alone on the same bytes: one keyed object, whole blocks of each field.
void BM_PureCipher(benchmark::State& state) {
    const auto& fields = storedFields();
    std::vector<QByteArray> bytes;
    bytes.reserve(fields.size());
    for (const QString& f : fields)
        bytes.push_back(fw::DecodeBase64(f));
    Serpent cipher(fw::DecodeBase64(Security::ProgKeyFor(kProject)), 2, 1);
    qsizetype n = 0;
    for (auto _ : state)
        for (const QByteArray& b : bytes)
            n += cipher.Decrypt(QByteArray::fromRawData(b.constData(), b.size() / 16 * 16)).size();
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(state.iterations() * kFields);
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

BENCHMARK(BM_LoadProjectDecoded)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_LoadProjectDecipheredOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadProjectRaw)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_FieldDecipher)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_PureCipher)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_SaveAV)->Unit(benchmark::kMillisecond);

// Keeps the least time per iteration over a benchmark's repetitions, so that load from elsewhere on
// the machine weighs as little as it can on the ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                if (const double s = r.GetAdjustedRealTime() / 1e3; // ms -> s
                    !seconds.count(r.run_name.function_name) || s < seconds[r.run_name.function_name])
                    seconds[r.run_name.function_name] = s;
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
    const double decoded = reporter.seconds["BM_LoadProjectDecoded"];
    const double raw = reporter.seconds["BM_LoadProjectRaw"];
    if (decoded > 0 && raw > 0) {
        std::printf("\n%d tasks, 8 styled texts of about %d bytes each\n", kTasks, kTextBytes);
        std::printf("load deciphered and parsed: %.1f ms (%.1f us per task)\n", decoded * 1e3, decoded * 1e6 / kTasks);
        std::printf("load raw:                   %.1f ms (%.1f us per task)\n", raw * 1e3, raw * 1e6 / kTasks);
        std::printf("ratio:                      %.1fx\n", decoded / raw);
    }
    const double field = reporter.seconds["BM_FieldDecipher"];
    const double cipher = reporter.seconds["BM_PureCipher"];
    if (field > 0 && cipher > 0) {
        std::printf("field decipher of %d fields:  %.1f ms\n", kFields, field * 1e3);
        std::printf("pure cipher of the same bytes: %.1f ms\n", cipher * 1e3);
        std::printf("ratio:                         %.2fx\n", field / cipher);
    }
    if (const double save = reporter.seconds["BM_SaveAV"]; save > 0)
        std::printf("saveAV of one task:         %.2f ms\n", save * 1e3);
    g_store.reset();
    benchmark::Shutdown();
    return 0;
}
