// One "computer" of the server suite, as a process of its own: it opens the
// database named on its command line, does one kind of work `n` times and
// writes each value it got on a line of its own (never an empty one), then
// "ERROS:<count>".
//   orvanel_computador_teste <path> <user> <password> <work> <n> <name>
// work: chaves (keys of counter <name>), numeros (numbering <name>),
//       cheques (cheques of bank account <name>), pagamentos (payables
//       described <name>-i).
#include "ChavesCarimbos.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include <QApplication>
#include <QDate>
#include <cstdio>

namespace {
void dizer(const QString &linha)
{
    std::fputs((linha + u'\n').toUtf8().constData(), stdout);
}

// A line for a draw or a post that failed, with the last error.
QString falhou(Connection &c, DataSet *d = nullptr)
{
    const QString erro = c.defaultHandler().errors.empty() ? QString() : c.defaultHandler().errors.back().fullText();
    if (d && d->isEditing()) d->cancel();
    return QStringLiteral("FALHOU %1").arg(erro.simplified());
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 7) return 2;
    Connection c;
    if (!c.open(a[1], a[2], a[3])) {
        dizer(QStringLiteral("ERROS:abrir"));
        return 1;
    }
    const QString trabalho = a[4];
    const int n = a[5].toInt();
    const QString nome = a[6];
    TdtmOrvanel modulo(c, [] { return 1; });
    for (int i = 0; i < n; ++i) {
        if (trabalho == QLatin1String("chaves")) {
            const int chave = Chaves::GerarCodigo(c, nome);
            dizer(chave > 0 ? QString::number(chave) : falhou(c));
        } else if (trabalho == QLatin1String("numeros")) {
            const QString numero = Chaves::GerarNumeracao(c, nome, 1);
            dizer(numero.isEmpty() ? falhou(c) : numero);
        } else if (trabalho == QLatin1String("cheques")) {
            DataSet &cheque = modulo.tblCheques;
            if (!cheque.isActive()) cheque.open();
            const bool ok = cheque.append()
                            && (cheque[QStringLiteral("ID_CONTABANCARIA")].setAsInteger(nome.toInt()),
                                cheque[QStringLiteral("VL_CHEQUE")].setAsFloat(10), cheque.post());
            // a cheque written with no number says so: an empty line would be lost
            const QString numero = cheque[QStringLiteral("CD_CHEQUE")].asString();
            dizer(!ok ? falhou(c, &cheque) : numero.isEmpty() ? QStringLiteral("SEM NUMERO") : numero);
        } else if (trabalho == QLatin1String("pagamentos")) {
            DataSet &p = modulo.tblPagamentos;
            if (!p.isActive()) p.open();
            const bool ok = p.append()
                            && (p[QStringLiteral("ID_CONTA_CREDITO")].setAsInteger(31),
                                p[QStringLiteral("TX_DESCRICAO")].setAsString(QStringLiteral("%1-%2").arg(nome).arg(i)),
                                p[QStringLiteral("DT_VENCIMENTO")].setAsDate(QDate(2024, 6, 1)),
                                p[QStringLiteral("VL_DOCUMENTO")].setAsFloat(10.0 + i), p.post());
            dizer(ok ? QString::number(p[QStringLiteral("ID_PAGAMENTO")].asInteger()) : falhou(c, &p));
        }
    }
    dizer(QStringLiteral("ERROS:%1").arg(c.defaultHandler().errors.size()));
    std::fflush(stdout);
    return 0;
}
