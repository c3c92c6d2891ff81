// The retail data module's further catalogue details and code tables, and
// the selling documents beside the sales and orders: components, the views
// of the documents a sale or an order is linked to, client quotes, returns,
// consignment returns, product consultations, a client's products, and the
// point-of-sale audit log.
#include "CriptografiaArquivo.h"
#include "db/Atalhos.h"
#include "ModuloDados.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "dtmSistema.h"
#include "settings/IniFile.h"
#include "ui/Dialogs.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
using ModuloDados::definir;
using Atalhos::Texto;
const QMetaType Numero(QMetaType::Double);

using Atalhos::valorDe;

QString s(const char *t)
{
    return QString::fromLatin1(t);
}

// Status texts of the documents billed or made from others.
const QMap<QString, QString> &faturamento()
{
    static const QMap<QString, QString> m{{QStringLiteral("A"), QStringLiteral("Aguardando")},
                                          {QStringLiteral("X"), QStringLiteral("Cancelado")},
                                          {QStringLiteral("T"), QStringLiteral("Faturado Total")},
                                          {QStringLiteral("P"), QStringLiteral("Faturado Parcial")}};
    return m;
}

const QMap<QString, QString> &emissao()
{
    static const QMap<QString, QString> m{{QStringLiteral("A"), QStringLiteral("Aguardando")},
                                          {QStringLiteral("X"), QStringLiteral("Cancelada")},
                                          {QStringLiteral("E"), QStringLiteral("Emitida")}};
    return m;
}

const QMap<QString, QString> &aprovacao()
{
    static const QMap<QString, QString> m{{QStringLiteral("A"), QStringLiteral("Aguardando")},
                                          {QStringLiteral("X"), QStringLiteral("Cancelado")},
                                          {QStringLiteral("R"), QStringLiteral("Reprovado")},
                                          {QStringLiteral("P"), QStringLiteral("Aprovado")}};
    return m;
}

const QString ChaveLogVendaIni = QStringLiteral("ChaveLogVenda");
}

QString TdtmPelmora::codigoModulo() const
{
    if (!Modulo.isEmpty()) return Modulo;
    return dtmSistema ? dtmSistema->Modulo : QString();
}

// ---- catalogue details and code tables -----------------------------------------------------

