#include "DataSet.h"
#include "SingleRow.h"
#include "Abort.h"
#include "Connection.h"
#include "Query.h"
#include <QDebug>
#include <QRegularExpression>
#include <algorithm>
#include <QPointer>
#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

namespace {
constexpr int FirstFetch = 64;

// Blocks of fetched rows given back by closed datasets, for the next one to
// fill: a program that opens and closes datasets all day writes its rows into
// memory it already holds instead of asking the system for fresh pages (each
// one faulted in and zeroed) on every open.  At most 64 MB are kept: the
// rows of a report of a few hundred thousand titles.
class RowBlocks
{
public:
    static constexpr size_t Size = 256 * 1024;
    static constexpr size_t Kept = 256; // 64 MB

    static std::unique_ptr<char[]> take()
    {
        RowBlocks &p = instance();
        {
            const std::lock_guard lock(p.m_mutex);
            if (!p.m_free.empty()) {
                std::unique_ptr<char[]> b = std::move(p.m_free.back());
                p.m_free.pop_back();
                return b;
            }
        }
        return std::unique_ptr<char[]>(new char[Size]); // not zeroed: rows are copied in whole
    }

    static void giveBack(std::vector<std::unique_ptr<char[]>> &blocks, size_t lastSize)
    {
        if (blocks.empty()) return;
        RowBlocks &p = instance();
        const std::lock_guard lock(p.m_mutex);
        for (size_t i = 0; i < blocks.size(); ++i) {
            // a block made larger for one large row is not the common size
            const bool common = i + 1 < blocks.size() || lastSize == Size;
            if (common && blocks[i] && p.m_free.size() < Kept) p.m_free.push_back(std::move(blocks[i]));
        }
        blocks.clear();
    }

    static void release()
    {
        RowBlocks &p = instance();
        const std::lock_guard lock(p.m_mutex);
        p.m_free.clear();
    }

private:
    static RowBlocks &instance()
    {
        static RowBlocks p;
        return p;
    }
    std::mutex m_mutex;
    std::vector<std::unique_ptr<char[]>> m_free;
};

// The clock of DataSet::readAt.
std::atomic<quint64> readClockNow{0};

// Every DataSet alive, in the order they were made (masters before details).
std::vector<DataSet *> &liveDataSets()
{
    static std::vector<DataSet *> all;
    return all;
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = semValor(a), bn = semValor(b);
    if (an || bn) return an == bn;
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return a.toDouble() == b.toDouble();
    return a == b;
}

// What a write that found no row to change reports: another user deleted or
// changed the row since it was read.
QString joinKey(const QVariantList &values, bool caseInsensitive)
{
    QString k;
    for (const QVariant &v : values) {
        QString s = v.isNull() ? QStringLiteral("\x02") : v.toString();
        if (v.typeId() == QMetaType::Double) s = QString::number(v.toDouble(), 'g', 15);
        if (caseInsensitive) s = s.toUpper();
        k += s + QChar(0x1f);
    }
    return k;
}
}

// ---- filter expressions -----------------------------------------------------

struct DataSet::FilterNode {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::shared_ptr<FilterNode> left, right;
    int fieldIndex = -1;
    QString fieldName;
    QString op;
    QVariant literal;
};

namespace {
struct FilterParser {
    QString text;
    int pos = 0;
    bool ok = true;

    void skip() { while (pos < text.size() && text[pos].isSpace()) ++pos; }
    bool word(const char *w)
    {
        skip();
        const QString s = QString::fromLatin1(w);
        if (text.mid(pos, s.size()).compare(s, Qt::CaseInsensitive) == 0
            && (pos + s.size() >= text.size() || !text[pos + s.size()].isLetterOrNumber())) {
            pos += s.size();
            return true;
        }
        return false;
    }
    using Node = std::shared_ptr<DataSet::FilterNode>;
    Node orExpr()
    {
        Node l = andExpr();
        while (ok && word("OR")) {
            auto n = std::make_shared<DataSet::FilterNode>();
            n->kind = DataSet::FilterNode::Or; n->left = l; n->right = andExpr(); l = n;
        }
        return l;
    }
    Node andExpr()
    {
        Node l = unary();
        while (ok && word("AND")) {
            auto n = std::make_shared<DataSet::FilterNode>();
            n->kind = DataSet::FilterNode::And; n->left = l; n->right = unary(); l = n;
        }
        return l;
    }
    Node unary()
    {
        if (word("NOT")) {
            auto n = std::make_shared<DataSet::FilterNode>();
            n->kind = DataSet::FilterNode::Not; n->left = unary();
            return n;
        }
        skip();
        if (pos < text.size() && text[pos] == u'(') {
            ++pos;
            Node n = orExpr();
            skip();
            if (pos < text.size() && text[pos] == u')') ++pos; else ok = false;
            return n;
        }
        return compare();
    }
    Node compare()
    {
        auto n = std::make_shared<DataSet::FilterNode>();
        skip();
        const int start = pos;
        while (pos < text.size() && (text[pos].isLetterOrNumber() || text[pos] == u'_' || text[pos] == u'$')) ++pos;
        n->fieldName = text.mid(start, pos - start).toUpper();
        if (n->fieldName.isEmpty()) { ok = false; return n; }
        skip();
        static const char *ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char *o : ops) {
            const QString s = QString::fromLatin1(o);
            if (text.mid(pos, s.size()) == s) { n->op = s; pos += s.size(); break; }
        }
        if (n->op.isEmpty()) {
            if (word("IS")) {
                const bool neg = word("NOT");
                if (!word("NULL")) ok = false;
                n->op = neg ? QStringLiteral("NOTNULL") : QStringLiteral("NULL");
                return n;
            }
            ok = false;
            return n;
        }
        skip();
        if (pos < text.size() && (text[pos] == u'\'' || text[pos] == u'"')) {
            const QChar q = text[pos++];
            QString lit;
            while (pos < text.size()) {
                if (text[pos] == q) {
                    if (pos + 1 < text.size() && text[pos + 1] == q) { lit += q; pos += 2; continue; }
                    ++pos;
                    break;
                }
                lit += text[pos++];
            }
            n->literal = lit;
        } else if (word("NULL")) {
            n->literal = QVariant();
        } else {
            const int s = pos;
            while (pos < text.size() && (text[pos].isDigit() || text[pos] == u'.' || text[pos] == u'-')) ++pos;
            bool okNum = false;
            const double d = text.mid(s, pos - s).toDouble(&okNum);
            if (!okNum) ok = false;
            n->literal = d;
        }
        return n;
    }
};
}

namespace {
// A date written in a filter: "dd/mm/yyyy", optionally with "hh:mm[:ss]",
// or ISO.
QDateTime filterDateTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "d/M/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    const QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (d.isValid()) return d.startOfDay();
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid()) return iso;
    const QDate isoDate = QDate::fromString(t, Qt::ISODate);
    return isoDate.isValid() ? isoDate.startOfDay() : QDateTime();
}
}

