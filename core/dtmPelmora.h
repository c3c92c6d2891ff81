#pragma once
// The retail data module.  This program reads its sellers, points of sale,
// routes, referrers, fiscal operation codes, series, product types, the
// configuration with its price-table names and the client's sales movement
// (lookups of the client registry and two reports), calls its client credit
// summary from the client registry, and runs its creation handler at every
// start: seed rows for empty tables and fixed data fixes.  One instance
// (dtmPelmora) lives for the whole run, created after the financial data
// module, whose client row the credit summary writes.
#include "RegrasEdicao.h"
#include "db/DataSet.h"
#include "money/Currency.h"
#include <QObject>
#include <functional>

class Connection;
class TdtmOrvanel;

class TdtmPelmora : public QObject {
    Q_OBJECT
public:
    // On the system data module's connection and current user, beside dtmOrvanel.
    explicit TdtmPelmora(QObject *parent = nullptr);
    // On any connection, beside `orvanel`; `idUsuario` gives the user of the
    // record stamps (empty: the system data module's IdUsuario).
    TdtmPelmora(Connection &conexao, TdtmOrvanel &orvanel, std::function<int()> idUsuario = {},
                QObject *parent = nullptr);
    ~TdtmPelmora() override;

    // The creation handler, run once at every start before the login: the
    // first series and the five product types when their tables are empty
    // (existing products filed under the new types), then the data fixes.
    void DataModuleCreate();

    // Recomputes the credit and purchase summary of the client on which the
    // financial module's client list stands, writing it into that row, which
    // must be in edit or insert state.  With no credit limit nothing changes.
    void ResumoCreditoCliente();

    // The last document number the module drew.
    QString UltimoNumero() const { return m_regras.ultimoNumero(); }

    // ---- sellers -----------------------------------------------------------------
    DataSet tblVendedores;
    DataSet tblVendedoresZunaro;       // a seller's points of sale
    DataSet tblVendedoresFabricantes;  // a seller's commission by manufacturer

    // ---- points of sale, routes, referrers, fiscal codes ------------------------------
    DataSet tblPontosVenda;
    DataSet tblRotas;
    DataSet tblIndicacoes;
    DataSet tblCFOP;

    // ---- the client's sales movement (detail of dtmOrvanel's clients) -------------------
    DataSet tblClientesMovimento;

    // ---- configuration, series, product types ---------------------------------------------
    DataSet tblConfiguracao;
    DataSet tblSeries;
    DataSet tblTipos;

    // ---- catalogue: products with their stock levels and formats ---------------------
    DataSet tblProdutos;
    DataSet tblProdutosEstoques;
    DataSet tblProdutosFormatos;
    DataSet tblProdutosFornecedores;
    DataSet tblProdutosFotos;
    DataSet tblProdutosLotes;
    DataSet tblProdutosSeries;  // of the product's current lot
    DataSet tblProdutosComponentes;
    DataSet tblProdutosPrecos;
    DataSet tblProdutosAplicacoes;
    DataSet tblProdutosEan;
    DataSet tblListagemProdutos;  // plain list: codes, description, units, purchase price

    // ---- catalogue code tables ----------------------------------------------------------------
    DataSet tblClasses;
    DataSet tblGrupos;
    DataSet tblClassesGrupos;  // the groups of the current class
    DataSet tblFabricantes;
    DataSet tblUnidades;
    DataSet tblAplicacoes;
    DataSet tblHistorico;
    DataSet tblAcabamentos;
    DataSet tblTamanhos;
    DataSet tblAliquotas;
    DataSet tblAliquotasCfop;  // the fiscal codes of the current rate
    DataSet tblIcms;
    DataSet tblComissoes;
    DataSet tblMotoristas;
    DataSet tblTransportadoras;
    DataSet tblTransportadorasContatos;

    // ---- stock places and movements with their items -----------------------------------------
    DataSet tblEstoques;
    DataSet tblRequisicoes;
    DataSet tblRequisicoesProdutos;
    DataSet tblEntradas;
    DataSet tblEntradasProdutos;
    DataSet tblSaidas;
    DataSet tblSaidasProdutos;
    DataSet tblTransferencias;
    DataSet tblTransferenciasProdutos;
    DataSet tblInventario;
    DataSet tblInventarioProdutos;

