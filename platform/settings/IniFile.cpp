/*
 * Keeps an INI file in memory as blocks of raw lines, so edits touch only the lines they change.
 * The constructor reads the bytes once, picks UTF-8 or Windows-1252, and parse splits the text
 * into one block per section header, each line keeping its text beside its parsed name and value.
 * Reads go through findBlock, backed by a hash index that any change to m_blocks must invalidate,
 * and findKey. Writes edit or insert lines and set m_modified; save joins every line and replaces
 * the file.
 */
#include "settings/IniFile.h"

#include "text/Cp1252.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <optional>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The form two names that sameName() takes as one share.
QString nameKey(const QString &name)
{
    return name.toCaseFolded();
}

QString unquote(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// The text to put after "=" so that reading it gives back exactly `value`.
QString valueText(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    // Quotes are added whenever trimming or unquoting on read would alter the value: a value 'a'
    // with its single quotes would lose them when read, so it is written inside double quotes and
    // reads back as 'a'.
    if (value != value.trimmed() || unquote(value) != value)
        return u'"' + value + u'"';
    return value;
}

bool validSectionName(const QString &name)
{
    const QString t = name.trimmed();
    return !t.isEmpty() && !t.contains(u']') && !t.contains(u'\r') && !t.contains(u'\n');
}

bool validKeyName(const QString &name)
{
    const QString t = name.trimmed();
    return !t.isEmpty() && !t.contains(u'=') && !t.contains(u'\r') && !t.contains(u'\n')
        && !t.startsWith(u';') && !t.startsWith(u'[');
}

// Whole 32-bit number as the old platform's integer conversion read it.
std::optional<int> parseInteger(const QString &text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Example: "-2147483648" fits because the negative decimal limit is one larger; "$FFFFFFFF"
    // reaches the hex limit and gives -1; "0x" alone, "+" or an empty text has no digits and gives
    // nullopt.
    if (i >= s.size())
        return std::nullopt;
    qint64 magnitude = 0;
    const qint64 limit = base == 16 ? 0xFFFFFFFFLL
                                    : (negative ? 2147483648LL : 2147483647LL);
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].toLower().unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'a' && c <= u'f')
            d = 10 + (c - u'a');
        if (d < 0 || d >= base)
            return std::nullopt;
        magnitude = magnitude * base + d;
        // Checking after every digit keeps magnitude at most 16 * 0xFFFFFFFF + 15, so the 64-bit
        // value never overflows however many digits follow.
        if (magnitude > limit)
            return std::nullopt;
    }
    // Hexadecimal numbers above 0x7FFFFFFF wrap to negatives, as a 32-bit
    // integer holds them.
    const auto bits = static_cast<quint32>(magnitude);
    // Negating in unsigned arithmetic avoids signed overflow: -2147483648 gives bits 0x80000000,
    // which converts to the smallest int.
    const auto value = static_cast<qint32>(negative ? (0u - bits) : bits);
    return value;
}

} // namespace

IniFile::IniFile(const QString &fileName)
    : m_fileName(fileName)
{
    QFile file(fileName);
    QByteArray bytes;
    // When the file cannot be opened the bytes stay empty, so it parses as one empty block and
    // every read returns its default.
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        m_existed = true;
    } else {
        // what the system says of the file itself (the rights of the
        // process's file-system identity, not its real user's)
        const QByteArray nativo = QFile::encodeName(fileName);
        struct stat info {};
        // A directory is NotAFile; a file the native open accepts though QFile failed is Other;
        // EACCES or EPERM from that open is NoPermission. If stat fails with anything but EACCES,
        // readFailure stays None, as for a missing file.
        if (::stat(nativo.constData(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                m_readFailure = ReadFailure::NotAFile;
            } else {
                const int fd = ::open(nativo.constData(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    m_readFailure = ReadFailure::Other;
                } else {
                    m_readFailure = errno == EACCES || errno == EPERM ? ReadFailure::NoPermission : ReadFailure::Other;
                }
            }
        } else if (errno == EACCES) {
            // a folder on the way that may not be searched
            m_readFailure = ReadFailure::NoPermission;
        }
    }

    // The mark is stripped before decoding and remembered so save writes it back.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_bom = true;
        bytes.remove(0, 3);
    }
    QString text;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(bytes);
    // With a byte-order mark the file stays UTF-8 even with bad bytes; without one, any invalid
    // sequence switches the whole file to Windows-1252.
    if (!m_bom && utf8.hasError()) {
        m_encoding = Encoding::Windows1252;
        text = decodeCp1252(bytes);
    }
    // Any CR LF keeps CR LF and only LF keeps LF; a file with no line break at all, an empty one
    // included, gets CR LF.
    m_crLf = bytes.contains("\r\n") || !bytes.contains('\n');
    parse(text);
}

