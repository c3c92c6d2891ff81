// Boletos por e-mail: the bank model of the layout code (send button), the
// Banestes and Mercantil boleto fields, the PDF with the bank's logo, and the
// sending to a local SMTP server: one message and one PDF per open title with
// an address, the observation only for what the server accepted, a temporary
// refusal tried again, a server that requires STARTTLS or SMTPS and AUTH.
#include "core/PrincipalTeste.h"
#include "billing/BoletoEmail.h"
#include "billing/movEnviarRectoEmail.h"
#include "support/PortaFechada.h"
#include "support/ServidorSmtp.h"
#include "ui/DBDateEdit.h"
#include "ui/DBLookupCombo.h"
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

QByteArray LogoPng()
{
    QImage img(60, 16, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}

ContaBoletoEmail Conta(const char *codigo)
{
    ContaBoletoEmail c;
    c.conta = ContaBoleto{QString::fromLatin1(codigo), QStringLiteral("1234"), QStringLiteral("5"),
                          QStringLiteral("123456"), QStringLiteral("7"), QString(), Currency()};
    c.Contrato = QStringLiteral("987654321");
    return c;
}

TituloBoletoEmail Titulo(const char *nosso, double valor = 100)
{
    TituloBoletoEmail t;
    t.titulo = TituloBoleto{QStringLiteral("T1"), QString::fromLatin1(nosso), QDate(2025, 3, 10), Currency::fromDouble(valor)};
    return t;
}

}  // namespace

TEST(BoletoEmail, TheLayoutCodeChoosesTheModel)
{
    // codes whose boleto fields the printing computes keep those fields
    const BoletoEmail itau = ComporBoletoEmail(
        ContaBoletoEmail{ContaBoleto{"341-109", "0293", "", "01328", "5", "", Currency()}, "341", "", "", "", "", {}},
        Titulo("157", 29.80));
    EXPECT_EQ(itau.modelo, ModeloEmail::Itau);
    EXPECT_TRUE(itau.campos.Erro.isEmpty());
    const CamposBoleto impresso = CalcularCamposBoleto(ContaBoleto{"341-109", "0293", "", "01328", "5", "", Currency()},
                                                       Titulo("157", 29.80).titulo);
    EXPECT_EQ(itau.campos.CodigoBarras, impresso.CodigoBarras);
    EXPECT_EQ(ComporBoletoEmail(Conta("001-11-7"), Titulo("1")).modelo, ModeloEmail::Nenhum);
    EXPECT_FALSE(ComporBoletoEmail(Conta("001-11-7"), Titulo("1")).campos.Erro.isEmpty());
}

TEST(BoletoEmail, BanestesKeyAndItsTwoDigits)
{
    // worked by hand: the first digit by modulus 10, the second by modulus 11
    // with weights 2 to 7; a remainder of 1 raises the first digit and the
    // second is worked again
    EXPECT_EQ(DigitosChaveBanestes(QStringLiteral("00012345000001234563021")), QStringLiteral("89"));
    EXPECT_EQ(DigitosChaveBanestes(QStringLiteral("00000004000001234563021")), QStringLiteral("68"));
    // a first digit of 9 raised by a remainder of 1 turns to 0, never 10
    EXPECT_EQ(DigitosChaveBanestes(QStringLiteral("00000008000012345673021")), QStringLiteral("06"));

    ContaBoletoEmail c = Conta("021-03");
    c.conta.Conta = QStringLiteral("123456");
    const BoletoEmail b = ComporBoletoEmail(c, Titulo("12345"));
    ASSERT_TRUE(b.campos.Erro.isEmpty()) << b.campos.Erro.toStdString();
    EXPECT_EQ(b.modelo, ModeloEmail::Banestes);
    // number, account with its digit, collection type 3 (the code's portfolio), bank, key digits
    EXPECT_EQ(b.campos.CampoLivre, QStringLiteral("00012345") + QStringLiteral("00001234567") + QStringLiteral("3")
                                       + QStringLiteral("021") + QStringLiteral("61"));
    EXPECT_EQ(b.campos.CodigoBarras.size(), 44);
    EXPECT_TRUE(b.campos.CodigoBarras.startsWith(QStringLiteral("0219")));
    EXPECT_EQ(b.campos.CodigoBarras.mid(19), b.campos.CampoLivre);
    EXPECT_EQ(b.campos.Banco, QStringLiteral("021-3"));
    // a bank number longer than the bank allows makes no boleto
    EXPECT_FALSE(ComporBoletoEmail(c, Titulo("123456789")).campos.Erro.isEmpty());
    // "021-01" has no collection type of its own: unregistered
    EXPECT_EQ(ComporBoletoEmail(Conta("021-01"), Titulo("12345")).campos.CampoLivre.mid(19, 4), QStringLiteral("2021"));
}

