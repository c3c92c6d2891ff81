/*
 * Runs SQL on a Firebird attachment through its object interfaces. prepare turns ":NAME"
 * placeholders into '?', prepares the text and describes its input and output messages as Column
 * records; bind, bindValues and bindHeld fill the values by position; exec encodes them into the
 * input buffer and either opens a cursor (selects) or executes, committing a write transaction of
 * its own when no explicit one is open; next and value decode the output buffer. A select whose
 * text parameter is too long for its column is run instead by a second Query with those parameters
 * cast to a wide VARCHAR, and reading then goes to it. Packed rows are a compact form of a row: a
 * null bitmap, then each non-null column as fixed-size bytes or a length and bytes; packRow,
 * packRowTo and packValues write them and unpackValue and packedSize read them with the same
 * layout. The Plano functions (plan of a statement, observers of selects) are kept here as they
 * share placeholders and the Connection internals.
 */
#include "Query.h"
#include "Connection.h"
#include "FbApi.h"
#include "Plano.h"
#include "Valor.h"
#include <QDateTime>
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <cmath>
#include <cstring>

using namespace Firebird;

namespace {
// Firebird's day 0 (17 November 1858) as a Julian day.
constexpr qint64 FirebirdEpochJulian = 2400001;
// Longest text a search parameter is widened to (VARCHAR of UTF8 characters).
constexpr int WidestText = 8191;
// Character set ids as the engine's metadata gives them: 1 marks raw bytes, read back as
// QByteArray; with 4 a CHAR or VARCHAR buffer holds four bytes a character.
constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUtf8 = 4;

enum class Kind { Keep, Widen, Cut };

// Statements whose text holds PSQL (":variable") keep their colons.
bool holdsPsql(const QString &sql)
{
    // Only the first 40 characters are looked at, in capitals and with runs of blanks made one, so
    // "  execute   block" is recognised.
    const QString head = sql.trimmed().left(40).toUpper().simplified();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER"))
           || head.startsWith(QLatin1String("RECREATE")) || head.startsWith(QLatin1String("EXECUTE BLOCK"));
}

// Turns ":NAME" placeholders into '?', outside quotes and comments; records
// each placeholder's name (empty for '?') and offset in the text sent.
QString placeholders(const QString &sql, QStringList &names, std::vector<int> &offsets)
{
    // In PSQL text only '?' is counted as a parameter; ":name" there is the engine's own variable
    // and is copied as it stands.
    const bool named = !holdsPsql(sql);
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql.at(i);
        // Quoted strings and quoted identifiers are copied whole; a doubled quote, as in 'it''s',
        // stays inside, and a quote never closed runs to the end of the text.
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            const int stop = std::min(n, j + 1);
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        // A line comment is copied up to its line break, which the next pass copies as an ordinary
        // character.
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            int j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            int j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        // A positional '?' gets an empty name, so binding by name never reaches it and only bind
        // by index does.
        if (c == u'?') {
            names << QString();
            offsets.push_back(int(out.size()));
            out += u'?';
            ++i;
            continue;
        }
        // A name must start with a letter or '_', so a colon before a digit or a blank stays as it
        // is; ":cod_1$" records COD_1$, in capitals as bind compares them.
        if (named && c == u':' && i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')) {
            int j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == u'_' || sql.at(j) == u'$')) ++j;
            names << sql.mid(i + 1, j - i - 1).toUpper();
            // The offset is into the text sent, not the one given, so exec can put a CAST in place
            // of this very '?'.
            offsets.push_back(int(out.size()));
            out += u'?';
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// One parameter or output column: engine type (null bit cleared), sub-type, length in bytes,
// scale, character set, where the value and its null flag sit in the message buffer, its name and
// table, and the QMetaType its values are decoded to.
struct Column {
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0, nullOffset = 0;
    QString name, table;
    QMetaType meta;
};

QMetaType metaFor(const Column &c)
{
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return c.charset == CharsetOctets ? QMetaType(QMetaType::QByteArray) : QMetaType(QMetaType::QString);
    case SQL_SHORT:
    // A negative scale marks a decimal held as an integer: NUMERIC(15,2) comes as SQL_INT64 with
    // scale -2 and is read as a Double.
    case SQL_LONG: return c.scale < 0 ? QMetaType(QMetaType::Double) : QMetaType(QMetaType::Int);
    case SQL_INT64: return c.scale < 0 ? QMetaType(QMetaType::Double) : QMetaType(QMetaType::LongLong);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QMetaType(QMetaType::Double);
    case SQL_TYPE_DATE: return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME: return QMetaType(QMetaType::QTime);
    case SQL_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    case SQL_BOOLEAN: return QMetaType(QMetaType::Bool);
    case SQL_BLOB: return c.subType == 1 ? QMetaType(QMetaType::QString) : QMetaType(QMetaType::QByteArray);
    default: return QMetaType();
    }
}

std::vector<Column> describe(fb::Status &st, IMessageMetadata *meta)
{
    std::vector<Column> cols;
    if (!meta) return cols;
    const unsigned n = meta->getCount(&st);
    cols.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        Column &c = cols[i];
        // The engine sets the type's low bit on nullable columns (449 for a nullable VARCHAR);
        // clearing it lets every switch here compare with the plain SQL_ constants.
        c.type = meta->getType(&st, i) & ~1u;
        c.subType = meta->getSubType(&st, i);
        c.length = meta->getLength(&st, i);
        c.scale = meta->getScale(&st, i);
        c.charset = meta->getCharSet(&st, i);
        c.offset = meta->getOffset(&st, i);
        c.nullOffset = meta->getNullOffset(&st, i);
        const char *alias = meta->getAlias(&st, i);
        const char *field = meta->getField(&st, i);
        // The alias wins, so "SELECT X AS Y" names the column Y; an empty alias falls back to the
        // field name.
        c.name = QString::fromUtf8(alias && *alias ? alias : field);
        c.table = QString::fromUtf8(meta->getRelation(&st, i));
        c.meta = metaFor(c);
    }
    return cols;
}

// Characters a text parameter holds (bytes for OCTETS and one-byte sets).
int textCapacity(const Column &c)
{
    // UTF8 lengths are bytes at four a character: a VARCHAR(10) UTF8 parameter has length 40 and
    // holds 10 characters.
    return c.charset == CharsetUtf8 ? int(c.length / 4) : int(c.length);
}

double power10(int n)
{
    double p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// With a negative scale the value is multiplied into the integer the engine keeps: 12.5 at scale
// -2 gives 1250. Otherwise the scale is not applied; text tries a whole number first and then
// rounds a decimal, so "4.6" gives 5.
qint64 scaledInteger(const QVariant &v, int scale)
{
    if (scale < 0) {
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble() : v.toDouble();
        return std::llround(d * power10(-scale));
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return std::llround(v.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const QString s = v.toString().trimmed();
        const qint64 n = s.toLongLong(&ok);
        return ok ? n : std::llround(s.toDouble());
    }
    default: return v.toLongLong();
    }
}

QByteArray bytesOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    // Anything but a byte array is sent as the UTF-8 of its string form.
    return v.toString().toUtf8();
}

