#pragma once
// O que as folhas diárias do caixa (tblCaixa) e do banco (tblBancario) fazem
// da mesma maneira: as visões do dia, a folha em edição, a reabertura de um
// título e a exclusão de uma transferência do dia, o encerramento e as peças
// do leiaute impresso do dia.
#include "report/ReportModel.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class DataPipeline;
class DataSet;
class EscritaGuardada;
class DBCurrencyEdit;
class QDialog;
class QVariant;

namespace MovimentoDiario {

// Lê de novo a visão do dia (ou a abre).
void AtualizarVisao(DataSet &visao);
// A mesma conta (duas contas vazias também são a mesma).
bool MesmaConta(const QVariant &valor, const QVariant &conta);
// Põe a folha em edição.
void EditarDia(DataSet &dia);
// A janela do dia que volta a ficar ativa relê suas listas (`reler`) e fica
// na folha em que estava (a última, ao abrir), não na primeira da conta.
// Com a folha em edição nada é relido: os totais ainda por gravar ficam.
void ReativarNoMesmoDia(DataSet &dia, const std::function<void()> &reler);
// Um dia ainda em inclusão é gravado e volta à edição (uma falha aborta).
void GravarInclusao(DataSet &dia);
// Grava a folha em edição com os totais recalculados (uma falha, já avisada
// pela conexão, tira a folha da edição).  Uma folha já gravada que continua
// com o que foi lido sai da edição sem escrita: abrir a janela não lhe dá
// carimbo novo, e quem a edita noutro computador não a encontra mudada.
void GravarTotais(DataSet &dia);

// Põe a lista compartilhada de títulos (tblRecebimentos, tblPagamentos) só no
// título de chave `id`, lido pela chave: achar uma linha do dia na lista
// inteira leria todos os títulos da firma.  Falso quando ele não está mais lá.
// Quem a troca devolve a lista como estava (ListaCompartilhada, ou a janela
// de títulos ao fechar).
bool AbrirTituloPelaChave(DataSet &titulos, const QString &chave, const QVariant &id);

// Desfaz a baixa do título da linha corrente da visão: os campos dados são
// limpos no título, só enquanto ele guarda, no banco e dentro da transação
// que o reabre, o que a lista do dia mostra (conta, data, valor, carimbo...).
// Senão nada muda (a baixa de outro usuário fica) e uma mensagem nomeia o
// título.  Falso quando a visão não tem linha.
// Como toda escrita num dia, só com a folha `dia` ainda aberta no banco.
bool ReabrirTitulo(DataSet &visao, DataSet &titulos, const QString &chave, const QStringList &campos, const DataSet &dia);
// O que a baixa de um recebimento e a de um pagamento escrevem no título;
// a reabertura limpa tudo, inclusive a data de crédito ou de débito, para
// que o título saia de todos os dias.
const QStringList &CamposBaixaRecebimento();
const QStringList &CamposBaixaPagamento();
// Acrescenta uma transferência e mostra o diálogo do dia, que a grava; o que
// ficou em edição é cancelado.  Falso quando a linha não pôde ser acrescentada.
bool IncluirTransferencia(DataSet &transferencias, const std::function<QDialog *()> &dialogo);
// Exclui a transferência da linha corrente da visão, só enquanto ela guarda,
// no banco e dentro da transação que a apaga, o que a lista do dia mostra;
// senão (ou quando um cheque nosso a paga) nada muda e uma mensagem a
// nomeia.  Falso quando a visão não tem linha.
// Só com a folha `dia` ainda aberta no banco.
bool ExcluirTransferencia(DataSet &visao, DataSet &transferencias, const DataSet &dia);
// O nome que as mensagens dão à transferência da linha corrente da visão.
QString NomeTransferencia(const DataSet &visao);
// "Encerrar Movimento": com a confirmação, o dia em aberto é fechado numa
// transação que refaz os totais (`calcular`, das linhas como estão no banco),
// fecha a folha e grava o saldo da conta; uma recusa não muda nada.
void EncerrarDia(DataSet &dia, const std::function<void()> &calcular);

// What writes into a day (a transfer, a settlement from the day's pickers)
// asks inside its own transaction, `g`'s, that the sheet `dia` (tblCaixa or
// tblBancario) is still open in the database, reading and locking its row so
// that no one closes it before the write is committed.  Closed or gone, the
// write is refused naming the day ("o movimento do dia 13/12/2026 está
// fechado") and false is returned.
bool ConferirDiaAberto(EscritaGuardada &g, const DataSet &dia);
// "o movimento do dia 13/12/2026": how messages name the sheet `dia`.
QString NomeDia(const DataSet &dia);

// Os valores negativos em vermelho, os outros em azul.
void ColorirValores(DataSet &dia, const QList<QPair<DBCurrencyEdit *, const char *>> &valores);

// ---- impressão ----
struct Coluna {
    const char *titulo, *campo;
    double x, largura;
    bool valor;
};
// O cabeçalho de página (empresa, título e data do dia lida de `pipelineDia`).
void Cabecalho(Report &r, double w, const QString &titulo, const QString &pipelineDia);
// Uma lista do dia num sub-relatório de `det`, com a soma de `campoTotal`.
void Lista(Band &det, double w, double y, const QString &pipeline, const QString &titulo,
           std::initializer_list<Coluna> colunas, const char *campoTotal, const QString &rotuloTotal);
// A linha, a data de impressão e "página N de M".
void Rodape(Report &r, double w);
// As fontes do leiaute: a folha corrente em `nomeDia` e as visões com os seus nomes.
QList<DataPipeline *> Pipelines(std::vector<std::unique_ptr<DataPipeline>> &guarda, const QString &nomeDia,
                                DataSet &dia, const QList<QPair<QString, DataSet *>> &visoes);

}  // namespace MovimentoDiario