TEST(BoletoEmail, MercantilFreeFieldAndBankNumberDigit)
{
    const BoletoEmail b = ComporBoletoEmail(Conta("389-03"), Titulo("12345"));
    ASSERT_TRUE(b.campos.Erro.isEmpty()) << b.campos.Erro.toStdString();
    EXPECT_EQ(b.modelo, ModeloEmail::Mercantil);
    // agency, bank number and its digit (modulus 11 over agency and number), contract, "2"
    EXPECT_EQ(b.campos.CampoLivre, QStringLiteral("1234") + QStringLiteral("00000123450") + QStringLiteral("987654321")
                                       + QStringLiteral("2"));
    EXPECT_EQ(b.campos.NossoNumero, QStringLiteral("0000012345-0"));
    EXPECT_TRUE(b.campos.CodigoBarras.startsWith(QStringLiteral("3899")));
    const BoletoEmail outro = ComporBoletoEmail(Conta("389-03"), Titulo("12346"));
    EXPECT_EQ(outro.campos.NossoNumero, QStringLiteral("0000012346-8"));
}

TEST(BoletoEmail, PdfCarriesTheBankLogo)
{
    ContaBoletoEmail c{ContaBoleto{"341-109", "0293", "", "01328", "5", "", Currency()}, "341", "", "ITAU", "EMPRESA", "", {}};
    const BoletoEmail semLogo = ComporBoletoEmail(c, Titulo("157", 29.80));
    c.Logo = LogoPng();
    const BoletoEmail comLogo = ComporBoletoEmail(c, Titulo("157", 29.80));
    const QByteArray a = PdfBoleto(semLogo), b = PdfBoleto(comLogo);
    ASSERT_TRUE(a.startsWith("%PDF"));
    ASSERT_TRUE(b.startsWith("%PDF"));
    EXPECT_GT(b.count("/Subtype /Image"), a.count("/Subtype /Image"));
}

