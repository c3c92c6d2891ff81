#pragma once
// An Itaú CNAB 400 return for the benchmarks: the header, `linhas` payment
// lines and the trailer.  Each line starts as a paid title ("06") with the
// dates of occurrence (08/05/2024) and credit (09/05/2024) and its sequence
// number; `preencher` puts in the title's own fields (numbers, amounts).
#include "billing/ConciliacaoRetorno.h"
#include "billing/LeitorRetorno.h"
#include <QByteArray>
#include <functional>

class Connection;

inline QByteArray RetornoItau(int linhas, const std::function<void(int i, QByteArray &linha)> &preencher)
{
    QByteArray out;
    QByteArray header(400, ' ');
    header.replace(0, 19, "02RETORNO01COBRANCA");
    header.replace(76, 3, "341");
    header.replace(394, 6, "000001");
    out += header + "\r\n";
    for (int i = 1; i <= linhas; ++i) {
        QByteArray l(400, ' ');
        l[0] = '1';
        l.replace(108, 2, "06");
        l.replace(110, 6, "080524");
        l.replace(295, 6, "090524");
        l.replace(394, 6, QByteArray::number(i + 1).rightJustified(6, '0'));
        preencher(i, l);
        out += l + "\r\n";
    }
    QByteArray trailer(400, ' ');
    trailer.replace(0, 4, "9201");
    trailer.replace(394, 6, QByteArray::number(linhas + 2).rightJustified(6, '0'));
    out += trailer + "\r\n";
    return out;
}

// The return read as the Itaú layout and matched against the titles of the
// receiving account `contaCredito`, as "Ler" does in the return window.
inline QList<LinhaRetorno> LerECasarItau(Connection &conexao, const QByteArray &arquivo, int contaCredito)
{
    const QString layout = QStringLiteral("341-109");
    ResultadoRetorno lido = LeitorRetorno().ler(arquivo, layout, QStringLiteral("N"), OpcoesRetorno());
    OpcoesConciliacao oc;
    oc.layout = layout;
    oc.contaCredito = contaCredito;
    ConciliacaoRetorno(conexao).casar(lido.linhas, oc);
    return lido.linhas;
}
