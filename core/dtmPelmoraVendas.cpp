// The retail data module's selling side: sales with their items, taxes,
// fiscal texts and receivables.
#include "dtmPelmora.h"
#include "db/Atalhos.h"
#include "ModuloDados.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "money/Currency.h"
#include "ui/Dialogs.h"
#include <memory>

namespace {
using ModuloDados::definir;

using Atalhos::valorDe;

using Atalhos::texto;

using Atalhos::definirValor;

// Reads a field as money. A null value gives the default Currency instead of a converted null, so
// an empty tax input counts as that value in every formula below.
Currency moedaDe(DataSet &ds, const char *campo)
{
    const QVariant v = valorDe(ds, campo);
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

// "#0.00" with the decimal comma
QString duasCasas(Currency v)
{
    return v.toString(2, false);
}
}

// Rounds to cents once, after multiplying and dividing. For example, 18 on 150.00 gives 27.00, and
// 7 on 10.55 gives 0.7385, kept as 0.74.
Currency TdtmPelmora::ValorPercentual(Currency aliquota, Currency base)
{
    return (aliquota * base / 100).roundedToCents();
}

Currency TdtmPelmora::ValorImposto(const QString &calculo, Currency aliquota, Currency base, double quantidade,
                                   Currency valorUnidade)
{
    if (calculo == QLatin1String("P")) return ValorPercentual(aliquota, base);
    if (calculo == QLatin1String("V")) return valorUnidade * static_cast<int>(quantidade);
    return Currency();
}

// Joins texts with commas. An item is quoted when it holds a comma, a double quote, a space or any
// character of code 32 or below, and quotes inside are doubled: the item a "b" becomes "a ""b""".
// An item with none of these, the empty one included, goes out as it is.
QString TdtmPelmora::TextoDelimitado(const QStringList &itens)
{
    QStringList saida;
    for (const QString &item : itens) {
        bool aspas = false;
        for (const QChar ch : item)
            if (ch.unicode() <= 32 || ch == u',' || ch == u'"') aspas = true;
        if (aspas) {
            QString t = item;
            t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            saida << (u'"' + t + u'"');
        } else {
            saida << item;
        }
    }
    return saida.join(u',');
}

// Builds a sale's fiscal notes as one comma-delimited text in a fixed order. The two configured
// messages come first and are there even when empty. Then come the tax estimate, the
// small-business notice, the exemption and the ICMS credit, each only when its setting or value
// calls for it. Nearly every line has spaces or a trailing carriage return, so TextoDelimitado
// quotes it.
QString TdtmPelmora::MensagensFiscais(DataSet &venda)
{
    QStringList l;
    l << configuracao("TX_NFE_MENSAGEM_1").toString() << configuracao("TX_NFE_MENSAGEM_2").toString();
    const QString sim = QStringLiteral("S");
    if (configuracao("TP_NFE_TRIBUTOS").toString() == sim) {
        const Currency pr = Currency::fromDouble(configuracao("NR_NFE_TRIBUTOS").toDouble());
        // The estimate is the sale total times the configured rate over 100, rounded to cents only
        // when shown: a total of 200.00 at 31.45 gives 62.90.
        const Currency tributos = moedaDe(venda, "VL_TOTAL") * pr / 100;
        l << QStringLiteral("Val Aprox dos Tributos R$") + duasCasas(tributos.roundedToCents()) + QStringLiteral(" (")
                 + duasCasas(pr) + QStringLiteral("%) - Fonte: IBPT \r");
    }
    if (configuracao("TP_VENDAS_SIMPLES").toString() == sim)
        l << QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL NÃO GERA CRÉDITO FISCAL DO "
                            "ICMS E IPI\r");
    if (configuracao("TP_NFE_ISENTO").toString() == sim)
        l << QStringLiteral("ISENÇÃO DE ICMS: CONFORME CONVÊNIO ICMS 126 DE 24/09/2010");
    // The credit line reads both its rate and its amount from the sale itself. It is added only
    // when the rate is above the default Currency, so a null rate leaves it out.
    const Currency credito = moedaDe(venda, "PR_ICMS_CREDITO");
    if (credito > Currency())
        l << QStringLiteral("PERMITE APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ ")
                 + duasCasas(moedaDe(venda, "VL_ICMS_CREDITO")) + QStringLiteral(" , ALÍQUOTA DE ") + duasCasas(credito)
                 + QStringLiteral("% NOS TERMOS DO ART. 23 DA LC 123/06.");
    return TextoDelimitado(l);
}

