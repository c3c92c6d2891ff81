// The CMC7 line a cheque reader types: any text must give the four fields at
// their sizes at most (bank 3, branch 4, cheque 6, account 6).
#include "FuncoesGerais.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString linha = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const LinhaCmc7 l = LerLinhaCmc7(linha);
    if (l.banco.size() > 3 || l.agencia.size() > 4 || l.cheque.size() > 6 || l.conta.size() > 6) __builtin_trap();
    return 0;
}
