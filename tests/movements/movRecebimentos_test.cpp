// A tela de contas a receber dirigida sem tela: a taxa do cartão, a
// numeração do documento, o vencimento e a multa pela condição, a linha CMC7,
// as pesquisas com texto digitado, a baixa de vários, os totais e as
// recusas de exclusão.
#include "core/FormasBase.h"

#include "Direitos.h"
#include "Janelas.h"
#include "support/Digitacao.h"
#include "support/Modais.h"
#include "Relogio.h"
#include "db/DataSet.h"
#include "db/Plano.h"
#include "dtmOrvanel.h"
#include "movements/Parcelas.h"
#include "movements/movRecebimentos.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBNavigator.h"
#include "ui/Dialogs.h"
#include "billing/frmCobrancaImpressao.h"
#include "report/ReportEngine.h"
#include "report/ReportPages.h"
#include <QGroupBox>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "relRecebimentos.h"
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <functional>
#include <set>
#include "support/Valores.h"
#include "support/Digitacao.h"

namespace {

class Recebimentos : public FormasBaseTeste {
protected:
    void prepararBanco() override
    {
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2024, 8, 15), QTime(10, 0)); });
        Connection &c = db.connection();
        const char *const linhas[] = {
            "INSERT INTO ORV_CONFIGURACAO (ID_CONFIGURACAO, PR_MULTA, PR_JUROS, PR_DESCONTO_DIA, PR_DESCONTO_FIXO, "
            "TP_MENSAGEM_DESCONTO) VALUES (1, 2, 0.1, 0, 0, '3')",
            // contas do plano: clientes, receita, despesa, administradora, banco e caixa
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_ORIGEM, TP_SITUACAO) "
            "VALUES (10, 'CLIENTE A', 'A', 'A', 'D', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_ORIGEM, TP_SITUACAO) "
            "VALUES (11, 'CLIENTE B', 'A', 'A', 'D', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO, TP_CONTABILIZAR, "
            "TP_CUSTO) VALUES (20, 'VENDAS', 'A', 'R', 'A', 'S', 'N')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO, TP_CONTABILIZAR, "
            "TP_CUSTO) VALUES (30, 'TAXAS DE CARTAO', 'A', 'D', 'A', 'S', 'S')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
            "VALUES (40, 'ADMINISTRADORA', 'A', 'P', 'A')",
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
            "VALUES (50, 'BANCO X', 'A', 'A', 'S', 'A')",
            // prazos: 30 dias em dias úteis e 30 dias corridos
            "INSERT INTO ORV_PRAZOSRECEBIMENTO (ID_PRAZORECEBIMENTO, TX_DESCRICAO, TP_PRAZO, NR_PRAZO_1, TP_VENCIMENTO) "
            "VALUES (1, '30 DIAS UTEIS', 'P', 30, 'U')",
            "INSERT INTO ORV_PRAZOSRECEBIMENTO (ID_PRAZORECEBIMENTO, TX_DESCRICAO, TP_PRAZO, NR_PRAZO_1, TP_VENCIMENTO) "
            "VALUES (2, '30 DIAS', 'P', 30, 'C')",
            // formas: boleto com multa e juros, sem multa, cartão com taxa de 3 %
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS, "
            "ID_CONTA_RECEITA, ID_PRAZORECEBIMENTO, TP_SITUACAO) VALUES (1, 'BOLETO', 'S', 'S', 20, 1, 'A')",
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS, "
            "ID_PRAZORECEBIMENTO, TP_SITUACAO) VALUES (2, 'SEM MULTA', 'N', 'N', 2, 'A')",
            "INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS, "
            "PR_ADMINISTRACAO, ID_CONTA_DESPESA, ID_CONTA_CREDITO, TP_SITUACAO) "
            "VALUES (3, 'CARTAO', 'N', 'N', 3, 30, 40, 'A')",
            "INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, ID_FORMARECEBIMENTO, "
            "TP_DOCUMENTO, CD_DOCUMENTO, VL_COBRANCA, TP_SITUACAO) VALUES (1, 'BANCO X', 50, 1, 'A', '00041', 1.5, 'A')",
            // caixa e o dia aberto nele
            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
            "VALUES (51, 'CAIXA LOJA', 'A', 'A', 'S', 'A')",
            "INSERT INTO ORV_CONTASCAIXA (ID_CONTACAIXA, TX_DESCRICAO, ID_PLANOCONTA, TP_SITUACAO) "
            "VALUES (1, 'CAIXA LOJA', 51, 'A')",
            "INSERT INTO ORV_CAIXA (ID_MOVIMENTO, ID_CONTACAIXA, DT_MOVIMENTO) VALUES (1, 1, '2024-08-10')",
            "UPDATE ORV_CONFIGURACAO SET ID_FORMARECEBIMENTO_CAIXA = 2",
            // um cliente com endereço e o grupo 5, que aceita mas não baixa nem modifica baixados
            "INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TX_ENDERECO, TX_CIDADE, TX_ESTADO, TX_CNPJ) "
            "VALUES (900, 'CLIENTE A LTDA', 10, 'RUA DAS FLORES 10', 'CAMPINAS', 'SP', '12.345.678/0001-95')",
            "INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (1, 'TODOS')",
            "INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (5, 'BALCAO')",
            "INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (1, '02.02.21.05')",
            "INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (2, '02.02.21.06')",
            "INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (3, '02.02.21.99')",
            "INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (5, 1, 'S')",
            "INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (5, 2, 'N')",
            "INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (5, 3, 'N')",
        };
        for (const char *sql : linhas) ASSERT_TRUE(c.exec(QString::fromUtf8(sql))) << sql;
    }
    void SetUp() override
    {
        FormasBaseTeste::SetUp();
        if (HasFatalFailure()) return;
        sistema->IdUsuario = 7;
        orvanel = std::make_unique<TdtmOrvanel>();
        responder.setDefaultAnswer(DialogAnswer::yes());
    }
    void TearDown() override
    {
        if (j) {
            if (orvanel->tblRecebimentos.isEditing()) orvanel->tblRecebimentos.cancel();
            j->close();
            delete j.data();
        }
        liberar();
        orvanel.reset();
        Relogio::DefinirParaTestes({});
        FormasBaseTeste::TearDown();
    }

    template <class T = TmovRecebimentos>
    T *abrir()
    {
        auto *janela = new T;
        j = janela;
        j->show();
        j->Ativar();
        return janela;
    }
    DataSet &t() { return orvanel->tblRecebimentos; }
    // A page of the window, reached as the user does (a click on its tab).
    void pagina(QWidget *p)
    {
        Digitacao::abrirPagina(j->pcClientes, p);
        ASSERT_EQ(j->pcClientes->currentWidget(), p);
    }
    QVariant valor(const QString &sql, const QVariantList &v = {}) { return principal().scalar(sql, v); }

    // "Adicionar" com cliente, descrição, emissão e vencimento.
    void novo(const char *documento, const QVariant &forma = {})
    {
        ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert) || t().isEditing());
        ASSERT_TRUE(t().isEditing());
        t()["ID_CONTA_DEBITO"].setAsInteger(10);
        t()["TX_DESCRICAO"].setAsString("VENDA");
        t()["DT_EMISSAO"].setAsDate(QDate(2024, 8, 1));
        t()["DT_VENCIMENTO"].setAsDate(QDate(2024, 8, 31));
        t()["ID_FORMA_DEBITO"].setValue(forma);
        t()["VL_DOCUMENTO"].setAsCurrency(reais(documento));
        j->edtValorDocumentoExit();
    }
    bool confirmar() { return j->navPrincipal->click(NavButton::Post) && !t().isEditing(); }

    // Um título gravado direto no banco.
    void titulo(int id, const char *docAceite, const char *situacao = "A", double documento = 100,
                double recebido = 0, const char *lancamento = "ORV", const char *emitente = nullptr)
    {
        ASSERT_TRUE(principal().exec(
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, TP_RECEBIMENTO, TP_SITUACAO, TP_LANCAMENTO, ID_CONTA_DEBITO, "
            "CD_DEBITO, DT_VENCIMENTO, VL_DOCUMENTO, VL_RECEBIMENTO, DT_RECEBIMENTO, TX_BANCO, TX_EMITENTE) "
            "VALUES (?, 'R', ?, ?, 10, ?, ?, ?, ?, ?, ?, ?)",
            {id, situacao, lancamento, QString::fromUtf8(docAceite), QDate(2024, 8, 1 + id % 20), documento,
             recebido > 0 ? QVariant(recebido) : QVariant(), recebido > 0 ? QVariant(QDate(2024, 8, 2)) : QVariant(),
             emitente ? QVariant("237") : QVariant(), emitente ? QVariant(QString::fromUtf8(emitente)) : QVariant()}));
    }
    QStringList carregados(const char *coluna = "ID_RECEBIMENTO")
    {
        QStringList r;
        for (bool ok = t().first(); ok && !t().eof(); ok = t().next()) r << t()[coluna].asString();
        return r;
    }

    std::unique_ptr<TdtmOrvanel> orvanel;
    QPointer<TmovRecebimentos> j;
    RecordingResponder responder;
    ScopedDialogResponder escopo{responder};
};

// A tela com as impressões guardadas em vez de mostradas.
class TelaImpressoes : public TmovRecebimentos {
public:
    struct Impressao {
        QString nome, texto;
    };
    QList<Impressao> relatorios;
    QStringList cobrancas;  // "seleção;documento;recebimento;lançamento;tipo"

protected:
    void ExibirRelatorio(Report &relatorio, const QList<DataPipeline *> &pipelines) override
    {
        ReportEngine engine;
        for (DataPipeline *p : pipelines) engine.addPipeline(p);
        relatorios << Impressao{relatorio.name, engine.generate(relatorio).textForm()};
    }
    void VisualizarCobranca(TfrmCobrancaImpressao &frm) override
    {
        cobrancas << QStringList{frm.TipoSelecao, frm.TipoDocumento, QString::number(frm.IdRecebimento),
                                 QString::number(frm.IdLancamento), frm.TpLancamento}
                         .join(';');
    }
};

}  // namespace

// Forma de cartão com 3 %: um só pagamento ligado ao recebimento, gravado
// depois dele, que segue o valor; apagar o recebimento apaga o pagamento;
// um recebimento novo cancelado não deixa pagamento.
TEST_F(Recebimentos, TaxaDoCartaoSegueORecebimento)
{
    abrir();
    const QString taxas = "SELECT COUNT(*) || ';' || CAST(COALESCE(MAX(VL_DOCUMENTO), 0) AS DECIMAL(18,2)) || ';' || "
                          "COALESCE(MAX(ID_CONTA_CREDITO), 0) || ';' || COALESCE(MAX(ID_CONTA_DESPESA), 0) || ';' || "
                          "COALESCE(MAX(TP_CUSTO), '') FROM ORV_PAGAMENTOS WHERE ID_RECEBIMENTO = ?";

    novo("200,00", 3);
    EXPECT_EQ(t()["VL_BOLETO_DESCONTO_FIXO"].asCurrency(), reais("6,00"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 0);  // nada antes de gravar
    ASSERT_TRUE(confirmar());
    const int id = t()["ID_RECEBIMENTO"].asInteger();
    EXPECT_EQ(valor(taxas, {id}).toString(), "1;6.00;40;30;S");

    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    t()["VL_DOCUMENTO"].setAsCurrency(reais("300,00"));
    j->edtValorDocumentoExit();
    ASSERT_TRUE(confirmar());
    EXPECT_EQ(valor(taxas, {id}).toString(), "1;9.00;40;30;S");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 1);

    // outra forma, sem taxa: o pagamento em aberto sai; de volta ao cartão, volta
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    t()["ID_FORMA_DEBITO"].setAsInteger(1);
    ASSERT_TRUE(confirmar());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 0);
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    t()["ID_FORMA_DEBITO"].setAsInteger(3);
    ASSERT_TRUE(confirmar());
    EXPECT_EQ(valor(taxas, {id}).toString(), "1;9.00;40;30;S");
    // cancelar o recebimento tira a taxa em aberto
    j->Baixada1Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 0);
    j->Aberto1Click();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 1);

    // cancelado antes de gravar: nenhum pagamento novo
    novo("500,00", 3);
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Cancel));
    EXPECT_FALSE(t().isEditing());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 1);

    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", id));
    j->navPrincipal->click(NavButton::Delete);
    EXPECT_EQ(responder.requests().back().text, "Deseja APAGAR este recebimento?");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS").toInt(), 0);
}

