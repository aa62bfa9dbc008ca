#pragma once

#include <QList>

class QWidget;
class TfrmParamFiscCent;

namespace frame {
class DataSource;
class DbGrid;
class RecordSet;
}  // namespace frame

namespace paramfisccent {

// The lists of the lower area the toolbar acts on when the rule grid is not in focus: one
// per page or sub-page, with what the button control and the refresh action need to know.
enum class PageKind {
    Groups,
    Messages,
    CfopDefault,
    CfopNcm,
    CfopProduct,
    Taxes,
    TaxDefault,
    TaxNcm,
    TaxProduct
};

struct PageSet
{
    PageKind kind;
    QWidget *page;  // the page, or sub-page, showing the list
    frame::DataSource *source;
    frame::DbGrid *grid;
    frame::RecordSet *set;
    // Buttons: confirm and cancel only while inserting (the groups have no edit).
    bool postsOnlyInserts;
    bool deleteNeedsNoDetails;  // a tax keeps its default and product detail records
    bool ncmOperations;         // "Operação por NCM" applies to this list
    bool cancelAsksOnlyWhileEditing;
    bool refreshAfterCancel;
    bool pmcButtonsAfterCancel;  // tax detail grids: IDCONSMVAPMC and IDCONSCOMPBCPMC
};

QList<PageSet> pageSets(const TfrmParamFiscCent &form);

// The list of the visible page of pgcDadosFiscais (and of its sub-page control).
PageSet visiblePageSet(const TfrmParamFiscCent &form);

}  // namespace paramfisccent
