#include "ExclusaoTitulos.h"
#include "Direitos.h"
#include "EscritaGuardada.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "ui/Dialogs.h"

namespace {

// A linha do título como o banco a tem agora, travada até o fim da
// transação: ninguém a muda nem a apaga entre a decisão e a exclusão.
struct LinhaTitulo {
    bool existe = false;
    QString situacao, origem;
    QVariant cheque;    // pagamentos: o cheque que o pagou
    QVariant pagamento; // recebimentos: o pagamento que este cheque de cliente pagou
    QVariant carimbo;
};

QString nomeTitulo(bool pagamento, const QVariant &chave)
{
    return (pagamento ? QStringLiteral("o pagamento ") : QStringLiteral("o recebimento ")) + chave.toString();
}

// Falso quando a leitura falhou (o escopo guarda o motivo).
bool lerTravado(EscritaGuardada &g, bool pagamento, const QVariant &chave, LinhaTitulo &linha)
{
    const QString sql =
        pagamento ? QStringLiteral("SELECT TP_SITUACAO, TP_LANCAMENTO, ID_CHEQUE, DT_ATUALIZACAO FROM ORV_PAGAMENTOS "
                                   "WHERE ID_PAGAMENTO = ? WITH LOCK")
                  : QStringLiteral("SELECT TP_SITUACAO, TP_LANCAMENTO, ID_PAGAMENTO, DT_ATUALIZACAO FROM ORV_RECEBIMENTOS "
                                   "WHERE ID_RECEBIMENTO = ? WITH LOCK");
    const auto lida = g.Ler(sql, {chave}, nomeTitulo(pagamento, chave));
    if (!g.Ativa()) return false;
    linha = LinhaTitulo();
    if (!lida) return true;
    linha.existe = true;
    linha.situacao = lida->at(0).toString().trimmed();
    linha.origem = lida->at(1).toString().trimmed();
    (pagamento ? linha.cheque : linha.pagamento) = lida->at(2).isNull() ? QVariant() : lida->at(2);
    linha.carimbo = lida->at(3);
    return true;
}

// A recusa, pela linha do banco; vazia quando o título pode ser apagado.
// `alterado` diz que a recusa é a da atualização simultânea.
QString recusa(const LinhaTitulo &linha, const TituloLido &lido, const RegrasExclusao &regras, const QString &ligado,
               bool &alterado)
{
    alterado = false;
    if (!linha.existe) {
        alterado = true;
        return {};
    }
    if (regras.somenteOrigemOrv && linha.origem != QLatin1String("ORV")) return regras.textoOrigem;
    if (linha.situacao == QLatin1String("B")) return regras.textoBaixado;
    if (linha.situacao == QLatin1String("X")) return regras.textoCancelado;
    if (!ligado.isEmpty()) return ligado;
    if (lido.conferirCarimbo && !EscritaGuardada::MesmoValor(linha.carimbo, lido.carimbo)) alterado = true;
    return {};
}

bool recusar(Connection &c, const RegrasExclusao &regras, const QString &texto, bool alterado, const QString &tabela)
{
    if (alterado) InformarAlteradoPorOutro(c, tabela);
    else Dialogs::message(regras.tipo, texto, DialogButton::Ok);
    return false;
}

} // namespace

void InformarAlteradoPorOutro(Connection &c, const QString &tabela)
{
    c.reportError(concurrentChangeError(tabela));
}

QString CondicaoLigadoAberto()
{
    return QStringLiteral("TP_SITUACAO IS DISTINCT FROM 'B' AND ID_CHEQUE IS NULL");
}

bool PagamentoLigadoPago(Connection &c, const QString &recebimentos, const QVariantList &valores, QString &nome)
{
    nome.clear();
    Query q(c);
    if (!q.exec(QStringLiteral("SELECT ID_PAGAMENTO, TX_DESCRICAO, VL_DOCUMENTO FROM ORV_PAGAMENTOS "
                               "WHERE ID_RECEBIMENTO IN (%1) AND NOT (%2) ORDER BY ID_PAGAMENTO")
                    .arg(recebimentos, CondicaoLigadoAberto()),
                valores))
        return false;
    if (!q.next()) return true;
    const QString descricao = q.value(1).toString().trimmed();
    nome = QStringLiteral("o pagamento %1").arg(q.value(0).toString());
    if (!descricao.isEmpty()) nome += QStringLiteral(" (%1)").arg(descricao);
    return true;
}

