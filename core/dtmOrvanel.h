#pragma once
// The financial data module: every dataset over the ORV_ tables (often several
// views of one table), the lookups and formats the windows show, and the
// record rules that run when those datasets add and post rows.  One instance
// (dtmOrvanel) lives for the whole run; windows drive its datasets directly.
//
// Files: dtmOrvanel.cpp (datasets, views, links, lookups, formats),
// dtmOrvanelTitulos.cpp (rules of payables, receivables, contract
// instalments and cost splits), dtmOrvanelPlanoContas.cpp (the chart of
// accounts and its owners: clients, suppliers, bank and cash accounts; cost
// centres), dtmOrvanelCalculos.cpp (calculated fields), dtmOrvanelRegras.cpp
// (keys and defaults of the other tables, cheque numbers, term bounds,
// account balances), MensagemBoleto.cpp (instruction lines of a boleto).
#include "Extenso.h"
#include "db/DataSet.h"
#include "money/Currency.h"
#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class Connection;

class TdtmOrvanel : public QObject {
    Q_OBJECT
public:
    // On the system data module's connection and current user.
    explicit TdtmOrvanel(QObject *parent = nullptr);
    // On any connection; `idUsuario` gives the user of the record stamps
    // (empty: the system data module's IdUsuario).
    explicit TdtmOrvanel(Connection &conexao, std::function<int()> idUsuario = {}, QObject *parent = nullptr);
    ~TdtmOrvanel() override;

    Connection &conexao() const { return m_conexao; }
    // The user of the record stamps (for rows written outside the datasets).
    int IdUsuarioCarimbo() const { return m_idUsuario(); }

    // ---- members set by windows and read by the rules ----------------------
    // "C" while a window that edits owners of chart rows is open, "P" while the
    // chart-of-accounts window is, empty otherwise.
    QString ContextoEdicao;
    // "S" between a partial settlement and the end of the post that writes its
    // remainder title, "N" afterwards, empty at start.  One flag for payables
    // and receivables: a window sets it only just before posting the title.
    QString BaixaParcial;
    // The amount still owed, the remainder title's VL_DOCUMENTO.
    Currency ValorRestante;
    // Interest per day of delay and fine, in percent, set by the collection
    // desk for the calculated fields of a client's receivables.
    double PercentualJurosDia = 0;
    double PercentualMulta = 0;