void IniFile::parse(const QString &text)
{
    m_blocks.clear();
    m_indexed = false;
    m_blocks.emplace_back();  // lines before the first section
    QStringList rows = text.split(u'\n');
    if (!rows.isEmpty() && rows.back().isEmpty())
        rows.removeLast();  // the file ended with a line break
    for (QString row : rows) {
        if (row.endsWith(u'\r'))
            row.chop(1);
        Line line;
        line.text = row;
        const QString t = row.trimmed();
        // A header starts a new block even when its name repeats an earlier section. The name ends
        // at the first ']', or runs to the end of the line without one.
        if (t.startsWith(u'[')) {
            qsizetype close = t.indexOf(u']');
            line.kind = Line::Section;
            line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
            Block block;
            block.hasHeader = true;
            block.name = line.name;
            block.lines.push_back(line);
            m_blocks.push_back(std::move(block));
            continue;
        }
        const qsizetype eq = t.indexOf(u'=');
        // A key needs text before '=' and no leading ';'; lines such as "=x" or "; a=b" stay
        // Other, kept on save but never read.
        if (!t.startsWith(u';') && eq > 0) {
            line.name = t.left(eq).trimmed();
            if (!line.name.isEmpty()) {
                line.kind = Line::Key;
                line.value = unquote(t.mid(eq + 1).trimmed());
            }
        }
        m_blocks.back().lines.push_back(std::move(line));
    }
}

const IniFile::Block *IniFile::findBlock(const QString &section) const
{
    // Block positions are stored, not pointers, so the index is wrong once blocks are inserted or
    // erased; every such change clears m_indexed.
    if (!m_indexed) {
        m_blockIndex.clear();
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            if (!m_blocks[i].hasHeader)
                continue;
            const QString chave = nameKey(m_blocks[i].name);
            if (!m_blockIndex.contains(chave))
                m_blockIndex.insert(chave, i);   // the first one counts
        }
        m_indexed = true;
    }
    const auto it = m_blockIndex.constFind(nameKey(section.trimmed()));
    return it == m_blockIndex.cend() ? nullptr : &m_blocks[*it];
}

IniFile::Block *IniFile::findBlock(const QString &section)
{
    return const_cast<Block *>(std::as_const(*this).findBlock(section));
}

