#pragma once
// The balance of a current account (a cash or bank account's chart row) at
// the start of a day, the one figure the cash flow, the daily movement report
// and the day sheets open with.
//
// It starts from the opening of the account's latest sheet on or before the
// day (a bank sheet's available balance), or, with no such sheet, from the
// opening of its earliest sheet, or, with no sheet at all, from the balance
// entered in the account, which is what it held at the start of its balance
// date (with no date, what it holds now, after every movement up to today).
// From there it is carried to the day by what moved the account in between,
// read from the titles, cheques and transfers themselves, on the days the day
// sheets count them: a cash account by the receipt and payment dates; a bank
// account by the credit and debit dates, with a payment or transfer paid by
// one of our cheques counted once, through the cheque (on its issue date for
// the available balance, on its clearing date for the book balance).
// No stored closing balance is ever read.
#include "money/Currency.h"
#include <QDate>
#include <QHash>
#include <QList>

class Connection;

namespace SaldoConta {

struct Saldo {
    Currency disponivel; // available: our cheques out when issued
    Currency contabil;   // book: our cheques out when cleared
};

// Each current account's balance at the start of `dia`, by chart row key.
// With `contas` only those; otherwise every chart row marked current that a
// cash or bank account stands behind.  False in `ok` when a statement failed.
QHash<qint64, Saldo> NoInicioDoDia(Connection &conexao, const QDate &dia, const QList<qint64> &contas = {},
                                   bool *ok = nullptr);
Saldo NoInicioDoDia(Connection &conexao, qint64 conta, const QDate &dia, bool *ok = nullptr);

} // namespace SaldoConta