    // The instruction lines printed on a boleto: the messages of the due
    // month (and of every month, and of the birthday month), then one line per
    // rate above zero; each line ends with a carriage return.  `Modo` "" or
    // "1" offers the fixed discount up to the due date, "2" prints the amount
    // to pay up to the due date, any other mode has no fixed-discount line.
    // "(" + the amount in words + ")"; below zero: its absolute value, marked " negativo"
    QString ValorPorExtenso(Currency valor);
    QString MensagemBoleto(const QString &Modo, const QDate &DtVencimento, const QDate &DtNascimento,
                           Currency VlDocumento, double PrJuros, double PrMulta, double PrDescontoDia,
                           double PrDescontoFixo);
    // The rate lines alone.  Each amount is the one the title stores from its
    // rate (`ValorBoleto`), so the payer reads what is charged.
    static QString InstrucoesBoleto(const QString &Modo, const QDate &DtVencimento, Currency VlDocumento,
                                    double PrJuros, double PrMulta, double PrDescontoDia, double PrDescontoFixo);
    // A boleto amount from its rate: document × rate / 100, in cents.
    static Currency ValorBoleto(Currency VlDocumento, double Pr);
    // The amount a VL_BOLETO_ column keeps for that rate: the interest per day,
    // the fine and the fixed discount in cents (the remittance sends them so
    // and every settlement charges them), the discount per day with its four
    // places.
    static Currency ValorBoletoColuna(const QString &Coluna, Currency VlDocumento, double Pr);
    // The columns of a title row written by a statement: the four PR_BOLETO_
    // rates and the four VL_BOLETO_ amounts `ValorBoleto` works out from
    // them (interest and discount per day, fine, fixed discount; 0 where no rate).
    static QVariantMap ColunasValoresBoleto(Currency VlDocumento, double PrJuros, double PrMulta,
                                            double PrDescontoDia, double PrDescontoFixo);
    // The rates a title of the receipt form `Forma` stores and states: a form
    // that bears no fine (TP_MULTA other than "S") makes the fine's rate 0, one
    // that bears no interest (TP_JUROS) the interest's; no form, or a form not
    // found, leaves both as given.  Every path that makes a receivable with a
    // form asks here, so the settlement only reads what the title stores.
    // False when the database could not be read.
    static bool TaxasDaForma(Connection &c, const QVariant &Forma, double &PrJuros, double &PrMulta);
    // What the rate lines of a boleto text are written from.
    struct InstrucoesTitulo {
        QDate vencimento;
        Currency documento;
        double juros = 0, multa = 0, descontoDia = 0, descontoFixo = 0;
    };
    // The rate lines of `Texto`, found as they were written for `Era` (in any
    // of the discount modes), are written again for `Agora`: its due date in
    // the discount line, its amounts.  False, and `Texto` untouched, when the
    // text does not hold them as written.
    static bool RestabelecerInstrucoes(QString &Texto, const InstrucoesTitulo &Era, const InstrucoesTitulo &Agora);
    // The before-post rule of every dataset that writes titles (receivables
    // or payables), by whatever window, grid, run or import: a new title, or
    // one whose document or rate changed, stores each amount whose rate is
    // set as `ValorBoleto` works it out; an amount without a rate stays as
    // given.  When the document or the due date changed, the rate lines of
    // the boleto text, if the text holds them as they were written, state
    // the new amounts and date.
    static void TrabalharValoresBoleto(DataSet &d);
    // The fields that rule works with (without them in a dataset it does
    // nothing): the document, the due date and the four rates and amounts.
    static const QStringList &CamposValoresBoleto();

    // ---- receivables posted outside tblRecebimentos ------------------------
    // The rules of tblRecebimentos (key and stamps, defaults of a new title,
    // rights, boleto amounts, situation, remainder title, tied payable) on
    // another dataset of ORV_RECEBIMENTOS: a run that settles many titles
    // reads each one again in a dataset of its own, narrower than the list.
    // `vinculadoLido`: the dataset reads each row inside the transaction of
    // its post and with it the column ColunaPagamentoVinculado(); the
    // tied-payable rule then takes its answer from the row instead of asking
    // the table again for every title settled.
    void AplicarRegrasRecebimentos(DataSet &d, bool vinculadoLido = false);
    // The column TP_PAGAMENTO_VINCULADO of a reading of ORV_RECEBIMENTOS: "S"
    // when a payable is tied to the title (the card fee its settlement pays).
    static const QString &ColunaPagamentoVinculado();
    // The columns those rules read and write when a post settles an open
    // title in full: a dataset that settles titles reads at least these
    // (with them, the guarded write compares what it always compared: the
    // columns it sets and the change stamp).
    static const QStringList &ColunasBaixaRecebimento();
    // What the receivable owes against what was paid: the document less the
    // discount, plus fine, interest and the boleto fee.
    static Currency DevidoRecebimento(DataSet &d);
    // The amount received settles the receivable: exactly what it owes, or
    // within five cents of it for a title with priority.  The situation rule
    // of the post, asked before writing.
    static bool RecebimentoQuitado(DataSet &d);

    // ---- configuration -------------------------------------------------------
    DataSet tblConfiguracao;

    // ---- clients and their children -----------------------------------------
    DataSet tblClientes;
    DataSet tblClientesRecebimentos;
    DataSet tblClientesContatos;
    DataSet tblClientesComerciais;
    DataSet tblClientesBancos;
    DataSet tblClientesCheques;
    DataSet tblClientesRelacoes;
    DataSet tblClientesSpc;