QDateTime dateTimeOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    // A time alone is put on the engine's day 0, whose date part encodeDate turns into 0.
    case QMetaType::QTime: return QDateTime(QDate(1858, 11, 17), v.toTime());
    case QMetaType::QString: {
        // Text is tried as an ISO date-time with milliseconds first, then as an ISO date alone at
        // midnight.
        QDateTime dt = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(v.toString(), Qt::ISODate), QTime(0, 0));
        return dt;
    }
    default: return v.toDateTime();
    }
}

// Dates are days counted from the engine's day 0 and times are ten-thousandths of a second: 1.5 s
// after midnight is 1500 ms and encodes as 15000; decoding divides by 10, dropping the last digit.
ISC_DATE encodeDate(const QDate &d) { return ISC_DATE(d.toJulianDay() - FirebirdEpochJulian); }
ISC_TIME encodeTime(const QTime &t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }
QDate decodeDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + FirebirdEpochJulian); }
QTime decodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }

QByteArray readBlob(fb::Status &st, IAttachment *att, ITransaction *tra, ISC_QUAD id)
{
    QByteArray out;
    IBlob *blob = att->openBlob(&st, tra, &id, 0, nullptr);
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        // RESULT_SEGMENT is a segment larger than the chunk, given in parts; both it and RESULT_OK
        // are appended, and any other result ends the read.
        const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) out.append(chunk, int(got));
        else break;
    }
    blob->close(&st);
    return out;
}

ISC_QUAD writeBlob(fb::Status &st, IAttachment *att, ITransaction *tra, const QByteArray &data)
{
    ISC_QUAD id{};
    // The blob is created in the transaction the statement runs in and written in 32 KiB pieces;
    // empty data writes no segment and still gives an id.
    IBlob *blob = att->createBlob(&st, tra, &id, 0, nullptr);
    constexpr int Segment = 32768;
    for (int at = 0; at < data.size(); at += Segment)
        blob->putSegment(&st, unsigned(std::min<int>(Segment, int(data.size()) - at)), data.constData() + at);
    blob->close(&st);
    return id;
}

QVariant decode(fb::Status &st, const Column &c, const unsigned char *buf, IAttachment *att, ITransaction *tra)
{
    // A null keeps the column's type in the QVariant, so callers still see what the column holds.
    if (*reinterpret_cast<const short *>(buf + c.nullOffset)) return QVariant(c.meta);
    const unsigned char *p = buf + c.offset;
    switch (c.type) {
    case SQL_TEXT: {
        // An OCTETS CHAR comes back at its full length, padding included.
        if (c.charset == CharsetOctets) return QByteArray(reinterpret_cast<const char *>(p), int(c.length));
        QString s = QString::fromUtf8(reinterpret_cast<const char *>(p), int(c.length));
        // the buffer holds four bytes a character, padded with blanks
        if (c.charset == CharsetUtf8 && s.size() > int(c.length / 4)) s.truncate(int(c.length / 4));
        return s;
    }
    case SQL_VARYING: {
        // A VARCHAR value is a two-byte length followed by that many bytes.
        const unsigned short len = *reinterpret_cast<const unsigned short *>(p);
        const char *data = reinterpret_cast<const char *>(p + 2);
        if (c.charset == CharsetOctets) return QByteArray(data, len);
        return QString::fromUtf8(data, len);
    }
    case SQL_SHORT: {
        const qint16 v = *reinterpret_cast<const qint16 *>(p);
        // The scale is applied back: 1250 at scale -2 reads as 12.5.
        return c.scale < 0 ? QVariant(double(v) / power10(-c.scale)) : QVariant(int(v));
    }
    case SQL_LONG: {
        const qint32 v = *reinterpret_cast<const qint32 *>(p);
        return c.scale < 0 ? QVariant(double(v) / power10(-c.scale)) : QVariant(int(v));
    }
    case SQL_INT64: {
        const qint64 v = *reinterpret_cast<const qint64 *>(p);
        return c.scale < 0 ? QVariant(double(v) / power10(-c.scale)) : QVariant(v);
    }
    case SQL_FLOAT: return double(*reinterpret_cast<const float *>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return *reinterpret_cast<const double *>(p);
    case SQL_TYPE_DATE: return decodeDate(*reinterpret_cast<const ISC_DATE *>(p));
    case SQL_TYPE_TIME: return decodeTime(*reinterpret_cast<const ISC_TIME *>(p));
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP *ts = reinterpret_cast<const ISC_TIMESTAMP *>(p);
        return QDateTime(decodeDate(ts->timestamp_date), decodeTime(ts->timestamp_time));
    }
    case SQL_BOOLEAN: return *p != 0;
    case SQL_BLOB: {
        // The blob is read in the cursor's transaction each time the column is decoded.
        const QByteArray data = readBlob(st, att, tra, *reinterpret_cast<const ISC_QUAD *>(p));
        return c.subType == 1 ? QVariant(QString::fromUtf8(data)) : QVariant(data);
    }
    default: return QVariant();
    }
}

void encode(fb::Status &st, const Column &c, unsigned char *buf, const QVariant &v, IAttachment *att, ITransaction *tra)
{
    short *nullFlag = reinterpret_cast<short *>(buf + c.nullOffset);
    // A null flag of -1 tells the engine the parameter is null; no value bytes are written then.
    if (!v.isValid() || v.isNull()) { *nullFlag = -1; return; }
    *nullFlag = 0;
    unsigned char *p = buf + c.offset;
    switch (c.type) {
    case SQL_TEXT: {
        const QByteArray b = bytesOf(v);
        // The bytes are copied up to the column's length and the rest of the CHAR buffer is filled
        // with blanks.
        const int n = std::min<int>(int(b.size()), int(c.length));
        std::memcpy(p, b.constData(), size_t(n));
        std::memset(p + n, ' ', c.length - unsigned(n));
        break;
    }
    case SQL_VARYING: {
        const QByteArray b = bytesOf(v);
        const unsigned short n = (unsigned short)std::min<int>(int(b.size()), int(c.length));
        std::memcpy(p, &n, 2);
        std::memcpy(p + 2, b.constData(), n);
        break;
    }
    // scaledInteger gives a 64-bit value that each case narrows to the column's width.
    case SQL_SHORT: { const qint16 x = qint16(scaledInteger(v, c.scale)); std::memcpy(p, &x, sizeof x); break; }
    case SQL_LONG: { const qint32 x = qint32(scaledInteger(v, c.scale)); std::memcpy(p, &x, sizeof x); break; }
    case SQL_INT64: { const qint64 x = scaledInteger(v, c.scale); std::memcpy(p, &x, sizeof x); break; }
    case SQL_FLOAT: { const float x = float(v.toDouble()); std::memcpy(p, &x, sizeof x); break; }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { const double x = v.toDouble(); std::memcpy(p, &x, sizeof x); break; }
    case SQL_TYPE_DATE: {
        const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : dateTimeOf(v).date();
        const ISC_DATE x = encodeDate(d);
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_TYPE_TIME: {
        const QTime t = v.typeId() == QMetaType::QTime ? v.toTime() : dateTimeOf(v).time();
        const ISC_TIME x = encodeTime(t);
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime dt = dateTimeOf(v);
        ISC_TIMESTAMP ts;
        ts.timestamp_date = encodeDate(dt.date());
        ts.timestamp_time = encodeTime(dt.time());
        std::memcpy(p, &ts, sizeof ts);
        break;
    }
    case SQL_BOOLEAN: {
        bool b = v.toBool();
        // Text is read as a yes/no answer: after trimming and capitals, "S", "T", "TRUE" and "1"
        // are true and any other text is false.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toUpper();
            b = s == QLatin1String("S") || s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1");
        }
        *p = b ? 1 : 0;
        break;
    }
    case SQL_BLOB: {
        // The blob is written now, before the statement runs, and the parameter receives only its
        // id.
        const ISC_QUAD id = writeBlob(st, att, tra, bytesOf(v));
        std::memcpy(p, &id, sizeof id);
        break;
    }
    default:
        break;
    }
}
}