// O número do documento vem do contador da conta bancária da forma de
// recebimento; sair de novo não numera outra vez.
TEST_F(Recebimentos, DocumentoNumeradoPelaContaUmaSoVez)
{
    abrir();
    novo("100,00", 1);
    t()["ID_CONTA_CREDITO"].setAsInteger(50);
    t()["ID_FORMA_CREDITO"].setAsInteger(1);
    j->edtFormaRecebimentoExit();
    EXPECT_EQ(t()["CD_CREDITO"].asString(), "00042");
    EXPECT_EQ(t()["VL_BOLETO_TAXA"].asCurrency(), reais("1,50"));
    EXPECT_EQ(j->edtDocumentoBaixa->text(), "00042");
    j->edtFormaRecebimentoExit();
    EXPECT_EQ(t()["CD_CREDITO"].asString(), "00042");
    EXPECT_EQ(valor("SELECT CD_DOCUMENTO FROM ORV_CONTASBANCARIAS WHERE ID_CONTABANCARIA = 1").toString(), "00042");
}

// Duas conexões numerando intercaladas nunca recebem o mesmo número.
TEST_F(Recebimentos, DuasConexoesNuncaRepetemONumero)
{
    auto outra = db.openAnother();
    TdtmOrvanel segundo(*outra, [] { return 7; });
    ASSERT_NE(dtmOrvanel, &segundo);
    std::set<QString> numeros;
    for (int i = 0; i < 20; ++i) {
        for (TdtmOrvanel *m : {orvanel.get(), &segundo}) {
            DataSet &r = m->tblRecebimentos;
            if (!r.isActive()) {
                ASSERT_TRUE(r.open());
            }
            ASSERT_TRUE(r.append());
            r["ID_CONTA_CREDITO"].setAsInteger(50);
            r["ID_FORMA_CREDITO"].setAsInteger(1);
            ASSERT_TRUE(NumerarDocumento(*m, r));
            numeros.insert(r["CD_CREDITO"].asString());
            r.cancel();
        }
    }
    EXPECT_EQ(numeros.size(), 40u);
    EXPECT_EQ(*numeros.rbegin(), "00081");
}

// Vencimento pelo prazo da condição: 30 dias de quinta 01/08/2024 caem no
// sábado 31/08; com "U" passam à segunda 02/09.  A condição também dá a conta
// de receita.
TEST_F(Recebimentos, VencimentoPeloPrazoDaCondicao)
{
    abrir();
    const struct {
        int forma;
        QDate vencimento;
        int receita;
    } casos[] = {{1, QDate(2024, 9, 2), 20}, {2, QDate(2024, 8, 31), 0}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.forma);
        novo("100,00");
        t()["DT_VENCIMENTO"].clear();
        t()["ID_FORMA_DEBITO"].setAsInteger(k.forma);
        j->edtCondicaoRecebimentoExit();
        EXPECT_EQ(t()["DT_VENCIMENTO"].asDate(), k.vencimento);
        EXPECT_EQ(t()["ID_CONTA_RECEITA"].asInteger(), k.receita);
        EXPECT_EQ(j->lblDia->text(), k.forma == 1 ? "SEG" : "SAB");
        t().cancel();
    }
    EXPECT_EQ(TmovRecebimentos::VencimentoPrazo(QDate(2024, 8, 2), 30, true), QDate(2024, 9, 2));  // domingo
    EXPECT_EQ(TmovRecebimentos::VencimentoPrazo(QDate(2024, 8, 2), 30, false), QDate(2024, 9, 1));
}

// A condição escolhida só preenche a "Descrição da Receita" vazia, e só com
// uma conta de receita analítica: a raiz sintética que a forma guarda nunca
// vai para o título, e a conta já escolhida fica.
TEST_F(Recebimentos, CondicaoNaoApagaNemTrocaAReceitaEscolhida)
{
    Connection &c = principal();
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, "
                       "TP_SITUACAO) VALUES (25, '3', 'RECEITAS', 'S', 'R', 'A')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, CD_CLASSIFICACAO, TX_TITULO, TP_CONTA, TP_GRUPO, "
                       "TP_SITUACAO) VALUES (21, '3.2', 'SERVICOS', 'A', 'R', 'A')"));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_MULTA, TP_JUROS, "
                       "ID_CONTA_RECEITA, TP_SITUACAO) VALUES (4, 'BOLETO RAIZ', 'S', 'S', 25, 'A')"));
    orvanel->tblFormasRecebimento.refresh();
    orvanel->tblContasReceitas.refresh();
    abrir();
    const struct {
        const char *condicao;
        QVariant escolhida;  // the revenue account chosen before the condition
        QVariant esperada;
    } casos[] = {
        {"BOLETO", QVariant(), 20},
        {"BOLETO", 21, 21},
        {"BOLETO RAIZ", QVariant(), QVariant()},
        {"BOLETO RAIZ", 21, 21},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.condicao) + " " + k.escolhida.toString().toStdString());
        novo("100,00");
        t()["ID_CONTA_RECEITA"].setValue(k.escolhida);
        QLineEdit *e = j->edtCondicaoRecebimento->comboBox()->lineEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(k.condicao));
        j->edtCondicaoRecebimentoExit();
        ASSERT_FALSE(t()["ID_FORMA_DEBITO"].isNull());
        EXPECT_EQ(t()["ID_CONTA_RECEITA"].value().isNull(), k.esperada.isNull());
        if (!k.esperada.isNull()) {
            EXPECT_EQ(t()["ID_CONTA_RECEITA"].asInteger(), k.esperada.toInt());
        }
        t().cancel();
    }
}

// Multa e juros pela condição: "N" zera percentual e valor; "S" calcula
// sobre o documento; sem condição, as taxas ficam como estão.  O título novo
// começa com as taxas da configuração.
TEST_F(Recebimentos, MultaEJurosPelaCondicao)
{
    abrir();
    const struct {
        QVariant forma;
        double prMulta;
        const char *vlMulta, *vlJuros;
    } casos[] = {{2, 0, "0", "0"}, {1, 2, "3,00", "0,15"}, {QVariant(), 2, "3,00", "0,15"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.forma.toString().toStdString());
        ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert) || t().isEditing());
        EXPECT_DOUBLE_EQ(t()["PR_BOLETO_MULTA"].asFloat(), 2);
        EXPECT_DOUBLE_EQ(t()["PR_BOLETO_JUROS"].asFloat(), 0.1);
        t()["ID_FORMA_DEBITO"].setValue(k.forma);
        t()["VL_DOCUMENTO"].setAsCurrency(reais("150,00"));
        j->edtCondicaoRecebimentoExit();
        j->edtValorDocumentoExit();
        EXPECT_DOUBLE_EQ(t()["PR_BOLETO_MULTA"].asFloat(), k.prMulta);
        EXPECT_EQ(t()["VL_BOLETO_MULTA"].asCurrency(), reais(k.vlMulta));
        EXPECT_EQ(t()["VL_BOLETO_JUROS"].asCurrency(), reais(k.vlJuros));
        t().cancel();
    }
}

// Multa e juros qualquer que seja a ordem da digitação: sair do valor antes
// de escolher a condição não zera as taxas; uma condição que cobra, escolhida
// depois de uma que não cobrava, traz as taxas da configuração; as linhas do
// boleto saem das taxas finais.
TEST_F(Recebimentos, MultaEJurosNaoDependemDaOrdemDaDigitacao)
{
    abrir();
    const auto forma = [this](const QVariant &f) {
        t()["ID_FORMA_DEBITO"].setValue(f);
        j->edtCondicaoRecebimentoExit();
    };
    const auto documento = [this] {
        t()["VL_DOCUMENTO"].setAsCurrency(reais("150,00"));
        j->edtValorDocumentoExit();
    };
    const struct {
        const char *ordem;
        std::function<void()> digitar;
        double multa, juros;
        const char *vlMulta, *vlJuros;
    } casos[] = {
        {"forma primeiro", [&] { forma(1); documento(); }, 2, 0.1, "3,00", "0,15"},
        {"valor primeiro", [&] { documento(); forma(1); }, 2, 0.1, "3,00", "0,15"},
        {"forma trocada para uma que cobra", [&] { forma(2); documento(); forma(1); }, 2, 0.1, "3,00", "0,15"},
        {"forma trocada para uma que não cobra", [&] { documento(); forma(1); forma(2); }, 0, 0, "0", "0"},
        {"sem forma", [&] { documento(); }, 2, 0.1, "3,00", "0,15"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.ordem);
        ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert) || t().isEditing());
        t()["ID_CONTA_DEBITO"].setAsInteger(10);
        t()["TX_DESCRICAO"].setAsString("VENDA");
        t()["DT_EMISSAO"].setAsDate(QDate(2024, 8, 1));
        t()["DT_VENCIMENTO"].setAsDate(QDate(2024, 8, 31));
        k.digitar();
        EXPECT_DOUBLE_EQ(t()["PR_BOLETO_MULTA"].asFloat(), k.multa);
        EXPECT_DOUBLE_EQ(t()["PR_BOLETO_JUROS"].asFloat(), k.juros);
        EXPECT_EQ(t()["VL_BOLETO_MULTA"].asCurrency(), reais(k.vlMulta));
        EXPECT_EQ(t()["VL_BOLETO_JUROS"].asCurrency(), reais(k.vlJuros));
        // the boleto's lines are those of the final rates and due date
        const QString linhas = orvanel->MensagemBoleto("3", t()["DT_VENCIMENTO"].asDate(), QDate(), reais("150,00"),
                                                       k.juros, k.multa, 0, 0);
        EXPECT_EQ(t()["TL_MENSAGENS"].asString(), "VENDA\r" + linhas);
        EXPECT_EQ(linhas.contains("MULTA"), k.multa > 0) << linhas.toStdString();
        t().cancel();
    }
}