    // ---- suppliers and their children ----------------------------------------
    DataSet tblFornecedores;
    DataSet tblFornecedoresPagamentos;
    DataSet tblFornecedoresContatos;
    DataSet tblFornecedoresComerciais;
    DataSet tblFornecedoresBancos;
    DataSet tblFornecedoresProdutos;

    // ---- chart of accounts and its lookup views --------------------------------
    DataSet tblPlanoContas;
    DataSet tblContasDebito;
    DataSet tblContasCredito;
    DataSet tblContasCorrente;
    DataSet tblContasReceitas;
    DataSet tblContasDespesas;
    DataSet tblReceitasSinteticas;

    // ---- cost centres ----------------------------------------------------------
    DataSet tblCentrosCusto;
    DataSet tblCentrosCustoPai;

    // ---- bank and cash accounts --------------------------------------------------
    DataSet tblContasBancarias;
    DataSet tblContasCaixa;

    // ---- titles ------------------------------------------------------------------
    DataSet tblRecebimentos;
    DataSet tblPagamentos;
    DataSet tblPagamentosCustos;
    DataSet tblRecebimentosCustos;
    DataSet tblPagamentosCheques;

    // ---- contracts -----------------------------------------------------------------
    DataSet tblContratosClientes;
    DataSet tblContratosFornecedores;
    DataSet tblContratosRecebimentos;
    DataSet tblContratosPagamentos;

    // ---- cash and bank days --------------------------------------------------------
    DataSet tblCaixa;
    DataSet tblCaixaPagamentos;
    DataSet tblCaixaRecebimentos;
    DataSet tblCaixaTransferencias;
    DataSet tblBancario;
    DataSet tblBancarioPagamentos;
    DataSet tblBancarioRecebimentos;
    DataSet tblBancarioTransferencias;
    DataSet tblBancarioEmitidos;
    DataSet tblBancarioCompensados;

    // ---- cheques, transfers, remittances ---------------------------------------------
    DataSet tblCheques;
    DataSet tblChequesPagamentos;
    DataSet tblChequesTransferencias;
    DataSet tblTransferencias;
    DataSet tblRemessas;

    // ---- code tables -------------------------------------------------------------------
    DataSet tblFormasPagamento;
    DataSet tblFormasRecebimento;
    DataSet tblFormasRecebimentoPrazos;
    DataSet tblFormasRecebimentoTaxas;
    DataSet tblTiposDocumentos;
    DataSet tblTiposPagamento;
    DataSet tblTiposRecebimento;
    DataSet tblFinanciamentos;
    DataSet tblIndices;
    DataSet tblIndicesPercentuais;
    DataSet tblPrazosPagamento;
    DataSet tblPrazosRecebimento;
    DataSet tblPrazosPagamentoParc;
    DataSet tblPrazosPagamentoFixo;
    DataSet tblPrazosRecebimentoParc;
    DataSet tblPrazosRecebimentoFixo;
    DataSet tblMensagens;
    DataSet tblAlineas;

    // ---- portfolios and assets (kept; no window opens them) -----------------------------
    DataSet tblCarteiras;
    DataSet tblPatrimonio;
    DataSet tblPatrimonioHistorico;
    DataSet tblPatrimonioManutencao;

    // The payables' whole rows (alias T) with their payee's name TX_FAVORECIDO,
    // as the suppliers' chart list names it, read with them; a WHERE and an
    // ORDER BY naming the payable's columns with "T." may follow.
    static QString PagamentosComFavorecido();

    // ---- ordering choices of the registries' lists ----------------------------------------
    static const QStringList OrdensClientes;     // TX_NOME, TX_FANTASIA, CD_CLIENTE, TX_PAI_NOME, TX_MAE_NOME, TX_RESP_NOME
    static const QStringList OrdensFornecedores; // TX_NOME, TX_FANTASIA, CD_FORNECEDOR
    // Orders the list by one of its choices, ascending or descending; an open
    // list is read again and stays on the same row.  False for a column that
    // is not one of the choices.
    bool OrdenarClientes(const QString &campo, bool descendente = false);
    bool OrdenarFornecedores(const QString &campo, bool descendente = false);