// ---- the statement ----------------------------------------------------------

struct Query::Private {
    IStatement *stmt = nullptr;
    IMessageMetadata *inMeta = nullptr, *outMeta = nullptr;
    IResultSet *rs = nullptr;
    ITransaction *rsTra = nullptr;  // the cursor's transaction (not owned)
    // The statement's kind as the engine reports it; isSelect and the DDL test in exec compare it.
    unsigned type = 0;
    std::vector<Column> in, out;
    // Message buffers sized by the engine's metadata; each Column's offsets point into them.
    std::vector<unsigned char> inBuf, outBuf;
    std::vector<int> packSizes;     // bytes of each column in a packed row (packRow)
    size_t packRoom = 0;            // the longest packed row, 0 when a column is a blob or not packable
    QStringList names;              // placeholder names by position
    std::vector<int> offsets;       // placeholder offsets in fbSql
    // The text sent to the engine: the one given with '?' where each ":NAME" was.
    QString fbSql;
    // Values by position: params[i] goes to in[i] and, when named, names[i].
    std::vector<QVariant> params;
    // the first parameters bound where their owner keeps them (bindHeld),
    // read in place by the next exec
    const QVariant *const *held = nullptr;
    size_t heldCount = 0;
    // a row already decoded (the output of EXECUTE PROCEDURE / RETURNING)
    std::vector<QVariant> single;
    // singlePending: a decoded row waits for the next call to next(); singleCurrent: next() has
    // taken it and value reads from single.
    bool singlePending = false, singleCurrent = false;
    // True only after next() returned a row, until the next call to next or close.
    bool onRow = false;
    // the same statement with widened text parameters (a search value longer
    // than its column)
    std::unique_ptr<Query> wide;
    bool useWide = false;
    // a search with typed text: a pattern the engine cannot fit to the
    // column it is compared with finds nothing instead of failing
    bool typedSearch = false;

    void freeStatement()
    {
        // The cursor is closed before the statement is freed; when closing throws, the interface
        // is only released.
        if (rs) { try { fb::Status st(fb::status()); rs->close(&st); rs = nullptr; } catch (...) { fb::release(rs); } }
        rsTra = nullptr;
        fb::release(inMeta);
        fb::release(outMeta);
        if (stmt) { try { fb::Status st(fb::status()); stmt->free(&st); stmt = nullptr; } catch (...) { fb::release(stmt); } }
        in.clear();
        out.clear();
        packSizes.clear();
        packRoom = 0;
        onRow = singlePending = singleCurrent = false;
        // The wide query belongs to the statement and goes with it.
        wide.reset();
        useWide = false;
    }
};

Query::Query(Connection &connection)
    : m_connection(connection), m_alive(connection.m_alive), d(std::make_unique<Private>())
{
    m_connection.m_queries.insert(this);
}

Query::~Query()
{
    release();
    // The connection may already be gone; the set it kept this Query in is touched only while it
    // is alive.
    if (*m_alive) m_connection.m_queries.erase(this);
}

void Query::release()
{
    d->freeStatement();
}

void Query::fail(const DbError &e)
{
    // The error is always kept; it is reported to the connection only when this Query is not
    // silent and the connection still exists.
    m_error = e;
    if (!m_silent && *m_alive) m_connection.reportError(e);
}

bool Query::isPrepared() const { return d->stmt != nullptr; }

bool Query::isSelect() const
{
    // SELECT ... FOR UPDATE counts as a select, reading through a cursor.
    return d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd;
}

bool Query::prepare(const QString &sql)
{
    m_error = DbError();
    // The same text already prepared is kept: only its cursor is closed and its bindings cleared,
    // so preparing the same statement in a loop goes to the engine once.
    if (sql == m_sql && d->stmt) {
        close();
        clearBindings();
        return true;
    }
    d->freeStatement();
    m_sql = sql;
    d->names.clear();
    d->offsets.clear();
    d->fbSql = placeholders(sql, d->names, d->offsets);
    // One empty value a placeholder; grown below when the engine counts more parameters than were
    // found (PSQL text, where names stay as they are).
    d->params.assign(size_t(d->names.size()), QVariant());
    Connection::Private *c = *m_alive ? m_connection.impl() : nullptr;
    if (!c || !c->attachment) {
        DbError e;
        e.text = QStringLiteral("the database is not open");
        e.statement = sql;
        fail(e);
        return false;
    }
    fb::Status st(fb::status());
    try {
        // Prepared in the explicit transaction when one is open, else in the connection's read
        // transaction.
        ITransaction *tra = c->explicitTra ? c->explicitTra : c->readTransaction(st);
        const QByteArray text = d->fbSql.toUtf8();
        d->stmt = c->attachment->prepare(&st, tra, unsigned(text.size()), text.constData(), SQL_DIALECT_V6,
                                         IStatement::PREPARE_PREFETCH_METADATA);
        d->type = d->stmt->getType(&st);
        d->inMeta = d->stmt->getInputMetadata(&st);
        d->outMeta = d->stmt->getOutputMetadata(&st);
        d->in = describe(st, d->inMeta);
        d->out = describe(st, d->outMeta);
        d->inBuf.assign(d->inMeta->getMessageLength(&st), 0);
        d->outBuf.assign(d->outMeta->getMessageLength(&st), 0);
    } catch (const FbException &e) {
        // The error is built before freeing, while the statement text is at hand.
        const DbError err = fb::toError(e, sql);
        d->freeStatement();
        fail(err);
        return false;
    }
    if (d->params.size() < d->in.size()) d->params.resize(d->in.size());
    // Shared by every Query in the process: each successful new preparation gets a number larger
    // than any before, while reusing the same text keeps the old one.
    static std::atomic<quint64> preparations{0};
    m_preparation = ++preparations;
    return true;
}

int Query::paramCount() const { return int(d->names.size()); }

void Query::bind(int index, const QVariant &value)
{
    if (index < 0) return;
    // An index past the end grows the list; a negative index is ignored.
    if (size_t(index) >= d->params.size()) d->params.resize(size_t(index) + 1);
    d->params[size_t(index)] = value;
}

