#include "ConciliacaoRetorno.h"

#include "core/FuncoesGerais.h"
#include "db/Query.h"

#include <QHash>
#include <QVarLengthArray>

void TotaisRetorno::somar(const LinhaRetorno& l)
{
    total += l.vlRecebimento;
    tarifas += l.vlTarifa;
    // as linhas que o processamento vai baixar, e depois as que baixou
    if (l.tpSituacao == u"AG" || l.baixou)
        baixas += l.vlRecebimento;
    diferenca = total - baixas;
    const int codigo = l.tpOcorrencia.trimmed().toInt();
    if (codigo == 2)
        confirmados += l.vlDocumento;
    else if (codigo == 3)
        rejeitados += l.vlDocumento;
}

TotaisRetorno TotaisRetorno::de(const QList<LinhaRetorno>& linhas)
{
    TotaisRetorno t;
    for (const LinhaRetorno& l : linhas)
        t.somar(l);
    return t;
}

namespace {

struct Candidato {
    int id = 0;
    int contaDebito = 0;
    Currency documento;
    QDate vencimento;
    QDate recebimento;
    Currency taxa;
    bool baixado = false;
};

// The title of a line among several of the same number: its amount and due date.
bool MesmoTitulo(const Candidato& c, const LinhaRetorno& l)
{
    return c.documento == l.vlDocumento && c.vencimento == l.dtVencimento;
}

}  // namespace

bool ConciliacaoRetorno::PagamentoSemData(LinhaRetorno& l)
{
    if (!(l.vlRecebimento > Currency()) || !l.dtRecebimento.isNull() || !l.dtCredito.isNull())
        return false;
    l.tpSituacao = QStringLiteral("ER");
    l.txObservacao = l.linhaArquivo > 0 ? QStringLiteral("PAGAMENTO SEM DATA - LINHA %1").arg(l.linhaArquivo)
                                        : QStringLiteral("PAGAMENTO SEM DATA");
    return true;
}

QString ConciliacaoRetorno::TextoRepetido(int linhaDoArquivo)
{
    return linhaDoArquivo > 0 ? QStringLiteral("PAGAMENTO REPETIDO - VER LINHA %1").arg(linhaDoArquivo)
                              : QStringLiteral("PAGAMENTO REPETIDO NO ARQUIVO");
}

int ConciliacaoRetorno::MarcarRepetidos(QList<LinhaRetorno>& linhas)
{
    QHash<int, int> primeira;   // título -> linha do arquivo que o paga
    int marcadas = 0;
    for (LinhaRetorno& l : linhas) {
        if (l.idRecebimento <= 0 || l.tpSituacao != u"AG" || !(l.vlRecebimento > Currency()))
            continue;
        const auto it = primeira.constFind(l.idRecebimento);
        if (it == primeira.cend()) {
            primeira.insert(l.idRecebimento, l.linhaArquivo);
            continue;
        }
        l.tpSituacao = QStringLiteral("ER");
        l.txObservacao = TextoRepetido(*it);
        ++marcadas;
    }
    return marcadas;
}

void ConciliacaoRetorno::classificar(LinhaRetorno& l, const QDate& recebimentoDoTitulo, Currency taxaTitulo,
                                     bool tituloBaixado)
{
    if (!(l.vlRecebimento > Currency())) {
        l.tpSituacao = QStringLiteral("IN");
        return;
    }
    if (PagamentoSemData(l))
        return;
    if (tituloBaixado || !recebimentoDoTitulo.isNull()) {
        l.tpSituacao = QStringLiteral("BX");
        l.txObservacao = recebimentoDoTitulo.isNull()
                             ? QStringLiteral("BAIXADO")
                             : QStringLiteral("BAIXADO EM ") + recebimentoDoTitulo.toString(QStringLiteral("dd/MM/yyyy"));
        return;
    }
    l.vlDiferenca = l.vlRecebimento - l.vlDocumento + l.vlDesconto;
    const bool confere = l.vlDiferenca.isZero() || l.vlDiferenca == l.vlJuros + l.vlMulta + taxaTitulo;
    l.tpSituacao = confere ? QStringLiteral("AG") : QStringLiteral("ER");
}