class EnviarBoletos : public PrincipalTeste {
protected:
    void SetUp() override
    {
        PrincipalTeste::SetUp();
        if (HasFatalFailure()) return;
        iniPadrao();
        Relogio::DefinirParaTestes([] { return QDateTime(QDate(2025, 2, 20), QTime(10, 0)); });
        Connection &c = db.connection();
        ASSERT_TRUE(c.exec("UPDATE OR INSERT INTO SIS_EMPRESA (ID_EMPRESA, TX_NOME, TX_EMAIL_CONTA, TX_EMAIL_SENHA, "
                           "TX_EMAIL_SMTP, TX_EMAIL_SMTP_PORTA) VALUES (1, 'Empresa Teste', 'cobranca@empresa.com.br', "
                           "'segredo', '127.0.0.1', 25) MATCHING (ID_EMPRESA)"));
        const struct {
            int id;
            const char *titulo, *grupo;
        } contas[] = {{10, "ITAU", "A"}, {11, "BB", "A"}, {20, "MENSALIDADE", "R"}, {40, "ANA", "A"}, {41, "BETO", "A"},
                      {42, "CAIO", "A"}};
        for (const auto &p : contas)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_PLANOCONTAS (ID_PLANOCONTA, TX_TITULO, TP_CONTA, TP_GRUPO, TP_SITUACAO) "
                               "VALUES (?, ?, 'A', ?, 'A')",
                               {p.id, QString::fromLatin1(p.titulo), QString::fromLatin1(p.grupo)}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO, CD_AGENCIA, CD_CONTA, CD_CONTA_DV, CD_COBRANCA, BL_LOGO) "
                           "VALUES (1, 'A ITAU', 10, '341', 'A', '0293', '01328', '5', '341-109', ?)", {LogoPng()}));
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, ID_PLANOCONTA, CD_BANCO, "
                           "TP_SITUACAO, CD_COBRANCA) VALUES (2, 'B BRASIL', 11, '001', 'A', '001-11-7')"));
        const struct {
            int id, conta;
            const char *nome, *email;
        } clientes[] = {{1, 40, "ANA", "ana@cliente.com.br"}, {2, 41, "BETO", "beto@cliente.com.br"}, {3, 42, "CAIO", "  "}};
        for (const auto &k : clientes)
            ASSERT_TRUE(c.exec("INSERT INTO ORV_CLIENTES (ID_CLIENTE, TX_NOME, ID_PLANOCONTA, TP_CLIENTE, TX_CPF, TX_EMAIL, "
                               "TP_SITUACAO) VALUES (?, ?, ?, 'F', '123.456.789-09', ?, 'A')",
                               {k.id, QString::fromLatin1(k.nome), k.conta, QString::fromLatin1(k.email)}));
    }
    void TearDown() override
    {
        delete janela.data();
        PrincipalTeste::TearDown();
    }
    void titulo(int id, int cliente, const char *documento, const char *referencia, const char *situacao = "A")
    {
        ASSERT_TRUE(db.connection().exec(
            "INSERT INTO ORV_RECEBIMENTOS (ID_RECEBIMENTO, CD_CREDITO, TP_SITUACAO, TP_RECEBIMENTO, ID_CONTA_CREDITO, "
            "ID_CONTA_DEBITO, ID_CONTA_RECEITA, VL_DOCUMENTO, DT_VENCIMENTO, DT_EMISSAO, DT_RECEBIMENTO, TX_REFERENCIA) "
            "VALUES (?, ?, ?, 'R', 10, ?, 20, 150, ?, ?, ?, ?)",
            {id, QString::fromLatin1(documento), QString::fromLatin1(situacao), cliente,
             QDateTime(QDate(2025, 3, 10), QTime()), QDateTime(QDate(2025, 2, 1), QTime()),
             QString::fromLatin1(situacao) == QLatin1String("B") ? QVariant(QDateTime(QDate(2025, 2, 5), QTime())) : QVariant(),
             QString::fromLatin1(referencia)}));
    }
    TmovEnviarRectoEmail &abrir(const ServidorSmtp &srv)
    {
        iniciarModulos();
        janela = new TmovEnviarRectoEmail;
        janela->ConfiguracaoSmtp.port = srv.porta();
        janela->ConfiguracaoSmtp.allowPlain = true;   // the test server speaks in clear
        janela->ConfiguracaoSmtp.timeoutSeconds = 20;
        return *janela;
    }
    static QByteArray assunto(const char *texto) { return QByteArray("Subject: ") + texto; }
    int observacoes(int cliente)
    {
        return db.connection()
            .scalar("SELECT COUNT(*) FROM TBN_OBSERVACOES WHERE ID_CLIENTE = ?", {cliente})
            .toInt();
    }
    QPointer<TmovEnviarRectoEmail> janela;
};

TEST_F(EnviarBoletos, LayoutCodeWithoutModelDisablesTheSendButton)
{
    ServidorSmtp srv;
    TmovEnviarRectoEmail &j = abrir(srv);
    EXPECT_EQ(j.edtContaCorrente->value().toInt(), 1);
    EXPECT_TRUE(j.btnEnviar->isEnabled());
    j.edtContaCorrente->setValue(2);
    j.edtContaCorrenteExit();
    EXPECT_FALSE(j.btnEnviar->isEnabled());
    // "Todos" ticked: the revenue lookup is empty and disabled
    EXPECT_FALSE(j.edtContaReceita->isEnabled());
    j.chkContaReceita->setChecked(false);
    EXPECT_TRUE(j.edtContaReceita->isEnabled());
    EXPECT_EQ(j.edtContaReceita->value().toInt(), 20);
    j.chkContaReceita->setChecked(true);
    EXPECT_FALSE(j.edtContaReceita->isEnabled());
    EXPECT_TRUE(j.edtContaReceita->text().isEmpty());
}