bool DataSet::evalFilterNode(const FilterNode &n, const std::vector<QVariant> &values) const
{
    switch (n.kind) {
    case FilterNode::And: return evalFilterNode(*n.left, values) && evalFilterNode(*n.right, values);
    case FilterNode::Or: return evalFilterNode(*n.left, values) || evalFilterNode(*n.right, values);
    case FilterNode::Not: return !evalFilterNode(*n.left, values);
    case FilterNode::Compare: break;
    }
    const Field *f = findField(n.fieldName);
    if (!f || f->index() < 0) return false;
    const QVariant v = values[size_t(f->index())];
    const bool isNull = v.isNull() || !v.isValid();
    if (n.op == QLatin1String("NULL")) return isNull;
    if (n.op == QLatin1String("NOTNULL")) return !isNull;
    int cmp;
    if (n.literal.isNull()) {
        if (n.op == QLatin1String("=")) return isNull;
        if (n.op == QLatin1String("<>")) return !isNull;
        return false;
    }
    if (n.literal.typeId() == QMetaType::Double) {
        if (isNull) return n.op == QLatin1String("<>");
        const double a = v.toDouble(), b = n.literal.toDouble();
        cmp = a < b ? -1 : (a > b ? 1 : 0);
    } else if (!isNull && (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)) {
        // dates compare as dates, whatever their text looks like
        const QDateTime b = filterDateTime(n.literal.toString());
        if (!b.isValid()) return n.op == QLatin1String("<>");
        const QDateTime a = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        const QDateTime bb = v.typeId() == QMetaType::QDate ? b.date().startOfDay() : b;
        cmp = a < bb ? -1 : (a > bb ? 1 : 0);
    } else {
        QString a = isNull ? QString() : (v.typeId() == QMetaType::QString ? v.toString() : Field(nullptr, {}, FieldKind::Data, f->type(), 0).coerce(v).toString());
        cmp = QString::compare(a, n.literal.toString(), m_filterCaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    if (n.op == QLatin1String("=")) return cmp == 0;
    if (n.op == QLatin1String("<>")) return cmp != 0;
    if (n.op == QLatin1String("<")) return cmp < 0;
    if (n.op == QLatin1String(">")) return cmp > 0;
    if (n.op == QLatin1String("<=")) return cmp <= 0;
    return cmp >= 0;
}

// ---- construction and definition ---------------------------------------------

DataSet::DataSet(Connection *connection, QObject *parent)
    : QObject(parent), m_connection(connection)
{
    m_nullField = std::make_unique<Field>(nullptr, QString(), FieldKind::Data, QMetaType(QMetaType::QString), 0);
    liveDataSets().push_back(this);
}

void DataSet::releaseRowBlocks()
{
    RowBlocks::release();
}

DataSet::~DataSet()
{
    auto &all = liveDataSets();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    m_master = nullptr;
    releaseCursor();
    clearRows();
}

namespace {
DataSet::WriteCheck &writeCheck()
{
    static DataSet::WriteCheck check;
    return check;
}
}  // namespace

void DataSet::setWriteCheck(WriteCheck check) { writeCheck() = std::move(check); }

namespace {
DataSet::RefusalReporter &refusalReporter()
{
    static DataSet::RefusalReporter reporter;
    return reporter;
}
}  // namespace

void DataSet::setRefusalReporter(RefusalReporter reporter) { refusalReporter() = std::move(reporter); }

bool DataSet::declaredLimitsHold()
{
    for (const auto &f : m_fields) {
        const ColumnRule *rule = f->rule();
        if (!rule) continue;
        // the date is judged only where the row holds it (the database judges the rest)
        const Field *date = rule->withDate.isEmpty() ? nullptr : findField(rule->withDate);
        const QString fault = date ? rule->rowFault(f->value(), date->value()) : rule->fault(f->value());
        if (fault.isEmpty()) continue;
        bool told = false;
        const QString text = f->displayLabel() + QStringLiteral(": ") + fault;
        if (m_connection) m_connection->noteRefusal(text);
        emit limitRefused(f->index(), fault, &told);
        if (!told) {
            if (refusalReporter()) refusalReporter()(text);
            else qWarning().noquote() << objectName() << text;
        }
        return false;
    }
    return true;
}

bool DataSet::writeAllowed(WriteKind kind)
{
    const WriteCheck &check = writeCheck();
    // a row written while another is being written (an owner pushed by its
    // chart row, a chart row pushed by its owner) is checked for its own
    // table, as if it were written alone
    if (!check) return true;
    try {
        return check(*this, kind);
    } catch (const SilentAbort &) {
        return false;
    }
}

quint64 DataSet::readClock()
{
    return readClockNow.load();
}

QList<DataSet *> DataSet::openDataSets(const Connection *connection)
{
    QList<DataSet *> out;
    for (DataSet *ds : liveDataSets())
        if (ds->isActive() && (!connection || ds->m_connection == connection)) out << ds;
    return out;
}

int DataSet::reopenLost(const Connection *connection)
{
    QList<QPointer<DataSet>> lost;
    for (DataSet *ds : liveDataSets())
        if (ds->m_lostInReread && !ds->isActive() && (!connection || ds->m_connection == connection)) lost << ds;
    // masters first: a detail opened by its master is not read twice
    const auto depth = [](const DataSet *ds) {
        int n = 0;
        for (const DataSet *m = ds->masterSource(); m && n < 16; m = m->masterSource()) ++n;
        return n;
    };
    std::stable_sort(lost.begin(), lost.end(),
                     [&](const QPointer<DataSet> &a, const QPointer<DataSet> &b) { return depth(a.data()) < depth(b.data()); });
    int read = 0;
    for (const QPointer<DataSet> &ds : lost) {
        if (!ds || ds->isActive() || !ds->m_lostInReread) continue;
        if (ds->open()) ++read;
    }
    return read;
}

QStringList DataSet::splitNames(const QString &names)
{
    // ';' or ',' between names (lookups split their key names on every
    // calculation of a row: no pattern to compile here)
    QStringList out;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= names.size(); ++i) {
        if (i < names.size() && names[i] != u';' && names[i] != u',') continue;
        const QString name = names.mid(from, i - from).trimmed();
        if (!name.isEmpty()) out << name.toUpper();
        from = i + 1;
    }
    return out;
}

void DataSet::setSql(const QString &sql)
{
    if (sql == m_sql) return;
    if (isActive()) close();
    m_sql = sql;
}

void DataSet::setParam(const QString &name, const QVariant &value)
{
    QString n = name.toUpper();
    if (n.startsWith(u':')) n = n.mid(1);
    m_params.insert(n, value);
}

QVariant DataSet::param(const QString &name) const
{
    QString n = name.toUpper();
    if (n.startsWith(u':')) n = n.mid(1);
    return m_params.value(n);
}

QStringList DataSet::keyFields() const
{
    if (!m_keyFields.isEmpty()) return m_keyFields;
    const QString t = updateTable();
    if (t.isEmpty() || !m_connection) return {};
    return m_connection->tableInfo(t).primaryKey;
}

void DataSet::setMasterSource(DataSet *master, const QStringList &fields)
{
    QMap<QString, QString> links;
    for (const QString &f : fields) links.insert(f.toUpper(), f.toUpper());
    setMasterSource(master, links);
}

void DataSet::setMasterSource(DataSet *master, const QMap<QString, QString> &paramsToFields)
{
    if (m_master) disconnect(m_master, &DataSet::masterChanged, this, nullptr);
    m_master = master;
    m_masterLinks.clear();
    for (auto it = paramsToFields.begin(); it != paramsToFields.end(); ++it)
        m_masterLinks.insert(it.key().toUpper(), it.value().toUpper());
    if (m_master) connect(m_master, &DataSet::masterChanged, this, [this] { detailSync(); });
}

void DataSet::detailSync()
{
    // a master being read again moves its details once, when it is read
    if (!m_master || !isActive() || m_master->m_holdDetails > 0) return;
    QVariantList values;
    for (auto it = m_masterLinks.begin(); it != m_masterLinks.end(); ++it)
        values << m_master->fieldByName(it.value()).value();
    bool same = values.size() == m_lastMasterValues.size();
    for (int i = 0; same && i < values.size(); ++i) same = sameValue(values[i], m_lastMasterValues[i]);
    if (same && !m_master->m_rereadDetails) return;
    // the master's row read again, where it was: a detail row being edited
    // keeps its edit (re-reading would post or drop what the user is
    // typing, and leave the detail on its first row)
    if (same && isEditing()) return;
    checkBrowseMode();
    reopenMovingDetailsOnce([this] {
        close();
        return open();
    });
}

bool DataSet::reopenMovingDetailsOnce(const std::function<bool()> &reopen)
{
    // Closed, the list's key fields are empty: its details would be read
    // for no master row, then again for the row read.  They wait, and are
    // read once, for the row the list stands on afterwards.
    ++m_holdDetails;
    const bool ok = reopen();
    --m_holdDetails;
    if (m_holdDetails == 0) {
        m_rereadDetails = true;
        emit masterChanged();
        m_rereadDetails = false;
    }
    return ok;
}

Field &DataSet::addDataField(const QString &name)
{
    m_fieldsBuiltFor = 0;
    if (Field *f = findField(name)) return *f;
    auto f = std::make_unique<Field>(this, name, FieldKind::Data, QMetaType(QMetaType::QString), 0);
    f->m_declared = true;
    Field &ref = *f;
    m_fieldIndex.insert(ref.name(), &ref);
    m_fields.push_back(std::move(f));
    forgetNameHits();
    return ref;
}

Field &DataSet::addCalculatedField(const QString &name, QMetaType type, int size)
{
    m_fieldsBuiltFor = 0;
    auto f = std::make_unique<Field>(this, name, FieldKind::Calculated, type, size);
    f->m_declared = true;
    Field &ref = *f;
    m_fieldIndex.insert(ref.name(), &ref);
    m_fields.push_back(std::move(f));
    forgetNameHits();
    m_hasCalculated = true;
    return ref;
}

Field &DataSet::addLookupField(const QString &name, QMetaType type, const QString &keyFields,
                               DataSet *lookupDataSet, const QString &lookupKeyFields, const QString &resultField)
{
    m_fieldsBuiltFor = 0;
    auto f = std::make_unique<Field>(this, name, FieldKind::Lookup, type, 0);
    f->m_declared = true;
    f->keyFields = keyFields;
    f->lookupDataSet = lookupDataSet;
    f->lookupKeyFields = lookupKeyFields;
    f->lookupResultField = resultField;
    Field &ref = *f;
    m_fieldIndex.insert(ref.name(), &ref);
    m_fields.push_back(std::move(f));
    forgetNameHits();
    m_hasCalculated = true;
    return ref;
}

Field *DataSet::findField(const QString &name) const
{
    // names are kept in capitals, as the code mostly writes them
    const auto it = m_fieldIndex.constFind(name);
    if (it != m_fieldIndex.cend()) return *it;
    return m_fieldIndex.value(name.toUpper(), nullptr);
}

Field &DataSet::fieldByName(const QString &name) const
{
    if (Field *f = findField(name)) return *f;
    qWarning().noquote() << "DataSet" << objectName() << ": field not found:" << name;
    return *m_nullField;
}

Field *DataSet::findField(const char *name) const
{
    // The rules of every row name the same few fields by the same texts of
    // the code: the fields found are kept by the text's address, and taken
    // again while the text there still reads as it did.
    if (!m_nameHits) m_nameHits = std::make_unique<NameHit[]>(NameHitCount);
    NameHit *set = &m_nameHits[nameHitSlot(name)];
    for (int w = 0; w < 2; ++w)
        if (set[w].name == name && std::strcmp(set[w].text, name) == 0) return set[w].field;
    Field *f = findFieldByText(name);
    const size_t n = std::strlen(name);
    if (f && n < sizeof(set[0].text)) {
        set[1] = set[0]; // the older of the two goes
        set[0].name = name;
        set[0].field = f;
        std::memcpy(set[0].text, name, n + 1);
    }
    return f;
}

size_t DataSet::nameHitSlot(const char *name)
{
    // the address mixed (texts lie side by side, a few bytes apart): the
    // first of the two places of one of 32 pairs
    const quint64 a = quint64(reinterpret_cast<quintptr>(name)) * Q_UINT64_C(0x9E3779B97F4A7C15);
    static_assert(NameHitCount == 64, "32 pairs: five bits of the mixed address");
    return size_t(a >> 59) * 2;
}

Field *DataSet::findFieldByText(const char *name) const
{
    // a short plain-ASCII name is looked up in a string over a buffer of the
    // stack, as written and then in capitals, as findField(QString) does
    char16_t buffer[64] = {};
    size_t n = 0;
    for (; name[n]; ++n) {
        if (n == std::size(buffer) || static_cast<unsigned char>(name[n]) >= 0x80) return findField(QString::fromUtf8(name));
        buffer[n] = char16_t(static_cast<unsigned char>(name[n]));
    }
    const QString exact = QString::fromRawData(reinterpret_cast<const QChar *>(buffer), qsizetype(n));
    if (const auto it = m_fieldIndex.constFind(exact); it != m_fieldIndex.cend()) return *it;
    bool lower = false;
    for (size_t i = 0; i < n; ++i)
        if (buffer[i] >= u'a' && buffer[i] <= u'z') { buffer[i] = char16_t(buffer[i] - u'a' + u'A'); lower = true; }
    if (!lower) return nullptr;
    const QString upper = QString::fromRawData(reinterpret_cast<const QChar *>(buffer), qsizetype(n));
    return m_fieldIndex.value(upper, nullptr);
}

Field &DataSet::fieldByName(const char *name) const
{
    if (Field *f = findField(name)) return *f;
    qWarning().noquote() << "DataSet" << objectName() << ": field not found:" << name;
    return *m_nullField;
}

QVariant DataSet::fieldValues(const QString &fields) const
{
    const QStringList names = splitNames(fields);
    if (names.size() == 1) return fieldByName(names[0]).value();
    QVariantList l;
    for (const QString &n : names) l << fieldByName(n).value();
    return l;
}

// ---- events ------------------------------------------------------------------

bool DataSet::fire(const Event &e)
{
    if (!e) return true;
    try {
        e(*this);
    } catch (const SilentAbort &) {
        return false;
    }
    return true;
}

bool DataSet::fireAfterInsert()
{
    for (const Event &r : m_afterInsertRules)
        if (!fire(r)) return false;
    return fire(afterInsert);
}

bool DataSet::fireBeforeInsert()
{
    for (const Event &r : m_beforeInsertRules)
        if (!fire(r)) return false;
    return fire(beforeInsert);
}

bool DataSet::fireBeforePost()
{
    if (!fire(beforePost)) return false;
    if (!isEditing()) return true; // posted from inside the handler
    for (const Event &r : m_beforePostRules)
        if (!fire(r)) return false;
    return true;
}

void DataSet::enableControls()
{
    if (m_controlsDisabled > 0) --m_controlsDisabled;
    if (m_controlsDisabled == 0 && m_calcPending && isEditing()) computePending();
    if (m_controlsDisabled == 0 && m_pendingReset) {
        m_pendingReset = false;
        emit layoutReset();
        emit stateChanged();
        emit currentChanged();
    }
}

// ---- opening -------------------------------------------------------------------

void DataSet::releaseCursor()
{
    // the statement stays prepared for the next open
    if (m_query) m_query->close();
    if (m_transactionCursor) disconnect(m_cursorLink);
    m_transactionCursor = false;
    m_allFetched = true;
}

void DataSet::buildFields(const Query &record)
{
    decodeUndos(); // by the fields they were read with
    const QString table = updateTable();
    const TableInfo *info = (!table.isEmpty() && m_connection) ? &m_connection->tableInfo(table) : nullptr;
    // data fields in column order first, then declared calculated/lookup fields
    std::vector<std::unique_ptr<Field>> data, calc;
    for (auto &f : m_fields) {
        if (f->kind() == FieldKind::Data) data.push_back(std::move(f));
        else calc.push_back(std::move(f));
    }
    m_fields.clear();
    m_fieldIndex.clear();
    forgetNameHits();
    m_insertSql.clear();
    m_updateSql.clear();
    for (int c = 0; c < record.columnCount(); ++c) {
        const QString name = record.columnName(c).toUpper();
        std::unique_ptr<Field> f;
        for (auto &d : data)
            if (d && d->name() == name) { f = std::move(d); break; }
        if (!f) f = std::make_unique<Field>(this, name, FieldKind::Data, record.columnType(c), 0);
        f->m_type = record.columnType(c);
        f->m_column = c;
        const ColumnInfo *col = info ? info->column(name) : nullptr;
        const QString srcTable = record.columnTable(c).toUpper();
        f->m_writable = col && (srcTable.isEmpty() || srcTable == table);
        f->m_size = col ? col->length : 0;
        f->m_rule = f->m_writable ? ColumnRules::find(table, name) : nullptr;
        if (m_fieldIndex.contains(name)) continue; // duplicate column name from a join: first wins
        m_fieldIndex.insert(name, f.get());
        m_fields.push_back(std::move(f));
    }
    for (auto &d : data)
        if (d) {
            qWarning().noquote() << "DataSet" << objectName() << ": declared field not in the result:" << d->name();
            d->m_column = -1;
            m_fieldIndex.insert(d->name(), d.get());
            m_fields.push_back(std::move(d));
        }
    for (auto &f : calc) {
        m_fieldIndex.insert(f->name(), f.get());
        m_fields.push_back(std::move(f));
    }
    for (size_t i = 0; i < m_fields.size(); ++i) m_fields[i]->m_index = int(i);
    m_nullRow.clear();
}

void DataSet::connectNotify(const QMetaMethod &signal)
{
    if (signal.enclosingMetaObject() == &DataSet::staticMetaObject) m_signalsWatched = true;
    if (signal == QMetaMethod::fromSignal(&DataSet::fieldChanged)) m_fieldChangedWatched = true;
    else if (signal == QMetaMethod::fromSignal(&DataSet::masterChanged)) m_masterChangedWatched = true;
}

bool DataSet::open()
{
    if (isActive()) return true;
    if (!m_connection) { qWarning() << "DataSet without connection:" << objectName(); return false; }
    if (!fire(beforeOpen)) return false;
    if (m_master) {
        m_lastMasterValues.clear();
        for (auto it = m_masterLinks.begin(); it != m_masterLinks.end(); ++it) {
            const QVariant v = m_master->isActive() ? m_master->fieldByName(it.value()).value() : QVariant();
            m_params.insert(it.key(), v);
            m_lastMasterValues << v;
        }
    }
    // prepared once, run again on every open while the SQL stays the same
    if (m_query && &m_query->connection() != m_connection) m_query.reset();
    if (!m_query) m_query = std::make_unique<Query>(*m_connection);
    if (!m_query->prepare(m_sql)) return false;
    for (auto it = m_params.begin(); it != m_params.end(); ++it) m_query->bind(it.key(), it.value());
    if (!m_query->exec()) return false;
    m_lostInReread = false;
    m_readAt = ++readClockNow;
    if (m_query->preparation() != m_fieldsBuiltFor) {
        buildFields(*m_query);
        m_fieldsBuiltFor = m_query->preparation();
    }
    clearRows();
    m_layout = m_query->packedLayout();
    m_picksFor = 0;
    // posted rows are packed only when each field is one column of the layout
    m_packFields.assign(m_layout.size(), -1);
    for (const auto &f : m_fields) {
        if (f->kind() != FieldKind::Data || f->m_column < 0 || size_t(f->m_column) >= m_packFields.size()
            || m_packFields[size_t(f->m_column)] >= 0) {
            m_packFields.clear();
            break;
        }
        m_packFields[size_t(f->m_column)] = f->m_index;
    }
    if (std::find(m_packFields.begin(), m_packFields.end(), -1) != m_packFields.end()) m_packFields.clear();
    m_view.clear();
    m_allFetched = false;
    if (m_connection->inTransaction() && !m_atMostOneRow) {
        // a cursor inside an explicit transaction dies with it: fetch the rest first
        m_transactionCursor = true;
        m_cursorLink = connect(m_connection, &Connection::transactionEnding, this, [this] { fetchAll(); releaseCursor(); });
    }
    m_state = DataSetState::Browse;
    m_modified = false;
    ++m_version;
    fetchMore(m_atMostOneRow ? 1 : FirstFetch);
    if (m_atMostOneRow) releaseCursor();
    m_cur = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notifyControls([this] { emit layoutReset(); emit stateChanged(); emit currentChanged(); });
    fire(afterOpen);
    fire(afterScroll);
    emit masterChanged();
    return true;
}

void DataSet::close()
{
    m_lostInReread = false;
    if (!isActive()) return;
    if (isEditing()) cancel();
    fire(beforeClose);
    releaseCursor();
    // A run reading each row again inside its transaction keeps its write
    // statements prepared; otherwise they are prepared afresh once the
    // dataset is opened again, and see what another attachment changed in
    // the table since (a trigger created or dropped).
    if (!m_connection || !m_connection->inTransaction()) m_writeStatements.clear();
    clearRows();
    m_view.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_state = DataSetState::Inactive;
    ++m_version;
    notifyControls([this] { emit layoutReset(); emit stateChanged(); emit currentChanged(); });
    fire(afterClose);
    emit masterChanged();
}

bool DataSet::refresh()
{
    if (!isActive()) return open();
    if (!checkBrowseMode()) return false;
    const QStringList keys = keyFields();
    QVariantList keyVals;
    for (const QString &k : keys) keyVals << fieldByName(k).value();
    const int oldPos = m_cur;
    disableControls();
    const auto saveScroll = afterScroll;
    const bool ok = reopenMovingDetailsOnce([&] {
        close();
        if (!open()) {
            // the rows are gone and could not be read again: read them once
            // the connection is back
            m_lostInReread = true;
            return false;
        }
        bool found = false;
        if (!keys.isEmpty() && !keyVals.isEmpty() && !keyVals[0].isNull())
            found = locate(keys.join(u';'), keyVals);
        if (!found && oldPos > 0) {
            fetchMore(oldPos + 1 - int(m_view.size()));
            setRecNo(std::min(oldPos, int(m_view.size()) - 1));
        }
        return true;
    });
    enableControls();
    return ok;
}

bool DataSet::refreshRecord()
{
    if (m_state != DataSetState::Browse || m_cur < 0 || m_cur >= int(m_view.size())) return false;
    const QString table = updateTable();
    const QStringList keys = keyFields();
    if (table.isEmpty() || keys.isEmpty() || !m_connection) return false;
    const int pos = m_cur;
    const quint64 id = m_rows[size_t(m_view[size_t(pos)])].id;
    QStringList where;
    QVariantList values;
    for (const QString &k : keys) {
        const Field *f = findField(k);
        if (!f) return false;
        const QVariant v = rowValue(m_rows[size_t(m_view[size_t(pos)])], size_t(f->index()));
        if (v.isNull() || !v.isValid()) return false;
        where << k + QStringLiteral(" = ?");
        values << v;
    }
    // the list's own statement for this row, so the names it joins follow
    // the row's keys as the database holds them now; else (or when a join of
    // the list leaves the row out) the table's row
    // (never made yet: the table is empty, and this one is not)
    if (m_rowSqlTable != table || m_rowSqlFrom != m_sql || m_rowSqlKeys != keys) {
        m_rowSql = SingleRow::sql(m_sql, table, keys);
        m_rowSqlFrom = m_sql;
        m_rowSqlTable = table;
        m_rowSqlKeys = keys;
    }
    QString listed = m_rowSql;
    Query *found = nullptr;
    if (!listed.isEmpty()) {
        // kept prepared by the connection for the next row read again
        Query &q = *m_connection->statement(listed);
        if (!q.prepare(listed)) return false;
        q.clearBindings();
        for (auto it = m_params.begin(); it != m_params.end(); ++it) q.bind(it.key(), it.value());
        for (int i = 0; i < int(values.size()); ++i) q.bind(SingleRow::keyParam(i), values[i]);
        if (!q.exec()) return false;
        if (q.next()) {
            found = &q;
        } else {
            q.close();
            listed.clear();
        }
    }
    if (!found) {
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND ")));
        Query &q = *m_connection->statement(sql);
        if (!q.exec(sql, values)) return false;
        if (!q.next()) return false;
        found = &q;
    }
    Query &q = *found;
    // the query may have moved the row (events of other datasets): find it by id
    const int at = positionOfRow(id);
    if (at < 0) { q.close(); return false; }
    Row &row = m_rows[size_t(m_view[size_t(at)])];
    // the list's columns come back in their places; the table's alone by name
    const bool inPlace = !listed.isEmpty() && q.columnCount() == int(m_layout.size());
    for (const auto &f : m_fields) {
        if (f->kind() != FieldKind::Data) continue;
        int c = -1;
        if (inPlace && f->m_column >= 0 && q.columnName(f->m_column).toUpper() == f->name()) c = f->m_column;
        else if (f->m_writable) c = q.columnIndex(f->name());
        if (c >= 0) rowValues(row)[size_t(f->m_index)] = q.value(c);
    }
    q.close();
    if (m_hasCalculated) computeCalculated(rowValues(row));
    ++m_version;
    notifyControls([&] { emit rowUpdated(at); if (at == m_cur) emit currentChanged(); });
    emit masterChanged();
    return true;
}

bool DataSet::execSql()
{
    if (!m_connection) return false;
    Query &q = *m_connection->statement(m_sql);
    if (!q.prepare(m_sql)) return false;
    for (auto it = m_params.begin(); it != m_params.end(); ++it) q.bind(it.key(), it.value());
    if (!q.exec()) return false;
    m_rowsAffected = q.rowsAffected();
    q.close();
    return true;
}

// ---- fetching ----------------------------------------------------------------

bool DataSet::fetchRow()
{
    if (m_allFetched || !m_query) return false;
    // a failed fetch went to the error handler
    if (!m_query->next()) {
        releaseCursor();
        return false;
    }
    Row row;
    row.id = m_nextId++;
    m_packScratch.clear();
    if (const size_t room = m_query->packedRowRoom(); room && room <= RowBlocks::Size) {
        // packed straight into the block that keeps it
        char *at = blockRoom(room);
        m_chunkUsed += (m_query->packRowTo(at) + 1) & ~size_t(1); // even addresses (see Row)
        row.setPacked(at);
    } else if (m_query->packRow(m_packScratch)) {
        row.setPacked(keepPacked(m_packScratch.data(), m_packScratch.size()));
    } else {
        std::vector<QVariant> &held = row.hold(std::vector<QVariant>(m_fields.size()));
        for (const auto &f : m_fields)
            if (f->m_column >= 0) held[size_t(f->m_index)] = m_query->value(f->m_column);
    }
    if (m_hasCalculated) computeCalculated(rowValues(row));
    const bool visible = !m_filtered || passesFilter(rowValues(row));
    m_rows.push_back(std::move(row));
    if (visible) m_view.push_back(int(m_rows.size()) - 1);
    return true;
}

int DataSet::fetchMore(int n)
{
    if (m_allFetched || n <= 0) return 0;
    const int before = int(m_view.size());
    int fetched = 0;
    while (fetched < n && fetchRow())
        if (int(m_view.size()) > before + fetched) ++fetched;
    const int after = int(m_view.size());
    if (after > before) {
        ++m_version;
        notifyControls([&] { emit rowsFetched(before, after - 1); });
    }
    return after - before;
}

void DataSet::fetchAll()
{
    while (!m_allFetched) fetchMore(4096);
}

void DataSet::computePending() const
{
    auto *self = const_cast<DataSet *>(this);
    self->m_calcPending = false;
    self->computeCalculated(self->m_buffer);
}

void DataSet::computeCalculated(std::vector<QVariant> &values)
{
    if (&values == &m_buffer) decodeAll(); // the handlers read the whole row
    std::vector<QVariant> *saved = m_context;
    const bool savedCalc = m_inCalc;
    m_context = &values;
    m_inCalc = true;
    for (const auto &f : m_fields) {
        if (f->kind() == FieldKind::Calculated) values[size_t(f->m_index)] = QVariant(f->type());
        if (f->kind() != FieldKind::Lookup || !f->lookupDataSet) continue;
        QVariantList keys;
        for (const QString &k : splitNames(f->keyFields)) {
            const Field *kf = findField(k);
            keys << (kf ? values[size_t(kf->m_index)] : QVariant());
        }
        values[size_t(f->m_index)] = f->lookupDataSet->lookup(f->lookupKeyFields, keys, f->lookupResultField);
    }
    // the row context is put back however the handlers end
    struct Restore {
        DataSet *ds; std::vector<QVariant> *context; bool calc;
        ~Restore() { ds->m_context = context; ds->m_inCalc = calc; }
    } restore{this, saved, savedCalc};
    try {
        for (const Event &r : m_calcFieldsRules) r(*this);
        if (onCalcFields) onCalcFields(*this);
    } catch (const SilentAbort &) {
    }
}

bool DataSet::passesFilter(std::vector<QVariant> &values)
{
    if (!m_filtered) return true;
    if (m_filterExpr && !evalFilterNode(*m_filterExpr, values)) return false;
    if (m_filterFn || onFilterRecord) {
        struct Restore {
            DataSet *ds; std::vector<QVariant> *context;
            ~Restore() { ds->m_context = context; }
        } restore{this, m_context};
        m_context = &values;
        bool ok = true;
        try {
            if (m_filterFn) ok = m_filterFn(*this);
            if (ok && onFilterRecord) ok = onFilterRecord(*this);
        } catch (const SilentAbort &) {
            ok = false;
        }
        return ok;
    }
    return true;
}

// ---- values of the active row -------------------------------------------------

std::vector<QVariant> &DataSet::rowValues(const Row &row) const
{
    if (std::vector<QVariant> *held = row.held()) return *held;
    std::vector<QVariant> values(m_fields.size());
    const char *packed = row.packed();
    for (const auto &f : m_fields) {
        QVariant &v = values[size_t(f->m_index)];
        if (!packed) v = QVariant(f->type()); // a new row not posted yet
        else if (f->m_column >= 0) v = Query::unpackValue(m_layout, packed, f->m_column);
    }
    return row.hold(std::move(values));
}

QVariant DataSet::rowValue(const Row &row, size_t index) const
{
    if (const std::vector<QVariant> *held = row.held()) return index < held->size() ? (*held)[index] : QVariant();
    if (index >= m_fields.size()) return QVariant();
    const char *packed = row.packed();
    if (!packed) return QVariant(m_fields[index]->type());
    const int column = m_fields[index]->m_column;
    return column >= 0 ? Query::unpackValue(m_layout, packed, column) : QVariant();
}

// Where the next row of up to `size` bytes goes: rows are kept in large
// blocks, one allocation for many rows.
char *DataSet::blockRoom(size_t size)
{
    if (m_chunks.empty() || m_chunkUsed + size > m_chunkSize) {
        if (size <= RowBlocks::Size) {
            m_chunkSize = RowBlocks::Size;
            m_chunks.push_back(RowBlocks::take());
        } else {
            m_chunkSize = size;
            m_chunks.push_back(std::unique_ptr<char[]>(new char[m_chunkSize])); // not zeroed: rows are copied in whole
        }
        m_chunkUsed = 0;
    }
    return m_chunks.back().get() + m_chunkUsed;
}

const char *DataSet::keepPacked(const char *packed, size_t size)
{
    char *at = blockRoom(size);
    std::memcpy(at, packed, size);
    m_chunkUsed += (size + 1) & ~size_t(1); // even addresses (see Row)
    return at;
}

// A row just written is kept packed like the fetched ones (a run posting
// thousands of rows holds a few dozen bytes for each, not a vector of values);
// the edit buffer keeps its memory for the next row.
bool DataSet::keepPosted(Row &row)
{
    const Query *const written = std::exchange(m_written, nullptr);
    if (m_packFields.empty() || m_hasCalculated || m_fields.size() != m_packFields.size()) return false;
    const QVariant *values[256];
    if (m_packFields.size() > std::size(values)) return false;
    for (size_t c = 0; c < m_packFields.size(); ++c) {
        const size_t i = size_t(m_packFields[c]);
        // a value never decoded is written as it was read
        values[c] = m_editPacked && m_undecoded[i] ? nullptr : &m_buffer[i];
    }
    // the values just written are taken from the write's parameters, not
    // converted again; which column takes which parameter is worked out
    // once for a run of rows written the same way
    if (written
        && (m_picksFor != written->preparation()
            || !std::equal(m_picksFields.begin(), m_picksFields.end(), m_writtenFields, m_writtenFields + m_writtenCount))) {
        int paramOf[256];
        std::fill_n(paramOf, m_packFields.size(), -1);
        for (size_t k = 0; k < m_writtenCount; ++k) {
            const int column = m_fields[size_t(m_writtenFields[k])]->m_column;
            if (column >= 0 && size_t(column) < m_packFields.size()) paramOf[column] = int(k);
        }
        m_picks = written->paramPicks(m_layout, paramOf);
        m_picksFor = written->preparation();
        m_picksFields.assign(m_writtenFields, m_writtenFields + m_writtenCount);
    }
    const size_t size = Query::packValues(m_layout, values, m_postScratch, m_editPacked, written,
                                          written ? m_picks.data() : nullptr);
    if (!size) return false;
    // an edited row is written over its old bytes when it fits in them (a run
    // changing thousands of rows takes no new memory for them)
    if (const char *was = row.packed(); was && size <= Query::packedSize(m_layout, was)) {
        std::memcpy(const_cast<char *>(was), m_postScratch.data(), size);
        return true;
    }
    row.setPacked(keepPacked(m_postScratch.data(), size));
    return true;
}

void DataSet::decodeSlotFromRow(size_t index) const
{
    auto *self = const_cast<DataSet *>(this);
    self->m_undecoded[index] = 0;
    const int column = m_fields[index]->m_column;
    QVariant v = column >= 0 ? Query::unpackValue(m_layout, m_editPacked, column) : QVariant();
    self->m_old[index] = v;
    self->m_buffer[index] = std::move(v);
}

void DataSet::decodeAll() const
{
    if (!m_editPacked) return;
    for (size_t i = 0; i < m_undecoded.size(); ++i) decodeSlot(i);
    const_cast<DataSet *>(this)->endLazyEdit();
}

void DataSet::clearRows()
{
    // an edit going on keeps its values once the rows it was read from go,
    // and so does a post not yet committed (the layout goes with the rows)
    decodeAll();
    decodeUndos();
    m_rows.clear();
    RowBlocks::giveBack(m_chunks, m_chunkSize);
    m_chunkUsed = m_chunkSize = 0;
}

QVariant DataSet::slotValue(int index) const
{
    if (m_context) return (*m_context)[size_t(index)];
    if (isEditing() && !m_buffer.empty()) {
        if (m_calcPending && m_fields[size_t(index)]->kind() != FieldKind::Data) computePending();
        decodeSlot(size_t(index));
        return m_buffer[size_t(index)];
    }
    if (m_cur < 0 || m_cur >= int(m_view.size())) return QVariant();
    return rowValue(m_rows[size_t(m_view[size_t(m_cur)])], size_t(index));
}

QVariant DataSet::slotOldValue(int index) const
{
    if (m_state == DataSetState::Edit && !m_old.empty()) {
        decodeSlot(size_t(index));
        return m_old[size_t(index)];
    }
    if (m_state == DataSetState::Insert) return QVariant();
    return slotValue(index);
}

void DataSet::setSlotValue(Field &field, const QVariant &value) { storeSlotValue(field, value); }

void DataSet::setSlotValue(Field &field, QVariant &&value) { storeSlotValue(field, std::move(value)); }

// A value made for the set (setAsInteger, setAsString) moves into the
// buffer; one the caller keeps is copied.
template <typename V>
void DataSet::storeSlotValue(Field &field, V &&value)
{
    if (m_context) {
        // computing calculated fields or testing the filter
        if (m_inCalc && field.kind() != FieldKind::Data)
            (*m_context)[size_t(field.m_index)] = field.coerce(value);
        return;
    }
    if (!isEditing()) {
        qWarning().noquote() << "DataSet" << objectName() << "is not in edit or insert mode; field" << field.name();
        return;
    }
    decodeSlot(size_t(field.m_index));
    QVariant &slot = m_buffer[size_t(field.m_index)];
    if (!field.onValidate && !semValor(value) && field.fitsAsIs(value)) {
        // already of the field's type and width (most values set by code)
        if (!semValor(slot) && sameValue(slot, value)) return;
        slot = std::forward<V>(value);
    } else {
        QVariant v = field.coerce(value);
        if (field.onValidate) field.onValidate(field, v); // may Abort()
        const bool wasNull = semValor(slot), isNull = semValor(v);
        if (wasNull == isNull && (isNull || sameValue(slot, v))) return;
        slot = std::move(v);
    }
    if (field.kind() == FieldKind::Data) m_modified = true;
    // Calculated and lookup fields follow each value set; while controls are
    // disabled (a run setting many values of many rows) they are computed
    // when one of them is read next, or at the post.
    if (m_hasCalculated && field.kind() == FieldKind::Data) {
        if (m_controlsDisabled > 0) m_calcPending = true;
        else computeCalculated(m_buffer);
    }
    // the two signals are sent only once something listens (a field is set
    // some thirty times a row in bulk runs)
    if (m_fieldChangedWatched || m_controlsDisabled > 0) notifyControls([&] { emit fieldChanged(field.m_index); });
    if (field.onChange) field.onChange(field);
    if (m_masterChangedWatched) emit masterChanged(); // details linked by this field follow the new value
}

QVariant DataSet::valueAt(int position, int fieldIndex) const
{
    if (position < 0 || position >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return QVariant();
    if (position == m_cur && isEditing()) {
        if (m_calcPending && m_fields[size_t(fieldIndex)]->kind() != FieldKind::Data) computePending();
        decodeSlot(size_t(fieldIndex));
        return m_buffer[size_t(fieldIndex)];
    }
    return rowValue(m_rows[size_t(m_view[size_t(position)])], size_t(fieldIndex));
}

// ---- navigation ----------------------------------------------------------------

bool DataSet::isEmpty()
{
    if (!isActive()) return true;
    if (m_view.empty()) fetchMore(1);
    return m_view.empty();
}

bool DataSet::scrollTo(int position)
{
    if (!fire(beforeScroll)) return false;
    m_cur = position;
    notifyControls([this] { emit currentChanged(); });
    fire(afterScroll);
    if (m_masterChangedWatched) emit masterChanged(); // details follow the row (a walk moves often)
    return true;
}

bool DataSet::moveTo(int position)
{
    if (!isActive()) return false;
    if (!checkBrowseMode()) return false;
    if (position >= int(m_view.size())) fetchMore(position + 1 - int(m_view.size()));
    if (m_view.empty()) { m_bof = m_eof = true; return false; }
    position = std::clamp(position, 0, int(m_view.size()) - 1);
    if (position == m_cur) return true;
    return scrollTo(position);
}

bool DataSet::hasEarlierRows()
{
    return earlierRows && readEarlierRows && m_state == DataSetState::Browse && earlierRows(*this);
}

bool DataSet::readEarlier()
{
    return hasEarlierRows() && readEarlierRows(*this);
}

bool DataSet::first()
{
    readEarlier();
    const bool ok = moveTo(0);
    m_bof = true;
    m_eof = m_view.empty();
    return ok;
}

bool DataSet::last()
{
    if (!isActive()) return false;
    if (!checkBrowseMode()) return false;
    fetchAll();
    const bool ok = m_view.empty() ? false : (m_cur == int(m_view.size()) - 1 ? true : scrollTo(int(m_view.size()) - 1));
    m_eof = true;
    m_bof = m_view.empty();
    return ok;
}

bool DataSet::next()
{
    if (!isActive()) return false;
    if (!checkBrowseMode()) return false;
    if (m_cur + 1 >= int(m_view.size())) fetchMore(FirstFetch);
    if (m_cur + 1 >= int(m_view.size())) { m_eof = true; return false; }
    m_bof = false;
    m_eof = false;
    return scrollTo(m_cur + 1);
}

bool DataSet::prior()
{
    if (!isActive()) return false;
    if (!checkBrowseMode()) return false;
    // on the first row read, the rows before it are read first
    if (m_cur == 0) readEarlier();
    if (m_cur <= 0) { m_bof = true; return false; }
    m_bof = false;
    m_eof = false;
    return scrollTo(m_cur - 1);
}

bool DataSet::moveBy(int distance)
{
    if (distance == 0) return true;
    bool ok = true;
    for (int i = 0; i < std::abs(distance) && ok; ++i) ok = distance > 0 ? next() : prior();
    return ok;
}

bool DataSet::setRecNo(int position)
{
    const bool ok = moveTo(position);
    m_bof = m_cur == 0;
    m_eof = m_view.empty();
    return ok;
}

int DataSet::recordCount()
{
    if (!isActive()) return 0;
    fetchAll();
    return int(m_view.size());
}

bool DataSet::locate(const QString &keyFields, const QVariantList &values, int options)
{
    if (!isActive()) return false;
    const QStringList names = splitNames(keyFields);
    std::vector<int> idx;
    for (const QString &n : names) {
        const Field *f = findField(n);
        if (!f) return false;
        idx.push_back(f->index());
    }
    const bool ci = options & LocateCaseInsensitive;
    const bool partial = options & LocatePartialKey;
    auto matches = [&](const Row &row) {
        for (size_t i = 0; i < idx.size(); ++i) {
            const QVariant a = rowValue(row, size_t(idx[i]));
            const QVariant b = i < size_t(values.size()) ? values[int(i)] : QVariant();
            if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
                if (a.isNull() != b.isNull() && !(a.toString().isEmpty() && b.toString().isEmpty())) return false;
                const QString sa = a.toString(), sb = b.toString();
                const auto cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                if (partial ? !sa.startsWith(sb, cs) : sa.compare(sb, cs) != 0) return false;
            } else if (!sameValue(a, b)) {
                return false;
            }
        }
        return true;
    };
    if (!checkBrowseMode()) return false;
    for (int pos = 0;; ++pos) {
        if (pos >= int(m_view.size()) && fetchMore(FirstFetch) == 0) break;
        if (pos >= int(m_view.size())) break;
        if (matches(m_rows[size_t(m_view[size_t(pos)])])) {
            m_bof = m_eof = false;
            return pos == m_cur ? true : scrollTo(pos);
        }
    }
    return false;
}

QVariant DataSet::lookup(const QString &keyFields, const QVariantList &values, const QString &resultField)
{
    if (!isActive()) return QVariant();
    const Field *result = findField(resultField);
    if (!result) return QVariant();
    fetchAll();
    if (m_lookupCacheVersion != m_version) { m_lookupCache.clear(); m_lookupCacheVersion = m_version; }
    const QString cacheKey = keyFields.toUpper();
    auto it = m_lookupCache.find(cacheKey);
    if (it == m_lookupCache.end()) {
        QHash<QString, int> index;
        const QStringList names = splitNames(keyFields);
        for (int p = int(m_view.size()) - 1; p >= 0; --p) {
            const Row &r = m_rows[size_t(m_view[size_t(p)])];
            QVariantList k;
            for (const QString &n : names) {
                const Field *f = findField(n);
                k << (f ? rowValue(r, size_t(f->index())) : QVariant());
            }
            index.insert(joinKey(k, false), m_view[size_t(p)]);
        }
        it = m_lookupCache.insert(cacheKey, index);
    }
    const auto hit = it->find(joinKey(values, false));
    if (hit == it->end()) return QVariant();
    return rowValue(m_rows[size_t(*hit)], size_t(result->index()));
}

DataSet::Bookmark DataSet::bookmark() const
{
    if (m_cur < 0 || m_cur >= int(m_view.size())) return 0;
    return m_rows[size_t(m_view[size_t(m_cur)])].id;
}

int DataSet::positionOfRow(quint64 id) const
{
    for (int p = 0; p < int(m_view.size()); ++p)
        if (m_rows[size_t(m_view[size_t(p)])].id == id) return p;
    return -1;
}

bool DataSet::bookmarkValid(Bookmark b) const
{
    return b != 0 && positionOfRow(b) >= 0;
}

bool DataSet::gotoBookmark(Bookmark b)
{
    if (!checkBrowseMode()) return false;
    const int p = positionOfRow(b);
    if (p < 0) return false;
    m_bof = m_eof = false;
    return p == m_cur ? true : scrollTo(p);
}

// ---- editing ----------------------------------------------------------------

bool DataSet::checkBrowseMode()
{
    if (!isEditing()) return true;
    if (m_modified) return post();
    cancel();
    return true;
}

bool DataSet::append()
{
    if (!isActive() || m_readOnly) return false;
    if (!checkBrowseMode()) return false;
    return insertRowAt(int(m_view.size()));
}

bool DataSet::insert()
{
    if (!isActive() || m_readOnly) return false;
    if (!checkBrowseMode()) return false;
    return insertRowAt(m_view.empty() ? 0 : std::max(0, m_cur));
}

bool DataSet::insertRowAt(int pos)
{
    if (!fireBeforeInsert()) return false;
    // the new row holds no values of its own until it is posted (typed nulls
    // when read); the edit buffer has them
    Row row;
    row.id = m_nextId++;
    m_rows.push_back(std::move(row));
    m_view.insert(m_view.begin() + pos, int(m_rows.size()) - 1);
    m_insertedAt = pos;
    m_cur = pos;
    if (m_nullRow.size() != m_fields.size()) {
        m_nullRow.resize(m_fields.size());
        for (const auto &f : m_fields) m_nullRow[size_t(f->m_index)] = QVariant(f->type());
    }
    endLazyEdit();
    m_buffer = m_nullRow;
    m_calcPending = false;
    m_old.clear();
    m_state = DataSetState::Insert;
    m_modified = false;
    m_bof = m_eof = false;
    ++m_version;
    notifyControls([&] { emit rowInserted(pos); emit stateChanged(); emit currentChanged(); });
    if (m_hasCalculated) computeCalculated(m_buffer);
    fire(onNewRecord);
    if (!fireAfterInsert()) {
        // a rule could not prepare the row (its key, say): no row is added
        if (isEditing()) cancel();
        return false;
    }
    fire(afterScroll);
    if (m_masterChangedWatched) emit masterChanged();
    return true;
}

bool DataSet::edit()
{
    if (!isActive() || m_readOnly) return false;
    if (isEditing()) return true;
    // the old platform appends when asked to edit an empty dataset
    if (isEmpty()) return append();
    if (!fire(beforeEdit)) return false;
    // A packed row stays packed while it is edited (the post writes the new
    // row over it when it fits); the buffer gets its values.
    const Row &row = m_rows[size_t(m_view[size_t(m_cur)])];
    if (row.packed() && !m_hasCalculated) {
        // decoded field by field as the edit reads or sets them
        m_buffer.assign(m_fields.size(), QVariant());
        m_old.assign(m_fields.size(), QVariant());
        m_undecoded.assign(m_fields.size(), 1);
        m_editPacked = row.packed();
    } else {
        endLazyEdit();
        if (row.packed()) {
            m_buffer.resize(m_fields.size());
            for (size_t i = 0; i < m_buffer.size(); ++i) m_buffer[i] = rowValue(row, i);
        } else {
            m_buffer = rowValues(row);
        }
        m_old = m_buffer;
    }
    m_calcPending = false;
    m_state = DataSetState::Edit;
    m_modified = false;
    notifyControls([this] { emit stateChanged(); });
    fire(afterEdit);
    return true;
}

void DataSet::cancel()
{
    if (!isEditing()) return;
    if (!fire(beforeCancel)) return; // the silent abort keeps the edit
    if (!isEditing()) return; // the event already ended the edit
    const bool wasInsert = m_state == DataSetState::Insert;
    m_state = DataSetState::Browse;
    m_buffer.clear();
    m_calcPending = false;
    m_old.clear();
    endLazyEdit();
    m_modified = false;
    if (wasInsert && m_insertedAt >= 0 && m_insertedAt < int(m_view.size())) {
        const int pos = m_insertedAt;
        const int rowIndex = m_view[size_t(pos)];
        m_view.erase(m_view.begin() + pos);
        // the row object stays in m_rows (indices of other rows must not move); drop its values
        rowValues(m_rows[size_t(rowIndex)]).clear();
        m_rows[size_t(rowIndex)].id = 0;
        m_cur = m_view.empty() ? -1 : std::min(pos, int(m_view.size()) - 1);
        if (m_cur >= 0 && pos > 0 && pos >= int(m_view.size())) m_cur = int(m_view.size()) - 1;
        ++m_version;
        notifyControls([&] { emit rowRemoved(pos); });
    }
    m_insertedAt = -1;
    m_eof = m_view.empty();
    notifyControls([this] { emit stateChanged(); emit currentChanged(); });
    fire(afterCancel);
    fire(afterScroll);
    emit masterChanged();
}

QStringList DataSet::writableColumns() const
{
    QStringList out;
    for (const auto &f : m_fields)
        if (f->kind() == FieldKind::Data && f->m_writable) out << f->name();
    return out;
}

QVariant DataSet::keyValue(const std::vector<QVariant> &values, const QStringList &keys) const
{
    QVariantList l;
    for (const QString &k : keys) {
        const Field *f = findField(k);
        l << (f ? values[size_t(f->index())] : QVariant());
    }
    return l;
}

// The next parameter of a write takes `v` where it is kept (the edit
// buffer, the values read), without a copy; text is cut to the column's
// width before it reaches the database, as a cut copy kept beside.
void DataSet::holdParam(const Field &f, const QVariant &v)
{
    if (f.m_size > 0 && doTipo(v, QMetaType::fromType<QString>()) && f.isText()
        && static_cast<const QString *>(v.constData())->size() > f.m_size) {
        m_cutValues.emplace_back(static_cast<const QString *>(v.constData())->left(f.size()));
        m_heldParams.push_back(&m_cutValues.back());
    } else {
        m_heldParams.push_back(&v);
    }
}

void DataSet::startParams()
{
    m_heldParams.clear();
    m_cutValues.clear();
}

bool DataSet::isStamp(const Field &f)
{
    return f.m_writable && f.kind() == FieldKind::Data && f.name() == QLatin1String("DT_ATUALIZACAO");
}

// The condition of a guarded write (the UPDATE of a post, the DELETE): the
// row is written only while it still holds, in the database, what was read.
// It names the key (or, without one, every column read) and, with a key, the
// fields `compared` picks and the change stamp, each at the value in `read`.
// An entry of `shape` is the field's index times two, plus one when the
// value read is null; the text and the values come from the same entries.
const DataSet::GuardPlan &DataSet::guardPlan() const
{
    GuardPlan &p = m_guardPlan;
    const QStringList keys = keyFields();
    if (p.builtFor != 0 && p.builtFor == m_fieldsBuiltFor && p.fieldCount == m_fields.size() && p.keys == keys)
        return p;
    p = GuardPlan();
    p.builtFor = m_fieldsBuiltFor;
    p.fieldCount = m_fields.size();
    p.keys = keys;
    for (const QString &k : keys.isEmpty() ? writableColumns() : keys) {
        const Field *f = findField(k);
        if (!f) continue;
        if (keys.isEmpty() && f->type().id() == QMetaType::QByteArray) continue;
        p.named.push_back(f->m_index);
    }
    if (keys.isEmpty()) return p;
    for (const auto &f : m_fields) {
        if (f->kind() != FieldKind::Data) continue;
        // blobs are not compared; the stamp stands for them
        if (f->type().id() == QMetaType::QByteArray || (f->isText() && f->size() <= 0)) continue;
        if (keys.contains(f->name())) continue;
        p.comparable.emplace_back(f->m_index, isStamp(*f));
    }
    return p;
}

void DataSet::appendGuard(const std::vector<QVariant> &read, std::vector<int> &shape,
                          const std::function<bool(const Field &)> &compared) const
{
    // the values read of an edit are decoded as the condition names them
    const bool edited = &read == &m_old;
    auto add = [&](int index) {
        if (edited) decodeSlot(size_t(index));
        shape.push_back(index * 2 + (semValor(read[size_t(index)]) ? 1 : 0));
    };
    const GuardPlan &p = guardPlan();
    for (const int index : p.named) add(index);
    if (p.keys.isEmpty()) {
        shape.push_back(-1); // the condition ends here; the statement takes one row
        return;
    }
    for (const auto &[index, stamp] : p.comparable)
        if (stamp || compared(*m_fields[size_t(index)])) add(index);
}

QString DataSet::guardText(const std::vector<int> &shape, size_t from) const
{
    QStringList where;
    for (size_t i = from; i < shape.size() && shape[i] >= 0; ++i) {
        const QString &name = m_fields[size_t(shape[i] / 2)]->name();
        where << name + ((shape[i] & 1) ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
    }
    QString text = where.join(QStringLiteral(" AND "));
    if (!shape.empty() && shape.back() < 0) text += QStringLiteral(" ROWS 1");
    return text;
}

void DataSet::holdGuard(const std::vector<int> &shape, size_t from, const std::vector<QVariant> &read)
{
    for (size_t i = from; i < shape.size() && shape[i] >= 0; ++i) {
        if (shape[i] & 1) continue;
        const Field &f = *m_fields[size_t(shape[i] / 2)];
        holdParam(f, read[size_t(f.m_index)]);
    }
}

bool DataSet::writeRow()
{
    m_written = nullptr;
    const QString table = updateTable();
    if (table.isEmpty()) {
        qWarning() << "DataSet" << objectName() << "has no update table";
        return false;
    }
    if (m_state == DataSetState::Insert) {
        // the values go straight from the edit buffer to the prepared
        // statement; its text is made again only when another set of columns
        // is written
        m_insertWritten.clear();
        for (const auto &f : m_fields) {
            if (f->kind() != FieldKind::Data || !f->m_writable) continue;
            if (semValor(m_buffer[size_t(f->m_index)])) continue;
            m_insertWritten.push_back(f->m_index);
        }
        if (m_insertWritten != m_insertColumns || m_insertSql.isEmpty() || m_insertTable != table) {
            QStringList cols, marks;
            for (const int i : m_insertWritten) {
                cols << m_fields[size_t(i)]->name();
                marks << QStringLiteral("?");
            }
            m_insertSql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                         : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u','));
            m_insertColumns = m_insertWritten;
            m_insertTable = table;
        }
        Query *q = preparedWrite(m_insertSql);
        if (!q) return false;
        startParams();
        for (const int i : m_insertWritten) holdParam(*m_fields[size_t(i)], m_buffer[size_t(i)]);
        q->bindHeld(m_heldParams.data(), m_heldParams.size());
        if (!q->exec()) return false;
        m_rowsAffected = q->rowsAffected();
        ++m_writeCount;
        m_written = q;
        m_writtenFields = m_insertWritten.data();
        m_writtenCount = m_insertWritten.size();
        return true;
    }
    // The fields written, and the change stamp, must still hold in the
    // database what was read: a row another user saved since is not
    // overwritten (the update then touches no row).  The statement's shape
    // (the fields it sets, the fields its condition names and which of
    // those are null) is kept with its text, so a run posting many rows the
    // same way makes the text once; the values go straight from the edit
    // buffer and the values read to the statement's parameters.
    std::vector<int> &shape = m_updateShapeNow;
    shape.clear();
    // the fields set, in field order
    bool unwritten = false;
    for (const auto &f : m_fields) {
        if (f->kind() != FieldKind::Data) continue;
        if (m_editPacked && m_undecoded[size_t(f->m_index)]) continue; // never read nor set: as read
        const QVariant &v = m_buffer[size_t(f->m_index)];
        const QVariant &o = m_old[size_t(f->m_index)];
        if (sameValue(v, o) && v.isNull() == o.isNull()) continue;
        if (!f->m_writable) { unwritten = true; continue; }
        shape.push_back(f->m_index);
    }
    if (shape.empty()) {
        // fields changed and nothing of them can be written: not a success
        if (!unwritten) return true;
        QStringList names;
        for (const auto &f : m_fields) {
            if (f->kind() != FieldKind::Data || f->m_writable) continue;
            if (m_editPacked && m_undecoded[size_t(f->m_index)]) continue;
            const QVariant &v = m_buffer[size_t(f->m_index)], &o = m_old[size_t(f->m_index)];
            if (!(sameValue(v, o) && v.isNull() == o.isNull())) names << f->name();
        }
        qWarning().noquote() << "DataSet" << objectName() << ": changed fields not in" << table << ":" << names.join(u',');
        return false;
    }
    const size_t setCount = shape.size();
    // the condition: the row as read, by the fields set (and the stamp)
    appendGuard(m_old, shape, [&](const Field &f) {
        const auto end = shape.begin() + std::ptrdiff_t(setCount);
        return std::find(shape.begin(), end, f.m_index) != end;
    });
    if (m_updateSql.isEmpty() || shape != m_updateShape || m_updateSetCount != setCount || m_updateSqlTable != table) {
        QStringList sets;
        for (size_t i = 0; i < setCount; ++i) sets << m_fields[size_t(shape[i])]->name() + QStringLiteral(" = ?");
        m_updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(u','), guardText(shape, setCount));
        m_updateShape = shape;
        m_updateSetCount = setCount;
        m_updateSqlTable = table;
    }
    Query *q = preparedWrite(m_updateSql);
    if (!q) return false;
    startParams();
    for (size_t i = 0; i < setCount; ++i) holdParam(*m_fields[size_t(shape[i])], m_buffer[size_t(shape[i])]);
    holdGuard(shape, setCount, m_old);
    q->bindHeld(m_heldParams.data(), m_heldParams.size());
    if (!q->exec()) return false;
    m_rowsAffected = q->rowsAffected();
    if (m_state == DataSetState::Edit && m_rowsAffected == 0) {
        reportNothingChanged(m_updateSql);
        return false;
    }
    ++m_writeCount;
    m_written = q;
    m_writtenFields = shape.data();
    m_writtenCount = setCount;
    return true;
}

