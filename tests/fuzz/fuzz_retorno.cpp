// CNAB 240 and 400 return files from the banks: any bytes, read with each
// layout the reader knows and each numbering kind, must give either the lines
// or a message, never a crash; every line kept comes from a line of the file.
#include "billing/LeitorRetorno.h"
#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const char *const Layouts[] = {"033-101", "356-57", "356-20", "409-06", "409-20", "399-REG", "399-CNR",
                                          "341-109", "021-01", "237-09", "001-18-7", "389-03", "001-11-7",
                                          "104-SIGCB-SR", "999-XX"};
    static const char *const Numeracoes[] = {"", "M", "R", "A"};
    if (size < 1) return 0;
    // the first byte picks the layout, the options and the numbering; the rest is the file
    const uint8_t escolha = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    OpcoesRetorno opcoes;
    opcoes.registrados = escolha & 1;
    opcoes.rejeitados = escolha & 2;
    opcoes.baixados = !(escolha & 4);
    const QString layout = QString::fromLatin1(Layouts[(escolha >> 3) % std::size(Layouts)]);
    const QString numeracao = QString::fromLatin1(Numeracoes[(escolha >> 6) % std::size(Numeracoes)]);
    LeitorRetorno leitor;
    const ResultadoRetorno r = leitor.ler(bytes, layout, numeracao, opcoes, 1);
    if (!r.ok() && !r.linhas.isEmpty()) __builtin_trap();
    // lines end in CR LF, LF or a lone CR, as the reader counts them
    QByteArray normalizado = bytes;
    normalizado.replace("\r\n", "\n").replace('\r', '\n');
    const int linhasArquivo = int(normalizado.count('\n')) + 1;
    for (const LinhaRetorno &l : r.linhas) {
        if (l.linhaArquivo < 1 || l.linhaArquivo > linhasArquivo) __builtin_trap();
        (void)LeitorRetorno::TextoOcorrencia(layout, r.formato, l.tpOcorrencia);
    }
    return 0;
}