    // ---- purchasing: quotes, purchase orders, purchases and their instalments ---------------
    DataSet tblCotacoes;
    DataSet tblCotacoesProdutos;
    DataSet tblOrdensCompra;
    DataSet tblOrdensCompraProdutos;
    DataSet tblOrdensCompraPagamentos;
    DataSet tblCompras;
    DataSet tblComprasProdutos;
    DataSet tblComprasPagamentos;
    DataSet tblComprasOrdens;  // the purchase orders of the current purchase's items

    // ---- sales: items, components, receivables and the documents they came from -------------
    DataSet tblVendas;
    DataSet tblVendasProdutos;
    DataSet tblVendasComponentes;  // of the current item
    DataSet tblVendasRecebimentos;
    DataSet tblVendasPedidos;      // client orders billed by the sale
    DataSet tblVendasOrdens;       // work orders the sale's items came from
    DataSet tblVendasFabricacao;   // production orders the sale's items came from

    // ---- client orders: items, components, forecast receivables, sales made from them ----------
    DataSet tblPedidos;
    DataSet tblPedidosProdutos;
    DataSet tblPedidosComponentes;  // of the current item
    DataSet tblPedidosRecebimentos;
    DataSet tblPedidosVendas;       // the sales that billed the order
    DataSet tblPedidosHistorico;    // the order's billed items, sale by sale

    // ---- client quotes, returns, consignment returns, consultations, a client's products -------
    DataSet tblOrcamentos;
    DataSet tblOrcamentosProdutos;
    DataSet tblOrcamentosComponentes;
    DataSet tblDevolucoes;
    DataSet tblDevolucoesProdutos;
    DataSet tblRetorno;
    DataSet tblRetornoProdutos;
    DataSet tblConsultas;
    DataSet tblConsultasProdutos;
    DataSet tblClientesProdutos;  // detail of dtmOrvanel's clients

    // Module code of the running edition, as the edition-specific rules test
    // it; empty: the system data module's.
    QString Modulo;
    // Put before the sale code in the description of a sale's receivables.
    QString PrefixoRecebimento;
    // Folder of the point-of-sale audit log; empty: the program folder (or
    // the user's data folder where that cannot be written).
    QString PastaLogVenda;

    // The point-of-sale edition's audit log of a sale: one line with the
    // time, the sale and NFC-e codes, the seller and `acao`, appended to the
    // enciphered file "sys86.dll" (key: sistema.ini [Sistema] ChaveLogVenda,
    // default 3871).  Nothing in any other edition.  A failure is shown and
    // leaves the sale as it is; false then.
    bool RegistrarLogVenda(const QString &acao);

    // A tax by rate: rate x base / 100, rounded half up to cents.
    static Currency ValorPercentual(Currency aliquota, Currency base);
    // IPI, PIS or COFINS of an item by its calculation letter: "P" by rate,
    // "V" the whole units times the value per unit, any other letter none.
    static Currency ValorImposto(const QString &calculo, Currency aliquota, Currency base, double quantidade,
                                 Currency valorUnidade);
    // Items separated by commas; an item holding a blank, a control
    // character, a comma or a double quote is quoted, inner quotes doubled.
    static QString TextoDelimitado(const QStringList &itens);
    // The fiscal texts of a sale from the configuration and the sale's total.
    QString MensagensFiscais(DataSet &venda);

    // A product format as lists show it: "05 - 1,50 x 2,00" (quantity in two
    // digits, width and length with two decimals and no leading zero).
    static QString DescricaoFormato(const QVariant &quantidade, double largura, double comprimento);

private:
    void criarCatalogoCompras();
    void criarMovimentos();
    void criarCodigosCatalogo();
    void criarVendas();
    void criarDetalhesCatalogo();
    void criarDocumentos();
    QString codigoModulo() const;
    void instalarRegrasVendas();
    void instalarRegrasCatalogoCompras();
    QVariant configuracao(const char *campo);
    QVariant contaFornecedor(const QVariant &idFornecedor);
    void criarDataSets();
    void criarPesquisas();
    void instalarRegras();
    void criarSeries();
    void criarTipos();
    void corrigirDados();

    Connection &m_conexao;
    TdtmOrvanel &m_orvanel;
    RegrasEdicao m_regras;
};

extern TdtmPelmora *dtmPelmora;
