#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

namespace frame {

class PickerModel;
class RecordSet;

// The lookup dialog: a grid of the list's visible fields under a type-to-search box that
// narrows the rows to those holding the typed text in any column. Up/Down/PgUp/PgDn move
// in the grid from the search box, Enter chooses, Esc cancels, a double click chooses.
// In multiple mode the first column has check marks (Space toggles the current row) and
// Enter confirms the marked rows.
class PickerDialog final : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Single, Multiple };

    PickerDialog(RecordSet &source, const QString &title, Mode mode, QWidget *parent = nullptr);

    // Multiple mode: the key field and the keys marked at the start.
    void setKeys(const QString &keyField, const QStringList &checked);

    int chosenRow() const;  // visible row of the source, -1 when none
    QStringList chosenKeys() const;

    QLineEdit *searchBox() const { return m_search; }
    QTableView *grid() const { return m_view; }

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout(const QString &title);
    void applySearch(const QString &text);
    void selectProxyRow(int row);

    Mode m_mode;
    QString m_keyField;
    PickerModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QLineEdit *m_search = nullptr;
    QTableView *m_view = nullptr;
};

}  // namespace frame
