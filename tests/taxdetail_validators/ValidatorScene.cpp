/*
 * Builds a small stand-alone setting for the reference validators: record sets, grids in a real
 * window, known reference rows and a scripted interaction that records messages. The constructor
 * lays out the levels, loads the references, hands pointers to all of them to the validators and
 * ends with restart(). A test then sets fields, runs a check through passes() and reads shown()
 * and the selected column. restart() gives the next case new records in the same window.
 */
#include "ValidatorScene.h"

#include "cfop/CfopLevels.h"
#include "frame/core/Abort.h"
#include "taxdetail/TaxDetailLevels.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A packet of text columns (wide enough for every value here) and its rows.
frame::DataPacket texts(const QStringList &names, const QList<QStringList> &rows)
{
    frame::DataPacket packet;
    for (const QString &name : names)
        packet.fields.append({name, frame::FieldType::String, 100});
    // Cells match columns by position, so a row must list its values in the order of `names`.
    for (const QStringList &row : rows) {
        frame::Row cells;
        // An empty text is stored as a null value, not as an empty string.
        for (const QString &cell : row)
            cells.append(cell.isEmpty() ? QVariant() : QVariant(cell));
        packet.rows.append(cells);
    }
    return packet;
}

}  // namespace

ValidatorScene::ValidatorScene() : ValidatorScene(Queries()) {}

// `ui` is declared ahead of the private members, so it exists before m_scope takes it and outlives
// m_scope on destruction. The catalogue must also be loaded before the body runs, because
// makeLevel() passes it on for the grid columns.
ValidatorScene::ValidatorScene(const Queries &queries)
    : m_scope(std::make_unique<frame::ScopedInteraction>(ui)),
      m_messages(u":/messages/VTR80900.msg"_s),
      m_window(std::make_unique<QWidget>())
{
    EXPECT_TRUE(m_messages.isLoaded());
    auto *layout = new QVBoxLayout(m_window.get());
    // level() and grid() index m_levels with int(Level), so the descriptors have to come in the
    // order of that enumeration.
    for (const taxdetail::LevelDesc &desc : taxdetail::levels())
        m_levels.push_back(makeLevel(desc));
    m_cfop = makeLevel(cfop::levels().front());
    for (const LevelParts *parts : {&m_levels[0], &m_levels[1], &m_levels[2], &m_cfop})
        layout->addWidget(parts->grid);
    m_elsewhere = new QLineEdit(m_window.get());
    layout->addWidget(m_elsewhere);
    m_window->resize(900, 700);
    m_window->show();
    m_window->activateWindow();
    // Widgets receive the keyboard focus only in an active window, and restart() depends on moving
    // it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));

    setTax(u"01"_s, u"01"_s);
    loadReferences();
    // The validators get addresses, not copies, so the sets and grids must outlive them.
    // m_validators is the last member and is therefore destroyed first.
    m_validators =
        std::make_unique<taxdetail::ReferenceValidators>(taxdetail::ReferenceValidators::Parts{
            .messages = &m_messages,
            .cdsImposto = &cdsImposto,
            .levels = {&level(Level::Padrao), &level(Level::NCM), &level(Level::Produto)},
            .cdsParamCST = &cdsParamCST,
            .cdsCadastroCFOP = &cdsCadastroCFOP,
            .cdsEnqLegalIPI = &cdsEnqLegalIPI,
            .cdsCodEspSubTrib = &cdsCodEspSubTrib,
            .cdsCodBenefFiscal = &cdsCodBenefFiscal,
            .cdsCodClassTrib = &cdsCodClassTrib,
            .qryPais = queries.qryPais,
            .qryEstado = queries.qryEstado,
            .qryMunicipio = queries.qryMunicipio,
            .qryUnidEmb = queries.qryUnidEmb,
            .grids = {m_levels[0].grid, m_levels[1].grid, m_levels[2].grid, m_cfop.grid}});
    restart();
}

ValidatorScene::~ValidatorScene() = default;

// The set and the source live on the heap, so the pointers held by the source and the grid stay
// valid when the returned parts are moved into m_levels. The window owns the grid, which is why it
// is a plain pointer.
ValidatorScene::LevelParts ValidatorScene::makeLevel(const taxdetail::LevelDesc &desc)
{
    LevelParts parts;
    parts.set = std::make_unique<frame::RecordSet>(QString::fromLatin1(desc.recordSet));
    taxdetail::declareLevelFields(*parts.set, desc.fields, desc.level, desc.fixedMasks);
    parts.source = std::make_unique<frame::DataSource>(QString::fromLatin1(desc.dataSource));
    parts.source->setDataSet(parts.set.get());
    parts.grid = new frame::DbGrid(QString::fromLatin1(desc.grid), m_window.get());
    parts.grid->setDataSource(parts.source.get());
    parts.grid->setColumns(taxdetail::levelColumns(desc.columns, desc.level, m_messages));
    return parts;
}