// Com desconto fixo na configuração (10 %), a taxa do cartão (3 % de 200,00)
// é a taxa de desconto fixo do título: gravado, ele guarda 6,00, não 20,00.
TEST_F(Recebimentos, TaxaDoCartaoPrevaleceSobreODescontoFixoDaConfiguracao)
{
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONFIGURACAO SET PR_DESCONTO_FIXO = 10"));
    if (orvanel->tblConfiguracao.isActive()) orvanel->tblConfiguracao.refresh();
    abrir();
    novo("200,00", 3);
    ASSERT_TRUE(confirmar());
    EXPECT_EQ(valor("SELECT CAST(PR_BOLETO_DESCONTO_FIXO AS NUMERIC(9, 2)) || ' ' || "
                    "CAST(VL_BOLETO_DESCONTO_FIXO AS NUMERIC(9, 2)) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?",
                    {t()["ID_RECEBIMENTO"].value()})
                  .toString(),
              "3.00 6.00");
}

// Os juros ao dia da configuração guardam as quatro casas: 0,0333 % ao dia
// chega ao título, à tela e ao banco como 0,0333 % (o valor por dia, em
// centavos).
TEST_F(Recebimentos, JurosAoDiaGuardamQuatroCasas)
{
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONFIGURACAO SET PR_JUROS = 0.0333"));
    if (orvanel->tblConfiguracao.isActive()) orvanel->tblConfiguracao.refresh();
    abrir();
    novo("300,00", 1);
    EXPECT_EQ(t()["PR_BOLETO_JUROS"].asCurrency(), reais("0,0333"));
    // the amount per day in cents, as the remittance sends it: 0,0999 is 0,10
    EXPECT_EQ(t()["VL_BOLETO_JUROS"].asCurrency(), reais("0,10"));
    EXPECT_EQ(j->edtPercJuros->text(), "0,0333 %");
    ASSERT_TRUE(confirmar());
    EXPECT_DOUBLE_EQ(valor("SELECT PR_BOLETO_JUROS FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?",
                           {t()["ID_RECEBIMENTO"].value()})
                         .toDouble(),
                     0.0333);
}

// "Tx.Banc.", "Nº Parc." e "Qtd.Parc" de um título gravado, digitados como no
// balcão ("Modificar", a caixa, Tab, "Confirmar"): uma taxa abaixo de zero ou
// além do centavo, uma parcela ou quantidade abaixo de um são recusadas
// nomeando a caixa, ao sair dela e de novo no "Confirmar", e o título fica no
// banco com o que tinha; uma taxa válida é gravada.
TEST_F(Recebimentos, TaxaEParcelasDigitadasSoComoAColunaGuarda)
{
    abrir();
    Digitacao::ativar(j);
    novo("100,00", 2);
    ASSERT_TRUE(confirmar()) << responder.texts().join(" / ").toStdString();
    const int id = t()["ID_RECEBIMENTO"].asInteger();
    const struct {
        QWidget *caixa;
        const char *digitado, *mensagem;
        const char *coluna;
        double gravado;  // a coluna no banco depois do "Confirmar"
    } casos[] = {
        {j->edtTaxaBancaria, "1,50", nullptr, "VL_BOLETO_TAXA", 1.5},
        {j->edtTaxaBancaria, "-5", "Tx.Banc.: O valor não pode ser negativo.", "VL_BOLETO_TAXA", 1.5},
        {j->edtTaxaBancaria, "-0,01", "Tx.Banc.: O valor não pode ser negativo.", "VL_BOLETO_TAXA", 1.5},
        {j->edtTaxaBancaria, "1,555", "Tx.Banc.: O valor tem mais de duas casas decimais.", "VL_BOLETO_TAXA", 1.5},
        {j->edtTaxaBancaria, "2,50", nullptr, "VL_BOLETO_TAXA", 2.5},
        {j->edtParcela, "1", nullptr, "NR_PARCELA", 1},
        {j->edtParcelas, "1", nullptr, "NR_PARCELAS", 1},
        {j->edtParcela, "0", "Nº Parc.: O valor deve ser no mínimo 1.", "NR_PARCELA", 1},
        {j->edtParcela, "-5", "Nº Parc.: O valor deve ser no mínimo 1.", "NR_PARCELA", 1},
        {j->edtParcelas, "0", "Qtd.Parc: O valor deve ser no mínimo 1.", "NR_PARCELAS", 1},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(std::string(k.coluna) + " " + k.digitado);
        ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
        pagina(j->tbsRecebimento);
        responder.clear();
        Digitacao::digitar(k.caixa, QString::fromUtf8(k.digitado));
        const QStringList aoSair = responder.texts();
        Digitacao::pressionar(j->navPrincipal->button(NavButton::Post));
        QStringList ditas = responder.texts();
        ditas.removeDuplicates();
        const QStringList esperadas = k.mensagem ? QStringList{QString::fromUtf8(k.mensagem)} : QStringList();
        EXPECT_EQ(aoSair, esperadas) << "said on leaving the box";
        EXPECT_EQ(ditas, esperadas);
        EXPECT_EQ(t().isEditing(), k.mensagem != nullptr);
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT %1 FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?")
                                   .arg(QLatin1String(k.coluna)),
                               {id})
                             .toDouble(),
                         k.gravado);
        if (t().isEditing()) t().cancel();
    }
}

// Uma data digitada que não é data impede toda gravação do título:
// "Confirmar", a gravação da própria tela (mudar a situação), a que um
// movimento faz; fechar é recusado com o título pendente.  Cada uma diz a
// mensagem da caixa, põe o foco nela e nada grava.
TEST_F(Recebimentos, DataQueNaoEDataImpedeTodaGravacao)
{
    abrir();
    QApplication::setActiveWindow(j);
    const struct {
        const char *como;
        std::function<void()> gravar;
    } caminhos[] = {
        {"Confirmar", [this] { j->navPrincipal->click(NavButton::Post); }},
        {"situação", [this] { j->Suspenso1Click(); }},
        {"movimento", [this] { t().checkBrowseMode(); }},
    };
    for (const char *digitado : {"31022027", "29022027", "00132027"}) {
        for (const auto &k : caminhos) {
            SCOPED_TRACE(std::string(digitado) + " " + k.como);
            novo("100,00", 1);
            j->pcClientes->setCurrentWidget(j->tbsRecebimento);
            j->edtDataVencimento->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), j->edtDataVencimento);
            j->edtDataVencimento->selectAll();
            QTest::keyClick(j->edtDataVencimento, Qt::Key_Delete);
            j->edtDataVencimento->setCursorPosition(0);
            QTest::keyClicks(j->edtDataVencimento, QString::fromLatin1(digitado));
            responder.clear();
            k.gravar();
            const QString texto = QStringLiteral("'%1/%2/%3' não é uma data válida.")
                                      .arg(QString::fromLatin1(digitado).left(2), QString::fromLatin1(digitado).mid(2, 2),
                                           QString::fromLatin1(digitado).mid(4));
            ASSERT_GE(responder.count(), 1);
            EXPECT_EQ(responder.requests().back().text, texto);
            EXPECT_EQ(QApplication::focusWidget(), j->edtDataVencimento);
            EXPECT_TRUE(t().isEditing());
            EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);
            j->close();
            EXPECT_TRUE(j->isVisible());
            EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), 0);
            t().cancel();
        }
    }
}

// As mensagens do boleto: a descrição e as linhas de MensagemBoleto.
TEST_F(Recebimentos, MensagensDoBoleto)
{
    abrir();
    novo("150,00", 1);
    const QString esperado = "VENDA\r"
                             + orvanel->MensagemBoleto("3", QDate(2024, 8, 31), QDate(), reais("150,00"), 0.1, 2, 0, 0);
    EXPECT_EQ(t()["TL_MENSAGENS"].asString(), esperado);
    EXPECT_TRUE(esperado.contains("MULTA")) << esperado.toStdString();
}

// A linha CMC7 digitada pelo leitor em "Banco" preenche banco, agência,
// cheque e conta e leva o foco ao valor.
TEST_F(Recebimentos, LeituraCMC7)
{
    abrir();
    novo("100,00");
    j->pcClientes->setCurrentWidget(j->tbsDetalhes);
    QApplication::setActiveWindow(j);
    j->edtBanco->setFocus();
    QTest::keyClicks(j->edtBanco, "<");
    ASSERT_TRUE(j->edtLeituraCheque->isVisible());
    QTest::keyClicks(j->edtLeituraCheque, "23701234<0180001235>600001234567:");
    EXPECT_EQ(t()["TX_BANCO"].asString(), "237");
    EXPECT_EQ(t()["TX_AGENCIA"].asString(), "0123");
    EXPECT_EQ(t()["TX_CHEQUE"].asString(), "000123");
    EXPECT_EQ(t()["TX_CONTA"].asString(), "123456");
    EXPECT_FALSE(j->edtLeituraCheque->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), j->edtValorCheque);
}

// Texto com aspas, "%" ou "_" é valor: cada pesquisa acha só as suas linhas.
// Quem digita o título pelo teclado: do cliente, Enter e Tab vão à caixa
// seguinte; o botão "..." do cadastro de clientes (e o da receita) fica fora
// do caminho, de modo que um segundo Enter não abre o cadastro por cima do
// título.
TEST_F(Recebimentos, EnterETabDoClienteVaoAProximaCaixaSemPararNoBotaoDoCadastro)
{
    abrir();
    j->btnNovo->click();
    ASSERT_EQ(t().state(), DataSetState::Insert);
    const auto focoEm = [this](QWidget *caixa) {
        QWidget *f = j->focusWidget();
        return f && (f == caixa || caixa->isAncestorOf(f));
    };
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
        j->edtCliente->setFocus();
        ASSERT_TRUE(focoEm(j->edtCliente));
        QTest::keyClick(j->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(j->focusWidget(), QStringLiteral("CLIENTE A"));
        QTest::keyClick(j->focusWidget(), tecla);
        EXPECT_TRUE(focoEm(j->edtContaReceita)) << j->focusWidget()->objectName().toStdString();
        QTest::keyClick(j->focusWidget(), tecla);
        EXPECT_TRUE(focoEm(j->edtCentroCusto)) << j->focusWidget()->objectName().toStdString();
        EXPECT_EQ(t().fieldByName("ID_CONTA_DEBITO").asInteger(), 10);
    }
    // the buttons still open their registries by the mouse
    EXPECT_TRUE(j->btnContaDebito->isVisibleTo(j));
    EXPECT_EQ(j->btnContaDebito->text(), QStringLiteral("..."));
}

TEST_F(Recebimentos, PesquisasComTextoDigitado)
{
    titulo(1, "A'B1", "A", 100, 0, "ORV", "JOÃO D'AVILA");
    titulo(2, "A%C", "A", 100, 0, "ORV", "50% SILVA");
    titulo(3, "ABC", "A", 100, 0, "ORV", "50X SILVA");
    titulo(4, "A_C", "A", 100, 0, "ORV", "ANA");
    abrir();
    pagina(j->tbsSelecionar);
    const struct {
        const char *texto, *esperado;
    } aceite[] = {{"A'", "1"}, {"A%", "2"}, {"A_", "4"}, {"A", "1,2,3,4"}};
    for (const auto &k : aceite) {
        SCOPED_TRACE(k.texto);
        j->edtSelDocAceite->setText(QString::fromUtf8(k.texto));
        j->btnSelecionarClick();
        EXPECT_EQ(carregados().join(','), k.esperado);
    }
    j->edtSelDocAceite->clear();

    pagina(j->tbsCheques);
    const struct {
        const char *texto, *esperado;
    } emitente[] = {{"JOÃO D'", "1"}, {"50%", "2"}, {"50", "2,3"}};
    for (const auto &k : emitente) {
        SCOPED_TRACE(k.texto);
        j->edtChqNome->setText(QString::fromUtf8(k.texto));
        j->SpeedButton3Click();
        EXPECT_EQ(carregados().join(','), k.esperado);
    }

    // "Valor" com ponto decimal e "Lançamento" inválidos são recusados
    pagina(j->tbsSelecionar);
    j->edtSelLancamento->setText("12a");
    j->btnSelecionarClick();
    EXPECT_EQ(responder.requests().back().text, "Lançamento: '12a' não é um valor válido.");
    j->edtSelLancamento->setText("3");
    j->btnSelecionarClick();
    EXPECT_EQ(carregados().join(','), "3");
    EXPECT_FALSE(j->btnSelecionarImprimir->isEnabled());
}