const ConciliacaoRetorno::Consultas& ConciliacaoRetorno::consultas()
{
    // Each line is found through the index of its boleto number or of the
    // firm's reference, which hold a row or two; the receiving account only
    // filters them ("+ 0" keeps the engine off the account's own index, whose
    // range holds every title of the account and grows with the table).
    static const QString campos = QStringLiteral(
        "SELECT ID_RECEBIMENTO, ID_CONTA_DEBITO, VL_DOCUMENTO, DT_VENCIMENTO, DT_RECEBIMENTO, VL_BOLETO_TAXA, "
        "TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE COALESCE(TP_SITUACAO, '') <> 'X' "
        "AND ID_CONTA_CREDITO + 0 = :ID_CONTA_CREDITO AND ");
    static const Consultas c{campos + QStringLiteral("(CD_REGISTRO = :CD_REGISTRO OR CD_CREDITO = :CD_BOLETO)"),
                             campos + QStringLiteral("CD_REGISTRO = :CD_REGISTRO"),
                             campos + QStringLiteral("CD_CREDITO = :CD_BOLETO")};
    return c;
}

int ConciliacaoRetorno::casar(QList<LinhaRetorno>& linhas, const OpcoesConciliacao& o) const
{
    // each lookup is one indexed read of a row or two, run ten thousand times
    // for a large file: the statements stay prepared and their columns are
    // read by position (the order of the SELECT above)
    Query porAmbos(m_conexao), porBoleto(m_conexao), porRegistro(m_conexao);
    // (a statement that cannot be prepared has gone to the error handler:
    // then no line is found)
    const bool preparadas = porAmbos.prepare(consultas().porAmbos) && porBoleto.prepare(consultas().porBoleto)
                            && porRegistro.prepare(consultas().porRegistro);
    // each column decoded once
    auto moeda = [](Query& q, int coluna) {
        const QVariant v = q.value(coluna);
        return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
    };
    auto data = [](Query& q, int coluna) {
        const QVariant v = q.value(coluna);
        return v.isNull() ? QDate() : v.toDate();
    };

    const bool bradesco = o.layout == u"237-06" || o.layout == u"237-09";
    int jaBaixados = 0;
    const int n = int(linhas.size());
    for (int i = 0; i < n; ++i) {
        LinhaRetorno& l = linhas[i];
        const bool temRegistro = !QStringView(l.cdRegistro).trimmed().isEmpty();
        const bool temBoleto = !QStringView(l.cdBoleto).trimmed().isEmpty();
        QVarLengthArray<Candidato, 2> achados;
        if (preparadas && (temRegistro || temBoleto)) {
            Query& q = temRegistro && temBoleto ? porAmbos : temRegistro ? porRegistro : porBoleto;
            if (temRegistro)
                q.bind(QStringLiteral("CD_REGISTRO"), l.cdRegistro);
            if (temBoleto)
                q.bind(QStringLiteral("CD_BOLETO"), l.cdBoleto);
            q.bind(QStringLiteral("ID_CONTA_CREDITO"), o.contaCredito);
            if (q.exec()) {
                // the first title with the line's amount and due date is the
                // one taken, however many more the statement holds: the
                // lookup stops there without asking the engine for the end
                while (q.next()) {
                    achados.append({q.value(0).toInt(), q.value(1).toInt(), moeda(q, 2), data(q, 3), data(q, 4),
                                    moeda(q, 5), q.value(6).toString() == u"B"});
                    if (MesmoTitulo(achados.back(), l))
                        break;
                }
                q.close();
            }
        }

        const Candidato* t = nullptr;
        if (achados.size() == 1) {
            t = &achados.front();
        } else {
            for (const Candidato& c : achados)
                if (MesmoTitulo(c, l)) {
                    t = &c;
                    break;
                }
        }

        if (!t) {
            l.txObservacao = TextoNaoEncontrado();
            l.tpSituacao = QStringLiteral("NE");
            PagamentoSemData(l);
        } else {
            if (l.dtVencimento.isNull())
                l.dtVencimento = t->vencimento;
            l.vlDocumento = t->documento;
            if (bradesco && l.tpOcorrencia == u"17" && l.vlRecebimento > l.vlDocumento) {
                l.vlMulta = ArredondarValor(l.vlDocumento * o.prMulta / 100.0);
                l.vlJuros = l.vlRecebimento - (l.vlDocumento + l.vlMulta);
            }
            if (o.corrigirJuros && l.vlRecebimento > l.vlDocumento && l.vlJuros.isZero())
                l.vlJuros = l.vlRecebimento - l.vlDocumento;
            l.idRecebimento = t->id;
            l.idContaDebito = t->contaDebito;
            classificar(l, t->recebimento, t->taxa, t->baixado);
            if (l.tpSituacao == u"BX")
                ++jaBaixados;
        }
        if (progresso)
            progresso(i + 1, n);
    }
    MarcarRepetidos(linhas);
    return jaBaixados;
}
