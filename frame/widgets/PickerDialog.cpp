/*
 * Lists the rows of a record set in a searchable table and lets the user pick one row or check
 * several. The table shows a filter proxy over PickerModel, so a row number taken from the view
 * must be mapped to the source before it is used on the model. Typing in the search box filters
 * the rows and selects the first match, while the navigation keys are handed to the table so the
 * focus can stay in the box. For a multiple choice, setKeys has to run before chosenKeys, which
 * reads the checked rows through the key field stored there.
 */
#include "frame/widgets/PickerDialog.h"

#include "frame/core/RecordSet.h"
#include "frame/widgets/ColumnWidth.h"
#include "frame/widgets/PickerModel.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace frame {

PickerDialog::PickerDialog(RecordSet &source, const QString &title, Mode mode, QWidget *parent)
    : QDialog(parent),
      m_mode(mode),
      m_model(new PickerModel(source, mode == Mode::Multiple, this)),
      m_proxy(new QSortFilterProxyModel(this))
{
    setObjectName(QStringLiteral("dlgPesquisa"));
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // A key column of -1 makes the search look in every column, not just the first.
    m_proxy->setFilterKeyColumn(-1);
    buildLayout(title);
    // Nothing is filtered or sorted yet, so proxy rows equal model rows and the index needs no
    // mapping. A negative index, meaning no current row, starts at the first one.
    selectProxyRow(source.currentIndex() >= 0 ? source.currentIndex() : 0);
}

void PickerDialog::buildLayout(const QString &title)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("&Pesquisar:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edtPesquisa"));
    // Lets eventFilter see the box's keys before the box handles them.
    m_search->installEventFilter(this);
    label->setBuddy(m_search);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grdPesquisa"));
    m_view->setModel(m_proxy);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->installEventFilter(this);
    // Has to follow setModel, since the header has no sections to size until the view has its
    // model.
    applyColumnWidths();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    layout->addWidget(label);
    layout->addWidget(m_search);
    layout->addWidget(m_view);
    if (m_mode == Mode::Multiple)
        addMarkControls(layout);
    layout->addWidget(buttons);
    // OK and a double click both go through this class's accept, so neither gets round its check
    // for a chosen row.
    connect(buttons, &QDialogButtonBox::accepted, this, &PickerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, &PickerDialog::applySearch);
    connect(m_view, &QAbstractItemView::doubleClicked, this, &PickerDialog::accept);
    resize(640, 420);
    m_search->setFocus();
}

// Each column as wide as its field's display width, as the grids size theirs; the check
// marks of a multiple choice take room of their own in the first.
void PickerDialog::applyColumnWidths()
{
    const QList<Field *> &fields = m_model->columns();
    for (int i = 0; i < fields.size(); ++i) {
        int width = defaultColumnWidth(*m_view, fields.at(i), fields.at(i)->displayLabel());
        if (i == 0 && m_mode == Mode::Multiple)
            width += style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_view) +
                     style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_view);
        m_view->setColumnWidth(i, width);
    }
}

void PickerDialog::addMarkControls(QBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    m_markAll = new QPushButton(QStringLiteral("&Marcar todos"), this);
    m_markAll->setObjectName(QStringLiteral("btnMarcarTodos"));
    m_clearAll = new QPushButton(QStringLiteral("&Desmarcar todos"), this);
    m_clearAll->setObjectName(QStringLiteral("btnDesmarcarTodos"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblMarcados"));
    for (QPushButton *b : {m_markAll, m_clearAll}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
        // take Enter away from OK.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch();
    row->addWidget(m_count);
    layout->addLayout(row);
    connect(m_markAll, &QPushButton::clicked, this, [this] { markShownRows(true); });
    connect(m_clearAll, &QPushButton::clicked, this, [this] { markShownRows(false); });
    // The count follows the model's change signal, not the two buttons, so a change the model
    // announces for another reason updates it too. The direct call below fills the label before
    // any signal has come.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &PickerDialog::showCount);
    showCount();
}

// The rows the search shows; rows it hides keep their marks.
void PickerDialog::markShownRows(bool on)
{
    // The rows are collected first and marked in one call, so the proxy is not walked while the
    // model changes. If the search shows only model rows 2 and 5, proxy rows 0 and 1 map to them
    // and the list is {2, 5}.
    QList<int> rows;
    rows.reserve(m_proxy->rowCount());
    for (int i = 0; i < m_proxy->rowCount(); ++i)
        rows.append(m_proxy->mapToSource(m_proxy->index(i, 0)).row());
    m_model->setChecked(rows, on);
}

void PickerDialog::showCount()
{
    // Both numbers come from the model, not the proxy: with 3 of 40 rows marked, the label reads
    // "3 selecionados de 40" whatever the search is showing.
    const int marked = m_model->checkedCount();
    m_count->setText(
        marked == 1 ? QStringLiteral("1 selecionado de %1").arg(m_model->rowCount())
                    : QStringLiteral("%1 selecionados de %2").arg(marked).arg(m_model->rowCount()));
}

void PickerDialog::setKeys(const QString &keyField, const QStringList &checked)
{
    // Kept so that chosenKeys reports values of the same field the initial marks were matched on.
    m_keyField = keyField;
    m_model->checkKeys(keyField, checked);
}

void PickerDialog::applySearch(const QString &text)
{
    // The text is matched literally, so characters such as '.' or '(' are not read as a pattern.
    m_proxy->setFilterFixedString(text);
    selectProxyRow(0);
}

void PickerDialog::selectProxyRow(int row)
{
    // A row past the end falls back to the first. With no rows shown there is nothing to select,
    // and chosenRow then finds no valid current index.
    if (row >= m_proxy->rowCount())
        row = 0;
    if (m_proxy->rowCount() == 0)
        return;
    const QModelIndex index = m_proxy->index(row, 0);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

int PickerDialog::chosenRow() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return -1;
    // Gives the model's row, not the one on screen: with model rows 2 and 5 showing, choosing the
    // second returns 5.
    return m_proxy->mapToSource(current).row();
}

QStringList PickerDialog::chosenKeys() const
{
    return m_model->checkedKeys(m_keyField);
}

// Only a single choice can be held back here; a multiple choice is accepted even with nothing
// checked.
void PickerDialog::accept()
{
    // A single choice needs a row: with the search matching nothing, Enter does nothing.
    if (m_mode == Mode::Single && chosenRow() < 0)
        return;
    QDialog::accept();
}

bool PickerDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_search) {
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                // The event passes through this filter again with the table as its target, matches
                // nothing below and reaches the table. Returning true keeps the search box from
                // handling it as well.
                QCoreApplication::sendEvent(m_view, event);
                return true;
            default:
                break;
        }
    }
    // Space toggles a mark only while the table has the focus; in the search box it remains
    // ordinary text.
    if (watched == m_view && m_mode == Mode::Multiple && key->key() == Qt::Key_Space) {
        const int row = chosenRow();
        if (row >= 0)
            m_model->toggle(row);
        // Consumed even without a current row, so the table does not act on the same key.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace frame
