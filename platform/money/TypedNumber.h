#pragma once
// The one way a number typed by a person is read, by every box and prompt of
// the program.  A comma is the decimal mark and dots before it group
// thousands ("1.234,56").  Without a comma, a dot followed by exactly three
// digits groups thousands ("1.500" is one thousand five hundred) and any other
// single dot is the decimal mark ("1.5", "1234.56").  "R$", a trailing "%" and
// blanks are ignored.  A number with more decimals than the box keeps (two for
// money, four for rates, none for counts) is not read: it is never rounded in
// silence.  Trailing zeros lose nothing and are not counted ("10,500").
#include "money/Currency.h"

#include <QDate>
#include <QString>
#include <optional>

struct TypedNumber {
    enum class Fault { None, Unreadable, TooManyDecimals };
    // Empty text reads as no value, without a fault.
    bool empty = false;
    std::optional<Currency> value;
    Fault fault = Fault::None;
    bool ok() const { return fault == Fault::None; }
};

// `decimals` is how many places the box keeps (0 to 4).
TypedNumber readTypedNumber(const QString &text, int decimals);

// What the person is told when a text does not read (without the box's name):
// "'x' não é um valor válido.", "O valor tem mais de duas casas decimais.", ...
QString typedNumberFault(const QString &text, int decimals, TypedNumber::Fault fault);

// The one way a typed date is read: "dd/mm/aaaa" (day and month of one or two
// digits, the year of four) or its eight digits ("01032026").  Blanks are
// ignored; text with no digit (an empty mask, "__/__/____") reads as no date
// (`empty`); a mask filled in part ("01/03/____") is not a date.  A date that is not in the calendar (31/02/2026) or a year of two
// digits ("1/3/26") is not read (nullopt).
std::optional<QDate> readTypedDate(const QString &text, bool *empty = nullptr);
// "'x' não é uma data válida."
QString typedDateFault(const QString &text);
