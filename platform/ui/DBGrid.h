#pragma once
#include <QColor>
// Data-aware grid over a DataSet (a QTableView on a DataSetModel).
//
// The grid's current row is the DataSet's current row, both ways.  Cells are
// edited in place (typing or a double click starts; Enter writes the cell and
// moves to the next one, Esc drops the cell's text, and Esc again cancels the
// row's edit).  Down on the last row, or Enter on the last cell, appends a row
// at the end; Insert inserts one at the current row.  Leaving the grid drops a
// row appended and left untouched.  Rows alternate colours.  A click on a
// title sends titleClicked(); with titleSort on, it also sorts the rows by
// that column (a second click reverses).
//
// setReadOnly(true) + setRowSelect(true) make the search-page variant: nothing
// is edited and the whole row is selected (Tab leaves a grid of whole rows).  In a read-only grid a row is
// chosen (rowChosen) by a double click on it or by Enter on the current row,
// as a clerk working by keyboard expects of every list that picks a row;
// Enter is left to the window while nobody listens to rowChosen.
#include "ui/DataControl.h"

#include <QPointer>
#include <functional>
#include <QTableView>

class DataSetModel;

class DBGrid : public QTableView, public DataControl {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);

    void setDataSource(DataSet *dataSet);
    DataSet *dataSet() const override;
    DataControlKind controlKind() const override { return DataControlKind::Grid; }
    DataSetModel *dataSetModel() const;

    // Fields shown in order, with their titles (empty: the fields' labels).
    void setColumns(const QStringList &fieldNames, const QStringList &titles = {});
    // Widths in pixels; a column is never narrower than its title.
    void setColumnWidths(const QList<int> &widths);
    // Widens the columns of a table whose title would be cut.
    static void fitColumnTitles(QTableView *view);
    // A column shown as a check box that stores `checked` / `unchecked`.
    void setCheckColumn(const QString &fieldName, const QString &checked = QStringLiteral("S"),
                        const QString &unchecked = QStringLiteral("N"));
    // A column edited by choosing from a list of "text" or "text<TAB>value"
    // items; the cell shows the text of the value stored.
    void setPickList(const QString &fieldName, const QStringList &items);
    // Rows written in bold: `bold` is asked with the DataSet and the row's
    // visible position (empty: none).
    void setBoldRows(std::function<bool(DataSet &, int row)> bold);
    // Background of whole rows: `color` is asked with the DataSet and the
    // row's visible position (an invalid colour: the grid's own).
    void setRowColors(std::function<QColor(DataSet &, int row)> color);
    QColor rowColor(int row) const;
    // The field of the current column.
    QString selectedField() const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    bool rowSelect() const { return m_rowSelect; }
    void setRowSelect(bool on);
    bool allowAppend() const { return m_allowAppend; }
    void setAllowAppend(bool on) { m_allowAppend = on; }
    bool cancelOnExit() const { return m_cancelOnExit; }
    void setCancelOnExit(bool on) { m_cancelOnExit = on; }
    bool titleSort() const { return m_titleSort; }
    void setTitleSort(bool on);
    // The title of this field is drawn bold (empty: none).
    void setBoldTitle(const QString &fieldName);
    QString boldTitle() const;

    // Confirmations of every grid (the national settings of the controls):
    // asked before Ctrl+Delete deletes the current row and before Esc gives
    // up the changes of a modified row; empty texts ask nothing.
    static void setConfirmationTexts(const QString &deleteRow, const QString &abandonChanges);
    static QString confirmDeleteText();
    static QString confirmAbandonText();

    // Deletes the current row after the confirmation; false when refused or
    // the grid does not allow it.
    bool deleteRow();
    // Gives up the pending edit after the confirmation (asked only when
    // something was changed); false when the user keeps it.
    bool abandonRow();

    // Appends a row at the end (as Down on the last row does); false when
    // the grid or the DataSet does not allow it or the pending row could not
    // be posted.
    bool appendRow();
    // Writes the text of the cell being edited to its field and closes the
    // editor (a button that posts the row calls this first, so what was typed
    // is not lost).  True when there was no editor or its text was taken;
    // false when a cell's text does not read (the post of the row then says
    // so, naming the column, and goes back to the cell).
    //
    // A cell reads what is typed as every box does (readTypedValue).  Text it
    // cannot read, or with more places than its field keeps, is refused
    // naming the column: Enter and Tab keep the editor open with it; leaving
    // it otherwise keeps the row in edit and refuses the row's post until the
    // cell is mended or the row's edit is given up.
    bool commitCellEditor();
    // Puts the focus in the grid on the first column of the current row (a
    // new row is typed from its first cell).
    void focusFirstCell();
    // The editor of the cell being edited (nullptr when none is open).
    QWidget *cellEditor() const
    {
        return state() == QAbstractItemView::EditingState ? m_editor.data() : nullptr;
    }

signals:
    // A read-only grid's row taken: a double click on a row, or Enter on
    // the current row.
    void rowChosen();
    void entered();
    void exited();
    void titleClicked(int column, const QString &fieldName);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridDelegate;
    void followDataSet(int row);
    void moveToNextCell();
    void titleClick(int column);
    void leave();
    bool canEdit() const;
    // The titles widen their columns now when the grid is on the screen, else
    // as it is shown: a grid on a page not shown measures nothing.
    void fitTitlesWhenShown();
    bool m_titlesToFit = false;
    // A cell whose typed text was refused: the row cannot be posted without it.
    struct HeldCell {
        int row = -1;
        int column = -1;
        QString text;
        QString fault;
    };
    void holdCell(const QModelIndex &index, const QString &text, const QString &fault);
    void tellCell(int column, const QString &fault);
    bool refuseHeldCell();
    void holdUnreadableEditor();
    void reopenHeldCell();
    HeldCell m_held;
    bool m_telling = false;
    bool m_quiet = false;

    class GridModel *m_model;
    QPointer<QWidget> m_editor;
    bool m_syncing = false;
    bool m_readOnly = false;
    bool m_rowSelect = false;
    bool m_allowAppend = true;
    bool m_cancelOnExit = true;
    bool m_titleSort = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
