/*
 * Reads bank statements in OFX, both the SGML form, whose tags are often left unclosed, and the
 * XML form. OfxScanner::decode chooses UTF-8 or Windows-1252 from a byte-order mark, the XML
 * declaration or the SGML header, and then corrects that choice by what the bytes actually are.
 * OfxScanner::scan walks the text and passes start tags, end tags and texts, with blanks collapsed
 * and entities decoded, to a handler together with the line each one began on, and stops as soon
 * as the handler returns false. OfxReader::read turns those events into an OfxStatement: accounts,
 * transactions and BANKIDs. sameAccount and sameBank compare an account named in the file with one
 * of ours, tolerating leading zeros, check digits and an agency written into the account number.
 */
#include "ofx/OfxReader.h"
#include "text/Cp1252.h"
#include "os/OutsideFile.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// Scan also requires the first character of a name to be a letter.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-' || c == u':';
}

// Character references of XML and SGML; a bare "&" (sloppy statements write
// "Amazon & Cloud") stays as it is.
QString decodeEntities(const QString &s)
{
    // Text without "&" is returned as it is, with no copy built.
    if (!s.contains(u'&')) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') {
            out += s[i];
            continue;
        }
        const qsizetype end = s.indexOf(u';', i + 1);
        // A reference must end with ";" no more than ten characters after the "&". Otherwise the
        // "&" is kept as text, as is any unknown name: in "Amazon & Cloud;" the ref " Cloud" is
        // unknown and the text is left whole.
        if (end < 0 || end - i > 10) {
            out += s[i];
            continue;
        }
        const QString ref = s.mid(i + 1, end - i - 1);
        QString rep;
        if (ref == QLatin1String("amp")) rep = QStringLiteral("&");
        else if (ref == QLatin1String("lt")) rep = QStringLiteral("<");
        else if (ref == QLatin1String("gt")) rep = QStringLiteral(">");
        else if (ref == QLatin1String("quot")) rep = QStringLiteral("\"");
        else if (ref == QLatin1String("apos")) rep = QStringLiteral("'");
        else if (ref.startsWith(u'#')) {
            bool ok = false;
            // "#x41" is read as hexadecimal and "#65" as decimal, and both give "A". A number that
            // does not parse, a zero, or one above 0x10FFFF leaves rep empty, so the reference
            // stays as written.
            const uint code = ref.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? ref.mid(2).toUInt(&ok, 16)
                                                                                       : ref.mid(1).toUInt(&ok, 10);
            const char32_t point = code;
            if (ok && code > 0 && code <= 0x10FFFF) rep = QString::fromUcs4(&point, 1);
        }
        if (rep.isEmpty()) {
            out += s[i];
            continue;
        }
        out += rep;
        // i moves to the ";" and the loop's ++i continues after it, so a replacement is not
        // decoded again: "&amp;lt;" gives "&lt;".
        i = end;
    }
    return out;
}

bool validUtf8(const QByteArray &bytes, QString *text)
{
    // The decoder flags any invalid sequence; the text is filled even then, and the caller uses it
    // only when the bytes were valid.
    QStringDecoder d(QStringDecoder::Utf8);
    *text = d.decode(bytes);
    return !d.hasError();
}

bool hasHighBytes(const QByteArray &bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

QString message(const char *format, int line)
{
    return QString::fromUtf8(format).arg(line);
}

// The text is shortened by quoted before it goes into the message.
QString message(const char *format, int line, const QString &text)
{
    return QString::fromUtf8(format).arg(line).arg(OfxReader::quoted(text));
}

}

// ---- scanner ------------------------------------------------------------------------

