#pragma once

#include "taxdetail/LevelLayout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

#include <array>
#include <initializer_list>
#include <utility>

namespace frame {
class DbGrid;
class Field;
class Messages;
class Query;
class RecordSet;
}  // namespace frame

namespace taxdetail {

// Which columns of a detail record a country, state or municipality check reads and fills:
// the origin ("O") or the destination ("D") ones.
enum class Side { Origin, Destination };
Side sideOfCode(QStringView code);  // "O" origin, anything else destination

// The level a one-letter code names: "S" default, "X" NCM, any other product.
Level levelOfCode(QStringView code);

// The bound of an NCM record's quantity range just edited: "VRRANGINI", "VRRANGFIM", or
// both ("OS_DOIS", what the before-post chain checks).
enum class RangeBound { Start, End, Both };

// The checks of the codes a tax detail or CFOP record refers to. Each passes silently or
// shows its catalogue message and ends the action (MensErro with abort: SilentAbort). A
// code is first brought to its width and written back; a name found with it is written
// into the level's name column. On a failure, its own or one from a lookup it runs (a
// database error included), the field checked is shown: its grid selects the field's
// column, without running that grid's column-exit handler, and takes the focus.
// vd_faixa_valores, vd_AbrangenciaCST and Vd_RangeMen show the field each failure names.
//
// The first argument `mandatory` says whether an empty code is an error (the before-post
// chains) or passes with nothing else done (leaving a grid column). The field belongs to
// the record being edited, which must be in edit or insert state for the write-backs:
//
//   ReferenceValidators &v = form.validators();
//   frame::RecordSet &set = *form.cdsImpostoNCM;
//   v.vd_CST(true, *set.fieldByName(u"CDSITUTRIB"), Level::NCM);
//   v.vd_pais(true, *set.fieldByName(u"CDPAISORIG"), Level::NCM, Side::Origin);
//   v.Vd_CodBenefFiscal(false, *set.fieldByName(u"SGESTAORIG"),
//                       *set.fieldByName(u"CDBENEFFISCAL"));
//   v.Vd_RangeMen(true, RangeBound::Both);  // the NCM level's own fields
class ReferenceValidators final
{
public:
    // What the checks read: the main screen's components, by their names.
    struct Parts
    {
        const frame::Messages *messages = nullptr;  // the main screen's catalogue (msgPadrao)
        frame::RecordSet *cdsImposto = nullptr;     // its current row is the tax checked for
        // The tax detail levels, in Level order: cdsImpostoPadrao, cdsImpostoNCM,
        // cdsImpostoProduto. The level argument picks the one whose columns are filled.
        std::array<frame::RecordSet *, 3> levels{};
        frame::RecordSet *cdsParamCST = nullptr;
        frame::RecordSet *cdsCadastroCFOP = nullptr;
        frame::RecordSet *cdsEnqLegalIPI = nullptr;
        frame::RecordSet *cdsCodEspSubTrib = nullptr;
        frame::RecordSet *cdsCodBenefFiscal = nullptr;
        frame::RecordSet *cdsCodClassTrib = nullptr;
        frame::Query *qryPais = nullptr;
        frame::Query *qryEstado = nullptr;
        frame::Query *qryMunicipio = nullptr;
        frame::Query *qryUnidEmb = nullptr;
        frame::Query *qryModDocFisc = nullptr;
        // The grids a refused field is shown in: the one whose record set holds the field.
        QList<frame::DbGrid *> grids;
    };

    explicit ReferenceValidators(const Parts &parts);

    // Codes of the tax (ReferenceCodeValidators.cpp).
    void vd_CodFiscal(bool mandatory, frame::Field &field);
    void vd_CST(bool mandatory, frame::Field &field, Level level);
    void vd_faixa_valores(frame::Field &start, frame::Field &end);
    void vd_CFOP(bool mandatory, frame::Field &field);  // tax detail and CFOP records alike
    // The fiscal document model of a CFOP record: optional; a code qryModDocFisc returns
    // gets the model's name in `description`.
    void vd_DocFiscal(frame::Field &code, frame::Field &description);

    // The scope: country, state, municipality of one side, and the flags derived from them
    // (ReferenceScopeValidators.cpp).
    void vd_pais(bool mandatory, frame::Field &field, Level level, Side side);
    void vd_estado(bool mandatory, frame::Field &field, Level level, Side side);
    void vd_municipio(bool mandatory, frame::Field &field, Level level, Side side);
    void vd_AbrangenciaCST(Level level);

    // The NF-e codes kept by the server's code tables (ReferenceNfeValidators.cpp).
    void Vd_EnqLegalIPI(bool mandatory, frame::Field &field);
    void Vd_CodEspSubTrib(bool mandatory, frame::Field &field);
    void Vd_CodBenefFiscal(bool mandatory, frame::Field &state, frame::Field &field);
    void Vd_CodClassTrib(frame::Field &field);  // never mandatory

    // The NCM level's quantity range and its unit (ReferenceRangeValidators.cpp).
    void Vd_RangeMen(bool mandatory, RangeBound bound);
    void Vd_UnidMed(bool mandatory);

private:
    frame::RecordSet &level(Level which) const;
    QString taxText(QStringView fieldName) const;  // of the current tax
    // Shows `field` in its grid and ends the action with the message of `key`.
    [[noreturn]] void refuse(frame::Field &field, const QString &key) const;
    // Ends the action with the message of `key`, leaving the focus where it is.
    [[noreturn]] void fail(const QString &key) const;
    // Selects `field`'s column in the grid of its record set and focuses that grid.
    void showField(const frame::Field &field) const;
    // Runs `check`, showing `field` when anything in it fails, and lets the failure go on.
    template <typename Check>
    void showingOnFailure(frame::Field &field, Check &&check) const;
    // Whether the rows of `set` hold one with these values (false while it is closed); the
    // row found becomes the current one.
    static bool found(frame::RecordSet &set, const QStringList &fields, const QVariantList &values,
                      bool ignoringCase);
    static bool blank(const frame::Field &field);  // null, or only blanks
    // Closes `query`, sets its parameters (name, value) and opens it again.
    static frame::Query &reopen(frame::Query *query,
                                std::initializer_list<std::pair<QStringView, QString>> params);

    Parts m_parts;
};

template <typename Check>
void ReferenceValidators::showingOnFailure(frame::Field &field, Check &&check) const
{
    try {
        check();
    } catch (...) {
        showField(field);
        throw;
    }
}

}  // namespace taxdetail