void TdtmPelmora::criarDetalhesCatalogo()
{
    Connection &c = m_conexao;
    RegrasEdicao &r = m_regras;
    const QStringList porProduto{QStringLiteral("ID_PRODUTO")};

    // details of the current product; each saves a product still being
    // inserted, which draws its code
    struct Detalhe {
        DataSet *ds;
        const char *nome, *tabela, *chave, *ordem;
    };
    const Detalhe detalhes[] = {
        {&tblProdutosFotos, "tblProdutosFotos", "PLM_PRODUTOS_FOTOS", "ID_FOTO", "ID_FOTO"},
        {&tblProdutosLotes, "tblProdutosLotes", "PLM_PRODUTOS_LOTES", "ID_LOTE", "CD_LOTE"},
        {&tblProdutosComponentes, "tblProdutosComponentes", "PLM_PRODUTOS_COMPONENTES", "ID_COMPONENTE", "NR_ITEM"},
        {&tblProdutosPrecos, "tblProdutosPrecos", "PLM_PRODUTOS_PRECOS", "ID_PRECO", "ID_PRECO"},
        {&tblProdutosAplicacoes, "tblProdutosAplicacoes", "PLM_PRODUTOS_APLICACOES", "ID_ITEM", "TX_DESCRICAO"},
        {&tblProdutosEan, "tblProdutosEan", "PLM_PRODUTOS_EAN", "ID_EAN", "CD_EAN"},
    };
    for (const Detalhe &d : detalhes) {
        definir(*d.ds, c, d.nome, d.tabela,
                QStringLiteral("SELECT * FROM %1 WHERE ID_PRODUTO = :ID_PRODUTO ORDER BY %2").arg(s(d.tabela), s(d.ordem)));
        d.ds->setMasterSource(&tblProdutos, porProduto);
        r.aplicar(*d.ds, RegraEdicao().chave(s(d.chave)).salvaMestre());
    }

    // suppliers of the product: keyed by product and supplier, stamps only
    definir(tblProdutosFornecedores, c, "tblProdutosFornecedores", "PLM_PRODUTOS_FORNECEDORES",
            QStringLiteral("SELECT * FROM PLM_PRODUTOS_FORNECEDORES WHERE ID_PRODUTO = :ID_PRODUTO ORDER BY DT_COMPRA"));
    tblProdutosFornecedores.setKeyFields(QStringLiteral("ID_PRODUTO;ID_FORNECEDOR"));
    tblProdutosFornecedores.setMasterSource(&tblProdutos, porProduto);
    r.aplicar(tblProdutosFornecedores, RegraEdicao().salvaMestre());

    // serial numbers of the product's current lot
    definir(tblProdutosSeries, c, "tblProdutosSeries", "PLM_PRODUTOS_SERIES",
            QStringLiteral("SELECT * FROM PLM_PRODUTOS_SERIES WHERE ID_PRODUTO = :ID_PRODUTO AND ID_LOTE = :ID_LOTE "
                           "ORDER BY CD_SERIE"));
    tblProdutosSeries.setMasterSource(&tblProdutosLotes, QStringList{QStringLiteral("ID_PRODUTO"), QStringLiteral("ID_LOTE")});
    const auto produtoAtual = [this](DataSet &) { return valorDe(tblProdutos, "ID_PRODUTO"); };
    const auto loteAtual = [this](DataSet &d) {
        if (tblProdutosLotes.isActive() && !tblProdutosLotes.isEmpty()) return valorDe(tblProdutosLotes, "ID_LOTE");
        return valorDe(d, "ID_LOTE");
    };
    r.aplicar(tblProdutosSeries, RegraEdicao()
                                     .chave(QStringLiteral("ID_SERIE"))
                                     .salvaMestre(&tblProdutos)
                                     .padrao(QStringLiteral("ID_PRODUTO"), produtoAtual)
                                     .padrao(QStringLiteral("ID_LOTE"), loteAtual));

    // stock levels: the current, reserved and bought quantities are for a
    // window to fill
    for (const char *campo : {"NR_ATUAL", "NR_RESERVADO", "NR_COMPRADO"})
        tblProdutosEstoques.addCalculatedField(s(campo), Numero);

    definir(tblListagemProdutos, c, "tblListagemProdutos", "PLM_PRODUTOS",
            QStringLiteral("SELECT ID_PRODUTO, CD_PRODUTO, CD_PRODUTO_FABRICANTE, CD_EAN, TX_DESCRICAO, TX_UNIDADE, "
                           "TX_UNIDADE_COMPRA, NR_FATOR, VL_COMPRA, TX_NORMA_TECNICA FROM PLM_PRODUTOS ORDER BY TX_DESCRICAO"));
    tblListagemProdutos.setReadOnly(true);

    // code tables
    struct Codigo {
        DataSet *ds;
        const char *nome, *tabela, *chave, *ordem;
    };
    const Codigo codigos[] = {
        {&tblAcabamentos, "tblAcabamentos", "PLM_ACABAMENTOS", "ID_ACABAMENTO", "TX_DESCRICAO"},
        {&tblTamanhos, "tblTamanhos", "PLM_TAMANHOS", "ID_TAMANHO", "TX_DESCRICAO"},
        {&tblAliquotas, "tblAliquotas", "PLM_ALIQUOTAS", "ID_ALIQUOTA", "TX_DESCRICAO"},
        {&tblIcms, "tblIcms", "PLM_ICMS", "ID_ICMS", "TX_ESTADO"},
        {&tblComissoes, "tblComissoes", "PLM_COMISSOES", "ID_COMISSAO", "TX_DESCRICAO"},
        {&tblMotoristas, "tblMotoristas", "PLM_MOTORISTAS", "ID_MOTORISTA", "TX_NOME"},
        {&tblTransportadoras, "tblTransportadoras", "PLM_TRANSPORTADORAS", "ID_TRANSPORTADORA", "TX_NOME"},
    };
    for (const Codigo &k : codigos) {
        definir(*k.ds, c, k.nome, k.tabela, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(s(k.tabela), s(k.ordem)));
        RegraEdicao regra = RegraEdicao().chave(s(k.chave));
        // a finish is added beside a product: one still being inserted is saved first
        if (k.ds == &tblAcabamentos) regra.salvaMestre(&tblProdutos);
        r.aplicar(*k.ds, regra);
    }
    definir(tblAliquotasCfop, c, "tblAliquotasCfop", "PLM_ALIQUOTAS_CFOP",
            QStringLiteral("SELECT * FROM PLM_ALIQUOTAS_CFOP WHERE ID_ALIQUOTA = :ID_ALIQUOTA ORDER BY ID_ITEM"));
    tblAliquotasCfop.setMasterSource(&tblAliquotas, QStringList{QStringLiteral("ID_ALIQUOTA")});
    r.aplicar(tblAliquotasCfop, RegraEdicao().chave(QStringLiteral("ID_ITEM")).salvaMestre());
    definir(tblTransportadorasContatos, c, "tblTransportadorasContatos", "PLM_TRANSPORTADORAS_CONTATOS",
            QStringLiteral("SELECT * FROM PLM_TRANSPORTADORAS_CONTATOS WHERE ID_TRANSPORTADORA = :ID_TRANSPORTADORA "
                           "ORDER BY TX_NOME"));
    tblTransportadorasContatos.setMasterSource(&tblTransportadoras, QStringList{QStringLiteral("ID_TRANSPORTADORA")});
    r.aplicar(tblTransportadorasContatos, RegraEdicao().chave(QStringLiteral("ID_CONTATO")));

    // the purchase orders of the current purchase's items
    definir(tblComprasOrdens, c, "tblComprasOrdens", "PLM_ORDENSCOMPRA",
            QStringLiteral("SELECT O.ID_ORDEMCOMPRA, O.CD_ORDEMCOMPRA, O.DT_ORDEMCOMPRA, O.TP_SITUACAO "
                           "FROM PLM_ORDENSCOMPRA O WHERE EXISTS (SELECT 1 FROM PLM_COMPRAS_PRODUTOS I "
                           "WHERE I.ID_ORDEMCOMPRA = O.ID_ORDEMCOMPRA AND I.ID_COMPRA = :ID_COMPRA) "
                           "ORDER BY O.CD_ORDEMCOMPRA"));
    tblComprasOrdens.setMasterSource(&tblCompras, QStringList{QStringLiteral("ID_COMPRA")});
    tblComprasOrdens.setReadOnly(true);
    const QMap<QString, QString> entrega{{QStringLiteral("A"), QStringLiteral("Aguardando")},
                                         {QStringLiteral("X"), QStringLiteral("Cancelada")},
                                         {QStringLiteral("T"), QStringLiteral("Entregue Total")},
                                         {QStringLiteral("P"), QStringLiteral("Entregue Parcial")}};
    r.aplicar(tblComprasOrdens, RegraEdicao().carimbo(Carimbo::Nenhum).situacoes(entrega));
}