QString OfxScanner::normalize(const QString &raw)
{
    // Each run of blanks becomes one space, and blanks at the start or end are dropped: "  12,50
    // \r\n" gives "12,50".
    QString out;
    out.reserve(raw.size());
    bool pendingBlank = false;
    for (QChar c : raw) {
        if (isBlank(c)) {
            pendingBlank = true;
            continue;
        }
        if (pendingBlank && !out.isEmpty()) out += u' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

QString OfxScanner::decode(const QByteArray &bytes, QString *encoding)
{
    QByteArray body = bytes;
    bool utf8 = false;
    // A byte-order mark settles the matter as UTF-8, and whatever the header says is not read.
    if (body.startsWith("\xEF\xBB\xBF")) {
        body.remove(0, 3);
        utf8 = true;
    } else {
        // the header: what comes before the first tag (SGML), or the XML declaration
        const qsizetype firstTag = body.indexOf('<');
        // For SGML the header is every byte before the first "<", upper-cased so that
        // "encoding:utf-8" matches too.
        const QByteArray head = body.left(firstTag < 0 ? body.size() : firstTag).toUpper();
        const QByteArray trimmed = body.trimmed();
        if (trimmed.startsWith("<?XML") || trimmed.startsWith("<?xml")) {
            const qsizetype close = trimmed.indexOf("?>");
            // The declaration is read up to "?>", or through its first 200 bytes when it is not
            // closed.
            const QByteArray decl = trimmed.left(close < 0 ? 200 : close).toUpper();
            static const QRegularExpression re(QStringLiteral("ENCODING\\s*=\\s*[\"']([^\"']*)[\"']"));
            const QRegularExpressionMatch m = re.match(QString::fromLatin1(decl));
            // An XML declaration without an encoding means UTF-8; the hyphen is removed, so
            // "UTF-8" and "UTF8" compare alike.
            utf8 = !m.hasMatch() || m.captured(1).remove(u'-') == QLatin1String("UTF8");
        } else {
            static const QRegularExpression re(QStringLiteral("^\\s*ENCODING\\s*:\\s*(\\S+)"),
                                               QRegularExpression::MultilineOption);
            const QRegularExpressionMatch m = re.match(QString::fromLatin1(head));
            // An SGML header without an ENCODING line means Windows-1252.
            utf8 = m.hasMatch() && m.captured(1).remove(u'-') == QLatin1String("UTF8");
        }
    }

    QString text;
    // The bytes overrule the declaration: invalid UTF-8 is read as the code page, and valid UTF-8
    // that has bytes above 0x7F is read as UTF-8. Pure ASCII decodes the same either way.
    const bool isUtf8 = validUtf8(body, &text);
    if (utf8 && !isUtf8) utf8 = false;                      // declared UTF-8, written in the code page
    else if (!utf8 && isUtf8 && hasHighBytes(body)) utf8 = true; // declared 1252, written in UTF-8
    if (!utf8) text = decodeCp1252(body);
    if (encoding) *encoding = utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
    return text;
}

void OfxScanner::scan(const QString &text, const Handler &handler)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;
    QString current;            // last start tag not yet closed
    QString pending;            // text since the last tag
    // pendingLine lets a text report the line where its content begins, not the line of the tag
    // before it.
    int pendingLine = 0;        // line of its first character that is not a blank
    bool pendingContent = false;

    // advances i to `to`, counting the line ends passed (CR LF, LF or CR alone)
    auto advance = [&](qsizetype to) {
        // LF always counts as a line end and CR counts only when no LF follows it, so "\r\n", "\n"
        // and "\r" each count once.
        for (; i < to && i < n; ++i) {
            if (text[i] == u'\n') ++line;
            else if (text[i] == u'\r' && (i + 1 >= n || text[i + 1] != u'\n')) ++line;
        }
    };
    auto flushText = [&]() -> bool {
        // The text belongs to current, the last start tag still open. Text that is empty after
        // normalizing sends no event; a false from the handler makes the caller return.
        const QString t = decodeEntities(normalize(pending));
        pending.clear();
        pendingContent = false;
        if (t.isEmpty()) return true;
        return handler(OfxEvent{OfxEvent::Text, current, t, pendingLine});
    };

    while (i < n) {
        const QChar c = text[i];
        if (c != u'<') {
            // The first character that is not a blank fixes the line the text reports.
            if (!pendingContent && !isBlank(c)) {
                pendingLine = line;
                pendingContent = true;
            }
            pending += c;
            advance(i + 1);
            continue;
        }
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        // comments, declarations and processing instructions are skipped
        if (text.mid(i, 4) == QLatin1String("<!--")) {
            if (!flushText()) return;
            const qsizetype end = text.indexOf(QLatin1String("-->"), i + 4);
            advance(end < 0 ? n : end + 3);
            continue;
        }
        // "<?xml ...?>" and "<!DOCTYPE ...>" are skipped up to the first ">".
        if (next == u'?' || next == u'!') {
            if (!flushText()) return;
            const qsizetype end = text.indexOf(u'>', i + 2);
            advance(end < 0 ? n : end + 1);
            continue;
        }
        const bool closing = next == u'/';
        const qsizetype nameStart = i + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < n && isNameChar(text[nameEnd])) ++nameEnd;
        // "< 5", "<3" or "</" with no letter after it stay in the text instead of ending it.
        if (nameEnd == nameStart || !text[nameStart].isLetter()) {
            // a "<" that opens no tag is part of the text
            if (!pendingContent) {
                pendingLine = line;
                pendingContent = true;
            }
            pending += c;
            advance(i + 1);
            continue;
        }
        // The text is flushed before current changes, so in SGML "<BANKID>001<ACCTID>123" the
        // "001" is reported under BANKID.
        if (!flushText()) return;
        // Anything between the name and ">" (attributes) is skipped. With no ">" at all, the rest
        // of the text is consumed, and the tag is still reported.
        const qsizetype end = text.indexOf(u'>', nameEnd);
        const QString name = text.mid(nameStart, nameEnd - nameStart).toUpper();
        const int tagLine = line;
        // "<TAG/>" sends a start and then an end at the same line.
        const bool selfClosing = end > 0 && text[end - 1] == u'/';
        advance(end < 0 ? n : end + 1);
        if (closing) {
            // An end tag clears current only when it closes that very tag; the end event is sent
            // either way.
            if (current == name) current.clear();
            if (!handler(OfxEvent{OfxEvent::EndTag, name, {}, tagLine})) return;
        } else {
            current = name;
            if (!handler(OfxEvent{OfxEvent::StartTag, name, {}, tagLine})) return;
            if (selfClosing) {
                current.clear();
                if (!handler(OfxEvent{OfxEvent::EndTag, name, {}, tagLine})) return;
            }
        }
    }
    // Trailing text is still reported; the handler's answer no longer matters here.
    flushText();
}

