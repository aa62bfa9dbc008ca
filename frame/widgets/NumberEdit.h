#pragma once

#include <QLineEdit>

namespace frame {

// A box for non-negative amounts with the Brazilian decimal comma. Each typed character
// passes the in-house numeric filter (MaxNumber) with the box's digit limits.
class NumberEdit final : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(const QString &name, QWidget *parent = nullptr);

    int integerDigits() const { return m_integerDigits; }
    int decimals() const { return m_decimals; }
    void setLimits(int integerDigits, int decimals);

    bool isEmptyValue() const { return text().trimmed().isEmpty(); }
    double value() const;  // 0 when empty
    void setValue(double number);
    void clearValue() { clear(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_integerDigits = 10;
    int m_decimals = 2;
};

}  // namespace frame
