/*
 * Searches the rows of a record set through a PickerModel and keeps the number of the matching
 * row. The accept button runs search() instead of closing the dialog, so after a failed search the
 * user can change the text and try again.
 */
#include "frame/widgets/FindDialog.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/PickerModel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace frame {

// The dialog keeps a reference to the source, which must outlive it; the model is a child of the
// dialog and is deleted with it.
FindDialog::FindDialog(RecordSet &source, QWidget *parent)
    : QDialog(parent), m_source(source), m_model(new PickerModel(source, false, this))
{
    setObjectName(QStringLiteral("dlgProcura"));
    setWindowTitle(QStringLiteral("Localizar"));
    auto *layout = new QFormLayout(this);
    m_field = new QComboBox(this);
    // The entries are added in the model's column order, because search() uses the combo box index
    // directly as the column number.
    for (const Field *field : m_model->columns())
        m_field->addItem(field->displayLabel());
    m_text = new QLineEdit(this);
    m_status = new QLabel(this);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *find =
        buttons->addButton(QStringLiteral("Localizar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
    find->setDefault(true);
    layout->addRow(QStringLiteral("&Campo:"), m_field);
    layout->addRow(QStringLiteral("&Texto:"), m_text);
    layout->addRow(m_status);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &FindDialog::search);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_text->setFocus();
}

void FindDialog::search()
{
    const int column = m_field->currentIndex();
    const QString wanted = m_text->text();
    const int rows = m_model->rowCount();
    if (column < 0 || wanted.isEmpty()) {
        m_status->setText(QStringLiteral("Informe o texto a localizar."));
        return;
    }
    const int start = m_source.currentIndex();
    // Steps run from 1 to rows, so the current row is tested last. With 5 rows and row 3 current,
    // the order is 4, 0, 1, 2, 3. With no rows the loop body is skipped, so the modulo never
    // divides by zero.
    for (int step = 1; step <= rows; ++step) {
        const int row = (start + step) % rows;
        if (m_model->text(row, column).contains(wanted, Qt::CaseInsensitive)) {
            m_found = row;
            // m_found is set before this ends the dialog, so the caller can read it as soon as the
            // dialog returns.
            QDialog::accept();
            return;
        }
    }
    m_status->setText(QStringLiteral("Nenhum registro encontrado."));
}

}  // namespace frame