// ---- statement ------------------------------------------------------------------------

std::optional<Currency> OfxReader::parseAmount(const QString &input)
{
    QString s = input.trimmed();
    bool negative = false;
    // The sign is taken before trimming, so "- 12.50" reads as -12.50.
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s = s.mid(1).trimmed();
    }
    if (s.isEmpty()) return std::nullopt;
    // Only digits, dots and commas may follow the sign: "1e3" and "R$ 5" are refused.
    for (QChar c : s)
        if (!c.isDigit() && c != u'.' && c != u',') return std::nullopt;

    const qsizetype dot = s.lastIndexOf(u'.'), comma = s.lastIndexOf(u',');
    QChar decimalMark, groupMark;
    if (dot >= 0 && comma >= 0) {
        // With both marks, the one written later is the decimal mark: "1,234.56" and "1.234,56"
        // are both 1234.56.
        decimalMark = dot > comma ? QChar(u'.') : QChar(u',');
        groupMark = dot > comma ? QChar(u',') : QChar(u'.');
    } else if (dot >= 0 || comma >= 0) {
        const QChar mark = dot >= 0 ? QChar(u'.') : QChar(u',');
        // With one kind of mark, a single one is the decimal mark ("1.500" is 1.5 here, unlike a
        // typed number), and several group thousands ("1.234.567").
        if (s.count(mark) == 1) decimalMark = mark;
        else groupMark = mark;
    }

    QString whole = s, fraction;
    if (!decimalMark.isNull()) {
        const qsizetype at = s.lastIndexOf(decimalMark);
        whole = s.left(at);
        fraction = s.mid(at + 1);
        if (fraction.contains(u'.') || fraction.contains(u',')) return std::nullopt;
    }
    if (!groupMark.isNull()) {
        const QStringList groups = whole.split(groupMark);
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const qsizetype len = groups[g].size();
            // The first group must have one to three digits and every later one exactly three:
            // "12,34,567" is refused.
            if (g == 0 ? (len < 1 || len > 3) : len != 3) return std::nullopt;
        }
        whole.remove(groupMark);
    }
    // This catches a stray mark inside a group, such as "1.2,3,4": the comma is the decimal mark,
    // the groups are "1" and "2,3", and "12,3" remains.
    if (whole.contains(u'.') || whole.contains(u',')) return std::nullopt;
    // "." alone is refused; ".5" reads as 0.5.
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    // Fourteen whole digits is the most the money type holds.
    if (whole.size() > 14) return std::nullopt;

    int64_t raw = whole.isEmpty() ? 0 : whole.toLongLong() * Currency::Scale;
    // The first four fraction digits are ten-thousandths, and a fifth digit of 5 or more raises
    // the magnitude: "-0.12345" becomes raw -1235.
    QString digits = fraction.left(4);
    while (digits.size() < 4) digits += u'0';
    raw += digits.toLongLong();
    if (fraction.size() > 4 && fraction[4].digitValue() >= 5) ++raw;   // halves away from zero
    return Currency::fromRaw(negative ? -raw : raw);
}

