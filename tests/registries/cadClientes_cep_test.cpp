// The postal-code lookup of the client registry against a service of the
// test's own on 127.0.0.1, and the city rules (the city check on leaving the
// field and the names added to the geography tables).
#include "BuscaCep.h"
#include "ClientesTeste.h"
#include "ui/DBComboBox.h"
#include <QSignalSpy>

namespace {
const QByteArray RespostaSe = R"({
  "cep": "01001-000",
  "logradouro": "Praça da Sé",
  "complemento": "lado ímpar",
  "unidade": "",
  "bairro": "Sé",
  "localidade": "São Paulo",
  "uf": "SP",
  "estado": "São Paulo",
  "regiao": "Sudeste",
  "ibge": "3550308",
  "gia": "1004",
  "ddd": "11",
  "siafi": "7107"
})";
}

class CadClientesCepTest : public ClientesTeste {
protected:
    // F2 answering the prompt with `texto`; waits for the service's answer
    // when a request went out.
    void buscar(const QString &texto)
    {
        QSignalSpy pronto(janela->buscaCep(), &BuscaCep::BuscaEfetuada);
        respostas.answerText(texto);
        janela->mnuBuscarpeloCEPClick();
        if (janela->buscaCep()->Buscando()) {
            ASSERT_TRUE(pronto.wait(10000));
        }
        QCoreApplication::processEvents();
    }
};

TEST_F(CadClientesCepTest, TheBaseAddressComesFromTheSettingWithViaCepAsDefault)
{
    EXPECT_EQ(BuscaCep::EnderecoConfigurado(pasta.path() + u'/'), cep.base());
    EXPECT_EQ(BuscaCep::EnderecoConfigurado(QStringLiteral("/nao/existe/")), QStringLiteral("https://viacep.com.br/ws/"));
    abrir();
    EXPECT_EQ(janela->buscaCep()->enderecoBase(), cep.base());
}

TEST_F(CadClientesCepTest, AKnownPostalCodeFillsTheAddress)
{
    cep.respostas[QStringLiteral("/ws/01001000/json/")] = {200, RespostaSe};
    abrir();
    cadastrar(QStringLiteral("CLIENTE DO CENTRO"));
    respostas.clear();
    buscar(QStringLiteral("01001-000"));
    EXPECT_EQ(cep.pedidos, QStringList{QStringLiteral("/ws/01001000/json/")});
    ASSERT_EQ(respostas.count(), 1);
    EXPECT_EQ(respostas.requests().front().title, QStringLiteral("Busca de CEP"));
    EXPECT_EQ(respostas.requests().front().text, QStringLiteral("Informe o CEP (somente números)"));
    EXPECT_EQ(clientes().state(), DataSetState::Edit);
    EXPECT_TRUE(janela->PaginasHabilitadas());
    EXPECT_EQ(campo("TX_CEP").toString(), QStringLiteral("01001-000"));
    EXPECT_EQ(campo("TX_ENDERECO").toString(), QStringLiteral("Praça da Sé"));
    EXPECT_EQ(campo("TX_COMPLEMENTO").toString(), QStringLiteral("lado ímpar"));
    EXPECT_EQ(campo("TX_BAIRRO").toString(), QStringLiteral("Sé"));
    EXPECT_EQ(campo("TX_CIDADE").toString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(campo("TX_ESTADO").toString(), QStringLiteral("SP"));
    EXPECT_EQ(campo("CD_CIDADE").toString(), QStringLiteral("3550308"));
    clientes().cancel();
}

TEST_F(CadClientesCepTest, ACodeWithoutEightDigitsIsRefusedWithoutARequest)
{
    abrir();
    for (const QString &texto : {QStringLiteral("0100100"), QStringLiteral("01001-0000"), QStringLiteral("abc")}) {
        respostas.clear();
        buscar(texto);
        EXPECT_EQ(respostas.last().text, QStringLiteral("CEP inválido"));
    }
    EXPECT_TRUE(cep.pedidos.isEmpty());
}

TEST_F(CadClientesCepTest, AnUnknownPostalCodeChangesNothing)
{
    cep.respostas[QStringLiteral("/ws/99999999/json/")] = {200, QByteArray(R"({"erro": "true"})")};
    abrir();
    cadastrar(QStringLiteral("SEM CEP"));
    const QVariant endereco = campo("TX_ENDERECO");
    for (const QString &texto : {QStringLiteral("99999-999"), QStringLiteral("12345678")}) {
        respostas.clear();
        buscar(texto);
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Error);
        EXPECT_EQ(respostas.last().text, QStringLiteral("CEP não encontrado"));
        EXPECT_EQ(clientes().state(), DataSetState::Browse);
        EXPECT_EQ(campo("TX_ENDERECO"), endereco);
    }
    EXPECT_EQ(cep.pedidos, (QStringList{QStringLiteral("/ws/99999999/json/"), QStringLiteral("/ws/12345678/json/")}));
}