TEST_F(EnviarBoletos, OneMessageWithItsPdfPerOpenTitleWithAnAddress)
{
    titulo(1, 40, "00101", "01/2025");
    titulo(2, 40, "00102", "02/2025");
    titulo(3, 41, "00103", "03/2025", "B");   // settled
    titulo(4, 42, "00104", "04/2025");         // blank address
    ServidorSmtp srv;
    ASSERT_TRUE(srv.ativo());
    TmovEnviarRectoEmail &j = abrir(srv);
    j.chkRegistrarEnvio->setChecked(true);
    ASSERT_TRUE(j.btnEnviarClick());
    EXPECT_FALSE(j.btnEnviar->isEnabled());
    j.AguardarEnvio();
    const QList<QByteArray> recebidas = srv.mensagens();
    ASSERT_EQ(recebidas.size(), 2);
    QByteArray todas = recebidas[0] + recebidas[1];
    EXPECT_TRUE(todas.contains(assunto("MENSALIDADE 01/2025")));
    EXPECT_TRUE(todas.contains(assunto("MENSALIDADE 02/2025")));
    for (const QByteArray &m : recebidas) {
        EXPECT_TRUE(m.contains("X-Envelope-To: ana@cliente.com.br"));
        EXPECT_EQ(m.count("application/pdf"), 1);
    }
    EXPECT_EQ(j.Enviados(), 2);
    EXPECT_EQ(observacoes(1), 2);
    EXPECT_EQ(db.connection().scalar("SELECT FIRST 1 TX_OBSERVACAO FROM TBN_OBSERVACOES ORDER BY ID_OBSERVACAO").toString(),
              QStringLiteral("Envio do boleto \"MENSALIDADE 01/2025\" via email"));
    EXPECT_EQ(j.lblProgresso->text(), QStringLiteral("Concluído - 2 de 2 boletos enviados"));
    EXPECT_EQ(j.barProgresso->maximum(), 2);
    EXPECT_EQ(j.barProgresso->value(), 2);
    EXPECT_TRUE(j.btnEnviar->isEnabled());
}

// A client whose address cannot be used gets no message, but is never left
// out in silence: the boleto counts among the run's and the end names the
// client, the title and the address.
TEST_F(EnviarBoletos, AClientWhoseAddressCannotBeUsedIsNamedAtTheEnd)
{
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CLIENTES SET TX_EMAIL = 'beto arroba cliente' WHERE ID_CLIENTE = 2"));
    titulo(1, 40, "00101", "01/2025");
    titulo(2, 41, "00102", "01/2025");
    ServidorSmtp srv;
    ASSERT_TRUE(srv.ativo());
    TmovEnviarRectoEmail &j = abrir(srv);
    j.chkRegistrarEnvio->setChecked(true);
    ASSERT_TRUE(j.btnEnviarClick());
    j.AguardarEnvio();
    EXPECT_EQ(srv.mensagens().size(), 1);
    EXPECT_EQ(observacoes(1), 1);
    EXPECT_EQ(observacoes(2), 0);
    EXPECT_EQ(j.lblProgresso->text(), QStringLiteral("Concluído - 1 de 2 boletos enviados"));
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Concluído - 1 de 2 boletos enviados\rNão foram enviados, pois o endereço de "
                                         "e-mail do cliente não pode ser usado:\rBETO (título 00102): \"beto arroba cliente\"")});

    // the only one: nothing goes, and the end says why
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_RECEBIMENTOS SET TP_SITUACAO = 'B' WHERE ID_RECEBIMENTO = 1"));
    respostas.clear();
    EXPECT_FALSE(j.btnEnviarClick());
    EXPECT_EQ(srv.mensagens().size(), 1);
    EXPECT_EQ(respostas.texts(),
              QStringList{QStringLiteral("Concluído - 0 de 1 boletos enviados\rNão foram enviados, pois o endereço de "
                                         "e-mail do cliente não pode ser usado:\rBETO (título 00102): \"beto arroba cliente\"")});
}

// The history row of a message the server accepted is refused by the
// database: the message counts as sent, and the end of the run names the
// address whose history was not written, and why.
TEST_F(EnviarBoletos, AHistoryRowTheDatabaseRefusesIsTold)
{
    // one note per client: the run's note for ANA is refused as a duplicate
    ASSERT_TRUE(db.connection().exec("INSERT INTO TBN_OBSERVACOES (ID_OBSERVACAO, ID_CLIENTE, TX_OBSERVACAO) "
                                     "VALUES (900, 1, 'anterior')"));
    ASSERT_TRUE(db.connection().exec("CREATE UNIQUE INDEX UK_TESTE_OBSERVACAO ON TBN_OBSERVACOES (ID_CLIENTE)"));
    titulo(1, 40, "00101", "01/2025");
    ServidorSmtp srv;
    ASSERT_TRUE(srv.ativo());
    TmovEnviarRectoEmail &j = abrir(srv);
    j.chkRegistrarEnvio->setChecked(true);
    ASSERT_TRUE(j.btnEnviarClick());
    j.AguardarEnvio();
    EXPECT_EQ(srv.mensagens().size(), 1);
    EXPECT_EQ(j.Enviados(), 1);
    EXPECT_EQ(observacoes(1), 1);
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(),
              QStringLiteral("Concluído - 1 de 1 boletos enviados\rEnviados, mas o envio não ficou no histórico do "
                             "cliente:\rana@cliente.com.br: o histórico foi recusado pelo banco de dados"));
}