void TdtmPelmora::criarVendas()
{
    Connection &c = m_conexao;
    // Each dataset is declared on the module connection with its name, the table its writes go to
    // and its query.
    definir(tblVendas, c, "tblVendas", "PLM_VENDAS", QStringLiteral("SELECT * FROM PLM_VENDAS ORDER BY DT_VENDA, CD_VENDA"));
    definir(tblVendasProdutos, c, "tblVendasProdutos", "PLM_VENDAS_PRODUTOS",
            QStringLiteral("SELECT I.*, P.CD_PRODUTO, P.TX_DESCRICAO FROM PLM_VENDAS_PRODUTOS I "
                           "LEFT JOIN PLM_PRODUTOS P ON P.ID_PRODUTO = I.ID_PRODUTO "
                           "WHERE I.ID_VENDA = :ID_VENDA ORDER BY I.ID_ITEM"));
    // Sale and order receivables share ORV_RECEBIMENTOS; only the TP_LANCAMENTO and TP_RECEBIMENTO
    // pair tells them apart ('PLM'/'R' for sales, 'SPD'/'P' for orders). The defaults in
    // instalarRegrasVendas write the same pairs, so a new row stays in its own list.
    definir(tblVendasRecebimentos, c, "tblVendasRecebimentos", "ORV_RECEBIMENTOS",
            QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_LANCAMENTO = :ID_VENDA "
                           "AND TP_LANCAMENTO = 'PLM' AND TP_RECEBIMENTO = 'R' ORDER BY DT_VENCIMENTO"));
    // Items and receivables are bound to tblVendas by ID_VENDA, the field behind their :ID_VENDA
    // parameter, so they follow the current sale.
    for (DataSet *d : {&tblVendasProdutos, &tblVendasRecebimentos})
        d->setMasterSource(&tblVendas, QStringList{QStringLiteral("ID_VENDA")});

    definir(tblPedidos, c, "tblPedidos", "PLM_PEDIDOS", QStringLiteral("SELECT * FROM PLM_PEDIDOS ORDER BY CD_PEDIDO"));
    definir(tblPedidosProdutos, c, "tblPedidosProdutos", "PLM_PEDIDOS_PRODUTOS",
            QStringLiteral("SELECT * FROM PLM_PEDIDOS_PRODUTOS WHERE ID_PEDIDO = :ID_PEDIDO ORDER BY ID_ITEM"));
    definir(tblPedidosRecebimentos, c, "tblPedidosRecebimentos", "ORV_RECEBIMENTOS",
            QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_LANCAMENTO = :ID_PEDIDO "
                           "AND TP_LANCAMENTO = 'SPD' AND TP_RECEBIMENTO = 'P' ORDER BY DT_VENCIMENTO"));
    for (DataSet *d : {&tblPedidosProdutos, &tblPedidosRecebimentos})
        d->setMasterSource(&tblPedidos, QStringList{QStringLiteral("ID_PEDIDO")});
    // the titles of sales and orders store their boleto amounts
    for (DataSet *d : {&tblVendasRecebimentos, &tblPedidosRecebimentos})
        d->addBeforePostRule(&TdtmOrvanel::TrabalharValoresBoleto);
    // A one-character flag per order item: S when its ID_VENDA reads as non-zero, N otherwise.
    tblPedidosProdutos.addCalculatedField(QStringLiteral("TP_FATURADO"), QMetaType(QMetaType::QString), 1);
    tblPedidosProdutos.addCalcFieldsRule([](DataSet &d) {
        const int venda = d.fieldByName(QStringLiteral("ID_VENDA")).asInteger();
        d.fieldByName(QStringLiteral("TP_FATURADO")).setAsString(venda != 0 ? QStringLiteral("S") : QStringLiteral("N"));
    });
}

