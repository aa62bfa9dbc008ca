// The overlap scan of a post at the NCM level: a comparison copy of 10,000 records over
// 1,000 NCM codes, ten per code, and a record posted for the last code, which collides with
// none of its ten (the whole pass runs). The time is the scan's: the case-insensitive
// search for the code, the filter on, the pass over the code's records, the filter off.
#include "frame/core/Messages.h"
#include "frame/core/RecordSet.h"
#include "frame/wire/PacketTable.h"
#include "taxdetail/LevelLayout.h"
#include "taxdetail/OverlapScan.h"
#include "taxdetail/TaxDetailLevels.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using frame::RecordSet;
using taxdetail::Level;

namespace {

constexpr int NcmCount = 1000;
constexpr int PerNcm = 10;
const QString States[] = {u"AC"_s, u"AL"_s, u"AM"_s, u"BA"_s, u"CE"_s,
                          u"DF"_s, u"ES"_s, u"GO"_s, u"MA"_s, u"MG"_s};

const taxdetail::LevelDesc &ncmLevel()
{
    return taxdetail::levels()[int(Level::NCM)];
}

QString ncmCode(int i)
{
    return u"%1"_s.arg(84710000 + i * 7, 8, 10, QLatin1Char(u'0'));
}

// The level's records: for each code, one record from SP to each of ten states, every one
// of them over the same value and quantity ranges as the posted record.
frame::DataPacket levelPacket(const RecordSet &layout)
{
    frame::DataPacket packet;
    for (const frame::Field *field : layout.fields())
        packet.fields.append(field->def());
    const auto set = [&](frame::Row &row, QStringView name, const QVariant &value) {
        row[packet.fieldIndex(name)] = value;
    };
    for (int n = 0; n < NcmCount; ++n) {
        for (int k = 0; k < PerNcm; ++k) {
            frame::Row row(packet.fields.size());
            set(row, u"NRSEQDADOSFISC", QString::number(n * PerNcm + k + 1));
            set(row, u"CDCLASFISC", ncmCode(n));
            set(row, u"CDSITUTRIB", u"00"_s);
            set(row, u"CDPAISORIG", u"1058"_s);
            set(row, u"SGESTAORIG", u"SP"_s);
            set(row, u"CDPAISDEST", u"1058"_s);
            set(row, u"SGESTADEST", States[k]);
            set(row, u"IDTIPOORIGFISC", u"E"_s);
            set(row, u"IDTIPODESTFISC", u"E"_s);
            set(row, u"IDCSTINTEREST", u"I"_s);
            set(row, u"IDCSTINTERNA", u"N"_s);
            set(row, u"VRINIFAIXA", 0.0);
            set(row, u"VRFIMFAIXA", 1000.0);
            set(row, u"VRRANGINI", 0.0);
            set(row, u"VRRANGFIM", 50.0);
            packet.rows.append(row);
        }
    }
    return packet;
}

struct NcmPost
{
    RecordSet level{u"cdsImpostoNCM"_s};
    RecordSet copy{u"cdsAuxImpostoNCM"_s};
    frame::Messages messages{u":/messages/VTR80900.msg"_s};
    frame::DataPacket packet;

    NcmPost()
    {
        for (RecordSet *set : {&level, &copy})
            taxdetail::declareLevelFields(*set, ncmLevel().fields, Level::NCM,
                                          ncmLevel().fixedMasks);
        packet = levelPacket(level);
        level.loadTable(frame::PacketTable::fromPacket(packet));
        copy.loadTable(level.dataTable());
        level.append();
        level.fieldByName(u"CDCLASFISC")->setValue(ncmCode(NcmCount - 1));
        const std::pair<const char16_t *, QString> scope[] = {
            {u"CDPAISORIG", u"1058"_s}, {u"SGESTAORIG", u"SP"_s},    {u"CDPAISDEST", u"1058"_s},
            {u"SGESTADEST", u"RJ"_s},   {u"IDTIPOORIGFISC", u"E"_s}, {u"IDTIPODESTFISC", u"E"_s},
            {u"IDCSTINTEREST", u"I"_s}, {u"IDCSTINTERNA", u"N"_s}};
        for (const auto &[name, value] : scope)
            level.fieldByName(name)->setValue(value);
        level.fieldByName(u"VRFIMFAIXA")->setValue(500.0);
        level.fieldByName(u"VRRANGFIM")->setValue(20.0);
    }

    void scan() { taxdetail::scanOverlap(ncmLevel(), level, copy, messages); }
};

NcmPost &post()
{
    static NcmPost post;
    return post;
}

// A post on a copy that was searched before (the second post after a load, and later).
void BM_NcmPostScan(benchmark::State &state)
{
    NcmPost &p = post();
    p.scan();
    for (auto _ : state) {
        p.scan();
        benchmark::DoNotOptimize(p.copy.recNo());
    }
    state.counters["records"] = double(p.copy.recordCount());
}

// The first post after the copy was loaded again, from a table of its own as a save's
// answer brings it: the load is left out of the time.
void BM_NcmPostScanAfterLoad(benchmark::State &state)
{
    NcmPost &p = post();
    for (auto _ : state) {
        state.PauseTiming();
        p.copy.loadTable(frame::PacketTable::fromPacket(p.packet));
        state.ResumeTiming();
        p.scan();
        benchmark::DoNotOptimize(p.copy.recNo());
    }
}

}  // namespace

BENCHMARK(BM_NcmPostScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NcmPostScanAfterLoad)->Unit(benchmark::kMicrosecond)->Iterations(200);

BENCHMARK_MAIN();