QDate OfxReader::parseDate(const QString &input)
{
    const QString s = input.trimmed();
    // Only the first eight characters count, as yyyymmdd, so a time and zone after them are
    // ignored. A date that is not in the calendar gives an invalid QDate.
    if (s.size() < 8) return {};
    for (int k = 0; k < 8; ++k)
        if (!s[k].isDigit()) return {};
    return QDate(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt());
}

bool OfxReader::sameBank(const QString &bankId, const QString &bankCode)
{
    const QString a = bankId.trimmed(), b = bankCode.trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    // When both are one to eighteen digits they are compared as numbers, so "001" matches "1";
    // otherwise they are compared as text, ignoring case.
    if (digits.match(a).hasMatch() && digits.match(b).hasMatch()) return a.toLongLong() == b.toLongLong();
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {

QString digitsOf(const QString &text)
{
    QString d;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9') d += c;
    return d;
}

QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == u'0') ++i;
    // A string of zeros gives an empty string.
    return digits.mid(i);
}

// The number before the check digit written after a dash ("12345-6": "12345").
QString beforeDash(const QString &text)
{
    const qsizetype dash = text.lastIndexOf(u'-');
    // A dash at the start, or no dash at all, gives an empty string: "012345-6" gives "12345".
    return dash > 0 ? withoutLeadingZeros(digitsOf(text.left(dash))) : QString();
}

}

bool OfxReader::sameAccount(const OfxAccount &st, const OfxAccountKey &ours)
{
    // A file without a BANKID, or with another bank, never matches.
    if (st.bankId.trimmed().isEmpty() || !sameBank(st.bankId, ours.bank)) return false;

    const QString agency = withoutLeadingZeros(digitsOf(ours.agency));
    const QString agencyWithDigit = withoutLeadingZeros(digitsOf(ours.agency + ours.agencyDigit));
    const QString branch = withoutLeadingZeros(digitsOf(st.branchId));
    // The agency is compared only when both sides have digits. Ours "0123" with digit "4" accepts
    // "123", "1234", or "0123-4", whose part before the dash is "123".
    if (!digitsOf(st.branchId).isEmpty() && !agency.isEmpty() && branch != agency && branch != agencyWithDigit
        && beforeDash(st.branchId) != agency)
        return false;

    // ours: with the check digit, without it, and without a digit typed after a dash
    QStringList mine;
    // Empty and repeated forms are dropped: account "12345" with digit "6" gives "123456" and
    // "12345".
    for (const QString &c : {withoutLeadingZeros(digitsOf(ours.account + ours.accountDigit)),
                             withoutLeadingZeros(digitsOf(ours.account)), beforeDash(ours.account)})
        if (!c.isEmpty() && !mine.contains(c)) mine << c;
    const QString theirs = withoutLeadingZeros(digitsOf(st.accountId));
    if (theirs.isEmpty() || mine.isEmpty()) return false;
    // Theirs matches as written or without the digit after their dash.
    const QString theirsWithoutDigit = beforeDash(st.accountId);
    for (const QString &c : mine)
        if (theirs == c || theirsWithoutDigit == c) return true;

    // the agency written before the account, zeros between them
    if (agency.isEmpty()) return false;
    auto agencyThenZeros = [](QStringView prefix, const QString &a) {
        if (!prefix.startsWith(a)) return false;
        for (QChar z : prefix.mid(a.size()))
            if (z != u'0') return false;
        return true;
    };
    for (const QString &c : mine) {
        if (!theirs.endsWith(c)) continue;
        // Example: agency "123", ours "45678", theirs "1230045678": the prefix "12300" is the
        // agency followed by zeros, so the accounts match.
        const QStringView prefix = QStringView(theirs).left(theirs.size() - c.size());
        if (agencyThenZeros(prefix, agency) || agencyThenZeros(prefix, agencyWithDigit)) return true;
    }
    return false;
}