void TdtmPelmora::instalarRegrasVendas()
{
    RegrasEdicao &r = m_regras;
    // Each default built here reads its setting every time it is applied, not once now, so a
    // setting changed while the program runs reaches the next new row.
    const auto doConfig = [this](const char *campo) { return [this, campo](DataSet &) { return configuracao(campo); }; };
    // in the retail edition's own application mode ("R") a sale or an order
    // belongs to the current manufacturer
    const auto fabricante = [this](DataSet &d) {
        if (configuracao("TP_APLICACAO").toString() == QLatin1String("R") && tblFabricantes.isActive()
            && !tblFabricantes.isEmpty())
            return valorDe(tblFabricantes, "ID_FABRICANTE");
        // Outside that mode, or with no manufacturer row to read, the row's own value comes back
        // unchanged, so the default changes nothing.
        return valorDe(d, "ID_FABRICANTE");
    };
    // the current series, or the sale's own when no series list is open
    const auto serie = [this](DataSet &d) {
        if (tblSeries.isActive() && !tblSeries.isEmpty()) return valorDe(tblSeries, "ID_SERIE");
        return valorDe(d, "ID_SERIE");
    };

    r.aplicar(tblVendas,
              RegraEdicao()
                  .chave(QStringLiteral("ID_VENDA"))
                  .padrao(QStringLiteral("ID_ESTOQUE"), doConfig("ID_ESTOQUE_VENDA"))
                  .hoje(QStringLiteral("DT_VENDA"))
                  .padrao(QStringLiteral("TP_SITUACAO"),
                          [](DataSet &d) {
                              // Applied to the value the row already holds: C stays C, and any
                              // other value, empty included, becomes A.
                              return QVariant(texto(d, "TP_SITUACAO") == QLatin1String("C") ? QStringLiteral("C")
                                                                                          : QStringLiteral("A"));
                          })
                  .padrao(QStringLiteral("TP_MOVIMENTO"), QStringLiteral("S"))
                  .padrao(QStringLiteral("PR_ICMS_CREDITO"), doConfig("PR_ICMS_CREDITO"))
                  .padrao(QStringLiteral("TP_TABELA"),
                          [this](DataSet &) {
                              // An empty TP_TABELA setting falls back to A for sales; the order
                              // default below takes the setting as it is.
                              const QString t = configuracao("TP_TABELA").toString();
                              return QVariant(t.isEmpty() ? QStringLiteral("A") : t);
                          })
                  .padrao(QStringLiteral("ID_COMISSAO"), doConfig("ID_COMISSAO"))
                  .padrao(QStringLiteral("ID_CONTA_CREDITO"), doConfig("ID_CONTA_CREDITO"))
                  .padrao(QStringLiteral("ID_CONTA_RECEITA"), doConfig("ID_CONTA_RECEITA"))
                  .padrao(QStringLiteral("PR_DESCONTO"), QVariant(0))
                  .padrao(QStringLiteral("ID_FABRICANTE"), fabricante)
                  .padrao(QStringLiteral("TP_VENDA"),
                          [this](DataSet &d) {
                              // For that module code with a non-empty open point-of-sale list, the
                              // sale type starts from the point's TP_VENDA_INICIO; otherwise the
                              // row keeps its own TP_VENDA.
                              if (codigoModulo() == QLatin1String("ZUNARO") && tblPontosVenda.isActive()
                                  && !tblPontosVenda.isEmpty())
                                  return valorDe(tblPontosVenda, "TP_VENDA_INICIO");
                              return valorDe(d, "TP_VENDA");
                          })
                  .numero(ModoNumero::Sobrescrever, QStringLiteral("CD_VENDA"),
                          [serie](DataSet &d) {
                              // The number comes from a generator named after the series and
                              // padded to three digits. Series 7 uses PLM_VENDAS_007, and a null
                              // series reads as 0, giving PLM_VENDAS_000.
                              return QStringLiteral("PLM_VENDAS_%1").arg(serie(d).toInt(), 3, 10, QLatin1Char('0'));
                          })
                  .numeroEnquantoVazio());
    // the point-of-sale edition keeps an audit line of every sale created
    tblVendas.addAfterInsertRule([this](DataSet &) { RegistrarLogVenda(QStringLiteral("Criou")); });
    // the series, and the fiscal texts from the total the sale holds now
    tblVendas.addBeforePostRule([this, serie](DataSet &d) {
        // The series is set again at every post from the open series list. The fiscal text is
        // rebuilt from the VL_TOTAL the row holds then, so a changed total reaches TL_MENSAGEM at
        // the next save.
        definirValor(d, "ID_SERIE", serie(d));
        definirValor(d, "TL_MENSAGEM", MensagensFiscais(d));
    });
    // A sale turned consigned loses its receivables, once the user agrees.
    // The question comes before the write; the receivables go in the sale's
    // own transaction once its row is written, so a refused sale keeps them.
    tblVendas.setTransactional(true);
    // Shared by the check before the write and afterPost. It carries the id of the sale whose
    // receivables must go, from the question to the moment after the row is written. An invalid
    // QVariant means nothing to delete.
    auto apagarDaVenda = std::make_shared<QVariant>();
    // The count and the delete use this one condition, so the rows the user is warned about are
    // exactly the rows removed.
    const QString ondeRecebimentos = QStringLiteral(" FROM ORV_RECEBIMENTOS WHERE ID_LANCAMENTO = ? AND TP_LANCAMENTO = 'PLM' "
                                                    "AND TP_RECEBIMENTO = 'R'");
    tblVendas.addBeforePostRule([this, apagarDaVenda, ondeRecebimentos](DataSet &d) {
        *apagarDaVenda = QVariant();
        if (texto(d, "TP_SITUACAO") != QLatin1String("C")) return;
        const QVariant venda = valorDe(d, "ID_VENDA");
        // Only a sale being saved as consigned that already has receivables stored is asked about.
        // The count is read from the database, not from tblVendasRecebimentos.
        if (m_conexao.scalar(QStringLiteral("SELECT COUNT(*)") + ondeRecebimentos, {venda}).toInt() == 0) return;
        const DialogButton resposta = Dialogs::message(
            DialogKind::Warning,
            QStringLiteral("Esta venda possui formas de recebimento. Deseja realmente torná-la consignada? Isso irá "
                           "apagar todas os recebimentos."),
            DialogButtons(DialogButton::Yes) | DialogButton::No);
        // Any answer but Yes aborts before the id is stored, so the sale keeps its old state and
        // its receivables.
        if (resposta != DialogButton::Yes) Abort();
        *apagarDaVenda = venda;
    });
    tblVendas.afterPost = [this, apagarDaVenda, ondeRecebimentos](DataSet &) {
        if (!apagarDaVenda->isValid()) return;
        const QVariant venda = *apagarDaVenda;
        *apagarDaVenda = QVariant();
        // A failed delete aborts inside the sale's transaction, turned on above.
        if (!m_conexao.exec(QStringLiteral("DELETE") + ondeRecebimentos, {venda})) Abort();
        // The open receivables list is read again so it no longer shows the removed rows.
        if (tblVendasRecebimentos.isActive()) tblVendasRecebimentos.refresh();
    };

    r.aplicar(tblVendasProdutos,
              RegraEdicao()
                  .chave(QStringLiteral("ID_ITEM"), QStringLiteral("PLM_VENDAS_PRODUTOS"))
                  .salvaMestre()
                  .padrao(QStringLiteral("ID_PRODUTO"),
                          [this](DataSet &) {
                              // The product starts as the current row of the product list when
                              // that list is open and not empty; otherwise it starts null.
                              return tblProdutos.isActive() && !tblProdutos.isEmpty() ? valorDe(tblProdutos, "ID_PRODUTO")
                                                                                      : QVariant();
                          })
                  .padrao(QStringLiteral("CD_LOTE"), QString())
                  .padrao(QStringLiteral("CD_SERIE"), QString())
                  .padrao(QStringLiteral("ID_VENDEDOR"), [this](DataSet &) { return valorDe(tblVendas, "ID_VENDEDOR"); })
                  .padrao(QStringLiteral("PR_DESCONTO"), QVariant(0))
                  .padrao(QStringLiteral("NR_QUANTIDADE"), QVariant(0))
                  .padrao(QStringLiteral("CD_IPI_CST"), doConfig("CD_IPI"))
                  .padrao(QStringLiteral("CD_PIS_CST"), doConfig("CD_PIS"))
                  .padrao(QStringLiteral("CD_COFINS_CST"), doConfig("CD_COFINS")));
    tblVendasProdutos.addAfterInsertRule([this](DataSet &d) {
        // With no open product row nothing is copied.
        if (!tblProdutos.isActive() || tblProdutos.isEmpty()) return;
        const QString cst = texto(tblProdutos, "CD_CST");
        // A three-character product CST gives its first character as the origin, so 060 gives 0.
        // Any other length leaves CD_ORIGEM as it was, while CD_CST takes the product's
        // CD_SITUACAO_TRIBUTARIA.
        if (cst.size() == 3) definirValor(d, "CD_ORIGEM", cst.left(1));
        definirValor(d, "CD_CST", valorDe(tblProdutos, "CD_SITUACAO_TRIBUTARIA"));
    });
    tblVendasProdutos.addBeforePostRule([this](DataSet &d) {
        // A quantity above 1 marks the item V; 1 or less, zero included, marks it D. A CFOP whose
        // TP_NF is E then turns it into E.
        QString tipo = valorDe(d, "NR_QUANTIDADE").toDouble() > 1 ? QStringLiteral("V") : QStringLiteral("D");
        // the sale's own fiscal operation, never the row some list stands on
        const QVariant cfop = valorDe(tblVendas, "ID_CFOP");
        // A null CFOP skips the lookup and keeps V or D.
        if (!cfop.isNull()
            && m_conexao.scalar(QStringLiteral("SELECT TP_NF FROM PLM_CFOP WHERE ID_CFOP = ?"), {cfop}).toString()
                   == QLatin1String("E"))
            tipo = QStringLiteral("E");
        definirValor(d, "TP_PRODUTO", tipo);
    });
    // taxes of the item, recomputed when their inputs change
    const auto icms = [](Field &f) {
        DataSet &d = *f.dataSet();
        // Runs when the rate or the base changes: 12 on 500.00 gives 60.00.
        definirValor(d, "VL_ICMS", ValorPercentual(moedaDe(d, "PR_ICMS"), moedaDe(d, "VL_ICMS_BC")).toDouble());
    };
    const auto substituicao = [](Field &f) {
        DataSet &d = *f.dataSet();
        const Currency margem = moedaDe(d, "PR_ICMS_ST_MARGEM");
        const Currency total = moedaDe(d, "VL_TOTAL");
        // The margin is added to the item total and rounded to cents. A total of 100.00 with
        // margin 40 gives 140.00, and an 18 ST rate then gives 25.20. A margin not above the
        // default Currency sets the base to that default value. This runs on rate or margin
        // changes only and reads VL_TOTAL as it stands then.
        const Currency base = margem > Currency() ? (total + total * margem / 100).roundedToCents() : Currency();
        definirValor(d, "VL_BASE_CALCULO_SUB", base.toDouble());
        definirValor(d, "VL_ICMS_ST", ValorPercentual(moedaDe(d, "PR_ICMS_ST"), base).toDouble());
    };
    // The ICMS inputs share one change handler and the ST inputs share another.
    for (const char *campo : {"PR_ICMS", "VL_ICMS_BC"}) tblVendasProdutos.addDataField(QString::fromLatin1(campo)).onChange = icms;
    for (const char *campo : {"PR_ICMS_ST", "PR_ICMS_ST_MARGEM"})
        tblVendasProdutos.addDataField(QString::fromLatin1(campo)).onChange = substituicao;
    for (const char *imposto : {"IPI", "PIS", "COFINS"}) {
        const QString nome = QString::fromLatin1(imposto);
        // VL_IPI, VL_PIS and VL_COFINS are calculated, not stored, and are refilled by the rule
        // below each time the row's calculated fields are worked out.
        tblVendasProdutos.addCalculatedField(QStringLiteral("VL_") + nome, QMetaType(QMetaType::Double));
    }
    // Each tax reads fields named after it. IPI, for example, uses TP_IPI_CALCULO, PR_IPI,
    // VL_IPI_BC and VL_IPI_UNIDADE, plus the shared NR_QUANTIDADE. A P code with 10 on 250.00
    // gives 25.00; a V code at 0.50 per unit on 4 units gives 2.00.
    tblVendasProdutos.addCalcFieldsRule([](DataSet &d) {
        for (const char *imposto : {"IPI", "PIS", "COFINS"}) {
            const QString n = QString::fromLatin1(imposto);
            const auto num = [&](const QString &nome) { return d.fieldByName(nome).asFloat(); };
            const Currency valor = ValorImposto(d.fieldByName(QStringLiteral("TP_%1_CALCULO").arg(n)).asString(),
                                                Currency::fromDouble(num(QStringLiteral("PR_") + n)),
                                                Currency::fromDouble(num(QStringLiteral("VL_%1_BC").arg(n))),
                                                num(QStringLiteral("NR_QUANTIDADE")),
                                                Currency::fromDouble(num(QStringLiteral("VL_%1_UNIDADE").arg(n))));
            d.fieldByName(QStringLiteral("VL_") + n).setValue(valor.toDouble());
        }
    });

    // client orders
    r.aplicar(tblPedidos, RegraEdicao()
                              .chave(QStringLiteral("ID_PEDIDO"))
                              .padrao(QStringLiteral("ID_ESTOQUE"), doConfig("ID_ESTOQUE_PEDIDO"))
                              .hoje(QStringLiteral("DT_PEDIDO"))
                              .padrao(QStringLiteral("TP_SITUACAO"), QStringLiteral("A"))
                              .padrao(QStringLiteral("TP_TABELA"), doConfig("TP_TABELA"))
                              .padrao(QStringLiteral("ID_COMISSAO"), doConfig("ID_COMISSAO"))
                              .padrao(QStringLiteral("ID_FABRICANTE"), fabricante)
                              .numero(ModoNumero::Sobrescrever, QStringLiteral("CD_PEDIDO"), QStringLiteral("PLM_PEDIDOS"))
                              .situacoes({{QStringLiteral("A"), QStringLiteral("Aguardando")},
                                          {QStringLiteral("X"), QStringLiteral("Cancelado")},
                                          {QStringLiteral("T"), QStringLiteral("Faturado Total")},
                                          {QStringLiteral("P"), QStringLiteral("Faturado Parcial")}}));
    // Order items get a key, an empty lot and the master save, but none of the tax defaults of
    // sale items.
    r.aplicar(tblPedidosProdutos,
              RegraEdicao().chave(QStringLiteral("ID_ITEM")).salvaMestre().padrao(QStringLiteral("CD_LOTE"), QString()));
    // forecast receivables of an order: the order's own client and stock
    // place; an order still being inserted is saved first, so the
    // description carries its number
    r.aplicar(tblPedidosRecebimentos,
              RegraEdicao()
                  .chave(QStringLiteral("ID_RECEBIMENTO"))
                  .salvaMestre()
                  .padrao(QStringLiteral("ID_LANCAMENTO"), [this](DataSet &) { return valorDe(tblPedidos, "ID_PEDIDO"); })
                  .padrao(QStringLiteral("TP_LANCAMENTO"), QStringLiteral("SPD"))
                  .padrao(QStringLiteral("TP_RECEBIMENTO"), QStringLiteral("P")));
    // Runs at every post, so accounts, document type, form, cost center and description follow the
    // order as it is when the receivable is saved, replacing what was typed. A null client or
    // stock place sets the matching field to null without a query.
    tblPedidosRecebimentos.addBeforePostRule([this](DataSet &d) {
        DataSet &o = tblPedidos;
        const QVariant cliente = valorDe(o, "ID_CLIENTE");
        definirValor(d, "ID_CONTA_DEBITO",
                     cliente.isNull() ? QVariant()
                                      : m_conexao.scalar(QStringLiteral("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"),
                                                         {cliente}));
        definirValor(d, "ID_CONTA_RECEITA", valorDe(o, "ID_CONTA_RECEITA"));
        definirValor(d, "ID_TIPODOCUMENTO", valorDe(o, "ID_TIPODOCUMENTO"));
        definirValor(d, "ID_FORMA_DEBITO", valorDe(o, "ID_FORMARECEBIMENTO"));
        const QVariant estoque = valorDe(o, "ID_ESTOQUE");
        definirValor(d, "ID_CENTROCUSTO",
                     estoque.isNull() ? QVariant()
                                      : m_conexao.scalar(QStringLiteral("SELECT ID_CENTROCUSTO FROM PLM_ESTOQUES WHERE ID_ESTOQUE = ?"),
                                                         {estoque}));
        // The description is the fixed prefix plus the order number, so order 42 gives Pedido nº
        // 42.
        definirValor(d, "TX_DESCRICAO", QStringLiteral("Pedido nº ") + texto(o, "CD_PEDIDO"));
    });

    // receivables of a sale: the sale's own client and accounts; none for a
    // consigned sale
    r.aplicar(tblVendasRecebimentos,
              RegraEdicao()
                  .chave(QStringLiteral("ID_RECEBIMENTO"))
                  .padrao(QStringLiteral("ID_LANCAMENTO"), [this](DataSet &) { return valorDe(tblVendas, "ID_VENDA"); })
                  .padrao(QStringLiteral("TP_LANCAMENTO"), QStringLiteral("PLM"))
                  .padrao(QStringLiteral("TP_SITUACAO"), QStringLiteral("A"))
                  .padrao(QStringLiteral("TP_RECEBIMENTO"), QStringLiteral("R")));
    // Unlike order receivables, these values are copied once, at insert. They can be changed
    // before saving, and later edits of the sale do not reach rows already made.
    tblVendasRecebimentos.addAfterInsertRule([this](DataSet &d) {
        DataSet &v = tblVendas;
        const QVariant cliente = valorDe(v, "ID_CLIENTE");
        // With no client, the debit account is left as the insert made it.
        if (!cliente.isNull())
            definirValor(d, "ID_CONTA_DEBITO",
                         m_conexao.scalar(QStringLiteral("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"), {cliente}));
        // These four fields have the same name on both sides and are copied straight across.
        for (const char *campo : {"ID_CONTA_CREDITO", "ID_CONTA_RECEITA", "ID_CENTROCUSTO", "ID_TIPODOCUMENTO"})
            definirValor(d, campo, valorDe(v, campo));
        // The sale's one receiving form fills both the debit form and the credit form.
        definirValor(d, "ID_FORMA_DEBITO", valorDe(v, "ID_FORMARECEBIMENTO"));
        definirValor(d, "ID_FORMA_CREDITO", valorDe(v, "ID_FORMARECEBIMENTO"));
        definirValor(d, "DT_LANCAMENTO", valorDe(v, "DT_VENDA"));
        // The issue date is the sale's cash date when it has one, else the sale date.
        definirValor(d, "DT_EMISSAO", valorDe(v, "DT_CAIXA").isNull() ? valorDe(v, "DT_VENDA") : valorDe(v, "DT_CAIXA"));
        definirValor(d, "TX_DESCRICAO", PrefixoRecebimento + texto(v, "CD_VENDA"));
        // no current account on the sale: the point of sale's in that
        // edition, else the configured one
        if (valorDe(d, "ID_CONTA_CREDITO").isNull()) {
            if (codigoModulo() == QLatin1String("ZUNARO"))
                definirValor(d, "ID_CONTA_CREDITO",
                             tblPontosVenda.isActive() && !tblPontosVenda.isEmpty() ? valorDe(tblPontosVenda, "ID_CONTA_CREDITO")
                                                                                    : QVariant());
            else
                definirValor(d, "ID_CONTA_CREDITO", configuracao("ID_CONTA_CREDITO"));
        }
    });
    tblVendasRecebimentos.addBeforePostRule([this](DataSet &) {
        // Reads the situation tblVendas holds at that moment, unsaved edits included, so a sale
        // just switched to C blocks new receivables even before it is posted.
        if (texto(tblVendas, "TP_SITUACAO") != QLatin1String("C")) return;
        Dialogs::warning(QStringLiteral("Não é possível fazer lançamento de recebimentos para venda consignada."));
        Abort();
    });
}