// A tela abre numa lista vazia pela chave primária e nenhuma consulta da
// abertura lê inteira a tabela de títulos; a pesquisa pelo documento digitado
// ("Doc.Aceite", "Doc.Baixa") vai pelo índice da coluna.
TEST_F(Recebimentos, AberturaEPesquisaPorDocumentoVaoPelosIndices)
{
    titulo(1, "NF-100");
    titulo(2, "NF-101");
    titulo(3, "OUTRO");
    titulo(40, "NF-102"); // due before the others
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET CD_CREDITO = 'B' || ID_RECEBIMENTO"));
    QStringList lidas;
    Plano::observar(principal(), [&lidas](const QString &sql) { lidas << sql; });
    abrir();
    Plano::observar(principal(), {});
    ASSERT_FALSE(lidas.isEmpty());
    EXPECT_TRUE(Plano::de(principal(), t().sql()).contains(QLatin1String("PK_ORV_RECEBIMENTOS"))) << t().sql().toStdString();
    for (const QString &sql : lidas) {
        if (!sql.contains(QLatin1String("ORV_RECEBIMENTOS")) && !sql.contains(QLatin1String("ORV_PAGAMENTOS"))) continue;
        const QString plano = Plano::de(principal(), sql);
        EXPECT_FALSE(plano.contains(QLatin1String("NATURAL"))) << sql.toStdString() << "\n" << plano.toStdString();
    }

    pagina(j->tbsSelecionar);
    const struct {
        QLineEdit *caixa;
        const char *digitado, *esperado, *indice;
    } casos[] = {{j->edtSelDocAceite, "NF-1", "40,1,2", "IX_RECEBIMENTOS_DOC_DEBITO"},
                 {j->edtSelDocAceite, "NF-101", "2", "IX_RECEBIMENTOS_DOC_DEBITO"},
                 {j->edtSelDocBaixa, "B3", "3", "IX_RECEBIMENTOS_DOCUMENTO"}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        j->edtSelDocAceite->clear();
        j->edtSelDocBaixa->clear();
        QTest::keyClicks(k.caixa, QString::fromLatin1(k.digitado));
        j->btnSelecionar->click();
        EXPECT_EQ(carregados().join(','), k.esperado);
        const QString plano = Plano::de(principal(), t().sql());
        EXPECT_TRUE(plano.contains(QLatin1String(k.indice))) << plano.toStdString();
        // the few titles found are sorted by due date, never by walking the
        // due-date index over the whole table
        EXPECT_FALSE(plano.contains(QLatin1String("IX_RECEBIMENTOS_VENCIMENTO"))) << plano.toStdString();
    }
}

// A primeira ativação é a abertura da tela: as listas que ela acabou de ler
// não são lidas de novo.  Voltar à tela relê todas, e a forma de recebimento
// que outro computador gravou aparece.
TEST_F(Recebimentos, AberturaLeCadaListaUmaVezEAVoltaReleAsListas)
{
    DataSet &formas = orvanel->tblFormasRecebimento;
    auto *janela = new TmovRecebimentos;
    j = janela;
    janela->show();
    ASSERT_TRUE(formas.isActive());
    const int antes = formas.recordCount();
    QStringList lidas;
    Plano::observar(principal(), [&lidas](const QString &sql) { lidas << sql; });
    janela->Ativar();
    Plano::observar(principal(), {});
    for (DataSet *d : {&formas, &orvanel->tblContasDebito, &orvanel->tblContasBancarias, &orvanel->tblConfiguracao})
        EXPECT_FALSE(lidas.contains(d->sql())) << d->sql().toStdString();

    ASSERT_TRUE(db.connection().exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, "
                                     "TP_SITUACAO) VALUES (90, 'DE OUTRO COMPUTADOR', 'A')"));
    lidas.clear();
    Plano::observar(principal(), [&lidas](const QString &sql) { lidas << sql; });
    janela->Ativar();
    Plano::observar(principal(), {});
    EXPECT_TRUE(lidas.contains(formas.sql()));
    EXPECT_EQ(formas.recordCount(), antes + 1);
    EXPECT_TRUE(formas.locate("ID_FORMARECEBIMENTO", 90));

    // the chart lists read through their index: a current account and a
    // revenue account that another computer adds are offered, in title
    // order, among those of the lists as they were; an inactive one, a
    // synthetic one and one of another group are not
    const char *const contas[] = {
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
        "VALUES (60, 'BANCO NOVO', 'A', 'A', 'S', 'A')",
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_CONTACORRENTE, TP_SITUACAO) "
        "VALUES (61, 'BANCO FECHADO', 'A', 'A', 'S', 'I')",
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
        "VALUES (21, 'ALUGUEIS RECEBIDOS', 'A', 'R', 'A')",
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
        "VALUES (22, 'RECEITAS', 'S', 'R', 'A')",
        "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
        "VALUES (23, 'ALUGUEIS PAGOS', 'A', 'D', 'A')",
    };
    auto outro = db.openAnother();
    for (const char *sql : contas) ASSERT_TRUE(outro->exec(QString::fromUtf8(sql))) << sql;
    janela->Ativar();
    const auto oferecidas = [](DBLookupCombo *c) {
        QStringList textos;
        for (int i = 0; i < c->comboBox()->count(); ++i) textos << c->comboBox()->itemText(i);
        return textos.join(u'|');
    };
    EXPECT_EQ(oferecidas(janela->edtContaCorrente), "BANCO NOVO|BANCO X|CAIXA LOJA");
    EXPECT_EQ(oferecidas(janela->edtContaReceita), "ALUGUEIS RECEBIDOS ()|VENDAS ()");
}

// "Baixar Todos" sobre uma lista lida antes de outro usuário receber um
// título: o recebimento do outro fica como está e o título é relacionado no fim.
TEST_F(Recebimentos, BaixarTodosNaoSobrescreveOutroUsuario)
{
    titulo(1, "D1", "A", 100);
    titulo(2, "D2", "A", 100);
    abrir();
    pagina(j->tbsBaixarVarios);
    j->chkBxTodos->setChecked(true);
    j->btnFiltrarClick();
    EXPECT_EQ(carregados().join(','), "1,2");
    auto outro = db.openAnother();
    ASSERT_TRUE(outro->exec("UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B', DT_RECEBIMENTO = '2024-08-05', "
                            "VL_RECEBIMENTO = 95, VL_DESCONTO = 5 WHERE ID_RECEBIMENTO = 1"));
    j->edtBxData->setText("20/08/2024");
    j->edtBxConta->setValue(50);
    j->btnBaixarTodosClick();
    const QString linhas = "SELECT LIST(L, ' | ') FROM (SELECT ID_RECEBIMENTO || ';' || TP_SITUACAO || ';' || "
                           "COALESCE(CAST(DT_RECEBIMENTO AS DATE), '') || ';' || COALESCE(CAST(VL_RECEBIMENTO AS DECIMAL(18,2)), '') || ';' "
                           "|| COALESCE(ID_CONTA_CREDITO, '') AS L FROM ORV_RECEBIMENTOS ORDER BY ID_RECEBIMENTO)";
    EXPECT_EQ(valor(linhas).toString(), "1;B;2024-08-05;95.00; | 2;B;2024-08-20;100.00;50");
    EXPECT_EQ(responder.requests().back().text,
              QStringLiteral("Os títulos abaixo não foram baixados: foram alterados por outro usuário depois que a lista "
                             "foi lida.\r\rD1 - baixado ou mudado de situação por outro usuário"));
}

// "Baixar Todos" baixa só os títulos abertos; baixados e cancelados ficam
// como estavam.  O duplo clique num título recebido o reabre.
TEST_F(Recebimentos, BaixarTodosSoAbertos)
{
    titulo(1, "D1", "A", 100);
    titulo(2, "D2", "B", 100, 90);
    titulo(3, "D3", "X", 100);
    abrir();
    pagina(j->tbsBaixarVarios);
    j->chkBxTodos->setChecked(true);
    j->btnFiltrarClick();
    EXPECT_EQ(carregados().join(','), "1,2,3");
    j->edtBxData->setText("20/08/2024");
    j->edtBxConta->setValue(50);
    j->btnBaixarTodosClick();
    const QString linhas = "SELECT LIST(L, ' | ') FROM (SELECT ID_RECEBIMENTO || ';' || TP_SITUACAO || ';' || "
                           "COALESCE(CAST(DT_RECEBIMENTO AS DATE), '') || ';' || COALESCE(CAST(VL_RECEBIMENTO AS DECIMAL(18,2)), '') || ';' "
                           "|| COALESCE(ID_CONTA_CREDITO, '') AS L FROM ORV_RECEBIMENTOS ORDER BY ID_RECEBIMENTO)";
    EXPECT_EQ(valor(linhas).toString(), "1;B;2024-08-20;100.00;50 | 2;B;2024-08-02;90.00; | 3;X;;;");
    EXPECT_EQ(j->ValorRecebido(), reais("190,00"));
    EXPECT_EQ(j->ValorReceber(), reais("100,00"));

    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 1));
    j->grdRecebimentosDblClick(true);
    EXPECT_EQ(valor("SELECT TP_SITUACAO || ';' || COALESCE(CAST(VL_RECEBIMENTO AS INTEGER), 0) || ';' || "
                    "COALESCE(ID_CONTA_CREDITO, 0) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1")
                  .toString(),
              "A;0;0");
}

// Totais: aberto conta o documento menos o desconto fixo; recebido conta o
// valor recebido, qualquer que seja o documento.
TEST_F(Recebimentos, TotaisDaSelecao)
{
    titulo(1, "T1", "A", 100);
    titulo(2, "T2", "B", 120, 98);
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET VL_BOLETO_DESCONTO_FIXO = 5 WHERE ID_RECEBIMENTO = 1"));
    abrir();
    EXPECT_TRUE(t().isEmpty());  // nada carregado antes de uma seleção
    j->btnSelecionarClick();
    EXPECT_EQ(j->ValorReceber(), reais("95,00"));
    EXPECT_EQ(j->ValorRecebido(), reais("98,00"));
    EXPECT_EQ(j->lblSelTotal->text(), "193,00");
    // "Baixar Vários", first shown after the search, shows the same totals
    EXPECT_EQ(j->lblBxReceber, nullptr);
    pagina(j->tbsBaixarVarios);
    EXPECT_EQ(j->lblBxReceber->text(), "95,00");
    EXPECT_EQ(j->lblBxRecebido->text(), "98,00");
}

