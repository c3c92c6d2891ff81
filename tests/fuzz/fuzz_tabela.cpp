// The program's tab-delimited tables (MemTable's text format), as other
// programs and people write them: any bytes must read, stopping at most with
// a conversion message, and what the table then writes must read back.
#include "db/MemTable.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemTable t(QStringLiteral("tblTeste"));
    t.addInteger(QStringLiteral("ID"))
        .addText(QStringLiteral("TX_NOME"), 20)
        .addAmount(QStringLiteral("VL_VALOR"))
        .addDate(QStringLiteral("DT_DATA"))
        .addField(QStringLiteral("TX_CALCULADO"), MemFieldType::Text, 10, MemFieldKind::Calculated);
    t.open();
    QString erro;
    (void)t.loadFromText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &erro);
    for (bool ok = t.first(); ok && !t.eof(); ok = t.next())
        for (int i = 0; i < t.fieldCount(); ++i) (void)t.editText(i);
    const QByteArray escrito = t.saveToText();
    MemTable relida(QStringLiteral("tblRelida"));
    relida.addInteger(QStringLiteral("ID")).addText(QStringLiteral("TX_NOME"), 20)
        .addAmount(QStringLiteral("VL_VALOR")).addDate(QStringLiteral("DT_DATA"));
    relida.open();
    // values the table holds are written so that they read again
    if (t.recordCount() > 0 && !relida.loadFromText(escrito, &erro)) __builtin_trap();
    return 0;
}