Query *DataSet::preparedWrite(const QString &sql)
{
    // Statements belong to the attachment, whatever the transaction; they are
    // forgotten when the attachment closes, the dataset moves to another
    // connection or it is closed outside a transaction (see close()).
    if (m_watchedConnection != m_connection) {
        m_writeStatements.clear();
        for (const auto &link : m_statementLinks) disconnect(link);
        m_watchedConnection = m_connection;
        auto forget = [this] { m_writeStatements.clear(); };
        m_statementLinks = {connect(m_connection, &Connection::closing, this, forget)};
    }
    for (size_t i = 0; i < m_writeStatements.size(); ++i) {
        if (m_writeStatements[i].first != sql) continue;
        if (i > 0) std::swap(m_writeStatements[i], m_writeStatements[0]);
        return m_writeStatements[0].second.get();
    }
    auto q = std::make_unique<Query>(*m_connection);
    if (!q->prepare(sql)) return nullptr;
    constexpr size_t Keep = 6;
    if (m_writeStatements.size() >= Keep) m_writeStatements.pop_back();
    m_writeStatements.insert(m_writeStatements.begin(), {sql, std::move(q)});
    return m_writeStatements.front().second.get();
}

void DataSet::reportNothingChanged(const QString &sql)
{
    m_writeStatements.clear();
    m_connection->reportError(concurrentChangeError(sql));
}

