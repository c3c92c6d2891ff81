#pragma once
// An in-memory table: typed, sized fields, rows kept in memory, a current row,
// and the program's tab-delimited text files.
//
// Text format (any table, any file):
// - Windows-1252 text, lines ended by CR LF.
// - Line 1: the names of the data fields (not calculated, lookup or blob), in
//   field order, separated by one TAB each.
// - Every further line: one record, the edit text of the same fields in the
//   same order ("dd/mm/yyyy" dates, "," decimals), separated by TAB.  Values
//   are written as they are: no quoting, no escaping.
// - Reading replaces the table's rows.  Header names are matched to fields by
//   name, blind to case; a name with no data field makes its column ignored.
//   Missing trailing values leave their fields empty, values past the header
//   are ignored, an empty value leaves the field empty.  A value its field
//   cannot take (text longer than the field, an amount past the cent, a date
//   that is not one) stops the reading with the conversion error, which names
//   the line; the rows read before it stay.  The table ends on its first row.
//   A file with no lines leaves the table as it was.
// - Writing happens only while the table is open; it writes the header and
//   every row from the first and comes back to the row that was current.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

enum class MemFieldType { Text, Integer, Amount, Date };
enum class MemFieldKind { Data, Calculated, Lookup, Blob };

struct MemField {
    QString name;
    MemFieldType type = MemFieldType::Text;
    int size = 0;   // characters of a text field (0: no limit)
    MemFieldKind kind = MemFieldKind::Data;
    bool inTextFormat() const { return kind == MemFieldKind::Data; }
};

class MemTable {
public:
    MemTable() = default;
    explicit MemTable(const QString &name) : m_name(name) {}

    QString name() const { return m_name; }

    // ---- fields (declared while the table is closed) -------------------------
    MemTable &addField(const QString &name, MemFieldType type, int size = 0, MemFieldKind kind = MemFieldKind::Data);
    MemTable &addText(const QString &name, int size) { return addField(name, MemFieldType::Text, size); }
    MemTable &addInteger(const QString &name) { return addField(name, MemFieldType::Integer); }
    MemTable &addAmount(const QString &name) { return addField(name, MemFieldType::Amount); }
    MemTable &addDate(const QString &name) { return addField(name, MemFieldType::Date); }
    int fieldCount() const { return int(m_fields.size()); }
    const MemField &field(int i) const { return m_fields[size_t(i)]; }
    // -1 when there is no such field (blind to case).
    int indexOf(const QString &name) const;
    QStringList fieldNames() const;

    // ---- state ------------------------------------------------------------------
    void open() { m_active = true; }
    // Closing drops the rows.
    void close();
    bool isActive() const { return m_active; }
    // Drops every row (the table stays open).
    void emptyTable();

    // ---- rows --------------------------------------------------------------------
    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // 0-based position of the current row, -1 when there is none.
    int recNo() const { return m_cur; }
    bool setRecNo(int position);
    bool first();
    bool next();
    bool eof() const { return m_eof; }
    // Adds an empty row at the end and makes it current (opens a closed table).
    void append();
    bool deleteRecord();

    // ---- values of the current row ---------------------------------------------------
    QVariant value(const QString &name) const;
    QVariant value(int field) const;
    // A value the program puts (for printing or writing a file): converted
    // to the field's type, text fitted to its size.  False when there is no
    // row or the value cannot be converted (*error says why).
    bool setValue(const QString &name, const QVariant &value, QString *error = nullptr);
    bool setValue(int field, const QVariant &value, QString *error = nullptr);
    QString asString(const QString &name) const;
    // The value as its field edits it: "dd/mm/yyyy", "1234,50", "" when empty.
    QString editText(int field) const;
    // Reads edit text (typed, or read from a file) into the field: empty
    // leaves it empty; text longer than the field is refused naming it, never
    // cut.
    bool setEditText(int field, const QString &text, QString *error = nullptr);

    // ---- text format -----------------------------------------------------------------
    // False with *error on a conversion error ("Linha N: ..."; the rows read
    // before it stay) or when the file cannot be read.
    // An amount is money to the cent: one with more places is a conversion
    // error too.
    bool loadFromText(const QByteArray &bytes, QString *error = nullptr);
    // The line of the text (the header is line 1) whose conversion stopped
    // the last reading; 0 when it stopped for another reason or read whole.
    int errorLine() const { return m_errorLine; }
    // A file larger than MaxLoadBytes, or that is not a regular file (a pipe,
    // a device), is refused before it is read.
    bool loadFromFile(const QString &path, QString *error = nullptr);
    static constexpr qint64 MaxLoadBytes = 64LL * 1024 * 1024;
    // Empty while the table is closed.
    QByteArray saveToText();
    // False while the table is closed (nothing written) or when the file
    // cannot be written.
    bool saveToFile(const QString &path, QString *error = nullptr);

private:
    bool put(int field, const QVariant &value, QString *error, bool fit);

    QString m_name;
    std::vector<MemField> m_fields;
    std::vector<std::vector<QVariant>> m_rows;
    int m_cur = -1;
    bool m_eof = true;
    bool m_active = false;
    int m_errorLine = 0;
};