// Exclusão: baixado e cancelado são recusados com seus textos e nada é
// apagado; a origem não conta: um título de contrato em aberto é apagado
// depois da confirmação.
TEST_F(Recebimentos, ExclusaoRecusada)
{
    titulo(1, "E1", "A", 100, 0, "VSN");
    titulo(2, "E2", "B", 100, 100, "VSN");
    titulo(3, "E3", "X", 100);
    abrir();
    j->btnSelecionarClick();
    const struct {
        int id;
        const char *texto;
        int restantes;
    } casos[] = {{2, "Este recebimento foi BAIXADO e não pode ser apagado", 3},
                 {3, "Este recebimento foi CANCELADO e não pode ser apagado", 3},
                 {1, "Deseja APAGAR este recebimento?", 2}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.id);
        ASSERT_TRUE(t().locate("ID_RECEBIMENTO", k.id));
        j->navPrincipal->click(NavButton::Delete);
        EXPECT_EQ(responder.requests().back().text, QString::fromUtf8(k.texto));
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS").toInt(), k.restantes);
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toInt(), 0);
}

// "Apagar" sobre uma lista lida antes de outro usuário mudar o título ou a
// taxa do cartão dele: o título e a taxa são julgados como o banco os tem
// dentro da transação da exclusão; recebido, mudado ou apagado no meio, ou
// com a taxa do cartão já paga, nada é apagado e o que o outro gravou fica.
TEST_F(Recebimentos, ExclusaoSobreListaVelha)
{
    const struct {
        const char *caso, *outro, *mensagem;
    } casos[] = {
        {"recebido no meio",
         "UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B', VL_RECEBIMENTO = 100, DT_RECEBIMENTO = '2024-08-14' "
         "WHERE ID_RECEBIMENTO = 1",
         "Este recebimento foi BAIXADO e não pode ser apagado"},
        {"cancelado no meio", "UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'X' WHERE ID_RECEBIMENTO = 1",
         "Este recebimento foi CANCELADO e não pode ser apagado"},
        {"taxa do cartão paga no meio",
         "UPDATE ORV_PAGAMENTOS SET TP_SITUACAO = 'B', VL_PAGAMENTO = 3, DT_PAGAMENTO = '2024-08-14' "
         "WHERE ID_PAGAMENTO = 70",
         "Este recebimento não pode ser apagado: o pagamento 70 (TAXA CARTAO), ligado a ele, já foi pago."},
        {"mudado no meio",
         "UPDATE ORV_RECEBIMENTOS SET VL_DOCUMENTO = 150, DT_ATUALIZACAO = '2024-08-15 09:59:00' "
         "WHERE ID_RECEBIMENTO = 1",
         "Ocorreu uma atualização simultânea de registro.\r\r"
         "Outro usuário gravou este registro depois que você o leu, e nada foi gravado. "
         "Cancele a alteração e leia o registro de novo (reabra a janela ou procure-o outra "
         "vez) para alterá-lo ou apagá-lo sobre o que está gravado."},
        {"apagado no meio", "DELETE FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1",
         "Ocorreu uma atualização simultânea de registro.\r\r"
         "Outro usuário gravou este registro depois que você o leu, e nada foi gravado. "
         "Cancele a alteração e leia o registro de novo (reabra a janela ou procure-o outra "
         "vez) para alterá-lo ou apagá-lo sobre o que está gravado."},
    };
    auto outro = db.openAnother();
    auto retrato = [&] {
        return valor("SELECT LIST(L, ' | ') FROM (SELECT 'R' || ID_RECEBIMENTO || ';' || TP_SITUACAO || ';' || "
                     "VL_DOCUMENTO || ';' || COALESCE(VL_RECEBIMENTO, '') AS L FROM ORV_RECEBIMENTOS "
                     "UNION ALL SELECT 'P' || ID_PAGAMENTO || ';' || TP_SITUACAO || ';' || COALESCE(VL_PAGAMENTO, '') "
                     "FROM ORV_PAGAMENTOS UNION ALL SELECT 'C' || ID_CUSTO FROM ORV_RECEBIMENTOS_CUSTOS)")
            .toString();
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.caso);
        for (const char *limpar : {"DELETE FROM ORV_RECEBIMENTOS_CUSTOS", "DELETE FROM ORV_PAGAMENTOS",
                                   "DELETE FROM ORV_RECEBIMENTOS"})
            ASSERT_TRUE(principal().exec(QString::fromLatin1(limpar)));
        titulo(1, "V1");
        titulo(2, "V2");
        // a taxa do cartão de cada um, em aberto, e o rateio do primeiro
        for (const auto &[pagamento, recebimento] : {std::pair{70, 1}, {71, 2}})
            ASSERT_TRUE(principal().exec("INSERT INTO ORV_PAGAMENTOS (ID_PAGAMENTO, TP_PAGAMENTO, TP_SITUACAO, "
                                         "TP_LANCAMENTO, ID_RECEBIMENTO, TX_DESCRICAO, VL_DOCUMENTO) "
                                         "VALUES (?, 'R', 'A', 'ORV', ?, 'TAXA CARTAO', 3)",
                                         {pagamento, recebimento}));
        ASSERT_TRUE(principal().exec("INSERT INTO ORV_RECEBIMENTOS_CUSTOS (ID_CUSTO, ID_RECEBIMENTO, VL_RECEBIMENTO) "
                                     "VALUES (1, 1, 100)"));
        abrir();
        j->btnSelecionarClick();
        ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 1));
        ASSERT_TRUE(outro->exec(QString::fromUtf8(k.outro)));
        const QString depoisDoOutro = retrato();

        responder.clear();
        j->navPrincipal->click(NavButton::Delete);
        EXPECT_EQ(responder.texts(), (QStringList{"Deseja APAGAR este recebimento?", QString::fromUtf8(k.mensagem)}));
        EXPECT_EQ(retrato(), depoisDoOutro);
        EXPECT_EQ(paradas, 0);

        // o outro título, intocado, sai com a sua taxa em aberto
        ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 2));
        j->navPrincipal->click(NavButton::Delete);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 2").toInt(), 0);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PAGAMENTOS WHERE ID_PAGAMENTO = 71").toInt(), 0);
        j->close();
        delete j.data();
        liberar();
    }
}

// Situações: as recusas com seus textos e o cancelamento confirmado.
TEST_F(Recebimentos, MudancasDeSituacao)
{
    titulo(1, "S1", "A", 100);
    titulo(2, "S2", "B", 100, 100);
    abrir();
    j->btnSelecionarClick();
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 2));
    j->Protestado1Click();
    EXPECT_EQ(responder.requests().back().text, "Um recebimento BAIXADO não pode ser PROTESTADO");
    j->Aberto1Click();
    EXPECT_EQ(responder.requests().back().text, "Para REABRIR um recebimento você deve MODIFICAR A BAIXA");
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 1));
    j->Baixada1Click();
    EXPECT_EQ(responder.requests().back().text, "Este recebimento será CANCELADO. Confirma?");
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toString(), "X");
    j->Suspenso1Click();
    EXPECT_EQ(responder.requests().back().text, "Um recebimento CANCELADO não pode ser SUSPENSO");
    j->Aberto1Click();
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toString(), "A");
}

// O menu principal abre a tela; fechar devolve a lista compartilhada como estava.
TEST_F(Recebimentos, AbertaPeloMenuEDevolveALista)
{
    RegistrarJanelas();
    ASSERT_TRUE(Janelas::Existe("TmovRecebimentos"));
    const QString antes = t().sql();
    QDialog *d = Janelas::Criar("TmovRecebimentos", nullptr);
    ASSERT_NE(qobject_cast<TmovRecebimentos *>(d), nullptr);
    EXPECT_EQ(d->windowTitle(), "Recebimentos");
    delete d;
    EXPECT_EQ(t().sql(), antes);
}

// Recibo e nota fiscal sobre o título corrente; a nota recusa um título sem
// cliente cadastrado.  Duplicata e cobrança pedem à janela de cobrança.
TEST_F(Recebimentos, Impressoes)
{
    titulo(1, "NF1", "B", 200, 200);
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET TX_DESCRICAO = 'CONSULTORIA', ID_LANCAMENTO = 1, "
                                 "CD_CREDITO = '00007', DT_EMISSAO = '2024-08-01', NR_PARCELA = 1, NR_PARCELAS = 2"));
    titulo(2, "NF2", "A", 50);
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET ID_CONTA_DEBITO = 11 WHERE ID_RECEBIMENTO = 2"));
    auto *tela = abrir<TelaImpressoes>();
    tela->btnSelecionarClick();
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 1));

    tela->mnuImpReciboClick();
    ASSERT_EQ(tela->relatorios.size(), 1);
    EXPECT_EQ(tela->relatorios[0].nome, "Recibo de Recebimento");
    for (const char *trecho : {"RECIBO", "CLIENTE A", "CONSULTORIA", "R$200,00", "duzentos reais", "00007",
                               "02 de agosto de 2024."})
        EXPECT_TRUE(tela->relatorios[0].texto.contains(QString::fromUtf8(trecho), Qt::CaseInsensitive))
            << trecho << "\n" << tela->relatorios[0].texto.toStdString();

    tela->NotaFiscal1Click();
    ASSERT_EQ(tela->relatorios.size(), 2);
    EXPECT_EQ(tela->relatorios[1].nome, "Nota Fiscal de Serviço");
    for (const char *trecho : {"CLIENTE A LTDA", "RUA DAS FLORES 10", "CAMPINAS", "12.345.678/0001-95", "200,00", "4,00"})
        EXPECT_TRUE(tela->relatorios[1].texto.contains(QString::fromUtf8(trecho)))
            << trecho << "\n" << tela->relatorios[1].texto.toStdString();

    tela->FaturaDuplicata1Click();
    tela->Cobranadestaparcela1Click();
    tela->Cobranadetodasasparcelas1Click();
    EXPECT_EQ(tela->cobrancas, QStringList({"F;D;1;0;", "F;C;1;0;", "F;C;0;1;ORV"}));

    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 2));
    tela->NotaFiscal1Click();
    EXPECT_EQ(responder.requests().back().text,
              QStringLiteral("NÃO É POSSÍVEL IMPRIMIR NOTA FISCAL PARA ESTA CONTA DE RECEBIMENTO"));
    EXPECT_EQ(tela->relatorios.size(), 2);
}

// Aberta pelo dia do caixa: conta, datas e forma do caixa, e as taxas da
// configuração; no movimento bancário o valor recebido segue o documento.
TEST_F(Recebimentos, ModosDeAbertura)
{
    ASSERT_TRUE(orvanel->tblContasCaixa.open());
    ASSERT_TRUE(orvanel->tblCaixa.open());
    j = new TmovRecebimentos;
    j->ModoAbertura = "CAIXA";
    j->show();
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert) || t().isEditing());
    EXPECT_EQ(t()["ID_CONTA_CREDITO"].asInteger(), 51);
    EXPECT_EQ(t()["DT_VENCIMENTO"].asDate(), QDate(2024, 8, 10));
    EXPECT_EQ(t()["DT_RECEBIMENTO"].asDate(), QDate(2024, 8, 10));
    EXPECT_EQ(t()["ID_FORMA_CREDITO"].asInteger(), 2);
    EXPECT_DOUBLE_EQ(t()["PR_BOLETO_MULTA"].asFloat(), 2);
    t().cancel();
    delete j.data();

    j = new TmovRecebimentos;
    j->ModoAbertura = "BANCARIO";
    j->show();  // starts a new title at once
    ASSERT_TRUE(t().isEditing());
    t()["VL_DOCUMENTO"].setAsCurrency(reais("80,00"));
    j->edtValorDocumentoExit();
    EXPECT_EQ(t()["VL_RECEBIMENTO"].asCurrency(), reais("80,00"));
}

