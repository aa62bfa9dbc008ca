#pragma once

namespace frame {
class DbGrid;
class Messages;
class NetConnection;
class Query;
class RecordSet;
}  // namespace frame

namespace taxdetail {

// What the two key validators work on: the main screen's components, by pointer.
struct KeyValidatorParts
{
    frame::NetConnection *net = nullptr;
    const frame::Messages *messages = nullptr;
    // NCM level.
    frame::RecordSet *ncmRecords = nullptr;     // cdsImpostoNCM
    frame::DbGrid *ncmGrid = nullptr;           // dbgNCM, focused on CDCLASFISC on a failure
    frame::RecordSet *ncmTable = nullptr;       // cdsClasFisc, loaded once per screen
    frame::RecordSet *ncmIncomplete = nullptr;  // cdsPesqClassFiscIncompleto
    frame::RecordSet *ncmAux = nullptr;         // cdsAuxImpostoNCM, for the overlap scan
    // Product level.
    frame::RecordSet *productRecords = nullptr;  // cdsImpostoProduto
    frame::DbGrid *productGrid = nullptr;        // dbgImpostoProduto, focused on CDARVPROD
    frame::Query *productQuery = nullptr;        // qryProduto (P_CDARVPROD, P_TCDARVPROD)
    frame::RecordSet *productAux = nullptr;      // cdsAuxProdutoImposto, for the overlap scan
};

// The validators of the scope key of the NCM and product tax detail records. With
// `fullCheck` (the before-post chains) the key is mandatory and the level's overlap scan
// (OverlapScan.h) runs last, over the comparison copy narrowed to the key; without it (leaving the
// key's column) an empty key passes and nothing is scanned. Each does nothing unless its record set
// edits or inserts. A failure shows its message, moves the focus to the key's column and aborts
// (MensErro with abort); a server error does the same with the server's text.
class KeyValidators final
{
public:
    explicit KeyValidators(const KeyValidatorParts &parts) : m_parts(parts) {}

    // CDCLASFISC must be in the NCM table (its description is then written into
    // DSCLASFISC) or be answered by the server's search of incomplete codes (kept without
    // a description).
    void vd_NCM_imposto(bool fullCheck);
    // CDARVPROD must be found by qryProduto; NMPRODUTO and CDPRODUTO come from its row.
    void vd_Produto_imposto(bool fullCheck);

private:
    KeyValidatorParts m_parts;
};

}  // namespace taxdetail