void Query::bind(const QString &name, const QVariant &value)
{
    // the names are kept in capitals; a name written in capitals, as the
    // code writes them, is compared as it is, without a copy (a run binds
    // names thousands of times)
    QStringView n(name);
    // ":COD" and "COD" bind the same parameter; every placeholder with that name gets the value,
    // so a name used twice in a statement is bound once, and a name not found changes nothing.
    if (n.startsWith(u':')) n = n.mid(1);
    // Capitals means every character is ASCII and none is a-z; digits and '_' count as capitals,
    // so "COD_1" is compared without a copy and "cod_1" is upper-cased first.
    const bool capitals = std::all_of(n.begin(), n.end(), [](QChar c) {
        return c.unicode() < 0x80 && !(c.unicode() >= u'a' && c.unicode() <= u'z');
    });
    const QString upper = capitals ? QString() : n.toString().toUpper();
    if (!capitals) n = upper;
    for (int i = 0; i < d->names.size(); ++i)
        if (d->names.at(i) == n) d->params[size_t(i)] = value;
}

void Query::bindValues(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) bind(i, values.at(i));
}

// Only the pointers are kept: the caller's values are read in place by the next exec alone and
// must stay alive until it returns; a count of 0 drops any held values.
void Query::bindHeld(const QVariant *const *values, size_t count)
{
    if (d->params.size() < count) d->params.resize(count);
    d->held = count ? values : nullptr;
    d->heldCount = count;
}

void Query::clearBindings()
{
    for (QVariant &v : d->params) v = QVariant();
    d->held = nullptr;
    d->heldCount = 0;
}

bool Query::exec(const QString &sql, const QVariantList &values)
{
    if (!prepare(sql)) return false;
    bindValues(values);
    return exec();
}

bool Query::exec()
{
    m_error = DbError();
    m_rowsAffected = 0;
    // values bound in place count for this run only
    struct HeldRun {
        Private *d;
        ~HeldRun() { d->held = nullptr; d->heldCount = 0; }
    } heldRun{d.get()};
    if (!d->stmt && !m_sql.isEmpty()) {
        // prepared again after the attachment or the metadata changed
        const std::vector<QVariant> kept = d->params;
        const QString sql = m_sql;
        m_sql.clear();
        if (!prepare(sql)) return false;
        for (size_t i = 0; i < kept.size() && i < d->params.size(); ++i) d->params[i] = kept[i];
    }
    if (!d->stmt) return false;
    // Any cursor, pending row or wide query of a previous run is dropped before this run.
    close();
    Connection::Private *c = *m_alive ? m_connection.impl() : nullptr;
    if (!c || !c->attachment) {
        DbError e;
        e.text = QStringLiteral("the database is not open");
        fail(e);
        return false;
    }

    // Text longer than its parameter: a search compares it whole (the
    // parameter is widened, so it finds nothing longer than the column); a
    // write cuts it to the column.
    // the bound values, copied only when one of them must change
    std::vector<QVariant> changed;
    if (d->params.size() < d->in.size()) d->params.resize(d->in.size());
    // Positions below heldCount read the caller's held values, the rest read params.
    const auto bound = [&](size_t i) -> const QVariant & { return i < d->heldCount ? *d->held[i] : d->params[i]; };
    const auto valueAt = [&](size_t i) -> const QVariant & { return changed.empty() ? bound(i) : changed[i]; };
    // The first change copies every bound value, held ones included, and later reads use that
    // copy; the caller's values and params are never altered.
    auto change = [&](size_t i, const QVariant &v) {
        if (changed.empty()) {
            changed.reserve(d->params.size());
            for (size_t k = 0; k < d->params.size(); ++k) changed.push_back(bound(k));
        }
        changed[i] = v;
    };
    std::vector<int> widen;
    d->typedSearch = false;
    for (size_t i = 0; i < d->in.size(); ++i) {
        const Column &col = d->in[i];
        // Only text parameters are measured; OCTETS and other types go as bound.
        if ((col.type != SQL_TEXT && col.type != SQL_VARYING) || col.charset == CharsetOctets) continue;
        const QVariant &v = valueAt(i);
        if (v.isNull() || !v.isValid()) continue;
        const bool isText = v.typeId() == QMetaType::QString;
        const qsizetype textSize = isText ? static_cast<const QString *>(v.constData())->size() : 0;
        // A select with typed text: a string truncation from the engine later counts as finding
        // nothing.
        if (isSelect() && isText && textSize > 0) d->typedSearch = true;
        const int cap = textCapacity(col);
        // a UTF-16 unit takes at most three bytes of UTF-8
        if (isText && (col.charset == CharsetUtf8 ? textSize <= cap : textSize * 3 <= int(col.length)))
            continue;
        // Values that are not text, such as numbers or bytes, are measured by the UTF-8 of their
        // string form.
        QString s = isText ? v.toString() : QString::fromUtf8(bytesOf(v));
        if (s.size() <= cap && s.toUtf8().size() <= int(col.length)) continue;
        while (s.size() > cap && s.endsWith(u' ')) s.chop(1);
        if (s.size() <= cap && s.toUtf8().size() <= int(col.length)) { change(i, s); continue; }
        // A search value still too long is compared whole: "ABCDEFGHIJK" against a VARCHAR(10)
        // gets its '?' cast to VARCHAR(8191), so it matches nothing instead of matching the first
        // ten characters.
        if (isSelect()) {
            widen.push_back(int(i));
            change(i, s.left(WidestText));
        } else {
            // A write is cut to the capacity, then by characters until its UTF-8 fits the length:
            // with length 3, "ÁÉÍÓ" is cut to "ÁÉÍ" (6 bytes) and then to "Á" (2 bytes).
            s.truncate(cap);
            while (s.toUtf8().size() > int(col.length)) s.chop(1);
            change(i, s);
        }
    }
    // Widening needs one offset for each input column, so the CAST lands on the right '?'.
    if (!widen.empty() && size_t(d->offsets.size()) == d->in.size()) {
        QString wideSql = d->fbSql;
        // Replaced from the last to the first: each CAST is longer than its '?', and going
        // backwards keeps the earlier offsets valid.
        for (auto it = widen.rbegin(); it != widen.rend(); ++it)
            wideSql.replace(d->offsets[size_t(*it)], 1, QStringLiteral("CAST(? AS VARCHAR(%1))").arg(WidestText));
        // A separate Query on the same connection with this one's silence; next, value, isActive
        // and the packing functions go to it while useWide is set.
        d->wide = std::make_unique<Query>(m_connection);
        d->wide->setSilent(m_silent);
        if (!d->wide->prepare(wideSql)) { m_error = d->wide->lastError(); d->wide.reset(); return false; }
        // Bound by position with the values as changed above, so the widened ones arrive whole.
        for (size_t i = 0; i < d->params.size(); ++i) d->wide->bind(int(i), valueAt(i));
        if (!d->wide->exec()) { m_error = d->wide->lastError(); d->wide.reset(); return false; }
        d->useWide = true;
        return true;
    }

    // The refusal is kept in m_error but not reported through fail.
    if (m_connection.m_writingStopped && !isSelect()) {
        // the program is ending after a fatal error: nothing more is written
        m_error.text = QStringLiteral("the program is ending: nothing more is written");
        m_error.statement = m_sql;
        return false;
    }
    // The relaxed flag is read first, so with no observer no lock is taken.
    if (Plano::observando.load(std::memory_order_relaxed) && isSelect()) Plano::avisar(m_connection, m_sql);
    fb::Status st(fb::status());
    ITransaction *own = nullptr;
    try {
        const bool select = isSelect();
        if (d->type == isc_info_sql_stmt_ddl) m_connection.releaseIdleStatements(this);
        ITransaction *tra = c->explicitTra;
        // An explicit transaction wins; otherwise a select reads in the read transaction and any
        // other statement starts a write transaction of its own, with the lock timeout, committed
        // below.
        if (!tra) {
            if (select) tra = c->readTransaction(st);
            else tra = own = c->startWrite(st, m_connection.lockTimeout());
        }
        unsigned char *in = d->inBuf.data();
        // Encoded only now that the transaction is known, since blob parameters are created in it.
        for (size_t i = 0; i < d->in.size(); ++i) encode(st, d->in[i], in, valueAt(i), c->attachment, tra);
        if (select) {
            d->rs = d->stmt->openCursor(&st, tra, d->inMeta, in, d->outMeta, 0);
            // Kept so value and packRow read blobs in the cursor's transaction and cursorOn can
            // compare it.
            d->rsTra = tra;
        } else {
            const bool hasOut = !d->out.empty();
            d->stmt->execute(&st, tra, d->inMeta, in, hasOut ? d->outMeta : nullptr, hasOut ? d->outBuf.data() : nullptr);
            m_rowsAffected = int(d->stmt->getAffectedRecords(&st));
            if (hasOut) {
                // The returned row is decoded now, while tra is still open: its blob columns are
                // read in it, and a transaction of its own is committed just below.
                d->single.resize(d->out.size());
                for (size_t i = 0; i < d->out.size(); ++i)
                    d->single[i] = decode(st, d->out[i], d->outBuf.data(), c->attachment, tra);
                d->singlePending = true;
            }
            if (own) {
                ITransaction *t = own;
                own = nullptr;
                t->commit(&st);
            }
        }
    } catch (const FbException &e) {
        const DbError err = fb::toError(e, m_sql);
        if (own) {
            // When the rollback itself throws, the transaction interface is only released.
            try { fb::Status rst(fb::status()); own->rollback(&rst); } catch (...) { own->release(); }
        }
        d->singlePending = false;
        // Such a search returns true with no cursor and the error kept unreported: next() gives
        // false, so the search finds nothing.
        if (d->typedSearch && err.hasCode(isc_string_truncation)) {
            close();
            m_error = err;
            return true;
        }
        fail(err);
        return false;
    }
    return true;
}