bool ApagarPagamento(Connection &c, const TituloLido &lido, const RegrasExclusao &regras)
{
    EscritaGuardada g(c);
    LinhaTitulo linha;
    if (!lerTravado(g, true, lido.chave, linha)) return false;
    QString ligado;
    if (linha.existe && !linha.cheque.isNull()) {
        const auto numero = g.Ler(QStringLiteral("SELECT CD_CHEQUE FROM ORV_CHEQUES WHERE ID_CHEQUE = ?"), {linha.cheque},
                                  QStringLiteral("o cheque ") + linha.cheque.toString());
        if (!g.Ativa()) return false;
        ligado = QStringLiteral("Este pagamento está ligado ao cheque %1 e não pode ser apagado")
                     .arg(numero && !numero->at(0).isNull() ? numero->at(0).toString().trimmed() : linha.cheque.toString());
    }
    bool alterado = false;
    const QString texto = recusa(linha, lido, regras, ligado, alterado);
    if (!texto.isEmpty() || alterado) return recusar(c, regras, texto, alterado, QStringLiteral("ORV_PAGAMENTOS"));
    // o rateio e os cheques de clientes que o pagaram vão com ele
    const QString nome = nomeTitulo(true, lido.chave);
    // soltar um cheque de cliente recebido reabre esse recebimento
    const auto chequeRecebido =
        g.Ler(QStringLiteral("SELECT FIRST 1 ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_PAGAMENTO = ? "
                             "AND (DT_RECEBIMENTO IS NOT NULL OR TP_SITUACAO = 'B')"),
              {lido.chave}, nome);
    if (!g.Ativa()) return false;
    if (chequeRecebido && !Direitos::Tem(Direitos::Acao::AlterarRecebimentoBaixado)) {
        g.Desfazer();
        return Direitos::Permitir(Direitos::Acao::AlterarRecebimentoBaixado);
    }
    g.Executar(QStringLiteral("DELETE FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO = ?"), {lido.chave}, nome, -1);
    g.Executar(QStringLiteral("UPDATE ORV_RECEBIMENTOS SET ID_PAGAMENTO = NULL, DT_RECEBIMENTO = NULL, "
                              "VL_RECEBIMENTO = NULL, ID_CONTA_CREDITO = NULL, ID_FORMA_CREDITO = NULL, "
                              "TP_SITUACAO = CASE WHEN TP_SITUACAO = 'B' THEN 'A' ELSE TP_SITUACAO END "
                              "WHERE ID_PAGAMENTO = ?"),
               {lido.chave}, nome, -1);
    g.Executar(QStringLiteral("DELETE FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = ?"), {lido.chave}, nome);
    return g.Confirmar();
}

bool ApagarRecebimento(Connection &c, const TituloLido &lido, const RegrasExclusao &regras)
{
    EscritaGuardada g(c);
    LinhaTitulo linha;
    if (!lerTravado(g, false, lido.chave, linha)) return false;
    QString ligado;
    if (linha.existe && !linha.pagamento.isNull())
        ligado = QStringLiteral("Este recebimento pagou o pagamento %1 e não pode ser apagado")
                     .arg(linha.pagamento.toString());
    bool alterado = false;
    QString texto = recusa(linha, lido, regras, ligado, alterado);
    if (!texto.isEmpty() || alterado) return recusar(c, regras, texto, alterado, QStringLiteral("ORV_RECEBIMENTOS"));
    // a taxa do cartão em aberto vai com ele; a já paga fica, e o recebimento também
    const QString nome = nomeTitulo(false, lido.chave);
    if (!g.Executar(QStringLiteral("DELETE FROM ORV_PAGAMENTOS WHERE ID_RECEBIMENTO = ? AND ") + CondicaoLigadoAberto(),
                    {lido.chave}, nome, -1))
        return false;
    QString pago;
    if (!PagamentoLigadoPago(c, QStringLiteral("?"), {lido.chave}, pago)) return false;
    if (!pago.isEmpty()) {
        return recusar(c, regras, QStringLiteral("Este recebimento não pode ser apagado: %1, ligado a ele, já foi pago.")
                                      .arg(pago), false, {});
    }
    g.Executar(QStringLiteral("DELETE FROM ORV_RECEBIMENTOS_CUSTOS WHERE ID_RECEBIMENTO = ?"), {lido.chave}, nome, -1);
    g.Executar(QStringLiteral("DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?"), {lido.chave}, nome);
    return g.Confirmar();
}
