// Loading a large tax-detail packet into a record set, against simdjson's and Qt's own
// parse of the same bytes, and the two lookups screens run on such a set.
#include "frame/core/RecordSet.h"
#include "frame/wire/Json.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using frame::FieldType;

namespace {

// The lookups below name rows 4321 and 9876 by their product codes, so a count of 9876 or less
// would leave one of their targets outside the data.
constexpr int RowCount = 10000;

struct Column
{
    const char *name;
    FieldType type;
    // Zero for numbers and dates. For strings, `cell` uses it to tell one-character flags from
    // codes and to choose how far a code is zero-padded.
    int size;
};

// Sixty fields as a tax-detail record has them: codes and flags, some names, ten values,
// two dates.
const Column Columns[] = {
    {"CDREGRAFISC", FieldType::String, 10},    {"CDIMPOSTO", FieldType::String, 3},
    {"IDORIGEMPRODIMP", FieldType::String, 1}, {"NRSEQDADOSFISC", FieldType::Double, 0},
    {"CDCLASFISC", FieldType::String, 10},     {"CDPRODUTO", FieldType::String, 15},
    {"NMPRODUTO", FieldType::String, 60},      {"CDSITUTRIB", FieldType::String, 3},
    {"DSSITUTRIB", FieldType::String, 80},     {"CDSITUTRIBNFE", FieldType::String, 3},
    {"CDIMPOSTONFE", FieldType::String, 3},    {"CDFISCAL", FieldType::String, 2},
    {"CDPAISORIG", FieldType::String, 3},      {"NMPAISORIG", FieldType::String, 40},
    {"SGESTAORIG", FieldType::String, 2},      {"CDMUNIORIG", FieldType::String, 7},
    {"CDPAISDEST", FieldType::String, 3},      {"NMPAISDEST", FieldType::String, 40},
    {"SGESTADEST", FieldType::String, 2},      {"CDMUNIDEST", FieldType::String, 7},
    {"IDTIPOORIGFISC", FieldType::String, 1},  {"IDTIPODESTFISC", FieldType::String, 1},
    {"IDCSTINTEREST", FieldType::String, 1},   {"IDCSTINTERNA", FieldType::String, 1},
    {"IDMODBCNFE", FieldType::String, 1},      {"IDMODBCSTNFE", FieldType::String, 1},
    {"IDMOTIDESSTNFE", FieldType::String, 2},  {"IDCONSDIFALIQ", FieldType::String, 1},
    {"IDDIFEALIQ", FieldType::String, 1},      {"IDIMPODESONERA", FieldType::String, 1},
    {"IDCONSDESONVRNF", FieldType::String, 1}, {"IDPMCBASECA", FieldType::String, 1},
    {"IDCONSMVAPMC", FieldType::String, 1},    {"IDCONSCOMPBCPMC", FieldType::String, 1},
    {"IDNUTREDBCFECP", FieldType::String, 1},  {"IDTRATIMPST", FieldType::String, 1},
    {"IDUTIALIQQTCST", FieldType::String, 1},  {"IDUTICDFISCAL1", FieldType::String, 1},
    {"IDUTICDFISCAL2", FieldType::String, 1},  {"IDUTICDFISCAL3", FieldType::String, 1},
    {"CDENQLEGALIPI", FieldType::String, 3},   {"CDCEST", FieldType::String, 7},
    {"CDBENEFFISCAL", FieldType::String, 10},  {"CDCLASSTRIB", FieldType::String, 6},
    {"CDNATUREC", FieldType::String, 3},       {"CDCOMPST", FieldType::String, 2},
    {"CDTPCRPICOSTNFE", FieldType::String, 3}, {"CDNATUBCPCSTNFE", FieldType::String, 2},
    {"VRALIQUOTA", FieldType::Double, 0},      {"VRPERREDBC", FieldType::Double, 0},
    {"VR1PERREDBC", FieldType::Double, 0},     {"VRPBCSUBTRIB", FieldType::Double, 0},
    {"VRADICALIQFECP", FieldType::Double, 0},  {"VRINIFAIXA", FieldType::Double, 0},
    {"VRFIMFAIXA", FieldType::Double, 0},      {"VRPARDEDUZ", FieldType::Double, 0},
    {"VRIMPOSTOREP", FieldType::Double, 0},    {"VRALIQICMSCBSP", FieldType::Double, 0},
    {"DTINIVALID", FieldType::DateTime, 0},    {"DTFIMVALID", FieldType::DateTime, 0},
};
// The fill loop in `packetBytes` runs to a literal 60, so a column added or removed here must
// change both numbers.
static_assert(std::size(Columns) == 60);

// `cell` indexes this with % 8 and `Countries` with % 4; those divisors must follow the array
// lengths.
const char *const States[] = {"SP", "RJ", "MG", "PR", "SC", "RS", "BA", "T"};
const char *const Countries[] = {"Brasil", "Argentina", "Paraguai", "Uruguai"};

// The value depends only on the column, the row and the column's index, so every run builds the
// same data. The order of the tests matters: type first, then the columns with a fixed pattern by
// name, and the two size-based rules last for whatever is left.
QVariant cell(const Column &c, int row, int column)
{
    const QString name = QString::fromLatin1(c.name);
    if (c.type == FieldType::Double) {
        if (name == u"NRSEQDADOSFISC"_s)
            return double(row + 1);
        // Gives multiples of 0.5 from 0 to 19.5. VRALIQUOTA is column 48, so row 1 gets (7 + 144)
        // % 40 = 31, which is 15.5.
        return double((row * 7 + column * 3) % 40) * 0.5;
    }
    if (c.type == FieldType::DateTime) {
        // Every fifth row has null in both date columns, so the load also meets missing values.
        if (row % 5 == 0)
            return QVariant();
        // The day is fixed at 1, so every year and month pair is a valid date: row 13 gives
        // 2025-02-01.
        return QDateTime(QDate(2024 + row % 3, 1 + row % 12, 1), QTime(0, 0));
    }
    // Unique per row, unlike the class code below: row 9876 becomes PRD00009876, which the lookups
    // search for.
    if (name == u"CDPRODUTO"_s)
        return u"PRD%1"_s.arg(row, 8, 10, QChar(u'0'));
    // 500 distinct codes, each on 20 of the 10,000 rows; row 9876 gets 84710376.
    if (name == u"CDCLASFISC"_s)
        return u"%1"_s.arg(84710000 + row % 500);
    if (name == u"NMPRODUTO"_s)
        return u"Produto de teste número %1 com descrição longa"_s.arg(row);
    if (name == u"DSSITUTRIB"_s)
        return u"Tributada integralmente com cobrança do ICMS por substituição %1"_s.arg(row % 9);
    if (name.startsWith(u"NMPAIS"_s))
        return QString::fromLatin1(Countries[row % 4]);
    // Origin and destination are columns 14 and 18, four apart modulo 8, so the two states of a
    // row always differ.
    if (name.startsWith(u"SGESTA"_s))
        return QString::fromLatin1(States[(row + column) % 8]);
    if (name == u"CDREGRAFISC"_s)
        return u"0000000001"_s;
    if (c.size == 1)
        return (row + column) % 3 ? u"S"_s : u"N"_s;
    // At most 89, so two characters hold it. The padding stops at three even for wider columns: 7
    // becomes "07" at size 2 and "007" at size 7.
    return QString::number((row + column) % 90).rightJustified(qMin(c.size, 3), u'0');
}

const QByteArray &packetBytes()
{
    // Built once, on the first call, and shared by all the benchmarks. Each of them makes that
    // first call outside its timed section, so generating the data is never measured.
    static const QByteArray bytes = [] {
        frame::DataPacket p;
        for (const Column &c : Columns)
            p.fields.append({QString::fromLatin1(c.name), c.type, c.size});
        for (int row = 0; row < RowCount; ++row) {
            frame::Row r;
            // Cells are appended in the order of `Columns`, the same order as the fields above,
            // because a row matches its values to fields by position.
            for (int column = 0; column < 60; ++column)
                r.append(cell(Columns[column], row, column));
            p.rows.append(r);
        }
        return frame::packetToJson(p);
    }();
    return bytes;
}

void loadInto(frame::RecordSet &set)
{
    // The JSON is parsed again on each call, so timing this covers both the parse and the fill.
    set.loadTable(frame::tableFromJson(packetBytes()));
}

// Median and range of one side's samples.
struct Spread
{
    double median = 0, low = 0, high = 0;
};

// Takes a copy because sorting would disturb the caller's samples. The list must not be empty;
// with an even count the upper of the two middle values is taken.
Spread spreadOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples.back()};
}