// The transaction of a post or delete of a transactional dataset: begun
// unless the caller already holds one, rolled back unless committed.
struct DataSetTransaction {
    Connection *connection = nullptr;
    bool active = false;
    bool begin(Connection *c, bool wanted)
    {
        if (!wanted || !c || c->inTransaction()) return true;
        if (!c->beginTransaction()) return false;
        connection = c;
        active = true;
        return true;
    }
    bool commit()
    {
        if (!active) return true;
        active = false;
        return connection->commit();
    }
    void rollback()
    {
        if (active) connection->rollback();
        active = false;
    }
    ~DataSetTransaction() { rollback(); }
};

bool DataSet::confirmControls()
{
    if (!isEditing() || m_postDepth > 0 || m_controlsDisabled > 0 || !m_signalsWatched) return true;
    bool refused = false;
    emit postRequested(&refused);
    return !refused;
}

bool DataSet::post()
{
    if (!isEditing()) return true;
    if (m_readOnly) return false;
    if (!confirmControls()) {
        m_lastPostOk = false;
        return false;
    }
    if (!writeAllowed(m_state == DataSetState::Insert ? WriteKind::Insert : WriteKind::Update)) {
        m_lastPostOk = false;
        return false;
    }
    const quint64 attempt = ++m_postAttempts;
    DataSetTransaction transaction;
    if (!transaction.begin(m_connection, m_transactional)) {
        m_lastPostOk = false;
        return false;
    }
    bool ok = postSteps(attempt, transaction);
    if (ok) ok = transaction.commit(); // a post from inside before-post wrote the row
    transaction.rollback();
    m_lastPostOk = ok;
    return ok;
}