TEST_F(EnviarBoletos, ARefusedMessageIsNeitherCountedNorRecorded)
{
    titulo(1, 40, "00101", "01/2025");
    titulo(2, 41, "00102", "01/2025");
    ServidorSmtp::Opcoes o;
    o.recusar << QStringLiteral("beto@cliente.com.br");
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    TmovEnviarRectoEmail &j = abrir(srv);
    j.chkRegistrarEnvio->setChecked(true);
    ASSERT_TRUE(j.btnEnviarClick());
    j.AguardarEnvio();
    EXPECT_EQ(srv.mensagens().size(), 1);
    EXPECT_EQ(observacoes(1), 1);
    EXPECT_EQ(observacoes(2), 0);
    EXPECT_EQ(j.lblProgresso->text(), QStringLiteral("Concluído - 1 de 2 boletos enviados"));
    // beside the count, the refused address with the server's reason
    const QString inicio = QStringLiteral("Concluído - 1 de 2 boletos enviados\rNão foram enviados:\rbeto@cliente.com.br: ");
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_TRUE(respostas.texts().last().startsWith(inicio)) << respostas.texts().last().toStdString();
    EXPECT_GT(respostas.texts().last().size(), inicio.size());
}

// A server that cannot be reached: nothing is sent and the reason is shown.
TEST_F(EnviarBoletos, AServerThatIsDownShowsWhyBesideTheCount)
{
    titulo(1, 40, "00101", "01/2025");
    // a port that refuses every connection while the test runs
    const PortaFechada portaFechada;
    ASSERT_GT(portaFechada.porta(), 0);
    const int fechada = portaFechada.porta();
    iniciarModulos();
    janela = new TmovEnviarRectoEmail;
    TmovEnviarRectoEmail &j = *janela;
    j.ConfiguracaoSmtp.port = quint16(fechada);
    j.ConfiguracaoSmtp.timeoutSeconds = 5;
    j.chkRegistrarEnvio->setChecked(true);
    ASSERT_TRUE(j.btnEnviarClick());
    j.AguardarEnvio();
    EXPECT_EQ(j.Enviados(), 0);
    EXPECT_EQ(observacoes(1), 0);
    EXPECT_EQ(j.lblProgresso->text(), QStringLiteral("Concluído - 0 de 1 boletos enviados"));
    const QString inicio = QStringLiteral("Concluído - 0 de 1 boletos enviados\rNão foram enviados:\rana@cliente.com.br: ");
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_TRUE(respostas.texts().last().startsWith(inicio)) << respostas.texts().last().toStdString();
    EXPECT_GT(respostas.texts().last().size(), inicio.size());
}

TEST_F(EnviarBoletos, ATemporaryRefusalIsTriedThreeTimes)
{
    // the server answers 451 to the address this many times before taking it
    const struct {
        int adiamentos;
        int enviados;
    } casos[] = {{2, 1}, {3, 0}};
    titulo(1, 40, "00101", "01/2025");
    iniciarModulos();
    for (const auto &k : casos) {
        SCOPED_TRACE(k.adiamentos);
        ASSERT_TRUE(db.connection().exec("DELETE FROM TBN_OBSERVACOES"));
        ServidorSmtp::Opcoes o;
        o.adiar.insert(QStringLiteral("ana@cliente.com.br"), k.adiamentos);
        ServidorSmtp srv(o);
        ASSERT_TRUE(srv.ativo());
        TmovEnviarRectoEmail j;
        EXPECT_EQ(j.ConfiguracaoSmtp.attempts, 3);
        j.ConfiguracaoSmtp.port = srv.porta();
        j.ConfiguracaoSmtp.allowPlain = true;
        j.chkRegistrarEnvio->setChecked(true);
        ASSERT_TRUE(j.btnEnviarClick());
        j.AguardarEnvio();
        EXPECT_EQ(srv.mensagens().size(), k.enviados);
        EXPECT_EQ(j.Enviados(), k.enviados);
        EXPECT_EQ(observacoes(1), k.enviados);
        EXPECT_EQ(j.lblProgresso->text(), QStringLiteral("Concluído - %1 de 1 boletos enviados").arg(k.enviados));
    }
}