QString OfxReader::describe(const OfxAccount &st)
{
    // An empty field is shown as "(nenhum)", and long values are shortened by quoted.
    auto ou = [](const QString &t) { return t.trimmed().isEmpty() ? QStringLiteral("(nenhum)") : quoted(t.trimmed()); };
    QString r = QStringLiteral("banco %1").arg(ou(st.bankId));
    if (!st.branchId.trimmed().isEmpty()) r += QStringLiteral(", agência %1").arg(quoted(st.branchId.trimmed()));
    r += QStringLiteral(", conta %1").arg(ou(st.accountId));
    return r;
}

QString OfxReader::sizeRefusal(const QString &path)
{
    const QFileInfo info(path);
    // A path that is not a file, or a file within the limit, gives no refusal. The size in MB is
    // rounded up, so one byte over a whole number of MB adds one.
    if (!info.isFile() || info.size() <= MaxFileBytes) return {};
    return QStringLiteral("O arquivo %1 tem %2 MB, mais do que qualquer arquivo de banco (até %3 MB); ele não foi lido.")
        .arg(info.fileName())
        .arg((info.size() + 1024 * 1024 - 1) / (1024 * 1024))
        .arg(MaxFileBytes / (1024 * 1024));
}

QString OfxReader::quoted(const QString &value)
{
    constexpr qsizetype Max = 40;
    if (value.size() <= Max) return value;
    // The cut is made at 40 code units, or at 39 when the 40th is a high surrogate, so that a
    // character outside the BMP is not split.
    const qsizetype corte = value.at(Max - 1).isHighSurrogate() ? Max - 1 : Max;
    return value.left(corte) + QStringLiteral("…");
}

OfxStatement OfxReader::readFile(const QString &path)
{
    // Checking the size first gives the worded refusal before any byte is read.
    if (const QString recusa = sizeRefusal(path); !recusa.isEmpty()) {
        OfxStatement s;
        s.error = recusa;
        return s;
    }
    // only a regular file is read, and never past the limit
    QString erro;
    const std::optional<QByteArray> dados = readOutsideFile(path, MaxFileBytes, &erro);
    if (!dados) {
        OfxStatement s;
        s.error = erro;
        return s;
    }
    return read(*dados);
}