bool DataSet::postSteps(quint64 attempt, DataSetTransaction &transaction)
{
    ++m_postDepth;
    const bool proceed = fireBeforePost();
    --m_postDepth;
    if (!proceed) return false;
    if (m_postAttempts != attempt) {
        // posted again from inside before-post: that post wrote the row (or
        // failed, and then nothing is written twice)
        return m_lastPostOk && !isEditing();
    }
    if (!isEditing()) return true;
    if (m_hasCalculated) computeCalculated(m_buffer);
    m_calcPending = false;
    if (m_connection) m_connection->clearRefusal();
    if (!declaredLimitsHold()) return false;
    // what to put back when a rule of the after-post fails inside a transaction
    // (only the after-post rules or the commit of our own transaction can
    // fail after the write)
    const bool undoable = m_connection && m_connection->inTransaction() && (afterPost || transaction.active);
    const DataSetState stateBefore = m_state;
    if (!writeRow()) return false;
    const int pos = m_cur;
    const int rowIndex = m_view[size_t(pos)];
    Row &row = m_rows[size_t(rowIndex)];
    const quint64 rowId = row.id;
    PostUndo *undo = nullptr;
    struct UndoLevel {
        size_t *depth = nullptr;
        ~UndoLevel() { if (depth) --*depth; }
    } level;
    if (undoable) {
        if (m_undos.size() <= m_undoDepth) m_undos.push_back(std::make_unique<PostUndo>());
        undo = m_undos[m_undoDepth].get();
        level.depth = &++m_undoDepth;
        // the row's bytes as read, which the post may write over
        if (m_editPacked) undo->packed.assign(m_editPacked, Query::packedSize(m_layout, m_editPacked));
    }
    if (!keepPosted(row)) {
        decodeAll();
        if (undo) row.hold(std::vector<QVariant>(m_buffer));
        else row.hold(std::move(m_buffer));
    }
    if (undo) {
        // taken over: the buffers get the last undo's vectors, emptied below
        std::swap(undo->buffer, m_buffer);
        std::swap(undo->old, m_old);
        std::swap(undo->undecoded, m_undecoded);
        if (!m_editPacked) undo->undecoded.clear();
    }
    endLazyEdit();
    m_buffer.clear();
    m_calcPending = false;
    m_old.clear();
    m_state = DataSetState::Browse;
    m_modified = false;
    m_insertedAt = -1;
    ++m_version;
    notifyControls([&] { emit rowUpdated(pos); emit stateChanged(); });
    if (m_masterChangedWatched) emit masterChanged();
    // The after-post rules run with the posted row current, even when the
    // filter no longer keeps it; the filter hides it afterwards.
    bool ok = fire(afterPost);
    // A row the after-post rules added and could not write (a remainder
    // title, say) is left being edited; the post does not report success.
    if (isEditing()) ok = false;
    if (ok) ok = transaction.commit();
    if (!ok) {
        transaction.rollback();
        if (undo) restoreAfterFailedPost(rowId, rowIndex, pos, stateBefore, *undo);
        return false;
    }
    hideIfFiltered(rowId);
    return true;
}