TEST_F(EnviarBoletos, ServerRequiringTlsAndAuth)
{
    titulo(1, 40, "00101", "01/2025");
    iniciarModulos();
    // STARTTLS offered and required on the plain port; TLS from the first
    // byte as on port 465 (the test's port is not 465, so it is asked for)
    for (const bool smtps : {false, true}) {
        SCOPED_TRACE(smtps ? "SMTPS" : "STARTTLS");
        ServidorSmtp::Opcoes o;
        o.starttls = !smtps;
        o.smtps = smtps;
        o.usuario = QStringLiteral("cobranca@empresa.com.br");
        o.senha = QStringLiteral("segredo");
        ServidorSmtp srv(o);
        ASSERT_TRUE(srv.ativo());
        TmovEnviarRectoEmail j;
        EXPECT_EQ(j.ConfiguracaoSmtp.user, QStringLiteral("cobranca@empresa.com.br"));
        j.ConfiguracaoSmtp.port = srv.porta();
        j.ConfiguracaoSmtp.verifyPeer = false;   // the test server's certificate is self-signed
        if (smtps) j.ConfiguracaoSmtp.security = orvanel::mail::SmtpConfig::Security::Ssl;
        ASSERT_TRUE(j.btnEnviarClick());
        j.AguardarEnvio();
        ASSERT_EQ(srv.mensagens().size(), 1);
        EXPECT_EQ(j.Enviados(), 1);
        EXPECT_EQ(observacoes(1), 0);   // "Registrar Envio de Boletos" unticked
    }
}

namespace {
// The PDF attached to a message as the server kept it.
QByteArray PdfAnexado(const QByteArray &mensagem)
{
    const qsizetype tipo = mensagem.indexOf("application/pdf");
    if (tipo < 0) return {};
    const qsizetype inicio = mensagem.indexOf("\r\n\r\n", tipo);
    if (inicio < 0) return {};
    const qsizetype fim = mensagem.indexOf("\r\n--", inicio + 4);
    QByteArray b64 = mensagem.mid(inicio + 4, fim < 0 ? -1 : fim - inicio - 4);
    b64.replace("\r\n", "");
    return QByteArray::fromBase64(b64);
}
}  // namespace