// ---- selling documents ------------------------------------------------------------------------

void TdtmPelmora::criarDocumentos()
{
    Connection &c = m_conexao;
    RegrasEdicao &r = m_regras;
    const auto doConfig = [this](const char *campo) { return [this, campo](DataSet &) { return configuracao(campo); }; };
    const QString aberto = QStringLiteral("A");

    // components of an item of a sale, an order or a quote
    struct Componentes {
        DataSet *ds, *itens, *mestre;
        const char *nome, *tabela, *chaveMestre;
    };
    const Componentes componentes[] = {
        {&tblVendasComponentes, &tblVendasProdutos, &tblVendas, "tblVendasComponentes", "PLM_VENDAS_COMPONENTES", "ID_VENDA"},
        {&tblPedidosComponentes, &tblPedidosProdutos, &tblPedidos, "tblPedidosComponentes", "PLM_PEDIDOS_COMPONENTES", "ID_PEDIDO"},
        {&tblOrcamentosComponentes, &tblOrcamentosProdutos, &tblOrcamentos, "tblOrcamentosComponentes",
         "PLM_ORCAMENTOS_COMPONENTES", "ID_ORCAMENTO"},
    };
    for (const Componentes &k : componentes) {
        definir(*k.ds, c, k.nome, k.tabela,
                QStringLiteral("SELECT * FROM %1 WHERE ID_ITEM = :ID_ITEM ORDER BY ID_COMPONENTE").arg(s(k.tabela)));
        k.ds->setMasterSource(k.itens, QStringList{QStringLiteral("ID_ITEM")});
        DataSet *mestre = k.mestre;
        const char *chaveMestre = k.chaveMestre;
        r.aplicar(*k.ds, RegraEdicao().chave(QStringLiteral("ID_COMPONENTE")).padrao(s(chaveMestre), [mestre, chaveMestre](DataSet &) {
            return valorDe(*mestre, chaveMestre);
        }));
    }

    // the documents a sale is linked to (read only)
    definir(tblVendasPedidos, c, "tblVendasPedidos", "PLM_PEDIDOS",
            QStringLiteral("SELECT P.ID_PEDIDO, P.CD_PEDIDO, P.DT_PEDIDO, P.TP_SITUACAO FROM PLM_PEDIDOS P "
                           "WHERE EXISTS (SELECT 1 FROM PLM_PEDIDOS_PRODUTOS I WHERE I.ID_PEDIDO = P.ID_PEDIDO "
                           "AND I.ID_VENDA = :ID_VENDA) ORDER BY P.CD_PEDIDO"));
    definir(tblVendasOrdens, c, "tblVendasOrdens", "VSN_ORDENS",
            QStringLiteral("SELECT O.ID_ORDEMSERVICO, O.CD_ORDEMSERVICO, O.DT_EMISSAO, O.TP_SITUACAO FROM VSN_ORDENS O "
                           "WHERE EXISTS (SELECT 1 FROM PLM_VENDAS_PRODUTOS I WHERE I.ID_ORDEMSERVICO = O.ID_ORDEMSERVICO "
                           "AND I.ID_VENDA = :ID_VENDA) ORDER BY O.CD_ORDEMSERVICO"));
    definir(tblVendasFabricacao, c, "tblVendasFabricacao", "GRD_ORDENS",
            QStringLiteral("SELECT O.ID_ORDEM, O.CD_ORDEM, O.DT_ORDEM, O.TP_SITUACAO FROM GRD_ORDENS O "
                           "WHERE EXISTS (SELECT 1 FROM PLM_VENDAS_PRODUTOS I WHERE I.ID_ORDEM = O.ID_ORDEM "
                           "AND I.ID_VENDA = :ID_VENDA) ORDER BY O.CD_ORDEM"));
    for (DataSet *d : {&tblVendasPedidos, &tblVendasOrdens, &tblVendasFabricacao}) {
        d->setMasterSource(&tblVendas, QStringList{QStringLiteral("ID_VENDA")});
        d->setReadOnly(true);
        r.aplicar(*d, RegraEdicao().carimbo(Carimbo::Nenhum).situacoes(faturamento()));
    }

    // the sales made from an order, and its items sale by sale (read only)
    definir(tblPedidosVendas, c, "tblPedidosVendas", "PLM_VENDAS",
            QStringLiteral("SELECT V.ID_VENDA, V.CD_VENDA, V.DT_VENDA, V.TP_SITUACAO FROM PLM_VENDAS V "
                           "WHERE EXISTS (SELECT 1 FROM PLM_PEDIDOS_PRODUTOS I WHERE I.ID_VENDA = V.ID_VENDA "
                           "AND I.ID_PEDIDO = :ID_PEDIDO) ORDER BY V.DT_VENDA, V.CD_VENDA"));
    definir(tblPedidosHistorico, c, "tblPedidosHistorico", "PLM_PEDIDOS_PRODUTOS",
            QStringLiteral("SELECT I.ID_ITEM, I.ID_PRODUTO, P.CD_PRODUTO, P.TX_DESCRICAO, I.NR_QUANTIDADE, I.VL_TOTAL, "
                           "V.ID_VENDA, V.CD_VENDA, V.DT_VENDA, V.TP_SITUACAO FROM PLM_PEDIDOS_PRODUTOS I "
                           "JOIN PLM_VENDAS V ON V.ID_VENDA = I.ID_VENDA LEFT JOIN PLM_PRODUTOS P ON P.ID_PRODUTO = I.ID_PRODUTO "
                           "WHERE I.ID_PEDIDO = :ID_PEDIDO ORDER BY V.DT_VENDA, V.CD_VENDA, I.ID_ITEM"));
    for (DataSet *d : {&tblPedidosVendas, &tblPedidosHistorico}) {
        d->setMasterSource(&tblPedidos, QStringList{QStringLiteral("ID_PEDIDO")});
        d->setReadOnly(true);
        r.aplicar(*d, RegraEdicao().carimbo(Carimbo::Nenhum).situacoes(emissao()));
    }

    // the codes of the orders a sale billed, as the sale is saved
    tblVendas.addBeforePostRule([this](DataSet &d) {
        QStringList codigos;
        DataSet &p = tblVendasPedidos;
        if (p.isActive()) {
            const DataSet::Bookmark onde = p.bookmark();
            for (p.first(); !p.eof(); p.next()) codigos << p.fieldByName(QStringLiteral("CD_PEDIDO")).asString();
            if (p.bookmarkValid(onde)) p.gotoBookmark(onde);
        }
        d.fieldByName(QStringLiteral("TX_PEDIDOS")).setAsString(codigos.join(u'/'));
    });

    // masters with their items: key, defaults, number on the first post;
    // an item saves a master still being inserted
    struct Documento {
        DataSet *ds, *itens;
        const char *nome, *nomeItens, *tabela, *sufixo, *ordemItens;
    };
    const Documento documentos[] = {
        {&tblOrcamentos, &tblOrcamentosProdutos, "tblOrcamentos", "tblOrcamentosProdutos", "PLM_ORCAMENTOS", "ORCAMENTO", "ID_ITEM"},
        {&tblDevolucoes, &tblDevolucoesProdutos, "tblDevolucoes", "tblDevolucoesProdutos", "PLM_DEVOLUCOES", "DEVOLUCAO", "ID_ITEM"},
        {&tblRetorno, &tblRetornoProdutos, "tblRetorno", "tblRetornoProdutos", "PLM_RETORNO", "RETORNO", "ID_ITEM"},
        {&tblConsultas, &tblConsultasProdutos, "tblConsultas", "tblConsultasProdutos", "SHP_CONSULTAS", "CONSULTA", "ID_ITEM"},
    };
    for (const Documento &k : documentos) {
        const QString tabela = s(k.tabela), sufixo = s(k.sufixo);
        const QString itens = tabela + QStringLiteral("_PRODUTOS");
        const QByteArray itensL = itens.toLatin1();
        definir(*k.ds, c, k.nome, k.tabela, QStringLiteral("SELECT * FROM %1 ORDER BY CD_%2").arg(tabela, sufixo));
        definir(*k.itens, c, k.nomeItens, itensL.constData(),
                QStringLiteral("SELECT I.*, P.CD_PRODUTO, P.TX_DESCRICAO FROM %1 I LEFT JOIN PLM_PRODUTOS P "
                               "ON P.ID_PRODUTO = I.ID_PRODUTO WHERE I.ID_%2 = :ID_%2 ORDER BY I.%3")
                    .arg(itens, sufixo, s(k.ordemItens)));
        k.itens->setMasterSource(k.ds, QStringList{QStringLiteral("ID_") + sufixo});

        RegraEdicao regra = RegraEdicao().chave(QStringLiteral("ID_") + sufixo);
        if (k.ds == &tblOrcamentos) {
            regra.padrao(QStringLiteral("TP_SITUACAO"), aberto)
                .padrao(QStringLiteral("TP_TABELA"), doConfig("TP_TABELA"))
                .hoje(QStringLiteral("DT_ORCAMENTO"))
                .situacoes(aprovacao());
        } else if (k.ds == &tblDevolucoes) {
            regra.hoje(QStringLiteral("DT_DEVOLUCAO"))
                .padrao(QStringLiteral("TP_SITUACAO"), aberto)
                .padrao(QStringLiteral("TP_TABELA"), doConfig("TP_TABELA"))
                .padrao(QStringLiteral("ID_ESTOQUE"), doConfig("ID_ESTOQUE_VENDA"));
        } else if (k.ds == &tblRetorno) {
            regra.hoje(QStringLiteral("DT_RETORNO"))
                .padrao(QStringLiteral("TP_SITUACAO"), aberto)
                .padrao(QStringLiteral("ID_ESTOQUE"), doConfig("ID_ESTOQUE_VENDA"));
        } else {
            regra.padrao(QStringLiteral("TP_SITUACAO"), aberto).hoje(QStringLiteral("DT_CONSULTA")).situacoes(aprovacao());
        }
        regra.numero(ModoNumero::Sobrescrever, QStringLiteral("CD_") + sufixo, tabela);
        r.aplicar(*k.ds, regra);
        r.aplicar(*k.itens, RegraEdicao().chave(QStringLiteral("ID_ITEM")).salvaMestre());
    }

    // a client's products, with the product's code and description
    definir(tblClientesProdutos, c, "tblClientesProdutos", "PLM_CLIENTES_PRODUTOS",
            QStringLiteral("SELECT I.*, P.CD_PRODUTO, P.TX_DESCRICAO FROM PLM_CLIENTES_PRODUTOS I LEFT JOIN PLM_PRODUTOS P "
                           "ON P.ID_PRODUTO = I.ID_PRODUTO WHERE I.ID_CLIENTE = :ID_CLIENTE ORDER BY P.TX_DESCRICAO"));
    tblClientesProdutos.setMasterSource(&m_orvanel.tblClientes, QStringList{QStringLiteral("ID_CLIENTE")});
    r.aplicar(tblClientesProdutos, RegraEdicao().chave(QStringLiteral("ID_ITEM")));
}

