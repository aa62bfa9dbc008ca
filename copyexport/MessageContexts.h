#pragma once

#include "frame/wire/Value.h"

#include <QString>

namespace frame {
class RecordSet;
}

// The six records whose messages the message editor edits, by context code: the main
// screen's detail record set, and which of its fields GetMensagem receives. The fields a
// context does not use go empty.
struct MessageContext
{
    const char16_t *code;     // "IP" ... "CR"
    const char *detailSet;    // the main screen's record set of the detail grid
    bool tax = false;         // CDIMPOSTO
    bool ncm = false;         // CDCLASFISC
    bool sequence = false;    // NRSEQDADOSFISC
    bool product = false;     // CDPRODUTO
    bool interstate = false;  // IDCFOPINTEREST
};

// The context of a code; null for a code no detail grid uses.
const MessageContext *messageContext(QStringView code);

// GetMensagem's seven arguments for the current record of the context's detail set: rule,
// tax, NCM, sequence, product, interstate flag, context code.
frame::ValueList messageLoadArguments(const MessageContext &context,
                                      const frame::RecordSet &detail);