    // The cash and bank day sheets of the current account (tblCaixa,
    // tblBancario) are listed in date order, but read from the latest: a
    // window of the newest FolhasRecentes sheets first, every sheet once the
    // user goes back past them (DataSet::readEarlierRows).  The day windows
    // start each opening from the window of the newest ones.
    static constexpr int FolhasRecentes = 64;
    static void LerFolhasRecentes(DataSet &dias);

    // The client-relations module's segment and activity lists, looked up by
    // the client view as TX_SEGMENTO and TX_ATIVIDADE.  Called once by that
    // module before the clients are first opened.
    void LigarClassificacoesClientes(DataSet &segmentos, DataSet &atividades);

private:
    void criarDataSets();
    void criarPesquisas();
    void criarFormatos();
    void instalarRegrasTitulos();
    void instalarRegrasPlanoContas();
    void criarCalculos();
    void instalarRegrasDiversas();

    // title rules (dtmOrvanelTitulos.cpp)
    void tblPagamentosAfterInsert(DataSet &d);
    void tblPagamentosBeforePost(DataSet &d);
    void tblPagamentosAfterPost(DataSet &d);
    void tblRecebimentosAfterInsert(DataSet &d);
    void tblRecebimentosBeforePost(DataSet &d);
    void tblRecebimentosAfterPost(DataSet &d, bool vinculadoLido = false);
    void tblContratosRecebimentosAfterInsert(DataSet &d);
    void tblContratosRecebimentosBeforePost(DataSet &d);
    static void ConferirContrato(DataSet &d);
    void CriarTituloRestante(DataSet &d, const QStringList &campos, const char *campoBaixa);
    void BaixarPagamentoVinculado(DataSet &recebimento, bool vinculadoLido);

    // chart of accounts and its owners (dtmOrvanelPlanoContas.cpp)
    struct TipoDono;
    enum { DonoCliente, DonoFornecedor, DonoContaBancaria, DonoContaCaixa, QuantosTiposDono };
    static const TipoDono &tipoDono(int i);
    void tblPlanoContasBeforePost(DataSet &d);
    void tblPlanoContasAfterPost(DataSet &d);
    void tblClientesAfterInsert(DataSet &d);
    void tblClientesBeforePost(DataSet &d);
    void tblFornecedoresAfterInsert(DataSet &d);
    void tblFornecedoresBeforePost(DataSet &d);
    void ManterContaDono(DataSet &dono, const TipoDono &tipo, const QString &situacaoConta);
    void EscreverConta(const QVariant &idConta, const QString &titulo, const QString &situacao);
    bool AtualizarDono(const TipoDono &tipo, const QVariant &idConta, const QString &nome, const QString &situacao);
    void ExcluirContaDono();
    void PostarMestreInserindo(DataSet &mestre);

    // calculated fields (dtmOrvanelCalculos.cpp)
    void tblRecebimentosCalcFields(DataSet &d);
    void tblClientesRecebimentosCalcFields(DataSet &d);

    // other record rules (dtmOrvanelRegras.cpp)
    void tblChequesBeforePost(DataSet &d);
    QString ProximoCheque(const QVariant &idContaBancaria);
    void GravarSaldo(DataSet &conta, const char *tabela, const char *chave, const QVariant &id,
                     const char *campoSaldo, const QVariant &saldo, const QVariant &data);

    Connection &m_conexao;
    std::function<int()> m_idUsuario;
    // chart row of the owner being deleted, from before its delete to after it
    int ContaExcluida = 0;
    // the last code the document numbering gave a new client or supplier
    QString CodigoGerado;
    // the chart row made for an owner whose insert is still pending, so a
    // post tried again after a failed write does not make a second row
    QHash<const DataSet *, int> m_contaCriada;
    // amounts in words of the calculated fields
    TExtenso m_extenso;
    // set while the payable post rule posts its own row again
    bool m_repostandoPagamento = false;
};

extern TdtmOrvanel *dtmOrvanel;