void DataSet::hideIfFiltered(quint64 rowId)
{
    if (!m_filtered) return;
    const int at = positionOfRow(rowId);
    if (at < 0 || passesFilter(rowValues(m_rows[size_t(m_view[size_t(at)])]))) return;
    const bool wasCurrent = at == m_cur;
    m_view.erase(m_view.begin() + at);
    if (m_cur > at) --m_cur;
    else if (wasCurrent) m_cur = m_view.empty() ? -1 : std::min(at, int(m_view.size()) - 1);
    m_eof = m_view.empty();
    m_bof = m_cur <= 0;
    ++m_version;
    notifyControls([&] { emit rowRemoved(at); emit currentChanged(); });
    if (wasCurrent) emit masterChanged();
}

// The write was rolled back: the row goes back to what it was before the
// post, with the same pending changes, so posting it again repeats it all.
// The values an undo kept as the row's bytes are decoded into it (the rows
// are about to go, or the row is put back as values).
void DataSet::decodeUndo(PostUndo &undo) const
{
    for (size_t i = 0; i < undo.undecoded.size() && i < m_fields.size(); ++i) {
        if (!undo.undecoded[i]) continue;
        const int column = m_fields[i]->m_column;
        QVariant v = column >= 0 ? Query::unpackValue(m_layout, undo.packed.data(), column) : QVariant();
        undo.old[i] = v;
        undo.buffer[i] = std::move(v);
    }
    undo.undecoded.clear();
}

