#include "ProcessamentoRetorno.h"

#include "ConciliacaoRetorno.h"
#include "core/dtmOrvanel.h"
#include "db/Connection.h"
#include "db/DataSet.h"

QString ContagemProcessamento::texto() const
{
    return QStringLiteral("Fim do Processamento - Baixas: %1 - Registros: %2 - Rejeições: %3 - Ignorados: %4")
        .arg(baixas)
        .arg(registros)
        .arg(rejeicoes)
        .arg(ignorados);
}

namespace {

QVariant data(const QDate& d) { return d.isNull() ? QVariant() : QVariant(d); }

}  // namespace

bool ProcessamentoRetorno::MudouDesdeALeitura(LinhaRetorno& l, DataSet& titulo, const QSet<int>& baixadosAqui)
{
    if (titulo.isEmpty()) {
        l.tpSituacao = QStringLiteral("NE");
        l.txObservacao = TextoExcluido();
        return true;
    }
    if (titulo.fieldByName("TP_SITUACAO").asString() == u"X") {
        l.tpSituacao = QStringLiteral("ER");
        l.txObservacao = TextoCancelado();
        return true;
    }
    // baixado por outra pessoa: um pagamento lido com o título em aberto (a
    // linha não é "BX"), e não foi este processamento que o baixou.  Uma
    // confirmação ou rejeição sem pagamento ainda marca um título baixado.
    const Field& recebido = titulo.fieldByName("DT_RECEBIMENTO");
    const bool baixado = titulo.fieldByName("TP_SITUACAO").asString() == u"B" || !recebido.isNull();
    if (baixado && l.vlRecebimento > Currency() && l.tpSituacao != u"BX" && !baixadosAqui.contains(l.idRecebimento)) {
        l.tpSituacao = QStringLiteral("BX");
        l.txObservacao = TextoBaixadoDepois(recebido.isNull() ? QDate() : recebido.asDate());
        return true;
    }
    return false;
}

QString ProcessamentoRetorno::TextoBaixadoDepois(const QDate& recebimento)
{
    return recebimento.isNull() ? QStringLiteral("BAIXADO APÓS A LEITURA - NÃO GRAVADO")
                                : QStringLiteral("BAIXADO EM %1 APÓS A LEITURA")
                                      .arg(recebimento.toString(QStringLiteral("dd/MM/yyyy")));
}

