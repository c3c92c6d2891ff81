#pragma once
// Plano de Contas: a lista do plano (dtmOrvanel.tblPlanoContas) com as
// seleções, a procura, a impressão e as ferramentas (verificar as contas de
// cadastros, importar, exportar, apagar e reeditar o plano).  Incluir e
// modificar abrem o editor TcadPlanoContasEditar.
//
// A janela põe de volta ao fechar o SQL e o filtro que encontrou no plano.
// As ferramentas que gravam várias linhas rodam numa transação só: uma
// recusa do banco desfaz o passo inteiro e encerra a ferramenta.
#include "db/MemTable.h"
#include "mstLista.h"

class IncrementalSearch;
class QAction;
class QMenuBar;

class TcadPlanoContas : public TmstLista {
    Q_OBJECT
public:
    explicit TcadPlanoContas(QWidget *parent = nullptr);
    ~TcadPlanoContas() override;

    QMenuBar *mnuPrincipal;
    QAction *mnuSelecionarAtivos, *mnuSelecionarInativos, *mnuSelecionarContabeis, *mnuSelecionarNaoContabeis,
        *mnuSelecionarSemCodigo;
    QAction *mnuSelecionarGrupoAtivo, *mnuSelecionarGrupoPassivo, *mnuSelecionarGrupoReceitas,
        *mnuSelecionarGrupoDespesas, *mnuSelecionarGrupoTodos;
    QAction *PlanodeContas1, *VerificarFornecedores1, *CarregarPlanodeContas1, *ExportarPlanodeContas1,
        *LimparPlanodeContas1, *ReeditarPlanodeContas1;
    IncrementalSearch *edtProcurarCodigo, *edtProcurarClassificacao, *edtProcurarTitulo;

    // Tabela do texto do plano: CD_CLASSIFICACAO, TP_CONTA, TX_TITULO,
    // CD_PLANOCONTA, TP_SITUACAO.
    MemTable txtPlanoContas;

    void mnuSelecionarAtivosClick();
    void mnuSelecionarInativosClick();
    void mnuSelecionarContabeisClick();
    void mnuSelecionarNaoContabeisClick();
    void mnuSelecionarSemCodigoClick();
    void mnuSelecionarGrupoAtivoClick();
    void mnuSelecionarGrupoPassivoClick();
    void mnuSelecionarGrupoReceitasClick();
    void mnuSelecionarGrupoDespesasClick();
    void mnuSelecionarGrupoTodosClick();

    void PlanodeContas1Click();
    void VerificarFornecedores1Click();
    void CarregarPlanodeContas1Click();
    void ExportarPlanodeContas1Click();
    void LimparPlanodeContas1Click();
    void ReeditarPlanodeContas1Click();

protected:
    bool FormCloseQuery() override;
    void FormClose() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnApagarClick() override;

private:
    void Selecionar(QAction *item, const QString &sql);
    // Abre o editor sobre a linha em edição.
    void AbrirEditor();
    // Faz `passo` numa transação; uma falha desfaz tudo e relê o plano.
    bool EmTransacao(const std::function<bool()> &passo);
    // As chaves das linhas listadas que `incluir` aceita (sem mover o plano).
    QList<QVariant> LinhasListadas(const std::function<bool(int linha)> &incluir);

    QString m_sqlOriginal;
    QString m_filtroOriginal;
    bool m_filtradoOriginal = false;
    QList<QAction *> m_selecoes;
};