double secondsOf(const std::function<void()> &run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(benchmark::State &state, const std::string &name, const Spread &spread, double scale)
{
    state.counters[name] = spread.median * scale;
    state.counters[name + "_min"] = spread.low * scale;
    state.counters[name + "_max"] = spread.high * scale;
}

// The record-set load (parse and fill) against simdjson's own parse and Qt's parse of the
// same bytes. The three sides take turns within each round, each round starting with the
// next side, so a busy moment of the machine falls on all of them alike.
void BM_LoadAgainstParsers(benchmark::State &state)
{
    const QByteArray &bytes = packetBytes();
    // simdjson reads past the end of its input and needs padding there. This copy provides it and
    // is made before any timing.
    const simdjson::padded_string padded(bytes.constData(), size_t(bytes.size()));
    simdjson::dom::parser parser;
    // The positions are fixed: 0 is the record set, 1 simdjson, 2 Qt. The ratios and the reports
    // below index by them.
    const std::function<void()> sides[] = {
        [] {
            // A new set for every run, so no run starts from an already filled one; destroying it
            // is part of the measured time.
            frame::RecordSet set(u"cdsImpostoProduto"_s);
            loadInto(set);
            benchmark::DoNotOptimize(set.recordCount());
        },
        [&] { benchmark::DoNotOptimize(parser.parse(padded).error()); },
        [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes)); },
    };
    constexpr int Rounds = 15;
    std::vector<double> seconds[3], toSimdjson, toQt;
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            double taken[3] = {};
            for (int turn = 0; turn < 3; ++turn) {
                // Round 0 runs 0, 1, 2, round 1 runs 1, 2, 0 and round 2 runs 2, 0, 1. With 15
                // rounds each side takes each place five times.
                const int side = (round + turn) % 3;
                taken[side] = secondsOf(sides[side]);
                seconds[side].push_back(taken[side]);
            }
            // Divided within the round, so both times come from nearly the same moment. The
            // reported ratio is the median of these, not the quotient of the two medians.
            toSimdjson.push_back(taken[0] / taken[1]);
            toQt.push_back(taken[0] / taken[2]);
        }
        // The benchmark's own time becomes the median load alone, in seconds, instead of the whole
        // loop over three sides.
        state.SetIterationTime(spreadOf(seconds[0]).median);
    }
    report(state, "load_ms", spreadOf(seconds[0]), 1e3);
    report(state, "simdjson_ms", spreadOf(seconds[1]), 1e3);
    report(state, "qjson_ms", spreadOf(seconds[2]), 1e3);
    report(state, "load_per_simdjson", spreadOf(toSimdjson), 1);
    report(state, "load_per_qjson", spreadOf(toQt), 1);
    state.SetBytesProcessed(qint64(Rounds) * bytes.size());
}

