#pragma once

#include <QString>

namespace frame {

// Edit-mask pictures of codes (see EditMask.h for the form).

// Kind 0: product code, from setting "masks/product", default "99.999.999;0; " (eight
// digits in groups of two, three and three, stored without the points).
// Kind 7: NCM code, from setting "masks/ncm", default "9999.99.99;0; ".
// Any other kind: no mask (empty text).
QString DBPict(int kind);

// Person type: "F" (individual) gives the CPF mask "999.999.999-99;0; ", "J" (company) the
// CNPJ mask "99.999.999/9999-99;0; " (blanks around and letter case ignored); any other
// type no mask.
QString PictPess(const QString &type);

}  // namespace frame
