#pragma once
// Geração de parcelas de um título, sem janela: o botão "Parcelas" das telas
// de contas a pagar e a receber (PrepararParcelas), o lançamento que apaga e
// refaz as parcelas do lançamento (LancarParcelas, usado por
// TmovPagamentosParcelas e TmovRecebimentosParcelas) e a numeração do
// documento de um recebimento pelo contador da conta (NumerarDocumento).
//
// Um lançamento: os títulos de uma tabela com o mesmo ID_LANCAMENTO e
// TP_LANCAMENTO; NR_PARCELA é o número da parcela e NR_PARCELAS o total.
// Trabalha sobre os DataSets compartilhados dtmOrvanel->tblPagamentos e
// tblRecebimentos, cujas regras dão a cada parcela sua chave e carimbos.
#include "Baixa.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class Connection;
class DataSet;
class TdtmOrvanel;

enum class TipoVencimento {
    TodoDia,         // "Todo dia": o mesmo dia a cada mês (o último dia do mês quando falta)
    ACada,           // "A cada": a cada tantos dias
    MesmoVencimento  // "Mesmo Vencimento" (só recebimentos): todas no primeiro vencimento
};

// O que a janela de parcelas informa, como foi digitado.
struct PedidoParcelas {
    QString totalParcelas;        // "Total de Parcelas" / "N de Parcelas"
    QDate primeiroVencimento;     // "Primeiro Vencimento" (inválida: vazio)
    TipoVencimento vencimento = TipoVencimento::TodoDia;
    QString intervaloDias;        // o campo de "A cada" (lido só nesse tipo)
    bool sequenciaAutomatica = false; // " Seqüência ": "Automática" (só pagamentos)
};

// O botão "Parcelas" da tela de títulos, sobre o título corrente de
// tblPagamentos ou tblRecebimentos:
// 1. NR_PARCELAS (o "Qtd.Parc" do título) até 1: "A quantidade de parcelas
//    informada deve ser maior ou igual a 2"; pagamentos também recusam, com
//    caixa de erro, documento zero, negativo ou sem vencimento ("Não é
//    possível gerar parcelas de um PAGAMENTO SEM VALOR." etc.).  A recusa não
//    muda o título, devolve false e põe em *campoFoco o campo a focar.
// 2. NR_PARCELA zero vira 1; a edição pendente é gravada.
// 3. Título sem lançamento: ID_LANCAMENTO := sua chave, TP_LANCAMENTO := "ORV".
// 4. O DataSet passa a listar o lançamento (ordem de parcela), com parâmetros
//    :ID_LANCAMENTO e :TP_LANCAMENTO, e fica no título.  Quem trocar depois o
//    SQL do DataSet deve chamar clearParams().
// Depois disso a tela abre TmovPagamentosParcelas / TmovRecebimentosParcelas.
bool PrepararParcelas(TdtmOrvanel &modulo, TipoTitulo tipo, QString *campoFoco = nullptr);

