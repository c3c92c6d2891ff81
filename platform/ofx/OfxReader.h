#pragma once
// Bank statements in OFX: the SGML form of OFX 1.x (leaf tags left open,
// header lines "KEY:VALUE" before the first tag) and the XML form of OFX 2.x.
//
// Two layers:
// - OfxScanner turns the file into tag events in file order: start tags,
//   end tags and texts.  Tag names come upper-cased (banks send "<memo>"
//   too).  A text is what lies between two tags, with character references
//   decoded and its blanks normalised: a carriage return becomes a blank, a
//   line feed after it is dropped (a line feed alone, the end of a line of a
//   Unix file, is a blank too), tabs are blanks, runs of blanks become one and
//   the ends are trimmed.  Texts left empty are not delivered.  Each event
//   carries the line of the file where it starts (1-based).
// - OfxReader collects the transactions (STMTTRN) with the fields both the
//   reconciliation and the deposit reading use, and the bank ids (BANKID).
//   A transaction is kept only when its end tag </STMTTRN> is reached; one
//   left open (the file ends, or another STMTTRN starts first) is not kept
//   and its line is listed in `unterminated`.  An amount or a date that
//   cannot be read, or a transaction without one of them, stops the reading:
//   `error` names the line and no transaction is kept.
//
// The file's characters are decoded by its header: "ENCODING:UTF-8" (SGML) or
// encoding="UTF-8" (XML, also the XML default) is UTF-8, anything else is
// Windows-1252.  Banks often declare CHARSET:1252 and send UTF-8: a file
// declared Windows-1252 whose bytes are valid UTF-8 holding accented letters
// is read as UTF-8, and one declared UTF-8 that is not valid UTF-8 is read as
// Windows-1252.
#include "money/Currency.h"
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct OfxEvent {
    enum Kind { StartTag, EndTag, Text };
    Kind kind = Text;
    QString name;   // the tag (upper case); for a text, the last start tag not yet closed ("" before any)
    QString text;   // texts only, normalised
    int line = 0;
};

class OfxScanner {
public:
    // Returns false to stop the scan.
    using Handler = std::function<bool(const OfxEvent &)>;

    // The file's characters; `encoding` receives "UTF-8" or "Windows-1252".
    static QString decode(const QByteArray &bytes, QString *encoding = nullptr);
    // Delivers the events of `text` in file order.
    static void scan(const QString &text, const Handler &handler);
    // The blank rules of a text (see above), without entity decoding.
    static QString normalize(const QString &raw);
};

struct OfxTransaction {
    int line = 0;          // line of the <STMTTRN> tag
    int statement = -1;    // index of its statement in OfxStatement::accounts (-1: outside any)
    QString type;          // TRNTYPE ("DEP", "DEBIT", ...)
    QDate posted;          // DTPOSTED: its yyyymmdd part; time and zone are ignored
    Currency amount;       // TRNAMT, signed: negative is a debit
    QString checkNumber;   // CHECKNUM, "" when the transaction has none
    QString memo;          // MEMO
    QString name;          // NAME
    QString fitId;         // FITID
};

// The account a statement (STMTRS, or CCSTMTRS of a card) is of: the texts of
// its BANKACCTFROM (or CCACCTFROM).  The accounts of transfers (BANKACCTTO
// inside a transaction) are not the statement's and are not taken.
struct OfxAccount {
    int line = 0;          // line of the statement's start tag
    QString bankId;        // BANKID
    QString branchId;      // BRANCHID
    QString accountId;     // ACCTID
};

// A bank account of ours, as the statement is compared with it.
struct OfxAccountKey {
    QString bank;          // bank number (CD_BANCO)
    QString agency, agencyDigit;
    QString account, accountDigit;
};

struct OfxStatement {
    QString encoding;                  // "UTF-8" or "Windows-1252"
    QList<OfxAccount> accounts;        // one per statement, in file order
    QStringList bankIds;               // every BANKID text, in file order
    QList<int> bankIdLines;            // their lines
    QList<OfxTransaction> transactions;
    QList<int> unterminated;           // lines of transactions left without </STMTTRN>
    QString error;                     // "" when the file was read
    int errorLine = 0;                 // line of the fault (0: the file could not be opened)

    bool ok() const { return error.isEmpty(); }
};

class OfxReader {
public:
    static OfxStatement readFile(const QString &path);
    // No bank sends a statement or a return file this large; a larger file is
    // refused before it is read.
    static constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;
    // The refusal for the file at `path` when it is larger than MaxFileBytes;
    // empty when it is not (or cannot be seen).
    static QString sizeRefusal(const QString &path);
    // A value read from a file as a message quotes it: cut to its first
    // characters, so a huge value neither slows the message nor fills it.
    static QString quoted(const QString &value);
    static OfxStatement read(const QByteArray &bytes);

    // TRNAMT: an optional sign, digits, and "." or "," as the decimal mark;
    // when both marks appear the last one is the decimal mark and the other
    // groups thousands ("1.200,00", "1,200.00"); one mark repeated groups
    // thousands ("1.200.000").  Groups must have three digits.  More than
    // four decimals are rounded.  std::nullopt when the text is not such a
    // number.
    static std::optional<Currency> parseAmount(const QString &text);
    // DTPOSTED: the first eight characters as yyyymmdd; whatever follows
    // (time, fraction, "[-3:BRT]") is ignored.  An invalid date when they do
    // not form one.
    static QDate parseDate(const QString &text);
    // Bank ids as numbers: "0341" and "341" are the same bank.  Ids that are
    // not all digits are compared as text (trimmed, case-blind).
    static bool sameBank(const QString &bankId, const QString &bankCode);
    // A statement is of our account when its BANKID is our bank (sameBank),
    // its BRANCHID, when it has digits, is our agency (with or without its
    // check digit), and its ACCTID is our account.  Account numbers are
    // compared by their digits, leading zeros dropped, with or without the
    // check digit on either side ("12345-6", "123456", "0012345" for 12345
    // digit 6); an ACCTID that carries the agency before the account
    // ("1234" + "123456") is ours too.  A statement without BANKID or ACCTID
    // is nobody's.
    static bool sameAccount(const OfxAccount &statement, const OfxAccountKey &ours);
    // "banco 341, agência 1234, conta 12345-6" of a statement, for messages.
    static QString describe(const OfxAccount &statement);
};
