/*
 * Describes two lists of a rule as constant TableRead values, each built on the first call and
 * then shared by reference for the rest of the program.
 */
#include "server/methods/RuleLists.h"

namespace server {

const TableRead &ruleGroupsRead()
{
    // The LEFT JOIN keeps a group whose code GRUPOFISCAL lacks; its description is then null.
    static const TableRead read{
        QStringLiteral("GRUPOFISCREGRA"),
        {storedText("CDREGRAFISC", 10), storedText("CDGRUPOFISC", 3),
         joinedText("DSGRUPOFISC", 30, "g.DSGRUPOFISC")},
        QStringLiteral(" LEFT JOIN GRUPOFISCAL g ON g.CDGRUPOFISC = d.CDGRUPOFISC"),
        QStringLiteral("d.CDGRUPOFISC")};
    return read;
}

const TableRead &ruleMessagesRead()
{
    static const TableRead read{QStringLiteral("MENSREGRAFISC"),
                                {storedText("CDREGRAFISC", 10), storedText("NRMENSREGRAFISC", 10),
                                 storedText("DSMENSREGRAFISC", 150)},
                                QString(),
                                QStringLiteral("d.NRMENSREGRAFISC")};
    return read;
}

}  // namespace server
