/*
 * Binds a plain-text editor to one field through a FieldDataLink. The link's dataChanged signal
 * drives reload, which copies the field into the editor, and each text change runs userEdited,
 * which writes the text back. m_loading marks text that the code sets itself, so the textChanged
 * it causes is not written back as a user edit.
 */
#include "ui/DBMemo.h"

#include "db/DataSet.h"

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent), m_link(new FieldDataLink(this))
{
    setTabChangesFocus(true);
    new FocusTracker(this, [this] { emit entered(); }, [this] { emit exited(); });
    connect(m_link, &FieldDataLink::dataChanged, this, &DBMemo::reload);
    connect(m_link, &FieldDataLink::stateChanged, this, &DBMemo::updateState);
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::userEdited);
}

void DBMemo::setDataSource(DataSet *ds, const QString &fieldName) { m_link->setDataSource(ds, fieldName); }
DataSet *DBMemo::dataSet() const { return m_link->dataSet(); }
QString DBMemo::dataField() const { return m_link->fieldName(); }
bool DBMemo::autoEdit() const { return m_link->autoEdit(); }
void DBMemo::setAutoEdit(bool on) { m_link->setAutoEdit(on); }
QVariant DBMemo::value() const { return m_link->value(); }
void DBMemo::setValue(const QVariant &v) { m_link->setValue(v); }

void DBMemo::setReadOnly(bool on)
{
    m_readOnly = on;
    m_link->setReadOnly(on);
}

void DBMemo::updateState()
{
    // The editor's own read-only state follows canModify, so it also turns on when the field or
    // the DataSet cannot change, while m_readOnly keeps only the caller's setting.
    QPlainTextEdit::setReadOnly(!m_link->canModify());
}

void DBMemo::reload()
{
    const QVariant v = m_link->value();
    const QString t = v.isNull() || !v.isValid() ? QString() : v.toString();
    // Skipping unchanged text avoids setPlainText, which would reset the cursor and the undo
    // history when a row repeats the value.
    if (t == toPlainText()) return;
    m_loading = true;
    setPlainText(t);
    m_loading = false;
}

void DBMemo::userEdited()
{
    if (m_loading) return;
    // Text changed while writes are refused is replaced by the field's value.
    if (!m_link->canModify()) {
        reload();
        return;
    }
    QString t = toPlainText();
    // A text field of size 10 given 12 characters keeps the first 10, and a cursor at 12 goes back
    // to 10.
    if (const Field *f = m_link->field(); f && f->isText() && f->size() > 0 && t.size() > f->size()) {
        // the column is narrower than what was typed: keep what fits
        QTextCursor c = textCursor();
        const int pos = std::min(c.position(), int(f->size()));
        t.truncate(f->size());
        m_loading = true;
        setPlainText(t);
        c = textCursor();
        c.setPosition(pos);
        setTextCursor(c);
        m_loading = false;
    }
    // Empty text is written as a null value, not as an empty string.
    if (m_link->write(t.isEmpty() ? QVariant() : QVariant(t))) emit valueChanged();
}