TEST_F(EnviarBoletos, AnAccountWithoutItsLogoTakesTheBanksFromTheLogoFolder)
{
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET BL_LOGO = NULL WHERE ID_CONTABANCARIA = 1"));
    titulo(1, 40, "00101", "01/2025");
    QTemporaryDir logos;
    {
        QFile f(logos.filePath(QStringLiteral("341.png")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(LogoPng());
    }
    QTemporaryDir vazia;
    // the same title with and without the bank's file in the folder
    QList<QByteArray> pdfs;
    iniciarModulos();
    for (const QString &pasta : {logos.path(), vazia.path()}) {
        ServidorSmtp srv;
        ASSERT_TRUE(srv.ativo());
        TmovEnviarRectoEmail j;
        j.ConfiguracaoSmtp.port = srv.porta();
        j.ConfiguracaoSmtp.allowPlain = true;
        j.PastaLogos = pasta;
        ASSERT_TRUE(j.btnEnviarClick());
        j.AguardarEnvio();
        ASSERT_EQ(srv.mensagens().size(), 1);
        pdfs << PdfAnexado(srv.mensagens().first());
        ASSERT_TRUE(pdfs.last().startsWith("%PDF"));
    }
    EXPECT_GT(pdfs[0].count("/Subtype /Image"), pdfs[1].count("/Subtype /Image"));
}

TEST_F(EnviarBoletos, DueDateRangeNeedsBothDates)
{
    titulo(1, 40, "00101", "01/2025");
    ServidorSmtp srv;
    TmovEnviarRectoEmail &j = abrir(srv);
    j.edtVencimentoInicial->setDate(QDate(2025, 4, 1));   // alone: no condition
    ASSERT_TRUE(j.btnEnviarClick());
    j.AguardarEnvio();
    EXPECT_EQ(j.Total(), 1);
    j.edtVencimentoFinal->setDate(QDate(2025, 4, 30));    // both: the title is outside
    EXPECT_FALSE(j.btnEnviarClick());
    EXPECT_EQ(j.Total(), 0);
}

TEST_F(EnviarBoletos, ClosingWaitsForTheSendingToEnd)
{
    titulo(1, 40, "00101", "01/2025");
    titulo(2, 41, "00102", "01/2025");
    ServidorSmtp srv;
    ASSERT_TRUE(srv.ativo());
    TmovEnviarRectoEmail &j = abrir(srv);
    j.chkRegistrarEnvio->setChecked(true);
    ASSERT_TRUE(j.btnEnviarClick());
    j.reject();
    EXPECT_FALSE(j.Enviando());
    EXPECT_EQ(srv.mensagens().size(), 2);
    EXPECT_EQ(observacoes(1) + observacoes(2), 2);
}

// A server that keeps Ana's boleto but never answers its end: one copy
// reaches it, the run goes on to Beto within the time limit, and Ana's notes
// say the sending was not confirmed; nothing is sent to her again.
TEST_F(EnviarBoletos, AMessageWhoseEndIsNotAnsweredIsNotConfirmedAndNotResent)
{
    titulo(1, 40, "00101", "01/2025");
    titulo(2, 41, "00102", "01/2025");
    ServidorSmtp::Opcoes o;
    o.calar << QStringLiteral("ana@cliente.com.br");
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    TmovEnviarRectoEmail &j = abrir(srv);
    j.ConfiguracaoSmtp.timeoutSeconds = 5;
    j.chkRegistrarEnvio->setChecked(true);
    QElapsedTimer tempo;
    tempo.start();
    ASSERT_TRUE(j.btnEnviarClick());
    j.AguardarEnvio();
    EXPECT_LT(tempo.elapsed(), 20000);
    const QList<QByteArray> recebidas = srv.mensagens();
    ASSERT_EQ(recebidas.size(), 2);
    EXPECT_TRUE(recebidas[0].contains("X-Envelope-To: ana@cliente.com.br"));
    EXPECT_TRUE(recebidas[1].contains("X-Envelope-To: beto@cliente.com.br"));
    EXPECT_EQ(j.Enviados(), 1);
    EXPECT_EQ(j.NaoConfirmados(), 1);
    EXPECT_EQ(j.lblProgresso->text(), QStringLiteral("Concluído - 1 de 2 boletos enviados, 1 não confirmados"));
    EXPECT_EQ(db.connection().scalar("SELECT TX_OBSERVACAO FROM TBN_OBSERVACOES WHERE ID_CLIENTE = 1").toString(),
              QStringLiteral("Envio do boleto \"MENSALIDADE 01/2025\" via email não confirmado pelo servidor"));
    EXPECT_EQ(db.connection().scalar("SELECT TX_OBSERVACAO FROM TBN_OBSERVACOES WHERE ID_CLIENTE = 2").toString(),
              QStringLiteral("Envio do boleto \"MENSALIDADE 01/2025\" via email"));
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(),
              QStringLiteral("Concluído - 1 de 2 boletos enviados, 1 não confirmados\rEnvio não confirmado pelo servidor "
                             "(podem ter sido entregues; não serão reenviados):\rana@cliente.com.br"));
}

// A server that closes the connection after 1 kB of each boleto, resets it,
// or closes its side with the rest unread and lets go of it after: none
// arrived, so none is counted, recorded or called "not confirmed"; each is
// listed with the reason, and the next run sends all three.
TEST_F(EnviarBoletos, ABoletoCutShortIsNotSentAndGoesAgainInTheNextRun)
{
    titulo(1, 40, "00101", "01/2025");
    titulo(2, 40, "00102", "02/2025");
    titulo(3, 41, "00103", "01/2025");
    ServidorSmtp::Opcoes fechar, resetar, semLer;
    fechar.cortar = 1024;
    resetar.resetar = 1024;
    semLer.fecharSemLer = 1024;
    const struct {
        const char *nome;
        ServidorSmtp::Opcoes opcoes;
        int prazo;
    } casos[] = {
        {"closed after 1 kB", fechar, 5},
        {"reset after 1 kB", resetar, 5},
        // the reset that tells the end went unread comes after the close
        {"closed after 1 kB with the end unread", semLer, 30},
    };
    ServidorSmtp srv;
    ASSERT_TRUE(srv.ativo());
    TmovEnviarRectoEmail &j = abrir(srv);
    j.chkRegistrarEnvio->setChecked(true);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ServidorSmtp cortador(c.opcoes);
        ASSERT_TRUE(cortador.ativo());
        j.ConfiguracaoSmtp.port = cortador.porta();
        j.ConfiguracaoSmtp.timeoutSeconds = c.prazo;
        respostas.clear();
        ASSERT_TRUE(j.btnEnviarClick());
        j.AguardarEnvio();
        EXPECT_EQ(j.Enviados(), 0);
        EXPECT_EQ(j.NaoConfirmados(), 0);
        EXPECT_EQ(observacoes(1) + observacoes(2), 0);
        EXPECT_EQ(j.lblProgresso->text(), QStringLiteral("Concluído - 0 de 3 boletos enviados"));
        ASSERT_FALSE(respostas.texts().isEmpty());
        const QString aviso = respostas.texts().last();
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("Concluído - 0 de 3 boletos enviados\rNão foram enviados:\r")))
            << aviso.toStdString();
        EXPECT_EQ(aviso.count(orvanel::mail::mensagemNaoTransmitida()), 3) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QStringLiteral("não confirmado")));

        // the next run, through a server that takes them, sends all three
        const qsizetype antes = srv.mensagens().size();
        j.ConfiguracaoSmtp.port = srv.porta();
        j.ConfiguracaoSmtp.timeoutSeconds = 20;
        ASSERT_TRUE(j.btnEnviarClick());
        j.AguardarEnvio();
        EXPECT_EQ(srv.mensagens().size(), antes + 3);
        EXPECT_EQ(j.Enviados(), 3);
        EXPECT_EQ(observacoes(1) + observacoes(2), 3);
        ASSERT_TRUE(db.connection().exec("DELETE FROM TBN_OBSERVACOES"));
    }
}