bool Query::next()
{
    if (d->useWide) return d->wide->next();
    d->onRow = false;
    d->singleCurrent = false;
    // The row of EXECUTE PROCEDURE or RETURNING is given once; the next call finds no cursor and
    // returns false.
    if (d->singlePending) {
        d->singlePending = false;
        d->singleCurrent = d->onRow = true;
        return true;
    }
    if (!d->rs) return false;
    fb::Status st(fb::status());
    try {
        // Any result but RESULT_OK ends the rows and closes the cursor below, so isActive turns
        // false after the last row.
        if (d->rs->fetchNext(&st, d->outBuf.data()) == IStatus::RESULT_OK) {
            d->onRow = true;
            return true;
        }
    } catch (const FbException &e) {
        const DbError err = fb::toError(e, m_sql);
        close();
        // The same rule as in exec: a truncation during a search with typed text ends it as
        // finding nothing, without reporting.
        if (d->typedSearch && err.hasCode(isc_string_truncation)) m_error = err;
        else fail(err);
        return false;
    }
    close();
    return false;
}

QVariant Query::value(int column) const
{
    if (d->useWide) return d->wide->value(column);
    // Decoded from the buffer on every call, so a blob column is read again each time; an index
    // out of range gives an invalid QVariant.
    if (!d->onRow || column < 0 || size_t(column) >= d->out.size()) return QVariant();
    if (d->singleCurrent) return d->single[size_t(column)];
    fb::Status st(fb::status());
    try {
        return decode(st, d->out[size_t(column)], d->outBuf.data(), m_connection.impl()->attachment, d->rsTra);
    } catch (const FbException &e) {
        const_cast<Query *>(this)->fail(fb::toError(e, m_sql));
        // After reporting, a null of the column's type is returned so callers still see what the
        // column holds.
        return QVariant(d->out[size_t(column)].meta);
    }
}

QVariant Query::value(const QString &name) const
{
    return value(columnIndex(name));
}

bool Query::isNull(int column) const
{
    const QVariant v = value(column);
    return v.isNull() || !v.isValid();
}

void Query::close()
{
    d->onRow = d->singlePending = d->singleCurrent = false;
    if (d->wide) { d->wide.reset(); d->useWide = false; }
    if (!d->rs) return;
    try {
        fb::Status st(fb::status());
        d->rs->close(&st);
        d->rs = nullptr;
    } catch (...) {
        fb::release(d->rs);
    }
    d->rsTra = nullptr;
}

bool Query::isActive() const
{
    // A row from EXECUTE PROCEDURE or RETURNING waiting for next() counts as active.
    return d->useWide ? d->wide->isActive() : (d->rs != nullptr || d->singlePending || d->onRow);
}

int Query::columnCount() const { return int(d->out.size()); }

QString Query::columnName(int column) const
{
    return column >= 0 && size_t(column) < d->out.size() ? d->out[size_t(column)].name : QString();
}

QString Query::columnTable(int column) const
{
    return column >= 0 && size_t(column) < d->out.size() ? d->out[size_t(column)].table : QString();
}

QMetaType Query::columnType(int column) const
{
    return column >= 0 && size_t(column) < d->out.size() ? d->out[size_t(column)].meta : QMetaType();
}