// Códigos de acesso: o painel da baixa só com "02.02.21.06"; baixado só se
// modifica com "02.02.21.99".
TEST_F(Recebimentos, CodigosDeAcesso)
{
    titulo(1, "C1", "B", 100, 100);
    titulo(2, "C2", "A", 100);
    sistema->IdGrupo = 5;
    abrir();
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert) || t().isEditing());
    EXPECT_TRUE(j->pnlAceite->isEnabled());
    EXPECT_FALSE(j->pnlBaixa->isEnabled());
    t().cancel();
    j->btnSelecionarClick();
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 1));
    j->navPrincipal->click(NavButton::Edit);
    EXPECT_FALSE(t().isEditing());
    ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 2));
    j->navPrincipal->click(NavButton::Edit);
    EXPECT_TRUE(t().isEditing());
}

// Documento repetido pergunta; os percentuais do boleto dão seus valores.
TEST_F(Recebimentos, DocumentoRepetidoEPercentuais)
{
    titulo(1, "NF-10", "A", 100);
    abrir();
    novo("200,00");
    t()["CD_DEBITO"].setAsString("NF-10");
    responder.answerNo();
    j->edtDocumentoExit();
    EXPECT_EQ(responder.requests().back().text, "Recebimento com esse documento existente, deseja continuar?");
    EXPECT_EQ(responder.requests().back().kind, DialogKind::Warning);
    t()["PR_BOLETO_DESCONTO_FIXO"].setAsFloat(5);
    j->edtPercentualExit("PR_BOLETO_DESCONTO_FIXO", "VL_BOLETO_DESCONTO_FIXO");
    EXPECT_EQ(t()["VL_BOLETO_DESCONTO_FIXO"].asCurrency(), reais("10,00"));
}

// Baixa pela tela: "Baixa no Vencimento" propõe o valor (com o desconto da
// taxa do cartão até o vencimento) e "Confirmar" baixa o título; o
// pagamento da taxa é baixado com ele.
TEST_F(Recebimentos, BaixaNoVencimentoComTaxaDoCartao)
{
    abrir();
    novo("100,00", 3);
    t()["ID_CONTA_CREDITO"].setAsInteger(50);
    j->btnBaixaVencimentoClick();
    EXPECT_EQ(t()["DT_RECEBIMENTO"].asDate(), QDate(2024, 8, 31));
    EXPECT_EQ(t()["DT_CREDITO"].asDate(), QDate(2024, 8, 31));
    EXPECT_EQ(t()["VL_DESCONTO"].asCurrency(), reais("3,00"));
    EXPECT_EQ(t()["VL_RECEBIMENTO"].asCurrency(), reais("97,00"));
    ASSERT_TRUE(confirmar());
    const int id = t()["ID_RECEBIMENTO"].asInteger();
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?", {id}).toString(), "B");
    EXPECT_EQ(valor("SELECT TP_SITUACAO || ';' || CAST(VL_PAGAMENTO AS DECIMAL(18,2)) FROM ORV_PAGAMENTOS "
                    "WHERE ID_RECEBIMENTO = ?",
                    {id})
                  .toString(),
              "B;3.00");
}

// Settled by mistake with "Baixa na Data Atual" and reopened as the program's
// own message says: "Modificar", "Data Recebimento" and "Valor Recebido"
// emptied, "Confirmar".  The title is open and the credit date the
// settlement wrote is gone with them, so no bank day lists it any more.
TEST_F(Recebimentos, ReabertaPeloModificarSaiDoDiaDoBanco)
{
    abrir();
    novo("100,00", 2);
    t()["ID_CONTA_CREDITO"].setAsInteger(50);
    ASSERT_TRUE(confirmar());
    const int id = t()["ID_RECEBIMENTO"].asInteger();
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    Digitacao::pressionar(j->btnBaixaDataAtual);
    ASSERT_TRUE(confirmar());
    const QString linha = "SELECT TP_SITUACAO || ';' || COALESCE(CAST(DT_RECEBIMENTO AS DATE), '-') || ';' || "
                          "COALESCE(CAST(DT_CREDITO AS DATE), '-') || ';' || COALESCE(CAST(VL_RECEBIMENTO AS INTEGER), '-') "
                          "FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = ?";
    ASSERT_EQ(valor(linha, {id}).toString(), "B;2024-08-15;2024-08-15;100");

    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    Digitacao::digitar(j->edtDataRecebimento, QString());
    Digitacao::digitar(j->edtValorRecebido, QString());
    ASSERT_TRUE(confirmar()) << responder.texts().join(" / ").toStdString();
    EXPECT_EQ(valor(linha, {id}).toString(), "A;-;-;-");
    // the bank day of 15/08 lists the account's receipts by their credit date
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_CONTA_CREDITO = 50 AND DT_CREDITO >= '2024-08-15' "
                    "AND DT_CREDITO < '2024-08-16'")
                  .toInt(),
              0);
}

// Um tipo de documento digitado que não existe: "Sim" o cadastra e o título
// fica com ele; "Não" recusa o texto e nada é cadastrado.
TEST_F(Recebimentos, NovoTipoDigitadoNaPesquisa)
{
    abrir();
    novo("100,00");
    j->edtTipoDocumento->comboBox()->setEditText("DUPLICATA");
    responder.answerYes();
    j->edtTipoDocumento->commitText();
    EXPECT_EQ(responder.requests().back().text,
              QStringLiteral("O Tipo de Documento \"DUPLICATA\" não está cadastrado.\rDeseja cadastrá-lo automaticamente?"));
    const QVariant id = valor("SELECT ID_TIPODOCUMENTO FROM ORV_TIPOSDOCUMENTOS WHERE TX_DESCRICAO = 'DUPLICATA'");
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(t()["ID_TIPODOCUMENTO"].value().toInt(), id.toInt());

    j->edtTipoRecebimento->comboBox()->setEditText("PIX");
    responder.answerNo();
    j->edtTipoRecebimento->commitText();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_TIPOSRECEBIMENTO").toInt(), 0);
    EXPECT_TRUE(t()["ID_TIPORECEBIMENTO"].isNull());
}

// "Selecionar Tipo" e "Selecionar Situação" recarregam e filtram a lista.
// A client's name typed in "Selecionar" and not picked from the list is
// matched by the start of the name, case and accents aside: one client is
// taken and shown; none or several are told, naming the box, and nothing is
// listed until the choice is clear.
TEST_F(Recebimentos, ClienteDigitadoESemEscolhaNaSelecao)
{
    for (const char *sql : {"INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_ORIGEM, "
                            "TP_SITUACAO) VALUES (201, 'JOÃO DA SILVA', 'A', 'A', 'D', 'A')",
                            "INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_ORIGEM, "
                            "TP_SITUACAO) VALUES (202, 'JOÃO PEDRO', 'A', 'A', 'D', 'A')"})
        ASSERT_TRUE(principal().exec(QString::fromUtf8(sql)));
    titulo(1, "A1");
    titulo(2, "A2");
    titulo(3, "A3");
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET ID_CONTA_DEBITO = 201 WHERE ID_RECEBIMENTO = 2"));
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET ID_CONTA_DEBITO = 202 WHERE ID_RECEBIMENTO = 3"));
    abrir();
    Digitacao::ativar(j);
    j->pcClientes->setCurrentWidget(j->TabSheet2);
    QWidget *cliente = j->edtSelCliente->comboBox();
    const struct {
        const char *digitado, *mensagem, *listados, *mostrado;
    } casos[] = {
        {"maria", "Cliente: Nenhum item da lista começa com 'maria'.", "", "maria"},
        {"joao", "Cliente: 'joao' serve a 2 itens da lista (JOÃO DA SILVA, JOÃO PEDRO). Escolha um deles.", "", "joao"},
        {"joao p", nullptr, "3", "JOÃO PEDRO"},
        {"cliente a", nullptr, "1", "CLIENTE A"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        // the list shows nothing before each run
        j->edtSelDocAceite->setText(QStringLiteral("NENHUM"));
        j->btnSelecionarClick();
        j->edtSelDocAceite->clear();
        ASSERT_TRUE(carregados().isEmpty());
        responder.clear();
        Digitacao::digitar(cliente, QString::fromUtf8(k.digitado));
        Digitacao::pressionar(j->btnSelecionar);
        if (k.mensagem) {
            // told on leaving the box and again when the search is asked for
            EXPECT_EQ(responder.texts(), QStringList(2, QString::fromUtf8(k.mensagem)));
        } else {
            EXPECT_TRUE(responder.texts().isEmpty()) << responder.texts().join(u'|').toStdString();
        }
        EXPECT_EQ(carregados().join(','), QString::fromLatin1(k.listados));
        EXPECT_EQ(j->edtSelCliente->text(), QString::fromUtf8(k.mostrado));
    }
    // cleared, every client's titles are listed again
    Digitacao::digitar(cliente, QString());
    Digitacao::pressionar(j->btnSelecionar);
    EXPECT_EQ(carregados().join(','), "1,2,3");
}

TEST_F(Recebimentos, SelecionarTipoESituacao)
{
    titulo(1, "R1", "A", 100);
    titulo(2, "R2", "B", 100, 100);
    titulo(3, "R3", "A", 100);
    ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET TP_RECEBIMENTO = 'P' WHERE ID_RECEBIMENTO = 3"));
    abrir();
    j->mnuSelecionarReaisClick();
    EXPECT_EQ(carregados().join(','), "1,2");
    j->mnuSelecionarBaixadosClick();
    EXPECT_EQ(carregados().join(','), "2");
    EXPECT_EQ(j->stbStatus->panelText(4), "Baixados");
    j->mnuSelecionarTodosClick();
    j->mnuSelecionarPrevistosClick();
    EXPECT_EQ(carregados().join(','), "3");
    EXPECT_EQ(j->stbStatus->panelText(3), "Recebimentos Previstos");
}

// Uma pesquisa do título lista só as linhas ativas enquanto tem o foco.
TEST_F(Recebimentos, PesquisasSoComAtivosNoFoco)
{
    ASSERT_TRUE(principal().exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, TP_SITUACAO) "
                                 "VALUES (9, 'ANTIGA', 'I')"));
    abrir();
    DataSet &formas = orvanel->tblFormasRecebimento;
    ASSERT_TRUE(formas.refresh());
    EXPECT_EQ(formas.recordCount(), 4);
    emit j->edtCondicaoRecebimento->entered();
    EXPECT_EQ(formas.recordCount(), 3);
    emit j->edtCondicaoRecebimento->exited();
    EXPECT_FALSE(formas.isFiltered());
    EXPECT_EQ(formas.recordCount(), 4);
}