// The rows vary in form on purpose for the lookups: two-character situation codes under tax 01 but
// a three-character one under tax 12, codes containing letters such as "T1" and "X10", and CEST
// codes stored as seven digits without dots.
void ValidatorScene::loadReferences()
{
    cdsParamCST.loadPacket(texts({u"CDIMPOSTO"_s, u"CDSITUTRIB"_s, u"DSSITUTRIB"_s},
                                 {{u"01"_s, u"00"_s, u"Tributada integralmente"_s},
                                  {u"01"_s, u"10"_s, u"Tributada e com cobrança do ICMS por ST"_s},
                                  {u"01"_s, u"T1"_s, u"Código com letra"_s},
                                  {u"12"_s, u"001"_s, u"Tributada com permissão de crédito"_s},
                                  {u"07"_s, u"40"_s, u"Isenta"_s}}));
    cdsCadastroCFOP.loadPacket(texts({u"CDCFOPPADRAO"_s}, {{u"102"_s}, {u"403"_s}, {u"X10"_s}}));
    cdsEnqLegalIPI.loadPacket(texts({u"CDENQLEGALIPI"_s, u"DSGRUPOCST"_s, u"DSENQLEGALIPI"_s},
                                    {{u"001"_s, u"Imunidade"_s, u"Livros, jornais"_s},
                                     {u"999"_s, u"Outros"_s, u"Tributação normal"_s}}));
    cdsCodEspSubTrib.loadPacket(
        texts({u"CDCEST"_s, u"DSCEST"_s},
              {{u"0100100"_s, u"Catalisadores"_s}, {u"2803800"_s, u"Sorvetes"_s}}));
    cdsCodBenefFiscal.loadPacket(texts({u"SGESTADO"_s, u"CDAJUSTE"_s, u"DSAJUSTE"_s},
                                       {{u"SP"_s, u"SP010001"_s, u"Isenção paulista"_s},
                                        {u"RJ"_s, u"RJ802000"_s, u"Redução fluminense"_s}}));
    cdsCodClassTrib.loadPacket(
        texts({u"CDCLASSTRIB"_s, u"DSCLASSTRIB"_s},
              {{u"000001"_s, u"Tributação integral"_s}, {u"200032"_s, u"Redução de alíquota"_s}}));
}

// Replaces the whole set with a single row, so the current tax is never in doubt. A test may call
// it again at any time, because the validators point to this same set. An empty argument ends up
// as null through texts().
void ValidatorScene::setTax(const QString &code, const QString &nfeCode, const QString &cstRequired,
                            const QString &rangeUsed)
{
    cdsImposto.loadPacket(
        texts({u"CDIMPOSTO"_s, u"CDIMPOSTONFE"_s, u"IDUTCSTREGFISC"_s, u"IDUTFAIXVLR"_s},
              {{code, nfeCode, cstRequired, rangeUsed}}));
}

// The result of the lookup is dereferenced, so `name` must be a field declared for that level.
frame::Field &ValidatorScene::field(Level which, const char16_t *name)
{
    return *level(which).fieldByName(name);
}

void ValidatorScene::restart(const char16_t *column)
{
    // First: a grid that loses the focus drops its untouched new row.
    m_elsewhere->setFocus();
    for (LevelParts *parts : {&m_levels[0], &m_levels[1], &m_levels[2], &m_cfop}) {
        // Emptying first discards the rows of the previous run; append() then leaves one new
        // record open for the test to fill.
        parts->set->createEmpty();
        parts->set->append();
        parts->grid->setSelectedField(column);
    }
    // Comes last, so nothing shown while the records were being replaced counts for the next
    // check.
    ui.clear();
}

// Clearing first ties shown() to this run: after a refusal followed by a pass, it returns an empty
// text again.
bool ValidatorScene::passes(const std::function<void()> &check)
{
    ui.clear();
    try {
        check();
        return true;
    } catch (const frame::SilentAbort &) {
        return false;
    }
}

// Only entries of the message kind count, and the last one wins if a check showed several.
QString ValidatorScene::shown() const
{
    const auto messages = ui.entries(testsupport::ScriptedInteraction::Kind::Message);
    return messages.isEmpty() ? QString() : messages.last().text;
}
