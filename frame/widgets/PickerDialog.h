#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace frame {

class PickerModel;
class RecordSet;

// The lookup dialog: a grid of the list's visible fields under a type-to-search box that
// narrows the rows to those holding the typed text in any column. Up/Down/PgUp/PgDn move
// in the grid from the search box, Enter chooses, Esc cancels, a double click chooses.
// In multiple mode the first column has check marks (Space toggles the current row), two
// buttons mark or clear every row the search shows, a line counts the marked rows, and Enter
// confirms them. What PesquisaLista hands on is their keys in the text of
// frame/wire/KeyList.h ("0101,0202": the keys in list order, joined by commas), which the
// screens pass to the server unchanged and the server reads as data.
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
    // Multiple mode only (null otherwise).
    QPushButton *markAllButton() const { return m_markAll; }
    QPushButton *clearAllButton() const { return m_clearAll; }
    QLabel *countLabel() const { return m_count; }

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout(const QString &title);
    void applyColumnWidths();
    void applySearch(const QString &text);
    void selectProxyRow(int row);
    void addMarkControls(QBoxLayout *layout);
    void markShownRows(bool on);
    void showCount();

    Mode m_mode;
    QString m_keyField;
    PickerModel *m_model;
    QSortFilterProxyModel *m_proxy;
    QLineEdit *m_search = nullptr;
    QTableView *m_view = nullptr;
    QPushButton *m_markAll = nullptr;
    QPushButton *m_clearAll = nullptr;
    QLabel *m_count = nullptr;
};

}  // namespace frame
