/*
 * Keeps a table in memory as rows of QVariant, one value per field, with a cursor (m_cur, m_eof)
 * that navigation, append and delete keep inside the rows. Every write to a row goes through put,
 * which checks the cursor and hands the value to convert: setValue lets a text longer than its
 * field be cut, and setEditText refuses it. loadFromText reads a tab-separated Windows-1252 text
 * row by row through append and setEditText. saveToText walks the rows with first/next, writes
 * editText of each data field, and then puts the cursor back where it was.
 */
#include "MemTable.h"
#include "money/Currency.h"
#include "text/Cp1252.h"
#include <QDate>
#include "os/OutsideFile.h"
#include <QFile>
#include <QSaveFile>

namespace {
// Shared by the Text case of convert (a QDate put in a text field), by the Date case and by
// editText, so a date written to a file reads back unchanged.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// Reads a value given as edit text or as a typed value into a field's type.
// A text longer than its field is fitted to it when `fit` (a value the
// program puts for printing) and refused otherwise (what was typed or read
// from a file is never cut).
bool convert(const MemField &f, const QVariant &in, QVariant &out, QString *error, bool fit)
{
    // Sets *error only when the caller passed a place for it, and always yields false so each
    // failing case can end with `return fail(...)`.
    auto fail = [&](const QString &why) {
        if (error) *error = why;
        return false;
    };
    // Null or invalid input clears the field whatever its type, and so does empty text (below): an
    // empty column in a file leaves its field empty instead of failing.
    if (in.isNull() || !in.isValid()) {
        out = QVariant();
        return true;
    }
    const bool isText = in.typeId() == QMetaType::QString;
    const QString text = isText ? in.toString() : QString();
    if (isText && text.isEmpty()) {
        out = QVariant();
        return true;
    }
    switch (f.type) {
    case MemFieldType::Text: {
        QString s = in.typeId() == QMetaType::QDate ? in.toDate().toString(DateFormat) : in.toString();
        // A size of 0 means no limit. With size 5, "ABCDEFG" becomes "ABCDE" when fit is set, and
        // fails naming the field when it is not.
        if (f.size > 0 && s.size() > f.size) {
            if (!fit) return fail(QStringLiteral("%1 '%2' tem mais de %3 caracteres").arg(f.name, s).arg(f.size));
            s.truncate(f.size);
        }
        out = s;
        return true;
    }
    case MemFieldType::Integer: {
        bool ok = false;
        // Text is trimmed first, so " 42 " gives 42; anything outside the int range, such as
        // "3000000000", is refused instead of wrapping.
        const qlonglong v = isText ? text.trimmed().toLongLong(&ok) : in.toLongLong(&ok);
        if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return fail(QStringLiteral("'%1' não é um valor inteiro válido").arg(in.toString()));
        out = int(v);
        return true;
    }
    case MemFieldType::Amount: {
        if (isText) {
            const std::optional<Currency> c = Currency::fromString(text);
            if (!c) return fail(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
            // money is kept to the cent: more places are never rounded away
            if (c->raw() % 100 != 0) return fail(QStringLiteral("'%1' tem mais de duas casas decimais").arg(text));
            out = c->toDouble();
            return true;
        }
        // A non-text value, such as a double the program puts, takes no cent check and is stored
        // as it is.
        bool ok = false;
        const double v = in.toDouble(&ok);
        if (!ok) return fail(QStringLiteral("'%1' não é um valor numérico válido").arg(in.toString()));
        out = v;
        return true;
    }
    case MemFieldType::Date: {
        QDate d;
        // Only text in the DateFormat pattern or a QDate/QDateTime gives a date; any other type,
        // such as an int, leaves d invalid and fails.
        if (isText) d = QDate::fromString(text.trimmed(), DateFormat);
        else if (in.typeId() == QMetaType::QDate || in.typeId() == QMetaType::QDateTime) d = in.toDate();
        if (!d.isValid()) return fail(QStringLiteral("'%1' não é uma data válida").arg(in.toString()));
        out = d;
        return true;
    }
    }
    // Reached only when f.type holds a value outside the four the switch handles.
    return fail(QStringLiteral("Tipo de campo desconhecido"));
}
}

MemTable &MemTable::addField(const QString &name, MemFieldType type, int size, MemFieldKind kind)
{
    // Names are kept in capitals and a size is kept only for text (an Integer's size argument is
    // dropped); each existing row gets an empty value for the new field, so every row keeps one
    // value a field.
    m_fields.push_back({name.toUpper(), type, type == MemFieldType::Text ? size : 0, kind});
    for (auto &r : m_rows) r.emplace_back();
    return *this;
}

int MemTable::indexOf(const QString &name) const
{
    // Blind to case and to blanks around the name given, so " codigo" finds CODIGO; with two
    // fields of the same name the first one wins.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QStringList MemTable::fieldNames() const
{
    QStringList n;
    for (const MemField &f : m_fields) n << f.name;
    return n;
}

void MemTable::close()
{
    // Differs from emptyTable only in marking the table closed.
    m_active = false;
    m_rows.clear();
    m_cur = -1;
    m_eof = true;
}

void MemTable::emptyTable()
{
    m_rows.clear();
    m_cur = -1;
    m_eof = true;
}

bool MemTable::setRecNo(int position)
{
    // Moving to a valid row also clears eof, so a loop over next() can start from here.
    if (position < 0 || position >= recordCount()) return false;
    m_cur = position;
    m_eof = false;
    return true;
}

bool MemTable::first()
{
    m_cur = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    return !m_eof;
}

bool MemTable::next()
{
    // Past the last row the cursor stays on it and only eof turns on; on an empty table m_cur is
    // -1, so 0 >= 0 ends at once. A loop `for (first(); !eof(); next())` visits each row once.
    if (m_cur + 1 >= recordCount()) {
        m_eof = true;
        return false;
    }
    ++m_cur;
    return true;
}

void MemTable::append()
{
    m_active = true;
    m_rows.emplace_back(m_fields.size());
    m_cur = recordCount() - 1;
    m_eof = false;
}

bool MemTable::deleteRecord()
{
    // After the erase the cursor stays at the same position, now holding the following row, or
    // falls back to the new last row: with 3 rows, deleting at 2 leaves m_cur 1, and deleting the
    // only row leaves -1.
    if (m_cur < 0 || m_cur >= recordCount()) return false;
    m_rows.erase(m_rows.begin() + m_cur);
    if (m_cur >= recordCount()) m_cur = recordCount() - 1;
    m_eof = m_rows.empty();
    return true;
}

QVariant MemTable::value(int field) const
{
    // Returns an invalid QVariant for no row or a field out of range instead of failing.
    if (m_cur < 0 || m_cur >= recordCount() || field < 0 || field >= fieldCount()) return {};
    return m_rows[size_t(m_cur)][size_t(field)];
}

QVariant MemTable::value(const QString &name) const
{
    return value(indexOf(name));
}

QString MemTable::asString(const QString &name) const
{
    return editText(indexOf(name));
}

bool MemTable::put(int field, const QVariant &v, QString *error, bool fit)
{
    if (m_cur < 0 || m_cur >= recordCount() || field < 0 || field >= fieldCount()) {
        if (error) *error = QStringLiteral("Nenhum registro ou campo");
        return false;
    }
    QVariant out;
    // The value is converted first and stored only on success, so a refused value leaves the
    // field's old value in place.
    if (!convert(m_fields[size_t(field)], v, out, error, fit)) return false;
    m_rows[size_t(m_cur)][size_t(field)] = out;
    return true;
}

bool MemTable::setValue(int field, const QVariant &v, QString *error)
{
    return put(field, v, error, true);
}

bool MemTable::setValue(const QString &name, const QVariant &v, QString *error)
{
    const int i = indexOf(name);
    if (i < 0) {
        if (error) *error = QStringLiteral("Campo '%1' não encontrado").arg(name);
        return false;
    }
    return setValue(i, v, error);
}

QString MemTable::editText(int field) const
{
    const QVariant v = value(field);
    if (v.isNull() || !v.isValid()) return {};
    switch (m_fields[size_t(field)].type) {
    case MemFieldType::Text: return v.toString();
    case MemFieldType::Integer: return QString::number(v.toLongLong());
    // Amounts go through Currency with two places, giving the "1234,50" form the Amount case of
    // convert reads back.
    case MemFieldType::Amount: return Currency::fromDouble(v.toDouble()).toString(2, false);
    case MemFieldType::Date: return v.toDate().toString(DateFormat);
    }
    return v.toString();
}

bool MemTable::setEditText(int field, const QString &text, QString *error)
{
    // fit is false here: text read or typed is refused when too long, never cut.
    return put(field, text.isEmpty() ? QVariant() : QVariant(text), error, false);
}

bool MemTable::loadFromText(const QByteArray &bytes, QString *error)
{
    // Reset first, so a load that succeeds or fails for another reason reports 0.
    m_errorLine = 0;
    if (bytes.isEmpty()) return true;
    QList<QByteArray> lines = bytes.split('\n');
    // the line break after the last line opens no record
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return true;
    auto lineText = [](QByteArray l) {
        // The CR is removed line by line, so files ended by LF alone read the same.
        if (l.endsWith('\r')) l.chop(1);
        return decodeCp1252(l);
    };

    // columns of the header: the field each one fills, or -1
    std::vector<int> columns;
    for (const QString &name : lineText(lines.first()).split(u'\t')) {
        const int i = indexOf(name);
        // -1 for a header name with no field and for a field not written in the text format, so
        // that column is skipped below.
        columns.push_back(i >= 0 && m_fields[size_t(i)].inTextFormat() ? i : -1);
    }

    m_active = true;
    // Rows are dropped only after the header was read: a text with a header and no records leaves
    // the table open and empty.
    emptyTable();
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QStringList values = lineText(lines[n]).split(u'\t');
        append();
        for (qsizetype c = 0; c < values.size() && c < qsizetype(columns.size()); ++c) {
            if (columns[size_t(c)] < 0) continue;
            QString why;
            if (!setEditText(columns[size_t(c)], values[c], &why)) {
                // the record being read is dropped; those before it stay
                deleteRecord();
                first();
                m_errorLine = int(n) + 1;
                if (error) *error = QStringLiteral("Linha %1: %2").arg(m_errorLine).arg(why);
                return false;
            }
        }
    }
    first();
    return true;
}

bool MemTable::loadFromFile(const QString &path, QString *error)
{
    // a file picked by the user: only a regular file, and never past the limit
    const std::optional<QByteArray> dados = readOutsideFile(path, MaxLoadBytes, error);
    return dados && loadFromText(*dados, error);
}

QByteArray MemTable::saveToText()
{
    if (!m_active) return {};
    std::vector<int> columns;
    QStringList header;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!m_fields[size_t(i)].inTextFormat()) continue;
        columns.push_back(i);
        header << m_fields[size_t(i)].name;
    }
    QByteArray out = encodeCp1252(header.join(u'\t'));
    out += "\r\n";
    // The loop below moves the cursor; it is put back on the same row after, or on the first row
    // when there was none.
    const int current = m_cur;
    for (first(); !eof(); next()) {
        QStringList values;
        for (int c : columns) values << editText(c);
        out += encodeCp1252(values.join(u'\t'));
        out += "\r\n";
    }
    if (current >= 0) setRecNo(current);
    else first();
    return out;
}

bool MemTable::saveToFile(const QString &path, QString *error)
{
    if (!m_active) return false;
    QSaveFile f(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves the file that was
    // there untouched.
    if (!f.open(QIODevice::WriteOnly) || f.write(saveToText()) < 0 || !f.commit()) {
        if (error) *error = QStringLiteral("Não foi possível gravar o arquivo %1").arg(path);
        return false;
    }
    return true;
}