// Um cliente digitado que não existe: "Sim" o cadastra com sua conta no
// plano e o título fica com essa conta.
TEST_F(Recebimentos, NovoClienteDigitadoNaPesquisa)
{
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONFIGURACAO SET CD_CONTA_ATIVO = '1', CD_CONTA_CLIENTES = '1.1.03'"));
    abrir();
    novo("100,00");
    j->edtCliente->comboBox()->setEditText("MARIA DAS DORES");
    responder.answerYes();
    j->edtCliente->commitText();
    EXPECT_EQ(responder.requests().back().text,
              QStringLiteral("O Cliente \"MARIA DAS DORES\" não está cadastrado.\rDeseja cadastrá-lo automaticamente?"));
    const QVariant conta = valor("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE TX_NOME = 'MARIA DAS DORES'");
    ASSERT_FALSE(conta.isNull());
    EXPECT_EQ(t()["ID_CONTA_DEBITO"].value().toInt(), conta.toInt());
    EXPECT_EQ(valor("SELECT TX_TITULO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?", {conta}).toString(),
              "MARIA DAS DORES");
}

// Um nome digitado tecla a tecla no cliente do título é procurado como a
// pesquisa procura (o começo do nome, sem caso nem acentos) antes de ser
// oferecido para cadastro: um só cliente é tomado e mostrado; vários são
// ditos e nada muda; só o nome que não acha ninguém é oferecido, com "Não"
// como resposta padrão.  Nenhum cliente novo é cadastrado sem o "Sim".
TEST_F(Recebimentos, NomeDigitadoEhProcuradoAntesDeSerOferecidoParaCadastro)
{
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONFIGURACAO SET CD_CONTA_ATIVO = '1', CD_CONTA_CLIENTES = '1.1.03'"));
    const struct {
        int conta;
        const char *nome;
    } clientes[] = {{60, "José da Conceição Papelaria ME"}, {61, "Conceição Modas"}, {62, "Conceição Papelaria"}};
    for (const auto &c : clientes) {
        ASSERT_TRUE(principal().exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_ORIGEM, "
                                     "TP_SITUACAO) VALUES (?, ?, 'A', 'A', 'D', 'A')",
                                     {c.conta, QString::fromUtf8(c.nome)}));
        ASSERT_TRUE(principal().exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA) VALUES (?, ?, ?)",
                                     {c.conta + 1000, QString::fromUtf8(c.nome), c.conta}));
    }
    const QString jose = QString::fromUtf8("José da Conceição Papelaria ME");
    const struct {
        const char *digitado;
        int conta;             // the title's client afterwards
        const char *mostrado;  // the box afterwards (not asked after a text told)
        QStringList ditas;
    } casos[] = {
        {"jose", 60, "José da Conceição Papelaria ME", {}},
        {"JOSÉ DA CONC", 60, "José da Conceição Papelaria ME", {}},
        {"jose da conceicao papelaria me", 60, "José da Conceição Papelaria ME", {}},
        {"cliente a", 10, "CLIENTE A", {}},
        {"conceicao", 10, nullptr,
         {QString::fromUtf8("'conceicao' serve a 2 itens da lista (Conceição Modas, Conceição Papelaria). Escolha um deles.")}},
        {"conceicao m", 61, "Conceição Modas", {}},
        {"Zélia Nova", 10, "CLIENTE A",
         {QString::fromUtf8("O Cliente \"Zélia Nova\" não está cadastrado.\rDeseja cadastrá-lo automaticamente?")}},
    };
    // typed key by key, accented letters as a keyboard sends them, and the
    // box left with Tab
    auto digitar = [](QWidget *caixa, const QString &texto) {
        caixa->setFocus(Qt::TabFocusReason);
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(caixa, Qt::Key_Delete);
        for (const QChar ch : texto) {
            if (ch.unicode() < 128) QTest::keyClick(caixa, char(ch.unicode()));
            else QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QTest::keyClick(caixa, Qt::Key_Tab);
    };
    abrir();
    Digitacao::ativar(j.data());
    novo("100,00");
    const int clientesAntes = valor("SELECT COUNT(*) FROM ORV_CLIENTES").toInt();
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        t()["ID_CONTA_DEBITO"].setAsInteger(10);
        j->edtCliente->reload();
        responder.clear();
        // the offer to add is answered as Enter answers it: its default
        responder.answerNo();
        digitar(j->edtCliente->comboBox(), QString::fromUtf8(k.digitado));
        EXPECT_EQ(t()["ID_CONTA_DEBITO"].asInteger(), k.conta);
        if (k.mostrado) {
            EXPECT_EQ(j->edtCliente->text(), QString::fromUtf8(k.mostrado));
        }
        QStringList ditas = responder.texts();
        for (QString &d : ditas) d = d.section(QStringLiteral(": "), -1);  // the box's name aside
        EXPECT_EQ(ditas, k.ditas);
        for (const auto &r : responder.requests()) {
            if (r.text.contains(QStringLiteral("Deseja cadastrá-lo"))) {
                EXPECT_EQ(r.defaultButton, DialogButton::No);
            }
        }
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), clientesAntes);
    }
    // the title is booked to José, and no second client "jose" is made
    responder.clear();
    Digitacao::digitar(j->edtCliente->comboBox(), QStringLiteral("jose"));
    EXPECT_TRUE(confirmar()) << responder.texts().join('|').toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_RECEBIMENTOS WHERE ID_CONTA_DEBITO = 60").toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CLIENTES").toInt(), clientesAntes);
}

// Um nome digitado numa pesquisa do título e respondido "Sim" só é
// cadastrado para um grupo que pode incluir naquele cadastro: o menu
// "Cadastro", o item do cadastro e, para clientes, o "Adicionar".  A porta
// recusada avisa e não cadastra nada; o banco é lido depois de cada uma.
TEST_F(Recebimentos, NomeDigitadoNaPesquisaSoCadastraComOsDireitosDoCadastro)
{
    ASSERT_TRUE(principal().exec("UPDATE ORV_CONFIGURACAO SET CD_CONTA_ATIVO = '1', CD_CONTA_CLIENTES = '1.1.03'"));
    // novas formas recebem chaves depois das do banco de teste
    ASSERT_TRUE(principal().exec("INSERT INTO SIS_CODIGOS (TX_TABELA, ID_CODIGO) VALUES ('ORV_FORMASRECEBIMENTO', 100)"));
    const struct {
        DBLookupCombo *TmovRecebimentos::*combo;
        QString tabela, coluna;
    } portas[] = {
        {&TmovRecebimentos::edtCliente, QStringLiteral("ORV_CLIENTES"), QStringLiteral("TX_NOME")},
        {&TmovRecebimentos::edtTipoDocumento, QStringLiteral("ORV_TIPOSDOCUMENTOS"), QStringLiteral("TX_DESCRICAO")},
        {&TmovRecebimentos::edtFormaRecebimento, QStringLiteral("ORV_FORMASRECEBIMENTO"), QStringLiteral("TX_DESCRICAO")},
        {&TmovRecebimentos::edtTipoRecebimento, QStringLiteral("ORV_TIPOSRECEBIMENTO"), QStringLiteral("TX_DESCRICAO")},
    };
    const QStringList todas{QStringLiteral("ORV_CLIENTES"), QStringLiteral("ORV_TIPOSDOCUMENTOS"),
                            QStringLiteral("ORV_FORMASRECEBIMENTO"), QStringLiteral("ORV_TIPOSRECEBIMENTO")};
    const struct {
        const char *grupo;
        QStringList negados, recusadas;
    } casos[] = {
        {"todos os direitos", {}, {}},
        {"sem o menu Cadastro", {QStringLiteral("ORV.01")}, todas},
        {"sem adicionar clientes", {QStringLiteral("02.01.05.01")}, {QStringLiteral("ORV_CLIENTES")}},
        {"sem tipos de recebimento", {QStringLiteral("ORV.01.12")}, {QStringLiteral("ORV_TIPOSRECEBIMENTO")}},
        {"sem modificar clientes", {QStringLiteral("02.01.05.02")}, {}},
    };
    sistema->Modulo = QStringLiteral("ORVANEL");
    abrir();
    int grupo = 70, n = 0;
    for (const auto &k : casos) {
        SCOPED_TRACE(k.grupo);
        grupoNegado(*sistema, ++grupo, k.negados);
        Digitacao::ativar(j.data());
        novo("100,00");
        for (const auto &p : portas) {
            const QString nome = QStringLiteral("ZULU %1").arg(++n);
            responder.clear();
            Digitacao::digitar((j->*p.combo)->comboBox(), nome);
            const bool recusada = k.recusadas.contains(p.tabela);
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(p.tabela, p.coluna), {nome}).toInt(),
                      recusada ? 0 : 1)
                << p.tabela.toStdString();
            EXPECT_EQ(responder.texts().count(Direitos::MsgSemAcesso), recusada ? 1 : 0) << p.tabela.toStdString();
        }
        t().cancel();
    }
}

// "Imprimir" entrega os filtros da pesquisa ao relatório de recebimentos.
TEST_F(Recebimentos, ImprimirDaPesquisaPreparaORelatorio)
{
    abrir();
    pagina(j->tbsSelecionar);
    j->edtSelCliente->setValue(10);
    j->edtSelInicial->setText(QStringLiteral("01/08/2024"));
    j->edtSelFinal->setText(QStringLiteral("31/08/2024"));
    j->cmbSelReferencia->setCurrentText(QStringLiteral("Emissão"));
    j->cmbSelFormato->setCurrentText(QStringLiteral("Recebimentos em Atraso"));
    j->edtSelDocAceite->setText(QStringLiteral("A'1"));
    j->edtSelDocBaixa->setText(QStringLiteral("B_2"));
    TrelRecebimentos rel;
    j->PrepararRelatorio(rel);
    EXPECT_TRUE(rel.filtroCliente->Ativo());
    EXPECT_EQ(rel.filtroCliente->Chave().toInt(), 10);
    EXPECT_FALSE(rel.filtroCentroCusto->Ativo());
    EXPECT_EQ(rel.edtDataInicial->Data(), QDate(2024, 8, 1));
    EXPECT_EQ(rel.edtDataFinal->Data(), QDate(2024, 8, 31));
    EXPECT_EQ(TrelRecebimentos::Referencias[rel.Referencia()], QStringLiteral("Emissão"));
    EXPECT_EQ(TrelRecebimentos::Formatos[rel.Formato()], QStringLiteral("Recebimentos em Atraso"));
    EXPECT_EQ(rel.DocumentoAceite, QStringLiteral("A'1"));
    EXPECT_EQ(rel.DocumentoBaixa, QStringLiteral("B_2"));
}

