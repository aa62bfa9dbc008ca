// The data grid over a 10,000-row record set: loading it (one model reset) from rows and
// from columns, drawing the visible cells (with a display conversion on a coded column),
// moving the current row with the keyboard, and editing one cell through its editor and
// posting it.
#include "frame/core/DataSource.h"
#include "frame/core/Field.h"
#include "frame/core/RecordSet.h"
#include "frame/widgets/DbGrid.h"
#include "support/BenchMain.h"

#include <QApplication>

#include <QKeyEvent>
#include <memory>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using frame::FieldType;

namespace {

// Drives a real grid widget, bound through a data source to a record set of 10,000 rows, and times
// loading, painting, key navigation and cell editing. All benchmarks share one screen, built on
// first use, so each of them sets the current row it depends on before its loop. Keys are sent as
// events to whichever widget has focus, which requires the window to be active. The screen is
// destroyed in the release step, while the application still exists.
constexpr int RowCount = 10000;

// A key press and release as the user's keyboard sends them, to the focused widget.
void press(Qt::Key key, const QString &text = QString())
{
    // The focused widget is looked up again for the release, because the press may have moved the
    // focus, for instance into a cell editor. Some widget must hold the focus when this is called.
    QWidget *target = QApplication::focusWidget();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(QApplication::focusWidget(), &up);
}

struct Column
{
    const char *name;
    FieldType type;
    int size;
};

// The order here is also the order of the values in each row of makePacket(), so a column added or
// moved here must change there too.
const Column Columns[] = {
    {"CDPRODUTO", FieldType::String, 15}, {"NMPRODUTO", FieldType::String, 60},
    {"CDSITUTRIB", FieldType::String, 3}, {"IDCSTINTEREST", FieldType::String, 1},
    {"SGESTAORIG", FieldType::String, 2}, {"SGESTADEST", FieldType::String, 2},
    {"VRALIQUOTA", FieldType::Double, 0}, {"VRREDBC", FieldType::Double, 0},
    {"IDDIFEALIQ", FieldType::String, 1}, {"DTVALIDADE", FieldType::DateTime, 0},
};

frame::DataPacket makePacket()
{
    frame::DataPacket packet;
    for (const Column &c : Columns)
        packet.fields.append({QString::fromLatin1(c.name), c.type, c.size});
    const QDateTime when(QDate(2024, 1, 1), QTime(0, 0));
    // The coded columns vary by row: odd rows get "E" and even rows "I", while every third row
    // from 0 gets "N" and the others "S".
    for (int i = 0; i < RowCount; ++i) {
        packet.rows.append({QString::number(100000 + i), u"Produto %1"_s.arg(i), u"040"_s,
                            i % 2 ? u"E"_s : u"I"_s, u"SP"_s, u"RJ"_s, 18.0, 0.0,
                            i % 3 ? u"S"_s : u"N"_s, when});
    }
    return packet;
}

// Members are destroyed in reverse order, so the grid goes before the source and the source before
// the record set it shows. The table is made from the packet, which must stay declared above it.
struct Screen
{
    frame::RecordSet set{u"cdsBench"_s};
    frame::DataSource source{u"dtsBench"_s};
    frame::DbGrid grid{u"dbgBench"_s};
    frame::DataPacket packet = makePacket();
    frame::TablePtr table = frame::PacketTable::fromPacket(packet);  // as the server sends it

    Screen()
    {
        for (const Column &c : Columns)
            set.addField(QString::fromLatin1(c.name), c.type, c.size);
        set.fieldByName(u"IDCSTINTEREST")->setDisplayConversion([](const frame::Field &f) {
            return f.asString() == u"E"_s ? u"Estadual"_s : u"Interestadual"_s;
        });
        source.setDataSet(&set);
        grid.setDataSource(&source);
        QList<frame::GridColumn> columns;
        for (const Column &c : Columns)
            columns.append({QString::fromLatin1(c.name)});
        grid.setColumns(columns);
        grid.resize(1000, 700);
        grid.show();
        grid.activateWindow();
        // Activation arrives through the event loop, so this waits for it, up to 100 rounds of at
        // most about 10 ms each. Without an active window there is no focus widget and the key
        // presses have no target.
        for (int i = 0; i < 100 && !grid.isActiveWindow(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        grid.setFocus();
        set.loadPacket(packet);
    }
};

// Widgets must go before the application does, so main() ends the screen itself.
std::unique_ptr<Screen> theScreen;

// Built on demand because widgets can only be created once main() has made the QApplication.
Screen &screen()
{
    if (!theScreen)
        theScreen = std::make_unique<Screen>();
    return *theScreen;
}

void BM_LoadIntoBoundGrid(benchmark::State &state)
{
    Screen &s = screen();
    for (auto _ : state) {
        s.set.loadPacket(s.packet);
        // Handling the pending events inside the loop counts the work the grid puts off until
        // after the reset.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_LoadIntoBoundGrid)->Unit(benchmark::kMillisecond);

// The same rows by column, as a screen gets them from the server.
void BM_LoadTableIntoBoundGrid(benchmark::State &state)
{
    Screen &s = screen();
    for (auto _ : state) {
        s.set.loadTable(s.table);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(BM_LoadTableIntoBoundGrid)->Unit(benchmark::kMillisecond);

void BM_DrawVisibleCells(benchmark::State &state)
{
    Screen &s = screen();
    s.set.setRecNo(RowCount / 2);
    // grab() renders the viewport into a pixmap at once, so every iteration is a full paint and
    // not a merged update request.
    for (auto _ : state)
        benchmark::DoNotOptimize(s.grid.viewport()->grab());
}
BENCHMARK(BM_DrawVisibleCells)->Unit(benchmark::kMillisecond);

void BM_KeyDownMovesCurrentRow(benchmark::State &state)
{
    Screen &s = screen();
    s.set.first();
    for (auto _ : state) {
        // Record numbers count from 1, so 9,999 presses lead from the first row to the last.
        // Jumping back there keeps every press a real move.
        if (s.set.recNo() == RowCount)
            s.set.first();
        press(Qt::Key_Down);
    }
}
BENCHMARK(BM_KeyDownMovesCurrentRow)->Unit(benchmark::kMicrosecond);

void BM_EditCellAndPost(benchmark::State &state)
{
    Screen &s = screen();
    s.set.setRecNo(RowCount / 2);
    s.grid.setSelectedField(u"NMPRODUTO");
    // One iteration is the whole edit of four keys, so the reported time is per edit and not per
    // key.
    for (auto _ : state) {
        press(Qt::Key_A, u"a"_s);
        press(Qt::Key_B, u"b"_s);
        press(Qt::Key_Return, u"\r"_s);
        press(Qt::Key_Return, u"\r"_s);
    }
    // Done after the loop and so not timed. It keeps the edits gathered here from piling up in the
    // shared record set.
    s.set.mergeChangeLog();
}
BENCHMARK(BM_EditCellAndPost)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    // The platform plugin is chosen when QApplication is constructed, so this must be set before
    // it. It lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv, {.release = [] { theScreen.reset(); }});
}