// ---- point-of-sale audit log ---------------------------------------------------------------------

bool TdtmPelmora::RegistrarLogVenda(const QString &acao)
{
    if (codigoModulo() != QLatin1String("ZUNARO")) return true;

    QString pasta = PastaLogVenda;
    quint16 chave = ChaveCriptografiaPadrao;
    if (dtmSistema) {
        const IniFile ini(dtmSistema->PastaSistema + QStringLiteral("sistema.ini"));
        const int lida = ini.readInteger(QStringLiteral("Sistema"), ChaveLogVendaIni, ChaveCriptografiaPadrao);
        if (lida >= 0 && lida <= 0xFFFF) chave = quint16(lida);
        if (pasta.isEmpty()) {
            pasta = dtmSistema->PastaSistema;
            if (!QFileInfo(pasta).isWritable()) pasta = dtmSistema->PastaDadosUsuario;
        }
    }
    if (!pasta.isEmpty() && !pasta.endsWith(u'/')) pasta += u'/';
    const QString log = pasta + QStringLiteral("sys86.dll");
    const QString trabalho = pasta + QStringLiteral("temp.txt");

    // the seller's name, by the sale's seller key
    QString vendedor;
    const QVariant idVendedor = valorDe(tblVendas, "ID_VENDEDOR");
    if (!idVendedor.isNull())
        vendedor = m_conexao.scalar(QStringLiteral("SELECT TX_NOME FROM PLM_VENDEDORES WHERE ID_VENDEDOR = ?"), {idVendedor})
                       .toString();
    const QString linha = QStringLiteral("[%1] Venda: %2; NFCe: %3; Vendendor:%4; Ação:%5")
                              .arg(Relogio::Agora().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                   tblVendas.fieldByName(QStringLiteral("CD_VENDA")).asString(),
                                   tblVendas.fieldByName(QStringLiteral("CD_NFCE")).asString(), vendedor, acao);
    try {
        QByteArray texto;
        if (QFile::exists(log)) {
            DescriptografarArquivo(log, trabalho, chave);
            QFile f(trabalho);
            if (!f.open(QIODevice::ReadOnly)) throw ErroArquivo(f.errorString());
            texto = f.readAll();
        }
        if (!texto.isEmpty() && !texto.endsWith('\n')) texto += "\r\n";
        texto += linha.toUtf8() + "\r\n";
        QFile f(trabalho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size() || !f.flush())
            throw ErroArquivo(f.errorString());
        f.close();
        CriptografarArquivo(trabalho, log, chave);
        QFile::remove(trabalho);
    } catch (const ErroArquivo &e) {
        QFile::remove(trabalho);
        Dialogs::error(QStringLiteral("Não foi possível gravar o registro da venda.\r\r") + e.mensagem());
        return false;
    }
    return true;
}