OfxStatement OfxReader::read(const QByteArray &bytes)
{
    OfxStatement st;
    // The encoding that was chosen is kept in st.encoding.
    const QString text = OfxScanner::decode(bytes, &st.encoding);

    std::optional<OfxTransaction> open;   // the transaction whose end tag is awaited
    bool hasDate = false, hasAmount = false;
    int statement = -1;                    // the statement being read
    bool accountFrom = false;              // inside its BANKACCTFROM / CCACCTFROM
    auto fail = [&](const QString &error, int line) {
        st.error = error;
        st.errorLine = line;
        return false;
    };

    OfxScanner::scan(text, [&](const OfxEvent &e) -> bool {
        if (e.kind == OfxEvent::StartTag) {
            if (e.name == QLatin1String("STMTTRN")) {
                // A new STMTTRN while another is open means the earlier one had no end tag; its
                // line is recorded as unterminated and it is not added.
                if (open) st.unterminated << open->line;
                open = OfxTransaction{};
                open->line = e.line;
                // statement is -1 for a transaction outside any statement aggregate.
                open->statement = statement;
                hasDate = hasAmount = false;
            } else if (e.name == QLatin1String("STMTRS") || e.name == QLatin1String("CCSTMTRS")) {
                // Each statement aggregate adds an account, and that account's fields are filled
                // from the aggregate's BANKACCTFROM or CCACCTFROM.
                st.accounts << OfxAccount{e.line, {}, {}, {}};
                statement = int(st.accounts.size()) - 1;
            } else if ((e.name == QLatin1String("BANKACCTFROM") || e.name == QLatin1String("CCACCTFROM")) && !open) {
                if (statement < 0) {   // an account outside a statement aggregate starts one
                    st.accounts << OfxAccount{e.line, {}, {}, {}};
                    statement = int(st.accounts.size()) - 1;
                }
                accountFrom = true;
            }
            return true;
        }
        if (e.kind == OfxEvent::EndTag) {
            if (e.name == QLatin1String("BANKACCTFROM") || e.name == QLatin1String("CCACCTFROM")) accountFrom = false;
            if (e.name == QLatin1String("STMTRS") || e.name == QLatin1String("CCSTMTRS")) {
                statement = -1;
                accountFrom = false;
            }
            // Only the end of an open STMTTRN closes a transaction; other end tags pass.
            if (e.name != QLatin1String("STMTTRN") || !open) return true;
            // Both DTPOSTED and TRNAMT are required. fail stores the error and returns false,
            // which stops the scan.
            if (!hasDate)
                return fail(message("Transação sem data (DTPOSTED) na linha %1 do arquivo OFX", open->line), open->line);
            if (!hasAmount)
                return fail(message("Transação sem valor (TRNAMT) na linha %1 do arquivo OFX", open->line), open->line);
            st.transactions << *open;
            open.reset();
            return true;
        }
        // texts
        const QString &tag = e.name;
        // An account field counts only inside the account aggregate, outside a transaction, and
        // within a known statement.
        if (accountFrom && !open && statement >= 0) {
            // SGML leaves these open: an ACCTID's text follows the BANKID's
            OfxAccount &a = st.accounts[statement];
            if (tag == QLatin1String("BANKID")) a.bankId = e.text;
            else if (tag == QLatin1String("BRANCHID")) a.branchId = e.text;
            else if (tag == QLatin1String("ACCTID")) a.accountId = e.text;
        }
        // Every BANKID in the file is collected with its line, even one inside a transaction, and
        // is not read as a transaction field.
        if (tag == QLatin1String("BANKID")) {
            st.bankIds << e.text;
            st.bankIdLines << e.line;
            return true;
        }
        // Outside a transaction, any other text is ignored.
        if (!open) return true;
        if (tag == QLatin1String("DTPOSTED")) {
            // One invalid date stops the whole reading.
            open->posted = parseDate(e.text);
            if (!open->posted.isValid())
                return fail(message("Data inválida na linha %1 do arquivo OFX: %2", e.line, e.text), e.line);
            hasDate = true;
        } else if (tag == QLatin1String("TRNAMT")) {
            const std::optional<Currency> v = parseAmount(e.text);
            if (!v) return fail(message("Valor inválido na linha %1 do arquivo OFX: %2", e.line, e.text), e.line);
            open->amount = *v;
            hasAmount = true;
        } else if (tag == QLatin1String("TRNTYPE")) {
            // For these fields a later tag with the same name overwrites the earlier one.
            open->type = e.text;
        } else if (tag == QLatin1String("CHECKNUM")) {
            open->checkNumber = e.text;
        } else if (tag == QLatin1String("MEMO")) {
            open->memo = e.text;
        } else if (tag == QLatin1String("NAME")) {
            open->name = e.text;
        } else if (tag == QLatin1String("FITID")) {
            open->fitId = e.text;
        }
        return true;
    });

    // After an error no partial list of transactions is kept; accounts, BANKIDs and the encoding
    // stay.
    if (!st.ok()) {
        st.transactions.clear();
        st.unterminated.clear();
        return st;
    }
    // A transaction still open at the end of the file is recorded as unterminated and is not
    // added.
    if (open) st.unterminated << open->line;
    return st;
}
