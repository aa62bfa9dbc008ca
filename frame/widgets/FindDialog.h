#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace frame {

class PickerModel;
class RecordSet;

// The find dialog: a field of the list, a text, "Localizar" (Enter) and "Fechar" (Esc).
// The search starts after the list's current row and wraps around; a row whose shown text
// of that field contains the text (letter case ignored) closes the dialog as found. The
// dialog only reports the row: moving the list is the caller's, outside the dialog's loop.
class FindDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit FindDialog(RecordSet &source, QWidget *parent = nullptr);

    int foundRow() const { return m_found; }  // visible row, -1 when nothing was found
    QLineEdit *textBox() const { return m_text; }
    QComboBox *fieldBox() const { return m_field; }
    QLabel *statusLabel() const { return m_status; }

private:
    void search();

    RecordSet &m_source;
    PickerModel *m_model;
    QComboBox *m_field = nullptr;
    QLineEdit *m_text = nullptr;
    QLabel *m_status = nullptr;
    int m_found = -1;
};

}  // namespace frame