int Query::columnIndex(const QString &name) const
{
    // Blind to case, first match wins; -1 when none, which value(name) turns into an invalid
    // QVariant.
    for (size_t i = 0; i < d->out.size(); ++i)
        if (d->out[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

bool Query::cursorOn(const void *transaction) const
{
    // The transaction is passed as an opaque pointer so callers can ask without the engine's
    // types.
    return d->rs && d->rsTra == transaction;
}

// ---- compact rows ----------------------------------------------------------------

namespace {
// bytes of a non-null value of a fixed-size type, 0 for the types kept at their length
unsigned packedFixedSize(const Query::PackedColumn &c)
{
    // CHAR takes its full length in bytes; VARYING and BLOB give 0 and are kept as a length
    // followed by their bytes.
    switch (c.type) {
    case SQL_TEXT: return c.length;
    case SQL_SHORT: return 2;
    case SQL_LONG: case SQL_FLOAT: case SQL_TYPE_DATE: case SQL_TYPE_TIME: return 4;
    case SQL_INT64: case SQL_DOUBLE: case SQL_D_FLOAT: case SQL_TIMESTAMP: return 8;
    case SQL_BOOLEAN: return 1;
    default: return 0; // SQL_VARYING, SQL_BLOB: a length, then the bytes
    }
}

// A length before bytes kept at their length: seven bits a byte, the high
// bit marking that more follow.  Returns the byte after it.
char *putLength(char *at, quint32 n)
{
    // 300 is written as 0xAC 0x02: its low seven bits, 44, with the high bit set, then 2. A 32-bit
    // length takes at most five bytes, the 5 added to each room below.
    while (n >= 0x80) { *at++ = char((n & 0x7F) | 0x80); n >>= 7; }
    *at++ = char(n);
    return at;
}

// Moves p past the length it reads: 0xAC 0x02 gives 44 | 2 << 7 = 300.
quint32 getLength(const unsigned char *&p)
{
    quint32 n = 0;
    int shift = 0;
    for (;;) {
        const unsigned char b = *p++;
        n |= quint32(b & 0x7F) << shift;
        if (!(b & 0x80)) return n;
        shift += 7;
    }
}

template <typename T> T readAs(const unsigned char *p)
{
    // Copied byte by byte, so a value at any address in a packed row can be read.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
}

std::vector<Query::PackedColumn> Query::packedLayout() const
{
    // While the wide query runs the rows, its columns are the ones described.
    const Private &x = d->useWide ? *d->wide->d : *d;
    std::vector<PackedColumn> layout;
    layout.reserve(x.out.size());
    for (const Column &c : x.out) {
        layout.push_back({c.type, c.subType, c.scale, c.charset, c.length, c.meta});
        layout.back().fixed = packedFixedSize(layout.back());
    }
    return layout;
}

void Query::preparePacking() const
{
    const std::vector<Column> &cols = d->out;
    // Worked out once a statement: freeStatement clears packSizes, so a new statement builds it
    // again.
    if (d->packSizes.size() == cols.size()) return;
    // each column's bytes in a packed row, worked out once per statement:
    // fixed, or 0 for the types kept at their length (-1: not packable)
    d->packSizes.clear();
    // Worst case of a row: the bitmap, each fixed size, and length plus 5 for each column kept at
    // its length. INTEGER, VARCHAR(10) in OCTETS and DATE give 1 + 4 + 15 + 4 = 24.
    size_t room = (cols.size() + 7) / 8;
    bool direct = true;
    for (const Column &c : cols) {
        switch (c.type) {
        case SQL_TEXT: case SQL_VARYING: case SQL_SHORT: case SQL_LONG: case SQL_INT64: case SQL_FLOAT:
        case SQL_DOUBLE: case SQL_D_FLOAT: case SQL_TYPE_DATE: case SQL_TYPE_TIME: case SQL_TIMESTAMP:
        case SQL_BOOLEAN: case SQL_BLOB: {
            const int fixed = int(packedFixedSize({c.type, c.subType, c.scale, c.charset, c.length, {}}));
            d->packSizes.push_back(fixed);
            room += fixed ? size_t(fixed) : size_t(c.length) + 5;
            if (c.type == SQL_BLOB) direct = false; // its bytes are read when the row is packed
            break;
        }
        default:
            d->packSizes.push_back(-1);
            direct = false;
        }
    }
    // 0 when a column is a blob or of an unknown type; packedRowRoom then gives 0.
    d->packRoom = direct ? room : 0;
}

size_t Query::packedRowRoom() const
{
    // No packed row while the wide query runs, for a row from EXECUTE PROCEDURE or RETURNING, or
    // off a row.
    if (d->useWide || !d->onRow || d->singleCurrent) return 0;
    preparePacking();
    return d->packRoom;
}

// Needs at least packedRowRoom() bytes at `out` and a room that is not 0. An INTEGER 7, a VARCHAR
// "ab" and a null DATE give the bitmap 0x04, four bytes of 7, then 0x02 'a' 'b': 8 bytes in all.
size_t Query::packRowTo(char *out) const
{
    const std::vector<Column> &cols = d->out;
    const unsigned char *buf = d->outBuf.data();
    const size_t bitmap = (cols.size() + 7) / 8;
    std::memset(out, 0, bitmap);
    char *at = out + bitmap;
    for (size_t i = 0; i < cols.size(); ++i) {
        const Column &c = cols[i];
        if (readAs<short>(buf + c.nullOffset)) {
            // Column i's null flag is bit i % 8 of bitmap byte i / 8; a null column takes no other
            // bytes.
            out[i / 8] = char(out[i / 8] | (1 << (i % 8)));
            continue;
        }
        const unsigned char *p = buf + c.offset;
        if (const int fixed = d->packSizes[i]) {
            // the common sizes copied in place, not through a call
            switch (fixed) {
            case 4: std::memcpy(at, p, 4); break;
            case 8: std::memcpy(at, p, 8); break;
            case 2: std::memcpy(at, p, 2); break;
            default: std::memcpy(at, p, size_t(fixed)); break;
            }
            at += fixed;
        } else { // SQL_VARYING (a statement with blobs is packed by packRow)
            const unsigned short len = readAs<unsigned short>(p);
            at = putLength(at, len);
            std::memcpy(at, p + 2, len);
            at += len;
        }
    }
    return size_t(at - out);
}

// Appends to `out` after what it holds; false when a column is not packable, and on an engine
// error `out` is set back to its length before the call.
bool Query::packRow(std::string &out) const
{
    if (d->useWide || !d->onRow || d->singleCurrent) return false;
    const std::vector<Column> &cols = d->out;
    preparePacking();
    const unsigned char *buf = d->outBuf.data();
    const size_t start = out.size();
    const size_t bitmap = (cols.size() + 7) / 8;
    // room for the longest row this statement gives (blobs grow it below)
    size_t room = bitmap;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (d->packSizes[i] < 0) return false;
        room += d->packSizes[i] ? size_t(d->packSizes[i]) : size_t(cols[i].length) + 5;
    }
    // Room for the worst case is taken at once, so the columns below write through a pointer.
    out.resize(start + room);
    char *at = out.data() + start + bitmap;
    std::memset(out.data() + start, 0, bitmap);
    try {
        for (size_t i = 0; i < cols.size(); ++i) {
            const Column &c = cols[i];
            if (readAs<short>(buf + c.nullOffset)) {
                out[start + i / 8] = char(out[start + i / 8] | (1 << (i % 8)));
                continue;
            }
            const unsigned char *p = buf + c.offset;
            if (const int fixed = d->packSizes[i]) {
                std::memcpy(at, p, size_t(fixed));
                at += fixed;
            } else if (c.type == SQL_VARYING) {
                const unsigned short len = readAs<unsigned short>(p);
                at = putLength(at, len);
                std::memcpy(at, p + 2, len);
                at += len;
            } else { // SQL_BLOB: its bytes are read now, and the row grows to hold them
                fb::Status st(fb::status());
                const QByteArray data = readBlob(st, m_connection.impl()->attachment, d->rsTra, readAs<ISC_QUAD>(p));
                // The offset is kept because the resize may move the string's buffer.
                const size_t used = size_t(at - out.data());
                out.resize(out.size() + size_t(data.size()));
                at = out.data() + used;
                at = putLength(at, quint32(data.size()));
                std::memcpy(at, data.constData(), size_t(data.size()));
                at += data.size();
            }
        }
    } catch (const FbException &) {
        out.resize(start);
        return false;
    }
    // Cut to the bytes actually written.
    out.resize(size_t(at - out.data()));
    return true;
}

// paramOf[i] names the parameter of a write that supplies layout column i (negative: none). A pick
// is kept only when type, scale, length and character set are identical, so the parameter's bytes
// in the input message are already the column's packed bytes; blobs are left out, as the message
// holds only their id.
std::vector<Query::ParamPick> Query::paramPicks(const std::vector<PackedColumn> &layout, const int *paramOf) const
{
    std::vector<ParamPick> picks(layout.size());
    for (size_t i = 0; i < layout.size(); ++i) {
        const PackedColumn &c = layout[i];
        if (paramOf[i] < 0 || size_t(paramOf[i]) >= d->in.size() || c.type == SQL_BLOB) continue;
        const Column &p = d->in[size_t(paramOf[i])];
        // a parameter of the column's very type holds the bytes the column keeps
        if (p.type != c.type || p.scale != c.scale || p.length != c.length || p.charset != c.charset) continue;
        picks[i] = {paramOf[i], p.offset, p.nullOffset, c.fixed, c.length};
    }
    return picks;
}

// For each column the bytes come from `from` when the column's value pointer is null, from the
// last run of `written` through its pick, or else from the value itself. values[i] may be null
// only when `from` is given. Returns the row's size, or 0 when a value cannot be packed (an
// invalid date, a non-boolean for a boolean, an unknown type).
size_t Query::packValues(const std::vector<PackedColumn> &layout, const QVariant *const *values, std::vector<char> &out,
                         const char *from, const Query *written, const ParamPick *picks)
{
    // the parameters of the write just run, as the engine received them
    const unsigned char *msg = written && picks && written->d->stmt ? written->d->inBuf.data() : nullptr;
    const size_t bitmap = (layout.size() + 7) / 8;
    // room for the longest row of the layout (blobs add theirs as they
    // come), written through a pointer; `out` only grows, so a run of rows
    // packs into the same bytes without clearing them first
    size_t room = bitmap;
    for (const PackedColumn &c : layout)
        room += c.fixed ? c.fixed : (c.type == SQL_BLOB ? 0 : size_t(c.length) + 5);
    if (out.size() < room) out.resize(room);
    char *at = out.data() + bitmap;
    // `out` is reused without clearing, so the bitmap must be zeroed on every call.
    std::memset(out.data(), 0, bitmap);
    // more room after `at` for a blob's bytes
    const auto grow = [&](size_t more) {
        const size_t used = size_t(at - out.data());
        room += more;
        if (out.size() < room) out.resize(room);
        at = out.data() + used;
    };
    const auto fail = [] { return size_t(0); };
    const auto setNull = [&](size_t i) { out[i / 8] = char(out[i / 8] | (1 << (i % 8))); };
    // numbers and text as a dataset's fields hold them are read in place
    const auto integer = [](const QVariant &v, int scale) -> qint64 {
        if (scale == 0) {
            if (v.typeId() == QMetaType::Int) return *static_cast<const int *>(v.constData());
            if (v.typeId() == QMetaType::LongLong) return *static_cast<const qint64 *>(v.constData());
        } else if (scale < 0 && v.typeId() == QMetaType::Double) {
            return std::llround(*static_cast<const double *>(v.constData()) * power10(-scale));
        }
        return scaledInteger(v, scale);
    };
    // the text's bytes, at most `limit`, at `to` (a length first when asked)
    const auto text = [](const QVariant &v, size_t limit, char *to, bool withLength) -> char * {
        if (v.typeId() == QMetaType::QString) {
            const QString &s = *static_cast<const QString *>(v.constData());
            const ushort *u = s.utf16();
            size_t i = 0;
            while (i < size_t(s.size()) && u[i] < 0x80) ++i;
            if (i == size_t(s.size())) { // plain ASCII, the usual case
                const size_t n = std::min<size_t>(size_t(s.size()), limit);
                if (withLength) to = putLength(to, quint32(n));
                for (size_t k = 0; k < n; ++k) to[k] = char(u[k]);
                return to + n;
            }
        }
        const QByteArray b = bytesOf(v);
        const size_t n = std::min<size_t>(size_t(b.size()), limit);
        if (withLength) to = putLength(to, quint32(n));
        std::memcpy(to, b.constData(), n);
        return to + n;
    };
    const auto put = [&at](const auto &x) {
        std::memcpy(at, &x, sizeof x);
        at += sizeof x;
    };
    // the columns of `from` are walked beside the ones written
    const unsigned char *fromBits = reinterpret_cast<const unsigned char *>(from);
    const unsigned char *fromAt = from ? fromBits + bitmap : nullptr;
    for (size_t i = 0; i < layout.size(); ++i) {
        const PackedColumn &c = layout[i];
        if (fromAt) {
            const bool wasNull = (fromBits[i / 8] >> (i % 8)) & 1;
            // Each column of `from` is measured, copied or not, so fromAt stays on the next
            // column.
            size_t size = 0;
            if (!wasNull && c.fixed) {
                size = c.fixed;
            } else if (!wasNull) { // a length, then the bytes
                const unsigned char *bytes = fromAt;
                const quint32 n = getLength(bytes);
                size = size_t(bytes - fromAt) + n;
            }
            const unsigned char *was = fromAt;
            fromAt += size;
            if (!values[i]) {
                if (wasNull) {
                    setNull(i);
                } else {
                    // Blob bytes are not counted in the room, so it grows before the copy.
                    if (c.type == SQL_BLOB) grow(size); // not counted in the room
                    std::memcpy(at, was, size);
                    at += size;
                }
                continue;
            }
        }
        if (msg && picks[i].param >= 0) {
            const ParamPick &p = picks[i];
            // The null flag and bytes are those of the parameter as the engine received it.
            if (readAs<short>(msg + p.nullOffset)) {
                setNull(i);
            } else if (p.fixed) {
                // the common sizes copied in place, not through a call
                switch (p.fixed) {
                case 4: std::memcpy(at, msg + p.offset, 4); break;
                case 8: std::memcpy(at, msg + p.offset, 8); break;
                case 2: std::memcpy(at, msg + p.offset, 2); break;
                default: std::memcpy(at, msg + p.offset, p.fixed); break;
                }
                at += p.fixed;
            } else { // SQL_VARYING: its length, then its bytes
                // A VARYING length is kept within the column's length.
                const unsigned short len = std::min<unsigned short>(readAs<unsigned short>(msg + p.offset),
                                                                    (unsigned short)p.length);
                at = putLength(at, len);
                std::memcpy(at, msg + p.offset + 2, len);
                at += len;
            }
            continue;
        }
        const QVariant &v = *values[i];
        // A value semValor accepts is packed as a null.
        if (semValor(v)) {
            setNull(i);
            continue;
        }
        switch (c.type) {
        case SQL_TEXT: {
            char *end = text(v, c.length, at, false);
            // CHAR is filled with blanks to its full length as the engine keeps it: CHAR(5) "AB"
            // packs as "AB   ".
            std::memset(end, ' ', c.length - size_t(end - at));
            at += c.length;
            break;
        }
        case SQL_VARYING: at = text(v, c.length, at, true); break;
        case SQL_SHORT: put(qint16(integer(v, c.scale))); break;
        case SQL_LONG: put(qint32(integer(v, c.scale))); break;
        case SQL_INT64: put(qint64(integer(v, c.scale))); break;
        case SQL_FLOAT: put(float(v.toDouble())); break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            put(v.typeId() == QMetaType::Double ? *static_cast<const double *>(v.constData()) : v.toDouble());
            break;
        case SQL_TYPE_DATE: {
            const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : dateTimeOf(v).date();
            if (!d.isValid()) return fail();
            put(encodeDate(d));
            break;
        }
        case SQL_TYPE_TIME: put(encodeTime(v.typeId() == QMetaType::QTime ? v.toTime() : dateTimeOf(v).time())); break;
        case SQL_TIMESTAMP: {
            const QDateTime dt = dateTimeOf(v);
            if (!dt.date().isValid()) return fail();
            put(encodeDate(dt.date()));
            put(encodeTime(dt.time()));
            break;
        }
        case SQL_BOOLEAN:
            // what the engine kept of anything but a plain boolean is read back from it
            if (v.typeId() != QMetaType::Bool) return fail();
            *at++ = v.toBool() ? char(1) : char(0);
            break;
        case SQL_BLOB: {
            const QByteArray b = bytesOf(v);
            // Five bytes is the longest length prefix putLength writes.
            grow(5 + size_t(b.size()));
            at = putLength(at, quint32(b.size()));
            std::memcpy(at, b.constData(), size_t(b.size()));
            at += b.size();
            break;
        }
        default:
            return fail();
        }
    }
    return size_t(at - out.data());
}

// Earlier non-null columns are skipped by their fixed size or by their length prefix, so reading a
// column costs a walk over the ones before it.
QVariant Query::unpackValue(const std::vector<PackedColumn> &layout, const char *row, int column)
{
    if (column < 0 || size_t(column) >= layout.size()) return QVariant();
    const unsigned char *bits = reinterpret_cast<const unsigned char *>(row);
    const auto isNullAt = [bits](size_t i) { return (bits[i / 8] >> (i % 8)) & 1; };
    const PackedColumn &c = layout[size_t(column)];
    if (isNullAt(size_t(column))) return QVariant(c.meta);
    const unsigned char *p = bits + (layout.size() + 7) / 8;
    for (size_t i = 0; i < size_t(column); ++i) {
        if (isNullAt(i)) continue;
        if (const unsigned fixed = layout[i].fixed) p += fixed;
        else p += getLength(p);
    }
    switch (c.type) {
    case SQL_TEXT: {
        if (c.charset == CharsetOctets) return QByteArray(reinterpret_cast<const char *>(p), int(c.length));
        QString s = QString::fromUtf8(reinterpret_cast<const char *>(p), int(c.length));
        if (c.charset == CharsetUtf8 && s.size() > int(c.length / 4)) s.truncate(int(c.length / 4));
        return s;
    }
    case SQL_VARYING: {
        const quint32 len = getLength(p);
        if (c.charset == CharsetOctets) return QByteArray(reinterpret_cast<const char *>(p), int(len));
        return QString::fromUtf8(reinterpret_cast<const char *>(p), int(len));
    }
    case SQL_SHORT: {
        const qint16 v = readAs<qint16>(p);
        return c.scale < 0 ? QVariant(double(v) / power10(-c.scale)) : QVariant(int(v));
    }
    case SQL_LONG: {
        const qint32 v = readAs<qint32>(p);
        return c.scale < 0 ? QVariant(double(v) / power10(-c.scale)) : QVariant(int(v));
    }
    case SQL_INT64: {
        const qint64 v = readAs<qint64>(p);
        return c.scale < 0 ? QVariant(double(v) / power10(-c.scale)) : QVariant(v);
    }
    case SQL_FLOAT: return double(readAs<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return readAs<double>(p);
    case SQL_TYPE_DATE: return decodeDate(readAs<ISC_DATE>(p));
    case SQL_TYPE_TIME: return decodeTime(readAs<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = readAs<ISC_TIMESTAMP>(p);
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return *p != 0;
    case SQL_BLOB: {
        const quint32 len = getLength(p);
        const QByteArray data(reinterpret_cast<const char *>(p), int(len));
        // The blob's bytes are in the row itself, so no engine call is needed here.
        return c.subType == 1 ? QVariant(QString::fromUtf8(data)) : QVariant(data);
    }
    default: return QVariant();
    }
}

// The same walk as unpackValue over every column: bitmap plus each non-null column's bytes.
size_t Query::packedSize(const std::vector<PackedColumn> &layout, const char *row)
{
    const unsigned char *bits = reinterpret_cast<const unsigned char *>(row);
    const unsigned char *p = bits + (layout.size() + 7) / 8;
    for (size_t i = 0; i < layout.size(); ++i) {
        if ((bits[i / 8] >> (i % 8)) & 1) continue;
        if (const unsigned fixed = layout[i].fixed) p += fixed;
        else p += getLength(p);
    }
    return size_t(p - bits);
}

// ---- the plan of a statement and the statements run (Plano.h) -----------------

namespace {
std::mutex observadoresMutex;
// One observer a connection, keyed by its address; observadoresMutex guards it.
std::map<const Connection *, std::function<void(const QString &)>> observadores;
}

std::atomic<bool> Plano::observando{false};

void Plano::observar(Connection &connection, std::function<void(const QString &)> observador)
{
    std::lock_guard<std::mutex> trava(observadoresMutex);
    if (observador) observadores[&connection] = std::move(observador);
    else observadores.erase(&connection);
    // observando tells exec, without the lock, whether any observer remains.
    observando = !observadores.empty();
}

void Plano::avisar(const Connection &connection, const QString &sql)
{
    // The function is copied and called outside the lock, so an observer may call observar itself
    // without blocking on the mutex.
    std::function<void(const QString &)> f;
    {
        std::lock_guard<std::mutex> trava(observadoresMutex);
        const auto it = observadores.find(&connection);
        if (it == observadores.end()) return;
        f = it->second;
    }
    f(sql);
}

QString Plano::de(Connection &connection, const QString &sql, bool detalhado, QString *erro)
{
    Connection::Private *c = connection.impl();
    if (!c || !c->attachment) {
        if (erro) *erro = QStringLiteral("the database is not open");
        return {};
    }
    QStringList nomes;
    std::vector<int> posicoes;
    // Placeholders are turned into '?' as Query does, so the same text a Query takes prepares
    // here.
    const QByteArray texto = placeholders(sql, nomes, posicoes).toUtf8();
    fb::Status st(fb::status());
    IStatement *stmt = nullptr;
    try {
        ITransaction *tra = c->explicitTra ? c->explicitTra : c->readTransaction(st);
        stmt = c->attachment->prepare(&st, tra, unsigned(texto.size()), texto.constData(), SQL_DIALECT_V6, 0);
        const char *p = stmt->getPlan(&st, detalhado);
        const QString plano = p ? QString::fromUtf8(p).trimmed() : QString();
        // Only prepared, never run; the statement is freed once its plan is read.
        stmt->free(&st);
        return plano;
    } catch (const FbException &e) {
        if (erro) *erro = fb::toError(e, sql).fullText();
        if (stmt) fb::release(stmt);
        return {};
    }
}
