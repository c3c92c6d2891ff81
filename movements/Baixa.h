#pragma once
// Baixa de um título (pagamento ou recebimento): a proposta de multa, juros,
// desconto e valor pago (CalcularEncargos), as verificações de "Confirmar" e o
// diálogo de confirmação que concilia o valor pago com o valor do documento.
//
// São duas peças, sem janela, para que as telas de contas a pagar e a
// receber, o movimento de caixa, o movimento bancário e o talão de cheques
// usem o mesmo código:
//
// - A calculadora (ValoresBaixa, CalcularEncargos(ValoresBaixa&...), Liquido):
//   só aritmética em Currency, sem banco e sem perguntas.
// - O condutor (TBaixaTitulo): lê e escreve os campos do título corrente de um
//   DataSet em edição (tblPagamentos, tblRecebimentos ou uma visão com as
//   mesmas colunas) e faz as perguntas e mensagens através de Dialogs.
//
// Uso numa tela de títulos:
//
//   TBaixaTitulo baixa(*dtmOrvanel, dtmOrvanel->tblPagamentos, TipoTitulo::Pagamento);
//   // "Baixa na Data Atual", "Baixa no Vencimento", saída de "Valor Documento":
//   baixa.CalcularEncargos();
//   // "Confirmar" (antes de o navegador gravar):
//   if (!baixa.Confirmar()) {
//       if (!baixa.CampoFoco().isEmpty()) edtValorPago->setFocus();
//       Abort();                      // a edição continua aberta
//   }
//   // ... os passos finais da tela; o navegador grava o título.
//
// Quando o usuário lança a diferença em outro título, Confirmar() deixa
// dtmOrvanel->BaixaParcial = "S" e ValorRestante com o que falta; a regra de
// gravação de tblPagamentos/tblRecebimentos cria o título restante, vencendo
// na data da baixa.  Quem grava por outro DataSet que não tenha essas regras
// precisa criar o restante por conta própria (ou gravar por aqueles dois).
#include "Encargos.h"
#include "money/Currency.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class DataSet;
class ErrosAnotados;
class TdtmOrvanel;

// A received amount above what is due is taken only when the user says so,
// told both amounts ("O valor recebido (150,00) é maior do que o valor devido
// (100,00). Confirma a baixa?").
bool ConfirmarAcimaDoDevido(Currency recebido, Currency devido);

// A calculadora (ValoresBaixa, CalcularEncargos, Liquido) está em Encargos.h.

// Um padrão (a forma da condição, a forma de caixa da configuração) vai para
// a caixa do título só quando tem valor e a caixa está vazia: o que o usuário
// escolheu nunca é trocado por outro valor nem apagado.  Verdadeiro quando
// copiou.
class Field;
bool CopiarPadrao(Field &destino, const QVariant &padrao);

class TBaixaTitulo {
public:
    // `titulo`: o DataSet cujo registro corrente é o título (em edição para
    // CalcularEncargos e Confirmar gravarem nele); `modulo`: o dtmOrvanel que
    // recebe BaixaParcial e ValorRestante.
    TBaixaTitulo(TdtmOrvanel &modulo, DataSet &titulo, TipoTitulo tipo);

    // Lê o título corrente, propõe os encargos que ele guarda (Encargos.h) e
    // escreve só os campos que a proposta define.  Põe o registro em edição
    // quando não está.
    void CalcularEncargos();

    // As verificações de "Confirmar", na ordem; a primeira que falha mostra
    // sua mensagem e devolve false.
    //   Pagamentos (caixa de erro): documento zero "Não é possível confirmar
    //   um PAGAMENTO SEM VALOR.", negativo "... PAGAMENTO NEGATIVO.", valor
    //   pago negativo "... uma BAIXA NEGATIVA.", sem vencimento "... PAGAMENTO
    //   SEM DATA DE VENCIMENTO.", valor pago sem conta "Você deve selecionar
    //   uma CONTA para o débito deste pagamento.".
    //   Recebimentos (mensagem simples nas três primeiras, erro na última):
    //   "Não é possível confirmar um RECEBIMENTO SEM VALOR", "... RECEBIMENTO
    //   NEGATIVO.", "... uma BAIXA NEGATIVA", "Você deve selecionar uma CONTA
    //   para o crédito deste recebimento.".
    bool VerificarConfirmacao();