frame::RecordSet &loadedSet()
{
    // One set shared by the benchmarks that only search or filter. Whatever one of them switches
    // on must be switched off again before the next.
    static frame::RecordSet set(u"cdsImpostoProduto"_s);
    if (!set.isActive())
        loadInto(set);
    return set;
}

void BM_LocateProduct(benchmark::State &state)
{
    frame::RecordSet &set = loadedSet();
    const QString targets[] = {u"PRD00009876"_s, u"PRD00004321"_s};
    int i = 0;
    // Alternates between the two targets, so no search repeats the one just before it.
    for (auto _ : state)
        benchmark::DoNotOptimize(set.locateValue(u"CDPRODUTO", targets[i++ & 1]));
}

void BM_LocateCaseInsensitiveTwoFields(benchmark::State &state)
{
    frame::RecordSet &set = loadedSet();
    const QStringList fields{u"CDCLASFISC"_s, u"CDPRODUTO"_s};
    // Each pair comes from a single row, 9876 and 4321. The product codes are in lower case while
    // the data has "PRD", so they match only when case is ignored.
    const QVariantList targets[] = {{u"84710376"_s, u"prd00009876"_s},
                                    {u"84710321"_s, u"prd00004321"_s}};
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(set.locateValues(fields, targets[i++ & 1], true));
}

// The first lookup right after a load: nothing is prepared for it.
void BM_FirstLocateAfterLoad(benchmark::State &state)
{
    // A set of its own, since reloading the shared one would disturb the other benchmarks.
    frame::RecordSet set(u"cdsImpostoProduto"_s);
    for (auto _ : state) {
        state.PauseTiming();
        loadInto(set);
        state.ResumeTiming();
        benchmark::DoNotOptimize(set.locateValue(u"CDPRODUTO", u"PRD00009876"_s));
    }
}

void BM_KeyFilter(benchmark::State &state)
{
    frame::RecordSet &set = loadedSet();
    // Each key selects 20 records; 84710042 is on rows 42, 542 and so on up to 9542.
    const QString keys[] = {u"84710042"_s, u"84710317"_s};
    set.setFiltered(true);
    int i = 0;
    for (auto _ : state) {
        set.setFilter({{u"CDCLASFISC"_s, frame::FilterCondition::Op::Equal, keys[i++ & 1]}});
        benchmark::DoNotOptimize(set.recordCount());
    }
    // The set outlives this benchmark, and a later user would otherwise start with the filter
    // still on.
    set.setFiltered(false);
}

}  // namespace

// One iteration is enough because the function does its own 15 rounds; `UseManualTime` makes the
// library take the time set there.
BENCHMARK(BM_LoadAgainstParsers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_LocateProduct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateCaseInsensitiveTwoFields)->Unit(benchmark::kMicrosecond);
// The count is fixed because each iteration reloads 10,000 rows untimed. Left to choose from the
// timed part alone, the library could run a great many of those loads.
BENCHMARK(BM_FirstLocateAfterLoad)->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_KeyFilter)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