void DataSet::restoreAfterFailedPost(quint64 rowId, int rowIndex, int pos, DataSetState state, PostUndo &undo)
{
    if (isEditing()) cancel(); // a row of the rules that was not written
    const std::vector<QVariant> &buffer = undo.buffer;
    const std::vector<QVariant> &old = undo.old;
    if (rowIndex >= int(m_rows.size()) || m_rows[size_t(rowIndex)].id != rowId) {
        decodeUndo(undo);
        // a rule read the rows again: the row is found by its key
        const QStringList keys = keyFields();
        if (keys.isEmpty()) return;
        const QVariantList wanted = keyValue(buffer, keys).toList();
        int found = -1;
        for (int p = 0; found < 0; ++p) {
            if (p >= int(m_view.size()) && fetchMore(FirstFetch) == 0) break;
            if (p >= int(m_view.size())) break;
            const QVariantList have = keyValue(rowValues(m_rows[size_t(m_view[size_t(p)])]), keys).toList();
            bool same = have.size() == wanted.size();
            for (int i = 0; same && i < have.size(); ++i) same = sameValue(have[i], wanted[i]);
            if (same) found = p;
        }
        if (found < 0) return;
        pos = found;
        rowIndex = m_view[size_t(found)];
        rowId = m_rows[size_t(rowIndex)].id;
    }
    int at = positionOfRow(rowId);
    if (at < 0) {
        at = std::clamp(pos, 0, int(m_view.size()));
        m_view.insert(m_view.begin() + at, rowIndex);
        notifyControls([&] { emit rowInserted(at); });
    }
    const Row &row = m_rows[size_t(rowIndex)];
    const bool asRead = state == DataSetState::Edit && !undo.undecoded.empty() && row.packed();
    if (!asRead) {
        decodeUndo(undo);
        rowValues(row) = state == DataSetState::Edit ? old : buffer;
    }
    m_cur = at;
    m_bof = m_eof = false;
    endLazyEdit();
    if (asRead) {
        // the row's bytes as read again, and the edit as lazy as it was
        m_rows[size_t(rowIndex)].setPacked(keepPacked(undo.packed.data(), undo.packed.size()));
        m_editPacked = m_rows[size_t(rowIndex)].packed();
        m_undecoded = undo.undecoded;
    }
    m_buffer = buffer;
    m_old = state == DataSetState::Edit ? old : std::vector<QVariant>{};
    m_state = state;
    m_modified = true;
    m_insertedAt = state == DataSetState::Insert ? at : -1;
    ++m_version;
    notifyControls([&] { emit rowUpdated(at); emit stateChanged(); emit currentChanged(); });
    emit masterChanged();
}