    // O diálogo de confirmação (só com valor pago maior que zero).  Cada "Sim"
    // lança só a diferença ainda não explicada: como juros (somados aos
    // juros), como desconto (somado ao desconto) ou em outro título
    // (BaixaParcial "S", ValorRestante := documento - líquido, documento :=
    // líquido).  Uma recusa mostra "Corrija o valor do PAGAMENTO." (ou do
    // RECEBIMENTO), devolve os campos ao que eram no início, põe BaixaParcial
    // em "N" e devolve false; CampoFoco() diz então o campo do valor pago.
    bool DialogoConfirmacao();

    // VerificarConfirmacao() e depois DialogoConfirmacao().
    bool Confirmar();

    // Depois de uma recusa do diálogo: o campo que deve receber o foco
    // ("VL_PAGAMENTO" ou "VL_RECEBIMENTO"); vazio nos outros casos.
    QString CampoFoco() const { return m_campoFoco; }

    // Os valores do título corrente, como a calculadora os recebe.
    ValoresBaixa Ler() const;

private:
    TdtmOrvanel &m_modulo;
    DataSet &m_titulo;
    TipoTitulo m_tipo;
    QString m_campoFoco;
};

// Baixa em lote sobre uma lista lida antes: o título corrente é lido de novo
// no banco logo antes de ser baixado.  Um título que outro usuário excluiu,
// alterou (qualquer coluna) ou baixou desde a leitura da lista não é baixado:
// fica como o outro usuário o deixou e entra na relação mostrada no fim.
class TitulosPulados {
public:
    // `campoNumero`: a coluna que identifica o título para o usuário
    // ("CD_CREDITO" dos pagamentos, "CD_DEBITO" dos recebimentos); vazia,
    // vale a chave.
    TitulosPulados(const char *campoChave, const char *campoNumero);

    // Lê de novo o título corrente (em navegação).  Devolve true quando ele
    // está como a lista o leu e `aberto` o aceita; senão guarda o número e o
    // motivo e devolve false.
    bool Conferir(DataSet &t, bool (*aberto)(DataSet &));

    // A title whose settlement the database refused (in use by another
    // user, changed while it was written), by itself: the batch goes on with
    // the others, and the title is listed at the end with why.  Nothing is
    // kept when the refusal was not one after which the program goes on (a
    // lost connection, an error that ends the program: the handler told it);
    // false then, and the batch stops.
    bool Recusado(DataSet &t, const char *campoPessoa, const ErrosAnotados &erros);

    bool Vazio() const { return m_linhas.isEmpty() && m_recusados.isEmpty(); }
    QStringList Linhas() const { return m_linhas; }
    // "Os títulos abaixo não foram baixados: ..." (nada quando não há); the
    // refused ones after the stale ones, each with its reason.
    void Mostrar() const;

private:
    QString m_chave, m_numero;
    QStringList m_linhas, m_recusados;
};

// How a batch names a title in its messages: "o título D2 (CLIENTE A)", its
// number (its key when it has none) and the client or payee of `campoPessoa`.
QString NomeTituloLote(DataSet &t, const char *campoNumero, const char *campoPessoa);

// A batch settled as one unit met a refusal of the database at `titulo`
// (NomeTituloLote) and was undone whole: when the refusal is one after which
// the program goes on, one message names the title and why ("Nenhum título
// foi baixado: o título D2 (CLIENTE A) está em uso por outro usuário. Todos
// continuam em aberto.").  A lost connection or an error that ends the
// program was told by the handler.
void TituloRecusadoNoLote(const QString &titulo, const ErrosAnotados &erros);
