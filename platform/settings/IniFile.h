#pragma once
// An INI file such as sistema.ini, read and written the way the old desktop
// platform's INI class did it, so that callers keep its semantics:
//
// - Section and key names are compared case-blind (accented letters too, so
//   "[ATUALIZAÇÃO]" is the section "Atualização").
// - Names and values are trimmed of blanks; a value wrapped in a pair of single
//   or double quotes loses the quotes.
// - Lines whose first non-blank character is ';' are comments.  Keys before the
//   first section, and lines that are neither a section, a key nor a comment,
//   are ignored for reading but kept on save.
// - When a key appears twice in a section the first one counts.
//
// Encoding: a file with a UTF-8 byte-order mark, or whose bytes are valid UTF-8,
// is read as UTF-8; any other file is read as Windows-1252 (the files the old
// program wrote).  A save keeps the encoding, the byte-order mark and the line
// ends (CR LF or LF) that the file had.  A new file, or one holding only ASCII,
// is written UTF-8 with CR LF line ends.  When a value written into a
// Windows-1252 file has characters that encoding cannot hold, the whole file is
// saved as UTF-8 instead, so nothing is lost (reading accepts both).
//
// The file is read once, when the object is created (a missing or unreadable
// file reads as empty: every read gives its default; readFailure() tells an
// unreadable file from a missing one).  Writes change the copy
// in memory; save() writes it back to the file, replacing it atomically.
// Comments, blank lines and lines this class does not understand survive a
// save unchanged; only the lines of keys written or deleted change.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
public:
    enum class Encoding { Utf8, Windows1252 };

    explicit IniFile(const QString &fileName);

    QString fileName() const { return m_fileName; }
    // True when the file existed and was read.
    bool fileExisted() const { return m_existed; }
    // Why a file that is there could not be read (it then reads as empty).
    enum class ReadFailure { None, NoPermission, NotAFile, Other };
    ReadFailure readFailure() const { return m_readFailure; }
    Encoding encoding() const { return m_encoding; }
    bool hasByteOrderMark() const { return m_bom; }
    bool crLf() const { return m_crLf; }

    // The value of the key; the default when the section or the key is
    // missing.  A key present with nothing after "=" gives "" (not the default).
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // The value read as a whole 32-bit number (decimal, or hexadecimal written
    // "$1F" or "0x1F", with an optional sign); anything else -- missing key,
    // empty value, text, a number out of range -- gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    // A number other than 0 is true, 0 is false; anything that is not a number
    // (including "true", "S" or an empty value) gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;

    // Section names in file order (each once).
    QStringList readSections() const;
    // Key names of the section in file order (each once, spelled as in the file).
    QStringList readSection(const QString &section) const;
    // "key=value" for each key of the section, values as readString gives them.
    QStringList readSectionValues(const QString &section) const;
    // As before: a section counts as present only when it holds at least one key.
    bool sectionExists(const QString &section) const;
    // The key is present in the section, whatever its value (empty included).
    bool valueExists(const QString &section, const QString &key) const;

    // Set a key, adding the section and the key when missing.  A value with
    // leading or trailing blanks, or that is itself wrapped in quotes, is
    // written between double quotes so that it reads back exactly; line breaks
    // in a value become blanks.  Names that an INI file cannot hold (empty, with
    // a line break, a key with "=" or starting with ';' or '[', a section with
    // ']') are refused: nothing changes and the call returns false.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    // Writes "1" or "0".
    bool writeBool(const QString &section, const QString &key, bool value);

    // Remove the section with all its lines (its comments included).
    void eraseSection(const QString &section);
    // Remove the key from the section (every line of that key).
    void deleteKey(const QString &section, const QString &key);

    // Write the file back (only when something changed or the file does not
    // exist yet).  Returns false when the file cannot be written; errorString()
    // then says why.
    bool save();
    bool isModified() const { return m_modified; }
    QString errorString() const { return m_error; }

private:
    struct Line {
        enum Kind { Other, Section, Key } kind = Other;
        QString text;   // the line as read, or as rewritten
        QString name;   // section or key name (trimmed)
        QString value;  // key value as read (trimmed, unquoted)
    };
    // A section with its lines, header first.  The part before the first
    // section header is a section without header (index 0, never looked up).
    struct Block {
        bool hasHeader = false;
        QString name;
        std::vector<Line> lines;
    };

    void parse(const QString &text);
    const Block *findBlock(const QString &section) const;
    Block *findBlock(const QString &section);
    static const Line *findKey(const Block &block, const QString &key);
    QString lineBreak() const { return m_crLf ? QStringLiteral("\r\n") : QStringLiteral("\n"); }

    QString m_fileName;
    std::vector<Block> m_blocks;
    // Folded section name -> index of its first block in m_blocks, built on
    // the first look-up and dropped whenever blocks are added or removed, so
    // reading every section of a large file stays linear.
    mutable QHash<QString, std::size_t> m_blockIndex;
    mutable bool m_indexed = false;
    Encoding m_encoding = Encoding::Utf8;
    bool m_bom = false;
    bool m_crLf = true;
    bool m_existed = false;
    ReadFailure m_readFailure = ReadFailure::None;
    bool m_modified = false;
    QString m_error;
};