// An answer for another code than the one asked (São Paulo's for 29000-000),
// or one that names no code, is refused with a message; the client's typed
// code and address stay as they were.
TEST_F(CadClientesCepTest, AnAnswerForAnotherCodeIsRefusedAndChangesNothing)
{
    cep.respostas[QStringLiteral("/ws/29000000/json/")] = {200, RespostaSe};
    cep.respostas[QStringLiteral("/ws/29000001/json/")] = {200, QByteArray(RespostaSe).replace("\"cep\": \"01001-000\",", "")};
    abrir();
    cadastrar(QStringLiteral("CLIENTE DE VITÓRIA"));
    const struct {
        const char *digitado;
        const char *mensagem;
    } casos[] = {
        {"29000-000", "Não foi possível consultar o CEP: o serviço de CEP respondeu com o CEP 01001-000 para o CEP "
                      "29000-000 pedido; a resposta foi recusada e nada foi alterado"},
        {"29000001", "Não foi possível consultar o CEP: o serviço de CEP respondeu com nenhum CEP para o CEP "
                     "29000-001 pedido; a resposta foi recusada e nada foi alterado"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        ASSERT_TRUE(clientes().edit());
        definir("TX_CEP", QStringLiteral("29000-000"));
        definir("TX_ENDERECO", QStringLiteral("Rua Sete de Setembro"));
        definir("TX_CIDADE", QStringLiteral("Vitória"));
        respostas.clear();
        buscar(QString::fromLatin1(c.digitado));
        ASSERT_EQ(respostas.count(), 2);
        EXPECT_EQ(respostas.last().kind, DialogKind::Error);
        EXPECT_EQ(respostas.last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(campo("TX_CEP").toString(), QStringLiteral("29000-000"));
        EXPECT_EQ(campo("TX_ENDERECO").toString(), QStringLiteral("Rua Sete de Setembro"));
        EXPECT_EQ(campo("TX_CIDADE").toString(), QStringLiteral("Vitória"));
        EXPECT_TRUE(campo("CD_CIDADE").isNull() || campo("CD_CIDADE").toString().isEmpty());
        clientes().cancel();
    }
}

TEST_F(CadClientesCepTest, AServiceThatDoesNotAnswerIsReportedAsSuch)
{
    abrir();
    cadastrar(QStringLiteral("SEM REDE"));
    janela->buscaCep()->setEnderecoBase(QStringLiteral("http://127.0.0.1:1/ws/"));
    respostas.clear();
    buscar(QStringLiteral("01001000"));
    ASSERT_EQ(respostas.count(), 2);
    EXPECT_TRUE(respostas.last().text.startsWith(QStringLiteral("Não foi possível consultar o CEP")));
    EXPECT_EQ(clientes().state(), DataSetState::Browse);
}

class CadClientesCidadeTest : public ClientesTeste {
protected:
    void prepararBanco() override
    {
        exec("INSERT INTO CRM_CIDADES (ID_CIDADE, TX_NOME, TX_ESTADO, CD_IBGE) VALUES (101, 'São José', 'SC', '4216602')");
        exec("INSERT INTO CRM_CIDADES (ID_CIDADE, TX_NOME, TX_ESTADO, CD_IBGE) VALUES (102, 'SAO JOSE', 'PB', '2514800')");
        exec("INSERT INTO CRM_CIDADES (ID_CIDADE, TX_NOME, TX_ESTADO, CD_IBGE) VALUES (103, 'Campinas', 'SP', '3509502')");
    }
};

TEST_F(CadClientesCidadeTest, TheCityCheckFillsStateAndCodeOnlyOnASingleMatch)
{
    abrir();
    struct Caso {
        QString cidade, estadoAntes, estado, codigo;
    };
    const Caso casos[] = {
        {QStringLiteral("campinas"), {}, QStringLiteral("SP"), QStringLiteral("3509502")},
        {QStringLiteral("Sao Jose"), {}, {}, {}},            // two cities of that name
        {QStringLiteral("Cidade Nova"), {}, {}, {}},         // none
        {QStringLiteral("CAMPINAS"), QStringLiteral("MG"), QStringLiteral("MG"), QStringLiteral("3509502")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cidade.toStdString());
        adicionar(QString());
        definir("TX_CIDADE", c.cidade);
        if (!c.estadoAntes.isEmpty()) definir("TX_ESTADO", c.estadoAntes);
        janela->edtCidadeExit();
        EXPECT_EQ(campo("TX_ESTADO").toString(), c.estado);
        EXPECT_EQ(campo("CD_CIDADE").toString(), c.codigo);
        clientes().cancel();
    }
}

TEST_F(CadClientesCidadeTest, NamesNotInTheListsAreAddedOnlyWhenNoRowHasThem)
{
    abrir();
    const int cidades = valor("SELECT COUNT(*) FROM CRM_CIDADES").toInt();
    EXPECT_TRUE(janela->edtCidadeNotInList(QStringLiteral("campinas")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CRM_CIDADES").toInt(), cidades);
    EXPECT_TRUE(janela->edtCidadeNotInList(QStringLiteral("Vinhedo")));
    EXPECT_TRUE(janela->edtCidadeNotInList(QStringLiteral("VINHEDO")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CRM_CIDADES WHERE TX_NOME = 'Vinhedo'").toInt(), 1);
    EXPECT_EQ(valor("SELECT ID_USUARIO FROM CRM_CIDADES WHERE TX_NOME = 'Vinhedo'").toInt(), 7);

    EXPECT_TRUE(janela->edtBairroNotInList(QStringLiteral("Centro")));
    EXPECT_TRUE(janela->edtEstadoNotInList(QStringLiteral("SP")));
    EXPECT_TRUE(janela->edtPaisNotInList(QStringLiteral("Brasil")));
    EXPECT_TRUE(janela->edtPaisNotInList(QStringLiteral("BRASIL")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CRM_BAIRROS WHERE TX_NOME = 'Centro'").toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CRM_ESTADOS WHERE TX_NOME = 'SP'").toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CRM_PAISES").toInt(), 1);
    // an empty text adds nothing
    EXPECT_TRUE(janela->edtBairroNotInList(QStringLiteral("  ")));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM CRM_BAIRROS").toInt(), 1);
}


TEST_F(CadClientesCidadeTest, TheCityListHoldsTheCitiesTheClientsUse)
{
    abrir();
    cadastrar(QStringLiteral("UM"));
    ASSERT_TRUE(clientes().edit());
    definir("TX_CIDADE", QStringLiteral("Vinhedo"));
    ASSERT_TRUE(clientes().post());
    cadastrar(QStringLiteral("DOIS"));
    ASSERT_TRUE(clientes().edit());
    definir("TX_CIDADE", QStringLiteral("Campinas"));
    ASSERT_TRUE(clientes().post());
    janela->CarregarListaDistinta(janela->edtCidade);
    QStringList itens;
    for (int i = 0; i < janela->edtCidade->count(); ++i) itens << janela->edtCidade->itemText(i);
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Campinas"), QStringLiteral("Vinhedo")}));
}

// An answer with control characters and a street longer than its column:
// each field is cleaned and cut to its own column, the others filled as
// they came.
TEST_F(CadClientesCepTest, EachFieldOfTheAnswerIsCleanedAndCutToItsColumn)
{
    const QByteArray longa = QByteArray("Rua ") + QByteArray(90, 'X');
    cep.respostas[QStringLiteral("/ws/01001000/json/")] = {
        200, R"({"cep":"01001-000","logradouro":")" + longa + R"(\r\n\u001b@","complemento":"lado\fímpar",)"
                 R"("bairro":"S\u0007é","localidade":"São Paulo","uf":"SP","ibge":"3550308"})"};
    abrir();
    cadastrar(QStringLiteral("CLIENTE DO CENTRO"));
    respostas.clear();
    buscar(QStringLiteral("01001000"));
    ASSERT_EQ(clientes().state(), DataSetState::Edit);
    const int largura = clientes().fieldByName(QStringLiteral("TX_ENDERECO")).size();
    ASSERT_GT(largura, 0);
    ASSERT_LT(largura, longa.size());
    EXPECT_EQ(campo("TX_ENDERECO").toString(), QString::fromLatin1(longa.left(largura)));
    EXPECT_EQ(campo("TX_COMPLEMENTO").toString(), QStringLiteral("lado ímpar"));
    EXPECT_EQ(campo("TX_BAIRRO").toString(), QStringLiteral("Sé"));
    EXPECT_EQ(campo("TX_CIDADE").toString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(campo("TX_ESTADO").toString(), QStringLiteral("SP"));
    EXPECT_EQ(campo("TX_CEP").toString(), QStringLiteral("01001-000"));
    clientes().cancel();
}