bool ProcessamentoRetorno::processar(QList<LinhaRetorno>& linhas, int idContaCredito, ContagemProcessamento& cont)
{
    // Cada título é relido num conjunto próprio, com as regras dos
    // recebimentos e só as colunas que a baixa e essas regras leem e gravam
    // (sem os campos calculados e de consulta da lista): a escrita guardada
    // compara o que sempre comparou, as colunas que grava e o carimbo.  A
    // mesma leitura diz se há um pagamento vinculado ao título; ela é feita
    // dentro da transação, logo antes da escrita.
    static const QString sql = [] {
        QStringList colunas = TdtmOrvanel::ColunasBaixaRecebimento();
        colunas << QStringLiteral("TP_OCORRENCIA") << QStringLiteral("DT_OCORRENCIA") << QStringLiteral("CD_REGISTRO");
        colunas << TdtmOrvanel::ColunaPagamentoVinculado();
        return QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = :ID_RECEBIMENTO")
            .arg(colunas.join(QStringLiteral(", ")));
    }();
    Connection& c = m_dtm.conexao();
    DataSet r(&c);
    r.setObjectName(QStringLiteral("tblRecebimentoRetorno"));
    r.setUpdateTable(QStringLiteral("ORV_RECEBIMENTOS"));
    r.setSql(sql);
    r.setAtMostOneRow(true);   // lido pela chave
    m_dtm.AplicarRegrasRecebimentos(r, true);
    // uma baixa vinda do banco nunca abre um título restante
    m_dtm.BaixaParcial = QStringLiteral("N");

    // (a name written here is found without making a string of it)
    auto campo = [&r](const char* nome) -> Field& { return r.fieldByName(nome); };
    const int n = int(linhas.size());

    // o arquivo inteiro numa transação: uma escrita recusada desfaz todas, e
    // as linhas e a contagem voltam como estavam
    const QList<LinhaRetorno> linhasAntes = linhas;
    const ContagemProcessamento contagemAntes = cont;
    const bool propria = !c.inTransaction();
    if (propria && !c.beginTransaction())
        return false;
    QSet<int> baixadosAqui;   // títulos que este processamento baixou
    auto aplicar = [&]() -> bool {
        for (int i = 0; i < n; ++i) {
            LinhaRetorno& l = linhas[i];
            if (progresso)
                progresso(i + 1, n);
            // um pagamento sem data nunca baixa
            if (l.tpSituacao == u"ER" || ConciliacaoRetorno::PagamentoSemData(l)) {
                ++cont.ignorados;
                continue;
            }
            if (l.idRecebimento <= 0)
                continue;
            r.close();
            r.setParam(QStringLiteral("ID_RECEBIMENTO"), l.idRecebimento);
            if (!r.open())
                return false;
            // o título como está agora, dentro da transação: apagado,
            // cancelado ou baixado por outro depois da leitura não é tocado
            if (MudouDesdeALeitura(l, r, baixadosAqui)) {
                ++cont.ignorados;
                continue;
            }

            if (l.tpOcorrencia == u"02" || l.tpOcorrencia == u"03") {
                if (!r.edit())
                    return false;
                campo("TP_OCORRENCIA").setAsString(l.tpOcorrencia);
                campo("DT_OCORRENCIA").setValue(data(l.dtOcorrencia));
                if (l.tpOcorrencia == u"02")
                    campo("CD_REGISTRO").setAsString(l.cdRegistro);
                if (!r.post())
                    return false;
                l.tpSituacao = QStringLiteral("PR");
                ++(l.tpOcorrencia == u"02" ? cont.registros : cont.rejeicoes);
            }

            if (l.vlRecebimento > Currency() && l.tpSituacao != u"BX") {
                if (campo("TP_SITUACAO").asString() == u"B" || !campo("DT_RECEBIMENTO").isNull()) {
                    // baixado por outra linha ou por outra pessoa depois da leitura
                    l.tpSituacao = QStringLiteral("BX");
                    l.txObservacao = campo("DT_RECEBIMENTO").isNull()
                                         ? QStringLiteral("BAIXADO")
                                         : QStringLiteral("BAIXADO EM ")
                                               + campo("DT_RECEBIMENTO").asDate().toString(QStringLiteral("dd/MM/yyyy"));
                    continue;
                }
                // um pagamento que não baixa o título não fica nele: o título
                // segue sem data e sem valor recebido, para ser impresso,
                // enviado e baixado por um pagamento seguinte.  A regra da
                // situação é perguntada antes de gravar, e nada é escrito.
                if (!r.edit())
                    return false;
                campo("ID_CONTA_CREDITO").setAsInteger(idContaCredito);
                campo("DT_CREDITO").setValue(data(l.dtCredito));
                campo("DT_RECEBIMENTO").setValue(data(l.dtRecebimento));
                campo("VL_RECEBIMENTO").setAsCurrency(l.vlRecebimento);
                campo("VL_DESCONTO").setAsCurrency(l.vlDesconto);
                campo("VL_MULTA").setAsCurrency(l.vlMulta);
                campo("VL_JUROS").setAsCurrency(l.vlJuros);
                campo("TP_SITUACAO").setAsString(QStringLiteral("B"));
                campo("TP_OCORRENCIA").setAsString(QString());
                campo("DT_OCORRENCIA").setValue(QVariant());
                if (!TdtmOrvanel::RecebimentoQuitado(r)) {
                    const Currency devido = TdtmOrvanel::DevidoRecebimento(r);
                    r.cancel();
                    l.tpSituacao = QStringLiteral("PR");
                    l.txObservacao = l.vlRecebimento < devido
                                         ? QStringLiteral("RECEBIDO MENOS QUE O DEVIDO - EM ABERTO")
                                         : QStringLiteral("RECEBIDO MAIS QUE O DEVIDO - EM ABERTO");
                    continue;
                }
                // a tarifa do banco fica na linha (VL_TARIFA), no relatório e
                // nos totais; a taxa do título é a parte do pagador com que
                // ele foi emitido, e o retorno nunca a muda
                if (!r.post())
                    return false;
                baixadosAqui.insert(l.idRecebimento);
                l.tpSituacao = QStringLiteral("BX");
                l.baixou = true;
                ++cont.baixas;
            }
        }
        return true;
    };
    if (aplicar() && (!propria || c.commit()))
        return true;
    if (r.isEditing())
        r.cancel();
    if (propria)
        c.rollback();
    linhas = linhasAntes;
    cont = contagemAntes;
    return false;
}