// Os botões do cliente e da conta de receita abrem os cadastros só para o
// grupo que tem o menu "Cadastro" (ORV.01) além do código de cada um.
TEST_F(Recebimentos, CadastrosAbertosPelosBotoesPedemOMenuInteiro)
{
    Connection &c = principal();
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (6, 'SEM CADASTRO')"));
    ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS (ID_GRUPO, TX_DESCRICAO) VALUES (7, 'COM CADASTRO')"));
    int id = 100;
    for (const char *codigo : {"ORV.01", "ORV.01.01", "ORV.01.05"}) {
        ASSERT_TRUE(c.exec("INSERT INTO SIS_ACESSOS (ID_ACESSO, CD_ACESSO) VALUES (?, ?)", {++id, QString::fromLatin1(codigo)}));
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (6, ?, ?)",
                           {id, QByteArray(codigo) == "ORV.01" ? "N" : "S"}));
        ASSERT_TRUE(c.exec("INSERT INTO SIS_GRUPOS_ACESSOS (ID_GRUPO, ID_ACESSO, TP_ACESSO) VALUES (7, ?, 'S')", {id}));
    }
    for (DataSet *d : {&sistema->tblGrupos, &sistema->tblAcessos, &sistema->tblGruposAcessos}) d->close();
    QStringList abertas;
    for (const char *classe : {"TcadClientes", "TcadPlanoContas"})
        Janelas::Registrar(QString::fromLatin1(classe), [&abertas, classe](QWidget *dono) -> QDialog * {
            abertas << QString::fromLatin1(classe);
            auto *d = new QDialog(dono);
            QTimer::singleShot(0, d, &QDialog::reject);
            return d;
        });
    abrir();
    for (const int grupo : {6, 7}) {
        sistema->IdGrupo = grupo;
        abertas.clear();
        responder.clear();
        j->btnContaDebitoClick();
        j->RxSpeedButton4Click();
        const bool pode = grupo == 7;
        EXPECT_EQ(abertas, pode ? QStringList({"TcadClientes", "TcadPlanoContas"}) : QStringList()) << grupo;
        EXPECT_EQ(responder.texts(), pode ? QStringList() : QStringList({Janelas::MsgSemAcesso, Janelas::MsgSemAcesso}))
            << grupo;
    }
    if (t().isEditing()) t().cancel();
    Janelas::Limpar();
}

// The receivables window's doors to other actions hold those actions' codes:
// "Imprimir" of the selection page opens the receivables report only for a
// group that may use the "Relatórios" menu and that report; the three
// collection documents print only for a group holding "Impressão de Boletos";
// "Baixar Todos" settles only for a group that may settle.  A refused door says
// "Este usuário não tem acesso a esta opção." once and opens or writes nothing.
TEST_F(Recebimentos, CadaPortaConfereOCodigoDaAcao)
{
    titulo(1, "D1", "A", 100);  // no boleto number: an allowed print finds nothing to print
    const struct Caso {
        const char *grupo;
        QStringList negados;
        bool relatorio, boletos, baixa;
    } casos[] = {
        {"todos os direitos", {}, true, true, true},
        {"sem o menu Relatórios", {"ORV.05"}, false, true, true},
        {"sem o relatório de recebimentos", {"ORV.05.02"}, false, true, true},
        {"sem Impressão de Boletos", {"ORV.01.50"}, true, false, true},
        {"sem baixar recebimentos", {"02.02.21.06"}, true, true, false},
    };
    const QString semCobranca = QStringLiteral("Não existem cobranças para serem impressas.");
    int grupo = 60;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.grupo);
        grupoNegado(*sistema, grupo++, caso.negados);
        abrir();
        ASSERT_TRUE(j->btnSelecionarClick());
        ASSERT_TRUE(t().locate("ID_RECEBIMENTO", 1));

        responder.clear();
        const QStringList previas = Modais::abertasDurante([&] { j->btnSelecionarImprimir->click(); });
        EXPECT_EQ(previas, caso.relatorio ? QStringList{QStringLiteral("TfrmVisualizarRelatorio")} : QStringList());
        EXPECT_EQ(responder.texts(), caso.relatorio ? QStringList() : QStringList{Direitos::MsgSemAcesso});

        for (QAction *documento : {j->mnuFaturaDuplicata, j->mnuCobrancaParcela, j->mnuCobrancaTodas}) {
            SCOPED_TRACE(documento->text().toStdString());
            responder.clear();
            EXPECT_TRUE(Modais::abertasDurante([&] { documento->trigger(); }).isEmpty());
            ASSERT_EQ(responder.texts().size(), 1);
            if (caso.boletos) EXPECT_TRUE(responder.texts()[0].startsWith(semCobranca)) << responder.texts()[0].toStdString();
            else EXPECT_EQ(responder.texts()[0], Direitos::MsgSemAcesso);
        }

        pagina(j->tbsBaixarVarios);
        j->chkBxTodos->setChecked(true);
        j->btnFiltrarClick();
        j->edtBxData->setText("20/08/2024");
        responder.clear();
        j->btnBaixarTodos->click();
        EXPECT_EQ(responder.texts(), caso.baixa ? QStringList() : QStringList{Direitos::MsgSemAcesso});
        EXPECT_EQ(valor("SELECT DT_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = 1").toDate(),
                  caso.baixa ? QDate(2024, 8, 20) : QDate());
        // open again for the next group
        ASSERT_TRUE(principal().exec("UPDATE ORV_RECEBIMENTOS SET DT_RECEBIMENTO = NULL, VL_RECEBIMENTO = NULL, "
                                     "DT_CREDITO = NULL, ID_CONTA_CREDITO = NULL, TP_SITUACAO = 'A' WHERE ID_RECEBIMENTO = 1"));
        j->close();
        delete j.data();
    }
}

// The window opens with "&Recebimento" alone built: the other pages are in
// the tab bar, empty, and the list "Detalhes" alone shows (the reasons of
// returned cheques) is not read.  Each page is built the first time it is
// shown, once, and its boxes take what is typed.
TEST_F(Recebimentos, PaginasEscondidasMontadasAoSeremVistas)
{
    titulo(1, "D1");
    titulo(2, "D2");
    titulo(3, "D3");
    titulo(4, "D4", "A", 50, 0, "ORV", "MARIA");
    QStringList lidas;
    Plano::observar(principal(), [&lidas](const QString &sql) { lidas << sql; });
    abrir();
    QStringList abas;
    for (int i = 0; i < j->pcClientes->count(); ++i) abas << j->pcClientes->tabText(i);
    EXPECT_EQ(abas.join(u'|'), "&Recebimento|Detalhes|Selecionar Cheques|Baixar Vários|Selecionar");
    EXPECT_FALSE(lidas.contains(orvanel->tblAlineas.sql()));
    EXPECT_FALSE(orvanel->tblAlineas.isActive());
    for (QWidget *w : std::initializer_list<QWidget *>{j->edtBanco, j->edtChqNome, j->edtBxData, j->edtSelDocAceite,
                                                       j->lblSelTotal})
        EXPECT_EQ(w, nullptr);
    Digitacao::ativar(j);

    // "Detalhes": the reasons are read with it, once; out of an edit it is
    // closed to typing, as "&Recebimento" is
    lidas.clear();
    pagina(j->tbsDetalhes);
    ASSERT_NE(j->edtBanco, nullptr);
    EXPECT_TRUE(j->edtBanco->isVisible());
    EXPECT_FALSE(j->edtLeituraCheque->isVisible());  // shown only by the reader's line
    EXPECT_FALSE(j->edtBanco->isEnabled());
    EXPECT_EQ(lidas.count(orvanel->tblAlineas.sql()), 1);
    QWidget *banco = j->edtBanco;
    pagina(j->tbsRecebimento);
    pagina(j->tbsDetalhes);
    EXPECT_EQ(j->edtBanco, banco);
    EXPECT_EQ(lidas.count(orvanel->tblAlineas.sql()), 1);

    // "Baixar Vários": the period typed box to box, Tab between them
    pagina(j->tbsBaixarVarios);
    Digitacao::digitar(j->edtBxInicial, "03/08/2024");
    EXPECT_EQ(QApplication::focusWidget(), j->edtBxFinal);
    Digitacao::digitar(j->edtBxFinal, "04/08/2024");
    Digitacao::pressionar(j->btnFiltrar);
    EXPECT_EQ(carregados().join(','), "2,3");
    EXPECT_EQ(j->lblBxTotal->text(), "200,00");

    // "Selecionar Cheques": the issuer's first letters
    pagina(j->tbsCheques);
    Digitacao::digitar(j->edtChqNome, "MAR");
    EXPECT_EQ(QApplication::focusWidget(), j->edtChqDocumento);
    Digitacao::pressionar(j->SpeedButton3);
    EXPECT_EQ(carregados().join(','), "4");

    // "Selecionar": built with the totals of the last search already shown
    pagina(j->tbsSelecionar);
    EXPECT_EQ(j->lblSelTotal->text(), "50,00");
    Digitacao::digitar(j->edtSelDocAceite, "D1");
    EXPECT_EQ(QApplication::focusWidget(), j->edtSelDocBaixa);
    Digitacao::pressionar(j->btnSelecionar);
    EXPECT_EQ(carregados().join(','), "1");
    EXPECT_EQ(j->lblSelTotal->text(), "100,00");
    Plano::observar(principal(), {});
}

// "Detalhes" built while a title is being added follows the edit: its
// boxes are open and what is typed goes into the title.
TEST_F(Recebimentos, DetalhesMontadaDuranteAEdicao)
{
    abrir();
    novo("100,00");
    Digitacao::ativar(j);
    pagina(j->tbsDetalhes);
    ASSERT_TRUE(j->edtBanco->isEnabled());
    Digitacao::digitar(j->edtBanco, "341");
    EXPECT_EQ(QApplication::focusWidget(), j->edtAgencia);
    Digitacao::digitar(j->edtAgencia, "0001");
    EXPECT_EQ(t()["TX_BANCO"].asString(), "341");
    EXPECT_EQ(t()["TX_AGENCIA"].asString(), "0001");
    t().cancel();
    EXPECT_FALSE(j->edtBanco->isEnabled());
}

// The pages are reached from the keyboard too: the arrows on the tab bar
// and Ctrl+Tab build the page they reach, and Tab enters it.
TEST_F(Recebimentos, PaginasEscondidasPeloTeclado)
{
    abrir();
    Digitacao::ativar(j);
    QTabBar *barra = j->pcClientes->tabBar();
    barra->setFocus(Qt::TabFocusReason);
    QTest::keyClick(barra, Qt::Key_Right);
    ASSERT_EQ(j->pcClientes->currentWidget(), j->tbsDetalhes);
    EXPECT_NE(j->edtBanco, nullptr);
    QTest::keyClick(barra, Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(j->pcClientes->currentWidget(), j->tbsCheques);
    ASSERT_NE(j->edtChqCliente, nullptr);
    QTest::keyClick(barra, Qt::Key_Tab);
    QWidget *foco = QApplication::focusWidget();
    EXPECT_TRUE(foco && j->tbsCheques->isAncestorOf(foco)) << (foco ? foco->objectName().toStdString() : "");
    // the page's own caption key still leads back
    QTest::keyClick(j, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(j->pcClientes->currentWidget(), j->tbsRecebimento);
}

// Closed and opened again, the window starts with its pages empty again and
// builds each as it is shown; a page never shown is never asked for.
TEST_F(Recebimentos, ReabertaMontaAsPaginasDeNovo)
{
    titulo(1, "D1");
    const QString antes = t().sql();
    abrir();
    pagina(j->tbsBaixarVarios);
    pagina(j->tbsDetalhes);
    j->close();
    liberar();
    ASSERT_TRUE(j.isNull());
    EXPECT_EQ(t().sql(), antes);

    abrir();
    EXPECT_EQ(j->edtBxData, nullptr);
    EXPECT_EQ(j->edtBanco, nullptr);
    Digitacao::ativar(j);
    pagina(j->tbsBaixarVarios);
    Digitacao::pressionar(j->btnFiltrar);
    EXPECT_EQ(carregados().join(','), "1");
    EXPECT_EQ(j->lblBxTotal->text(), "100,00");
    j->close();
    liberar();
    EXPECT_TRUE(j.isNull());
    EXPECT_EQ(t().sql(), antes);
}
