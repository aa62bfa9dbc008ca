#include "taxdetail/ReferenceValidators.h"

#include "frame/core/RecordSet.h"
#include "frame/core/Routines.h"

using namespace Qt::StringLiterals;

// The NF-e codes whose tables come with the tax's details: the IPI's legal framework, the
// CEST, the fiscal benefit and the tax classification.

namespace taxdetail {

void ReferenceValidators::Vd_EnqLegalIPI(bool mandatory, frame::Field &field)
{
    showingOnFailure(field, [&] {
        if (blank(field)) {
            if (mandatory)
                refuse(field, u"ENQLEGALIPI_INF"_s);
            return;
        }
        if (!found(*m_parts.cdsEnqLegalIPI, {u"CDENQLEGALIPI"_s}, {field.asString()}, false))
            refuse(field, u"ENQLEGALIPI_N_CAD"_s);
    });
}

void ReferenceValidators::Vd_CodEspSubTrib(bool mandatory, frame::Field &field)
{
    showingOnFailure(field, [&] {
        if (blank(field)) {
            if (mandatory)
                refuse(field, u"CODESPSUBTRIB_INF"_s);
            return;
        }
        // The table holds the bare digits; the field keeps what was typed (the before-post
        // chain formats it afterwards).
        const QString bare = frame::RetSemMascara(field.asString());
        if (!found(*m_parts.cdsCodEspSubTrib, {u"CDCEST"_s}, {bare}, false))
            refuse(field, u"CODESPSUBTRIB_N_CAD"_s);
    });
}

void ReferenceValidators::Vd_CodBenefFiscal(bool mandatory, frame::Field &state,
                                            frame::Field &field)
{
    showingOnFailure(field, [&] {
        if (blank(field)) {
            if (mandatory)
                refuse(field, u"CODBENEFFISCAL_INF"_s);
            return;
        }
        // Validity dates are not looked at: a benefit is known or it is not.
        const QString bare = frame::RetSemMascara(field.asString());
        frame::RecordSet &benefits = *m_parts.cdsCodBenefFiscal;
        if (blank(state)) {
            if (!found(benefits, {u"CDAJUSTE"_s}, {bare}, false))
                refuse(field, u"CODBENEFFISCAL_N_CAD"_s);
            return;
        }
        if (!found(benefits, {u"SGESTADO"_s, u"CDAJUSTE"_s}, {state.asString(), bare}, false))
            refuse(field, u"CODBENEFFISCAL_N_CAD_EST"_s);
    });
}

void ReferenceValidators::Vd_CodClassTrib(frame::Field &field)
{
    showingOnFailure(field, [&] {
        if (blank(field))
            return;
        const QString code = frame::Ajusta(field.asString(), field.size());
        field.setValue(code);
        const QString bare = frame::RetSemMascara(code);
        if (!found(*m_parts.cdsCodClassTrib, {u"CDCLASSTRIB"_s}, {bare}, false))
            refuse(field, u"CDCLASSTRIB_N_CAD"_s);
    });
}

}  // namespace taxdetail
