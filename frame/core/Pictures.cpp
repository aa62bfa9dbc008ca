/*
 * Chooses edit masks by code kind or person type; DBPict lets a setting replace its default, while
 * PictPess's masks are fixed.
 */
#include "frame/core/Pictures.h"

#include "frame/core/Settings.h"

namespace frame {

QString DBPict(int kind)
{
    switch (kind) {
        case 0:
            return Settings::text(QStringLiteral("masks/product"),
                                  QStringLiteral("99.999.999;0; "));
        case 7:
            return Settings::text(QStringLiteral("masks/ncm"), QStringLiteral("9999.99.99;0; "));
        default:
            return QString();
    }
}

QString PictPess(const QString &type)
{
    // A null or blank type becomes empty text here and ends at the no-mask return.
    const QString kind = type.trimmed().toUpper();
    if (kind == u"F")
        return QStringLiteral("999.999.999-99;0; ");
    if (kind == u"J")
        return QStringLiteral("99.999.999/9999-99;0; ");
    return QString();
}

}  // namespace frame