// A server that reads the boleto whole, with its end mark, and never
// answers: it went and may have arrived, so it is recorded as not confirmed
// once the time limit passes, and listed as such; the attempts do not send
// it again.
TEST_F(EnviarBoletos, ABoletoReadWholeAndNeverAnsweredIsNotConfirmedAndNotResent)
{
    titulo(1, 40, "00101", "01/2025");
    ServidorSmtp::Opcoes o;
    o.mudo = true;
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    TmovEnviarRectoEmail &j = abrir(srv);
    j.ConfiguracaoSmtp.timeoutSeconds = 5;
    j.chkRegistrarEnvio->setChecked(true);
    ASSERT_TRUE(j.btnEnviarClick());
    j.AguardarEnvio();
    EXPECT_EQ(j.Enviados(), 0);
    EXPECT_EQ(j.NaoConfirmados(), 1);
    EXPECT_EQ(observacoes(1), 1);
    EXPECT_EQ(j.lblProgresso->text(), QStringLiteral("Concluído - 0 de 1 boletos enviados, 1 não confirmados"));
    EXPECT_EQ(db.connection().scalar("SELECT TX_OBSERVACAO FROM TBN_OBSERVACOES WHERE ID_CLIENTE = 1").toString(),
              QStringLiteral("Envio do boleto \"MENSALIDADE 01/2025\" via email não confirmado pelo servidor"));
    ASSERT_FALSE(respostas.texts().isEmpty());
    EXPECT_EQ(respostas.texts().last(),
              QStringLiteral("Concluído - 0 de 1 boletos enviados, 1 não confirmados\rEnvio não confirmado pelo servidor "
                             "(podem ter sido entregues; não serão reenviados):\rana@cliente.com.br"));
}

// "Cancelar" while the second boleto goes: it is finished, the third is not
// sent, and the count says what went.
TEST_F(EnviarBoletos, CancellingStopsAfterTheBoletoInHandAndCountsWhatWent)
{
    titulo(1, 40, "00101", "01/2025");
    titulo(2, 40, "00102", "02/2025");
    titulo(3, 40, "00103", "03/2025");
    // the second boleto's end is answered only after the cancel: the third
    // cannot have gone, however late the window hears the second began
    ServidorSmtp::Opcoes o;
    o.segurar = 2;
    ServidorSmtp srv(o);
    ASSERT_TRUE(srv.ativo());
    TmovEnviarRectoEmail &j = abrir(srv);
    j.ConfiguracaoSmtp.timeoutSeconds = 60;
    j.chkRegistrarEnvio->setChecked(true);
    QObject::connect(j.barProgresso, &QProgressBar::valueChanged, &j, [&j, &srv](int v) {
        if (v != 2) return;
        j.btnCancelar->click();
        srv.liberar();
    });
    EXPECT_FALSE(j.btnCancelar->isEnabled());
    ASSERT_TRUE(j.btnEnviarClick());
    EXPECT_TRUE(j.btnCancelar->isEnabled());
    j.AguardarEnvio();
    const int enviados = j.Enviados();
    EXPECT_GE(enviados, 1);
    EXPECT_LE(enviados, 2);
    EXPECT_EQ(srv.mensagens().size(), enviados);
    EXPECT_EQ(observacoes(1), enviados);
    EXPECT_EQ(j.lblProgresso->text(), QStringLiteral("Cancelado - %1 de 3 boletos enviados").arg(enviados));
    EXPECT_FALSE(j.btnCancelar->isEnabled());
    EXPECT_TRUE(j.btnEnviar->isEnabled());
}