const IniFile::Line *IniFile::findKey(const Block &block, const QString &key)
{
    const QString name = key.trimmed();
    for (const Line &l : block.lines) {
        if (l.kind == Line::Key && sameName(l.name, name))
            return &l;
    }
    return nullptr;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Block *block = findBlock(section);
    const Line *line = block ? findKey(*block, key) : nullptr;
    return line ? line->value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    return parseInteger(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // The default goes through as 1 or 0, so a missing key keeps it, while a value such as "2" or
    // "-1" reads true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    QSet<QString> seen;
    for (const Block &b : m_blocks) {
        if (b.hasHeader && !seen.contains(nameKey(b.name))) {
            seen.insert(nameKey(b.name));
            names << b.name;
        }
    }
    return names;
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList keys;
    if (const Block *block = findBlock(section)) {
        QSet<QString> seen;
        for (const Line &l : block->lines) {
            if (l.kind == Line::Key && !seen.contains(nameKey(l.name))) {
                seen.insert(nameKey(l.name));
                keys << l.name;
            }
        }
    }
    return keys;
}

QStringList IniFile::readSectionValues(const QString &section) const
{
    // one pass: the first line of each key gives its value, as readString
    QStringList pairs;
    if (const Block *block = findBlock(section)) {
        QSet<QString> seen;
        for (const Line &l : block->lines) {
            if (l.kind == Line::Key && !seen.contains(nameKey(l.name))) {
                seen.insert(nameKey(l.name));
                pairs << l.name + u'=' + l.value;
            }
        }
    }
    return pairs;
}

bool IniFile::sectionExists(const QString &section) const
{
    return !readSection(section).isEmpty();
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Block *block = findBlock(section);
    return block && findKey(*block, key);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (!validSectionName(section) || !validKeyName(key))
        return false;
    const QString text = valueText(value);
    const QString storedValue = unquote(text);

    Block *block = findBlock(section);
    if (!block) {
        // A new section goes at the end, after a blank line unless the last line is already blank.
        // The index is cleared and block is taken from back() again, since push_back may move the
        // vector's storage.
        Block &last = m_blocks.back();
        if (!last.lines.empty() && !last.lines.back().text.trimmed().isEmpty())
            last.lines.push_back(Line{});  // a blank line before the new section
        Block fresh;
        fresh.hasHeader = true;
        fresh.name = section.trimmed();
        fresh.lines.push_back(Line{Line::Section, u'[' + fresh.name + u']', fresh.name, {}});
        m_blocks.push_back(std::move(fresh));
        m_indexed = false;
        block = &m_blocks.back();
    }

    // Only the first line of a repeated key is rewritten, the one reads use. Example: "Name = old"
    // keeps "Name = " and becomes "Name = new". An unchanged write leaves m_modified alone.
    if (auto *line = const_cast<Line *>(findKey(*block, key))) {
        // Keep the key's spelling and the spacing around "=" as they were.
        qsizetype start = line->text.indexOf(u'=') + 1;
        while (start < line->text.size() && line->text[start].isSpace())
            ++start;
        const QString newText = line->text.left(start) + text;
        if (newText != line->text || line->value != storedValue) {
            line->text = newText;
            line->value = storedValue;
            m_modified = true;
        }
        return true;
    }

    // A new key goes after the section's last key (blank lines and comments
    // that close the section stay after it).
    auto pos = block->lines.begin() + 1;
    for (auto it = block->lines.begin(); it != block->lines.end(); ++it) {
        if (it->kind == Line::Key)
            pos = it + 1;
    }
    const QString name = key.trimmed();
    block->lines.insert(pos, Line{Line::Key, name + u'=' + text, name, storedValue});
    m_modified = true;
    return true;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString &section)
{
    const QString name = section.trimmed();
    const auto before = m_blocks.size();
    // Every block with that name goes, duplicates included; block 0 has no header and is never
    // removed.
    std::erase_if(m_blocks, [&](const Block &b) { return b.hasHeader && sameName(b.name, name); });
    m_indexed = false;
    if (m_blocks.size() != before)
        m_modified = true;
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // Every block with the section's name is searched, so the key leaves each duplicated section.
    for (Block &b : m_blocks) {
        if (!b.hasHeader || !sameName(b.name, sectionName))
            continue;
        const auto removed = std::erase_if(b.lines, [&](const Line &l) {
            return l.kind == Line::Key && sameName(l.name, keyName);
        });
        if (removed)
            m_modified = true;
    }
}

bool IniFile::save()
{
    m_error.clear();
    // An unchanged existing file is not rewritten; a file that did not exist is created even with
    // nothing written.
    if (m_existed && !m_modified)
        return true;

    QString text;
    const QString eol = lineBreak();
    // Every line, the last included, ends with the break; parse drops the empty row after the
    // final break, so the saved file reads back as the same lines.
    for (const Block &b : m_blocks) {
        for (const Line &l : b.lines)
            text += l.text + eol;
    }

    QByteArray bytes;
    if (m_encoding == Encoding::Windows1252) {
        // A character without a Windows-1252 form switches the encoding to UTF-8 for this and
        // later saves; such a file had no byte-order mark, so none is added.
        if (auto encoded = encodeCp1252Strict(text))
            bytes = *encoded;
        else
            m_encoding = Encoding::Utf8;  // a character Windows-1252 cannot hold
    }
    if (m_encoding == Encoding::Utf8) {
        if (m_bom)
            bytes = "\xEF\xBB\xBF";
        bytes += text.toUtf8();
    }

    QSaveFile file(m_fileName);
    // QSaveFile replaces the target only on commit, so a failed or short write leaves the old file
    // in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_existed = true;
    m_modified = false;
    return true;
}