// Apaga e refaz as parcelas do lançamento do título corrente ("&Lançar
// Parcelas" / "&Lançar").  Tudo é lido e conferido antes de apagar:
// - total que não é número inteiro: "'<texto>' não é um valor inteiro
//   válido." (o mesmo para o intervalo de "A cada");
// - total menor que 2: "A quantidade de parcelas informada deve ser maior ou
//   igual a 2"; menor que o número da parcela corrente: "O total de parcelas
//   não pode ser menor que o número desta parcela (<n>).";
// - sem primeiro vencimento: "Informe o PRIMEIRO VENCIMENTO.";
// - intervalo até zero: "O intervalo entre os vencimentos deve ser maior que
//   zero.";
// - lançamento com título baixado: "Este lançamento possui parcelas BAIXADAS e
//   não pode ser parcelado novamente." (conferido de novo dentro da
//   transação, onde só parcelas em aberto são apagadas);
// - pagamento com cheque de cliente vinculado: "Este lançamento está pago com
//   o cheque <número> de <emitente> e não pode ser parcelado novamente.";
// - recebimento com parcela que o banco conhece (ParcelasPresas): "Este
//   lançamento não pode ser parcelado novamente: a parcela <n> (<documento>)
//   já foi enviada ao banco.";
// - cada parcela que a tela mostra é apagada só enquanto guarda, lida e
//   travada dentro da transação, o que a tela leu; mudada, apagada ou
//   acrescentada por outro usuário: "As parcelas não foram lançadas: a
//   parcela <n> (documento <d>) foi alterada por outro usuário. Nada foi
//   alterado.".
// Depois, numa transação: o rateio de custo das parcelas antigas (pagamentos)
// ou seus pagamentos de taxa de cartão (recebimentos) são apagados com elas;
// cada parcela nova de pagamento recebe o rateio do título nas mesmas
// proporções (a sobra do arredondamento na última linha); os títulos do
// lançamento (e o próprio título) são apagados e as parcelas p0..N são
// criadas, cada uma com o valor inteiro do
// documento, as colunas copiadas do título, o vencimento e o documento:
// - pagamentos: a parcela c = k - p0 vence no primeiro vencimento + c meses
//   (ou c x intervalo); CD_CREDITO vazio conta como "00001"; "Nenhuma" repete
//   o número; "Automática" soma c ao número (texto que não é número conta
//   zero), em "00000";
// - recebimentos: a parcela k vence no primeiro vencimento + (k - 1) meses (ou
//   intervalos), ou no próprio ("Mesmo Vencimento"); o documento vem de
//   NumerarDocumento.
// Qualquer recusa do banco desfaz tudo (o lançamento fica como estava).  No
// fim o DataSet é lido de novo e fica na primeira parcela criada.
bool LancarParcelas(TdtmOrvanel &modulo, TipoTitulo tipo, const PedidoParcelas &pedido);

// O número do documento de um recebimento (CD_CREDITO vazio) pelo contador da
// conta que recebe (ID_CONTA_CREDITO): conta bancária de numeração automática
// (TP_DOCUMENTO "A") cuja forma de recebimento é a do título (ID_FORMA_CREDITO)
// -> CD_DOCUMENTO + 1 em "00000" e VL_BOLETO_TAXA := VL_COBRANCA da conta;
// conta de caixa de numeração automática -> o mesmo, sem tarifa.  O contador
// é tirado num só comando, em transação própria, como as chaves.  Devolve
// true quando numerou; false quando não há o que numerar ou o banco recusou
// (a mensagem já foi mostrada).
bool NumerarDocumento(TdtmOrvanel &modulo, DataSet &titulo);

// The next document number of a bank or cash account of automatic numbering
// (`tabela` "ORV_CONTASBANCARIAS" with `chave` "ID_CONTABANCARIA", or
// "ORV_CONTASCAIXA" with "ID_CONTACAIXA"): CD_DOCUMENTO + 1 in "00000",
// drawn in one statement in a short transaction of its own, like the keys.
// Empty when the account does not number automatically or the database
// refused (the message was shown).
QString ProximoDocumentoConta(TdtmOrvanel &modulo, const char *tabela, const char *chave, const QVariant &idConta);

// Cálculos das parcelas, sem banco.
// O vencimento da parcela `k` de uma série que começa na parcela `p0`.
QDate VencimentoParcela(TipoTitulo tipo, TipoVencimento vencimento, const QDate &primeiro, int intervaloDias, int p0,
                        int k);
// O documento de um pagamento na parcela c = k - p0.
QString DocumentoParcela(const QString &documento, bool automatica, int c);

// An instalment received (or with a receipt written on it) or one the bank
// knows (sent in a remittance, its boleto answered by a return): a rebuild
// never deletes it nor makes it again.  A condition on ORV_RECEBIMENTOS.
const QString &CondicaoParcelaPresa();

// Why the receivable instalments that `onde` (a condition on
// ORV_RECEBIMENTOS with `valores`) selects may not be deleted and made again:
// one received gives the settled-instalments message; those the bank knows
// are named after `recusa` ("<recusa>: a parcela 2 (00012) já foi enviada ao
// banco.").  Empty when they may; nothing when the database could not be read.
// Asked of the table, inside the caller's transaction when there is one.
std::optional<QString> ParcelasPresas(Connection &c, const QString &onde, const QVariantList &valores,
                                      const QString &recusa);

// "a parcela 2 (documento 00012)", as refusals name an instalment.
QString NomeParcela(const QVariant &numero, const QVariant &documento);
