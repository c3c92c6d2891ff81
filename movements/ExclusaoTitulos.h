#pragma once
// Apagar um título (pagamento ou recebimento) com o que é dele, numa
// transação: a decisão de "baixado", "cancelado", "ligado a cheque" e "mudou
// desde a lista" é tomada sobre a linha como o banco a tem, lida e travada
// dentro da transação, nunca sobre a lista da tela.  O que guarda dinheiro
// (a taxa do cartão já paga) nunca vai junto com o dono.
#include "ui/Dialogs.h"
#include <QString>
#include <QVariant>
#include <QVariantList>

class Connection;

// O título como a lista o mostrou: a chave e o carimbo lidos.
struct TituloLido {
    QVariant chave;
    QVariant carimbo; // DT_ATUALIZACAO
    // falso para um número digitado, sem linha lida antes
    bool conferirCarimbo = true;
};

struct RegrasExclusao {
    // só os títulos lançados pelo próprio sistema (origem "ORV")
    bool somenteOrigemOrv = false;
    QString textoOrigem, textoBaixado, textoCancelado;
    // a caixa das recusas, a da janela
    DialogKind tipo = DialogKind::Information;
};

// Apaga o pagamento, o seu rateio, e solta os cheques de clientes que o
// pagaram.  Recusado (com a mensagem, nada muda) quando o pagamento, no
// banco, já não existe ou mudou desde a leitura, é de outra origem, está
// baixado, cancelado ou ligado a um cheque, e quando reabriria o recebimento
// de um cheque de cliente já recebido sem que o usuário possa alterar
// recebimentos baixados.  Verdadeiro quando apagou.
bool ApagarPagamento(Connection &c, const TituloLido &lido, const RegrasExclusao &regras);

// Apaga o recebimento, o seu rateio e a taxa do cartão em aberto.  Recusado
// como o pagamento, e também quando a taxa do cartão ligada a ele está paga.
bool ApagarRecebimento(Connection &c, const TituloLido &lido, const RegrasExclusao &regras);

// Os pagamentos ligados aos recebimentos de `recebimentos` (o texto de um
// SELECT que dá chaves de ORV_RECEBIMENTOS, com os seus valores) que guardam
// dinheiro: baixados ou pagos com cheque.  O texto que nomeia o primeiro
// ("o pagamento 12 (Taxa ...)"), vazio quando não há nenhum; falso quando a
// leitura falhou.
bool PagamentoLigadoPago(Connection &c, const QString &recebimentos, const QVariantList &valores, QString &nome);
// A condição (de um DELETE de ORV_PAGAMENTOS) dos pagamentos ligados que
// vão com o dono: os que não guardam dinheiro.
QString CondicaoLigadoAberto();

// A linha mudou ou sumiu desde que foi lida (por outro usuário): a mensagem
// da atualização simultânea, pelo tratador de erros da conexão (log e aviso).
void InformarAlteradoPorOutro(Connection &c, const QString &tabela);
