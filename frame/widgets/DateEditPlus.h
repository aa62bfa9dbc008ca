#pragma once

#include "frame/widgets/MaskEdit.h"

#include <QDate>

namespace frame {

// A date box typed as "dd/mm/aaaa" through the date edit mask.
class DateEditPlus final : public MaskEdit
{
    Q_OBJECT
public:
    explicit DateEditPlus(const QString &name, QWidget *parent = nullptr);

    // The typed date; invalid when the box is blank or the text is not a real date.
    QDate date() const;
    void setDate(const QDate &date);  // an invalid date blanks the box
    bool isEmptyDate() const { return isBlank(); }

    // A blank box passes; a text that is not a real date shows an error naming it and
    // aborts the action in progress (MensErro with abort), with the focus on the box.
    void CheckValidDate();
};

}  // namespace frame
