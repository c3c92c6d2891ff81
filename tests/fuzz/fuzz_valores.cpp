// Amounts and dates typed by users or read from files: any text gives a value
// or a refusal, never a crash or an overflow.
#include "money/Currency.h"
#include "ofx/OfxReader.h"
#include "ui/DBEdit.h"
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    if (auto v = Currency::fromString(texto)) (void)v->toDouble();
    if (auto v = DBCurrencyEdit::parse(texto)) (void)v->toDouble();
    if (auto v = DBCurrencyEdit::parse(texto, QStringLiteral("%"))) (void)v->toDouble();
    (void)OfxReader::parseAmount(texto);
    (void)OfxReader::parseDate(texto);
    return 0;
}