bool DataSet::deleteRecord()
{
    if (!isActive() || m_readOnly) return false;
    if (m_state == DataSetState::Insert) { cancel(); return true; }
    if (m_state == DataSetState::Edit) cancel();
    if (isEmpty() || m_cur < 0) return false;
    const QString table = updateTable();
    if (table.isEmpty()) {
        qWarning() << "DataSet" << objectName() << "has no update table";
        return false;
    }
    if (!writeAllowed(WriteKind::Delete)) return false;
    DataSetTransaction transaction;
    if (!transaction.begin(m_connection, m_transactional)) return false;
    if (!fire(beforeDelete)) return false;
    // Deleted only while the row still holds, in the database, what was
    // read: its change stamp where the table has one, else every value read
    // (the same condition as the update of a post).  A row another user
    // changed or deleted since is left alone, and the delete fails.
    const int pos = m_cur;
    const std::vector<QVariant> vals = rowValues(m_rows[size_t(m_view[size_t(pos)])]);
    bool stamped = false;
    for (const auto &f : m_fields) stamped = stamped || isStamp(*f);
    std::vector<int> shape;
    appendGuard(vals, shape, [stamped](const Field &f) { return !stamped && f.m_writable; });
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, guardText(shape, 0));
    Query *q = preparedWrite(sql);
    if (!q) return false;
    q->clearBindings();
    startParams();
    holdGuard(shape, 0, vals);
    q->bindHeld(m_heldParams.data(), m_heldParams.size());
    if (!q->exec()) return false;
    m_rowsAffected = q->rowsAffected();
    if (m_rowsAffected == 0) {
        reportNothingChanged(sql);
        return false;
    }
    const int rowIndex = m_view[size_t(pos)];
    const quint64 rowId = m_rows[size_t(rowIndex)].id;
    rowValues(m_rows[size_t(rowIndex)]).clear();
    m_rows[size_t(rowIndex)].id = 0;
    m_view.erase(m_view.begin() + pos);
    m_cur = m_view.empty() ? -1 : std::min(pos, int(m_view.size()) - 1);
    if (m_view.size() <= size_t(pos)) fetchMore(1), m_cur = m_view.empty() ? -1 : std::min(pos, int(m_view.size()) - 1);
    m_eof = m_view.empty();
    m_bof = m_cur <= 0;
    ++m_version;
    notifyControls([&] { emit rowRemoved(pos); emit currentChanged(); });
    const bool undoable = transaction.active || m_connection->inTransaction();
    bool ok = fire(afterDelete);
    if (ok) ok = transaction.commit();
    if (!ok && undoable) {
        // a rule could not delete what belongs to the row: nothing is deleted
        transaction.rollback();
        rowValues(m_rows[size_t(rowIndex)]) = vals;
        m_rows[size_t(rowIndex)].id = rowId;
        const int at = std::clamp(pos, 0, int(m_view.size()));
        m_view.insert(m_view.begin() + at, rowIndex);
        m_cur = at;
        m_bof = m_eof = false;
        ++m_version;
        notifyControls([&] { emit rowInserted(at); emit currentChanged(); });
    }
    fire(afterScroll);
    emit masterChanged();
    return ok;
}

// ---- filter and order ----------------------------------------------------------

void DataSet::setFilterFunction(std::function<bool(DataSet &)> predicate)
{
    // a pending edit is posted before the rows are tested again
    if (m_filtered && !checkBrowseMode()) return;
    m_filterFn = std::move(predicate);
    m_filterExpr.reset();
    m_filterText.clear();
    if (m_filtered) rebuildView(bookmark());
}

bool DataSet::setFilterText(const QString &expression)
{
    if (m_filtered && !checkBrowseMode()) return false;
    m_filterText = expression;
    m_filterFn = nullptr;
    if (expression.trimmed().isEmpty()) {
        m_filterExpr.reset();
    } else {
        FilterParser p{expression};
        auto node = p.orExpr();
        p.skip();
        if (!p.ok || p.pos < expression.size()) {
            qWarning().noquote() << "DataSet" << objectName() << ": bad filter" << expression;
            m_filterExpr.reset();
            return false;
        }
        m_filterExpr = node;
    }
    if (m_filtered) rebuildView(bookmark());
    return true;
}

void DataSet::setFiltered(bool on)
{
    if (on == m_filtered) return;
    if (!checkBrowseMode()) return;
    m_filtered = on;
    rebuildView(bookmark());
}

void DataSet::rebuildView(quint64 keepId)
{
    if (!isActive()) return;
    m_view.clear();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == 0) continue;
        if (!m_filtered || passesFilter(rowValues(m_rows[i]))) m_view.push_back(int(i));
    }
    if (m_view.empty()) fetchMore(FirstFetch);
    int pos = keepId ? positionOfRow(keepId) : -1;
    if (pos < 0) pos = m_view.empty() ? -1 : 0;
    m_cur = pos;
    m_bof = m_cur <= 0;
    m_eof = m_view.empty();
    m_insertedAt = -1;
    ++m_version;
    notifyControls([this] { emit layoutReset(); emit currentChanged(); });
    fire(afterScroll);
    emit masterChanged();
}

void DataSet::sortBy(const QString &fieldName, bool ascending)
{
    const Field *f = findField(fieldName);
    if (!f || !isActive()) return;
    checkBrowseMode();
    const quint64 keep = bookmark();
    fetchAll();
    const size_t idx = size_t(f->index());
    std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
        const QVariant &va = rowValues(m_rows[size_t(a)])[idx];
        const QVariant &vb = rowValues(m_rows[size_t(b)])[idx];
        const QPartialOrdering o = QVariant::compare(va, vb);
        const bool less = va.isNull() ? !vb.isNull()
                                      : (va.typeId() == QMetaType::QString
                                             ? QString::localeAwareCompare(va.toString(), vb.toString()) < 0
                                             : o == QPartialOrdering::Less);
        const bool greater = vb.isNull() ? !va.isNull()
                                         : (va.typeId() == QMetaType::QString
                                                ? QString::localeAwareCompare(va.toString(), vb.toString()) > 0
                                                : o == QPartialOrdering::Greater);
        return ascending ? less : greater;
    });
    m_cur = keep ? positionOfRow(keep) : (m_view.empty() ? -1 : 0);
    ++m_version;
    notifyControls([this] { emit layoutReset(); emit currentChanged(); });
}

DbError concurrentChangeError(const QString &statement)
{
    DbError e;
    e.codes = {335544345};
    e.text = QStringLiteral("lock conflict on no wait transaction\n"
                            "no row was changed: the row was deleted or changed by another user");
    e.statement = statement;
    return e;
}
