#pragma once

#include "tests/support/ScriptedInteraction.h"

#include <QString>

class TfrmParamFiscCent;

// Opens the main screen through IniProc, as the host does, with the rule filter confirmed
// for `taxCode` when its first activation opens it. Null when the screen did not open.
TfrmParamFiscCent *openMainScreen(testsupport::ScriptedInteraction &interaction,
                                  const QString &taxCode = QString());
