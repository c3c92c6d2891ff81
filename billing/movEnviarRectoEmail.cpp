/*
 * Sends by e-mail a PDF boleto for each open receivable of the chosen bank account, optionally
 * narrowed by revenue account and by due and issue date ranges. btnEnviarClick reads the matching
 * rows and builds every message before any is sent; if even one boleto is refused, nothing is
 * sent, while clients whose e-mail field holds no usable address are skipped and listed. The
 * messages go to m_lote, whose inicio, resultado and concluido signals drive the progress bar,
 * Resultado and Concluir. Resultado tallies each outcome and may note it in the client's history;
 * Concluir reports the counts and lists and clears them.
 */
#include "movEnviarRectoEmail.h"
#include "EscritaGuardada.h"
#include "db/Atalhos.h"
#include "ChavesCarimbos.h"
#include "FuncoesGerais.h"
#include "LayoutsCobranca.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "os/OutsideFile.h"
#include "ui/Cursor.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace orvanel::mail;

namespace {
using Atalhos::campo;

// Creates a date edit owned by pai and named nome, so the four range edits built by the
// constructor's faixa lambda differ only in parent and name.
DBDateEdit *novaDataEnvio(QWidget *pai, const char *nome)
{
    auto *d = new DBDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    return d;
}

// Splits text into lines, treating CRLF, lone CR and LF alike, and drops trailing blank lines;
// e.g. "a\r\nb\r\r\n" becomes "a\nb\n\n", splits into ["a","b","",""] and ends as ["a","b"].
QStringList Linhas(const QString &texto)
{
    QString t = texto;
    // CRLF is replaced before lone CR so that a CRLF pair counts as one break and not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList r = t.split(u'\n');
    while (!r.isEmpty() && r.last().trimmed().isEmpty()) r.removeLast();
    return r;
}
}  // namespace

TmovEnviarRectoEmail::TmovEnviarRectoEmail(QWidget *parent) : TmstMaster(QStringLiteral("movEnviarRectoEmail"), parent)
{
    setWindowTitle(QStringLiteral("Enviar Boletos por Email"));
    resize(560, 360);
    TdtmOrvanel &m = *dtmOrvanel;
    Connection &c = m.conexao();
    qryRecebimentos.setObjectName(QStringLiteral("qryRecebimentos"));
    qryRecebimentos.setConnection(&c);
    // The query is only read: rows are turned into messages and the query is closed before
    // sending.
    qryRecebimentos.setReadOnly(true);

    auto *raiz = new QVBoxLayout(pnlCorpo);
    auto *gConta = new QGroupBox(QStringLiteral(" Conta Bancária   "), pnlCorpo);
    auto *lConta = new QHBoxLayout(gConta);
    edtContaCorrente = new DBLookupCombo(gConta);
    edtContaCorrente->setObjectName(QStringLiteral("edtContaCorrente"));
    edtContaCorrente->setLookup(&m.tblContasBancarias, QStringLiteral("ID_CONTABANCARIA"), QStringLiteral("TX_DESCRICAO"));
    lConta->addWidget(edtContaCorrente);
    raiz->addWidget(gConta);
    auto *gReceita = new QGroupBox(QStringLiteral(" Conta de Receita "), pnlCorpo);
    auto *lReceita = new QHBoxLayout(gReceita);
    chkContaReceita = new QCheckBox(QStringLiteral("Todos"), gReceita);
    chkContaReceita->setObjectName(QStringLiteral("chkContaReceita"));
    chkContaReceita->setChecked(true);
    edtContaReceita = new DBLookupCombo(gReceita);
    edtContaReceita->setObjectName(QStringLiteral("edtContaReceita"));
    edtContaReceita->setLookup(&m.tblContasReceitas, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    edtContaReceita->setEnabled(false);
    lReceita->addWidget(chkContaReceita);
    lReceita->addWidget(edtContaReceita, 1);
    raiz->addWidget(gReceita);
    auto *lDatas = new QHBoxLayout;
    // Builds one "from … até … to" group and assigns the two new edits through the pointer
    // references, so the members are set by the calls below.
    auto faixa = [&](const QString &titulo, DBDateEdit *&ini, DBDateEdit *&fim, const char *n1, const char *n2) {
        auto *g = new QGroupBox(titulo, pnlCorpo);
        auto *l = new QHBoxLayout(g);
        ini = novaDataEnvio(g, n1);
        fim = novaDataEnvio(g, n2);
        l->addWidget(ini);
        l->addWidget(new QLabel(QStringLiteral("até"), g));
        l->addWidget(fim);
        lDatas->addWidget(g);
    };
    faixa(QStringLiteral(" Vencimento "), edtVencimentoInicial, edtVencimentoFinal, "edtVencimentoInicial",
          "edtVencimentoFinal");
    faixa(QStringLiteral(" Emissão "), edtEmissaoInicial, edtEmissaoFinal, "edtEmissaoInicial", "edtEmissaoFinal");
    raiz->addLayout(lDatas);
    chkRegistrarEnvio = new QCheckBox(QStringLiteral("Registrar Envio de Boletos"), pnlCorpo);
    chkRegistrarEnvio->setObjectName(QStringLiteral("chkRegistrarEnvio"));
    raiz->addWidget(chkRegistrarEnvio);
    auto *gProg = new QGroupBox(QStringLiteral(" Progresso"), pnlCorpo);
    auto *lProg = new QVBoxLayout(gProg);
    lblProgresso = new QLabel(gProg);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    barProgresso = new QProgressBar(gProg);
    barProgresso->setObjectName(QStringLiteral("barProgresso"));
    barProgresso->setValue(0);
    lProg->addWidget(lblProgresso);
    lProg->addWidget(barProgresso);
    raiz->addWidget(gProg);
    btnEnviar = new QPushButton(QStringLiteral("Enviar"), pnlCorpo);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlCorpo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnEnviar);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);

    // Both a change and leaving the combo re-run edtContaCorrenteExit, so m_cdCobranca and the
    // Enviar button always follow the chosen account.
    connect(edtContaCorrente, &DBLookupCombo::valueChanged, this, [this] { edtContaCorrenteExit(); });
    connect(edtContaCorrente, &DBLookupCombo::exited, this, [this] { edtContaCorrenteExit(); });
    connect(chkContaReceita, &QCheckBox::toggled, this, [this] { chkContaReceitaClick(); });
    connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // i is zero-based, so the first of five messages shows "Enviando 1/5..." and sets the bar to
    // 1.
    connect(&m_lote, &EnvioLote::inicio, this, [this](int i, int total) {
        barProgresso->setValue(i + 1);
        lblProgresso->setText(QStringLiteral("Enviando %1/%2...").arg(i + 1).arg(total));
    });
    connect(&m_lote, &EnvioLote::resultado, this, [this](int i, const SendResult &r) { Resultado(i, r); });
    connect(&m_lote, &EnvioLote::concluido, this, [this](bool cancelado) { Concluir(cancelado); });

    // a conta de e-mail da empresa
    DataSet empresa(&c);
    empresa.setReadOnly(true);
    empresa.setSql(QStringLiteral("SELECT FIRST 1 TX_NOME, TX_EMAIL_CONTA, TX_EMAIL_SENHA, TX_EMAIL_SMTP, TX_EMAIL_SMTP_PORTA "
                                  "FROM SIS_EMPRESA"));
    // With no SIS_EMPRESA row the host, login and sender keep their defaults; attempts, plain-text
    // permission and timeout below are set either way.
    if (empresa.open() && !empresa.isEmpty()) {
        ConfiguracaoSmtp.host = campo(empresa, "TX_EMAIL_SMTP").asString().trimmed();
        const int porta = campo(empresa, "TX_EMAIL_SMTP_PORTA").asInteger();
        // A port of zero or less (including a null field) falls back to 25.
        ConfiguracaoSmtp.port = porta > 0 ? porta : 25;
        ConfiguracaoSmtp.user = campo(empresa, "TX_EMAIL_CONTA").asString().trimmed();
        ConfiguracaoSmtp.password = campo(empresa, "TX_EMAIL_SENHA").asString();
        // The sender address is the account login itself.
        ConfiguracaoSmtp.fromAddress = ConfiguracaoSmtp.user;
        ConfiguracaoSmtp.fromName = campo(empresa, "TX_NOME").asString();
    }
    ConfiguracaoSmtp.attempts = 3;
    ConfiguracaoSmtp.allowPlain = envioSemCriptografiaPermitido(dtmSistema ? dtmSistema->PastaSistema : QString());
    ConfiguracaoSmtp.timeoutSeconds = tempoLimiteEmail(dtmSistema ? dtmSistema->PastaSistema : QString());
    // ContaAtual looks here for a bank logo when the account has none stored.
    PastaLogos = (dtmSistema ? dtmSistema->PastaSistema : QString()) + QStringLiteral("Logos/Colorido");

    // The lookup combos need these tables open; the first bank account, if any, is preselected.
    for (DataSet *d : {&m.tblContasBancarias, &m.tblContasReceitas})
        if (!d->isActive()) d->open();
    if (m.tblContasBancarias.isActive() && !m.tblContasBancarias.isEmpty())
        edtContaCorrente->setValue(campo(m.tblContasBancarias, "ID_CONTABANCARIA").value());
    // Computes m_cdCobranca and the Enviar button for the preselected account, or disables Enviar
    // when none was found.
    edtContaCorrenteExit();
}

TmovEnviarRectoEmail::~TmovEnviarRectoEmail()
{
    // the sending thread is stopped and waited for by m_lote; what it still
    // reported is not handled any more
    disconnect(&m_lote, nullptr, this, nullptr);
}

// Clears m_cdCobranca first so that an empty or unknown account leaves it blank, which disables
// Enviar unless a blank code has an e-mail model. The locate also moves tblContasBancarias to that
// account's row.
void TmovEnviarRectoEmail::edtContaCorrenteExit()
{
    DataSet &contas = dtmOrvanel->tblContasBancarias;
    m_cdCobranca.clear();
    if (contas.isActive() && edtContaCorrente->value().isValid() && !edtContaCorrente->value().isNull()
        && contas.locate(QStringLiteral("ID_CONTABANCARIA"), edtContaCorrente->value()))
        m_cdCobranca = campo(contas, "CD_COBRANCA").asString();
    // Enviar needs both an idle batch and a collection code with an e-mail boleto layout.
    btnEnviar->setEnabled(!Enviando() && LayoutsCobranca::ModeloBoletoEmail(m_cdCobranca) != ModeloEmail::Nenhum);
}

// Checked means every revenue account: the combo is emptied and disabled, and btnEnviarClick adds
// no revenue filter; unchecked preselects the table's current row.
void TmovEnviarRectoEmail::chkContaReceitaClick()
{
    const bool todos = chkContaReceita->isChecked();
    edtContaReceita->setEnabled(!todos);
    if (todos) {
        edtContaReceita->clear();
    } else {
        DataSet &r = dtmOrvanel->tblContasReceitas;
        if (r.isActive() && !r.isEmpty()) edtContaReceita->setValue(campo(r, "ID_PLANOCONTA").value());
    }
}

// Returns the bank data for the boleto, or a default-constructed value with *ok false when the
// account is not found. Its locate leaves tblContasBancarias on that account, which btnEnviarClick
// relies on when it reads ID_PLANOCONTA.
ContaBoletoEmail TmovEnviarRectoEmail::ContaAtual(bool *ok)
{
    ContaBoletoEmail c;
    DataSet &contas = dtmOrvanel->tblContasBancarias;
    *ok = contas.isActive() && contas.locate(QStringLiteral("ID_CONTABANCARIA"), edtContaCorrente->value());
    if (!*ok) return c;
    c.conta.CdCobranca = campo(contas, "CD_COBRANCA").asString();
    c.conta.Agencia = campo(contas, "CD_AGENCIA").asString();
    c.conta.AgenciaDv = campo(contas, "CD_AGENCIA_DV").asString();
    c.conta.Conta = campo(contas, "CD_CONTA").asString();
    c.conta.ContaDv = campo(contas, "CD_CONTA_DV").asString();
    c.conta.Convenio = campo(contas, "CD_CONVENIO").asString();
    c.Banco = campo(contas, "CD_BANCO").asString();
    c.Contrato = campo(contas, "CD_CONTRATO").asString();
    c.Descricao = campo(contas, "TX_DESCRICAO").asString();
    c.Cnpj = campo(contas, "TX_CNPJ").asString();
    // an account without its CNPJ names the firm's
    if (c.Cnpj.trimmed().isEmpty())
        c.Cnpj = dtmOrvanel->conexao().scalar(QStringLiteral("SELECT FIRST 1 TX_CNPJ FROM SIS_EMPRESA ORDER BY ID_EMPRESA")).toString();
    // The beneficiary is the company name read from SIS_EMPRESA in the constructor.
    c.Beneficiario = ConfiguracaoSmtp.fromName;
    c.Logo = campo(contas, "BL_LOGO").value().toByteArray();
    if (c.Logo.isEmpty()) {
        // the bank's logo from the program's folder: a regular file of a picture's size only
        const QString logo = PastaLogos + u'/' + QString::number(c.Banco.trimmed().toInt()).rightJustified(3, u'0')
                             + QStringLiteral(".png");
        // A missing or refused file leaves the boleto without a logo.
        c.Logo = readOutsideFile(logo, MaxPictureFileBytes).value_or(QByteArray());
    }
    return c;
}

bool TmovEnviarRectoEmail::btnEnviarClick()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    // A click during a batch does nothing, so two batches never run at once.
    if (Enviando()) return false;
    bool ok = false;
    const ContaBoletoEmail conta = ContaAtual(&ok);
    // The same test that enables Enviar, repeated because the account row is located again here.
    if (!ok || LayoutsCobranca::ModeloBoletoEmail(conta.conta.CdCobranca) == ModeloEmail::Nenhum) return false;
    if (!ConferirPeriodo(QStringLiteral("Vencimento"), edtVencimentoInicial->date(), edtVencimentoFinal->date(),
                         edtVencimentoFinal)
        || !ConferirPeriodo(QStringLiteral("Emissão"), edtEmissaoInicial->date(), edtEmissaoFinal->date(), edtEmissaoFinal))
        return false;
    DataSet &contas = dtmOrvanel->tblContasBancarias;

    // Only open, unreceived 'R' receivables with a non-blank e-mail whose credit account is the
    // bank account's plan account are selected.
    QString sql = QStringLiteral(
        "SELECT ORV_RECEBIMENTOS.ID_RECEBIMENTO, ID_CLIENTE, TX_EMAIL, DT_VENCIMENTO, DT_EMISSAO, CD_CREDITO,\n"
        "CD_REGISTRO, VL_DOCUMENTO, PR_BOLETO_MULTA, VL_BOLETO_DESCONTO_FIXO,\n"
        "VL_BOLETO_JUROS, VL_BOLETO_MULTA, TL_MENSAGENS, TL_INSTRUCOES,\n"
        "TX_NOME, TX_COB_ENDERECO, NR_COB_NUMERO, TX_COB_BAIRRO,\n"
        "TX_COB_CIDADE, TX_COB_ESTADO, TX_COB_CEP, TX_TITULO,\n"
        "ORV_RECEBIMENTOS.TX_REFERENCIA,\n"
        "CASE\n"
        "  WHEN TP_CLIENTE = 'F' THEN TX_CPF\n"
        "  WHEN TP_CLIENTE = 'J' THEN TX_CNPJ\n"
        "END AS TX_DOCUMENTO\n"
        "FROM ORV_RECEBIMENTOS LEFT JOIN ORV_CLIENTES\n"
        "ON ORV_CLIENTES.ID_PLANOCONTA=ORV_RECEBIMENTOS.ID_CONTA_DEBITO\n"
        "LEFT JOIN ORV_PLANOCONTAS\n"
        "ON ORV_PLANOCONTAS.ID_PLANOCONTA=ORV_RECEBIMENTOS.ID_CONTA_RECEITA\n"
        "WHERE TX_EMAIL IS NOT NULL AND TRIM(TX_EMAIL) <> ''\n"
        "AND ORV_RECEBIMENTOS.TP_RECEBIMENTO = 'R' AND ORV_RECEBIMENTOS.TP_SITUACAO = 'A'\n"
        "AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL\n"
        "AND ORV_RECEBIMENTOS.ID_CONTA_CREDITO = :CONTA\n");
    qryRecebimentos.close();
    qryRecebimentos.clearParams();
    qryRecebimentos.setParam(QStringLiteral("CONTA"), campo(contas, "ID_PLANOCONTA").value());
    if (!chkContaReceita->isChecked()) {
        sql += QStringLiteral("AND ORV_RECEBIMENTOS.ID_CONTA_RECEITA = :RECEITA\n");
        qryRecebimentos.setParam(QStringLiteral("RECEITA"), edtContaReceita->value());
    }
    // A range filters only when both dates are valid. The end bound is the next midnight,
    // exclusive, so the last day counts whole: 01/03 to 31/03 gives >= 01/03 00:00 and < 01/04
    // 00:00.
    auto faixa = [&](DBDateEdit *ini, DBDateEdit *fim, const char *coluna, const char *nome) {
        if (!ini->date().isValid() || !fim->date().isValid()) return;
        const QString n = QString::fromLatin1(nome);
        sql += QStringLiteral("AND ORV_RECEBIMENTOS.%1 >= :%2_INI AND ORV_RECEBIMENTOS.%1 < :%2_FIM\n")
                   .arg(QString::fromLatin1(coluna), n);
        qryRecebimentos.setParam(n + QStringLiteral("_INI"), QDateTime(ini->date(), QTime(0, 0)));
        qryRecebimentos.setParam(n + QStringLiteral("_FIM"), QDateTime(fim->date().addDays(1), QTime(0, 0)));
    };
    faixa(edtVencimentoInicial, edtVencimentoFinal, "DT_VENCIMENTO", "VENC");
    faixa(edtEmissaoInicial, edtEmissaoFinal, "DT_EMISSAO", "EMIS");
    sql += QStringLiteral("ORDER BY TX_NOME, DT_VENCIMENTO, ORV_RECEBIMENTOS.ID_RECEBIMENTO");
    qryRecebimentos.setSql(sql);

    BusyCursor espera;
    if (!qryRecebimentos.open()) return false;

    // todos os boletos montados antes do primeiro envio
    QList<Envio> envios;
    QStringList recusados, semEndereco;
    DataSet &q = qryRecebimentos;
    for (q.first(); !q.eof(); q.next()) {
        // every address of the field ("ana@ex.com; financeiro@ex.com"); a
        // client with none that can be used is left out, never in silence:
        // named at the end with what its field holds
        const EnderecosCampo enderecos = enderecosDoCampo(campo(q, "TX_EMAIL").asString());
        if (enderecos.validos.isEmpty()) {
            semEndereco << QStringLiteral("%1 (título %2): \"%3\"")
                               .arg(campo(q, "TX_NOME").asString().trimmed(), campo(q, "CD_CREDITO").asString().trimmed(),
                                    campo(q, "TX_EMAIL").asString().trimmed().left(60));
            continue;
        }
        TituloBoletoEmail t;
        t.Documento = campo(q, "CD_CREDITO").asString();
        const QString registro = campo(q, "CD_REGISTRO").asString().trimmed();
        // A blank CD_REGISTRO falls back to the document number as the registration.
        t.titulo = TituloBoleto{t.Documento, registro.isEmpty() ? t.Documento : registro,
                                campo(q, "DT_VENCIMENTO").asDate(), campo(q, "VL_DOCUMENTO").asCurrency()};
        t.Emissao = campo(q, "DT_EMISSAO").asDate();
        t.Pagador = campo(q, "TX_NOME").asString();
        t.DocumentoPagador = SomenteNumeros(campo(q, "TX_DOCUMENTO").asString());
        t.Endereco = campo(q, "TX_COB_ENDERECO").asString();
        t.Numero = campo(q, "NR_COB_NUMERO").asString();
        t.Bairro = campo(q, "TX_COB_BAIRRO").asString();
        t.Cidade = campo(q, "TX_COB_CIDADE").asString();
        t.Estado = campo(q, "TX_COB_ESTADO").asString();
        t.Cep = SomenteNumeros(campo(q, "TX_COB_CEP").asString());
        t.JurosDia = campo(q, "VL_BOLETO_JUROS").asCurrency();
        t.DescontoFixo = campo(q, "VL_BOLETO_DESCONTO_FIXO").asCurrency();
        t.MultaPercentual = campo(q, "PR_BOLETO_MULTA").asFloat();
        t.Mensagens = Linhas(campo(q, "TL_MENSAGENS").asString());
        // At most the first two instruction lines reach the boleto.
        t.Instrucoes = Linhas(campo(q, "TL_INSTRUCOES").asString()).mid(0, 2);
        const BoletoEmail boleto = ComporBoletoEmail(conta, t);
        // A boleto that cannot be composed is collected, not sent; see the check after the loop.
        if (!boleto.campos.Erro.isEmpty()) {
            recusados << boleto.campos.Erro;
            continue;
        }
        QString erroPdf;
        const QByteArray pdf = PdfBoleto(boleto, &erroPdf);
        if (pdf.isEmpty()) {
            recusados << QStringLiteral("O boleto do título %1 não pôde ser escrito: %2").arg(t.Documento, erroPdf);
            continue;
        }
        // The subject is the revenue account's title followed by the receivable's reference.
        const QString assunto = QStringLiteral("%1 %2").arg(campo(q, "TX_TITULO").asString(),
                                                            campo(q, "TX_REFERENCIA").asString());
        Envio e;
        e.mensagem.to = enderecos.validos;
        e.mensagem.subject = assunto;
        e.mensagem.attachments << Attachment{QStringLiteral("Boleto %1.pdf").arg(t.Documento), pdf,
                                             QStringLiteral("application/pdf")};
        e.idCliente = campo(q, "ID_CLIENTE").value();
        e.observacao = QStringLiteral("Envio do boleto \"%1\" via email").arg(assunto);
        envios << e;
    }
    q.close();
    // Any refused boleto aborts the whole batch before any state changes: the previous counters
    // and lists stay and nothing is sent.
    if (!recusados.isEmpty()) {
        Dialogs::warning(recusados.join(QStringLiteral("\r")));
        return false;
    }

    m_envios = envios;
    m_semEndereco = semEndereco;
    // The total includes skipped clients, so Concluir reports "sent of all selected".
    m_total = int(envios.size() + semEndereco.size());
    m_enviados = 0;
    m_naoConfirmados = 0;
    m_falhas.clear();
    m_semHistorico.clear();
    m_semConfirmacao.clear();
    // The maximum is at least 1, so an empty batch does not leave a zero-range bar, which
    // QProgressBar shows as busy.
    barProgresso->setMaximum(std::max(int(envios.size()), 1));
    barProgresso->setValue(0);
    // With no message to send, Concluir runs at once to report the skipped clients, and the click
    // returns false.
    if (envios.isEmpty()) {
        Concluir(false);
        return false;
    }
    btnEnviar->setEnabled(false);
    btnCancelar->setEnabled(true);

    // o envio numa thread própria: ela só recebe as mensagens e a conta
    QList<Message> mensagens;
    // The messages are in the same order as m_envios, so the index that Resultado receives points
    // to the matching Envio.
    for (const Envio &e : envios) mensagens << e.mensagem;
    const SmtpConfig config = ConfiguracaoSmtp;
    // The thread gets a copy of the settings, so editing ConfiguracaoSmtp during a batch does not
    // affect it.
    m_lote.iniciar(mensagens, std::make_unique<SmtpSender>(config));
    return true;
}

// Asks the batch to stop; the final report then comes through concluido with cancelado true, and
// the button is disabled so cancelling is asked only once.
void TmovEnviarRectoEmail::btnCancelarClick()
{
    if (!Enviando()) return;
    m_lote.cancelar();
    btnCancelar->setEnabled(false);
    lblProgresso->setText(QStringLiteral("Cancelando..."));
}

// Does nothing unless "Registrar Envio de Boletos" is checked. A key of zero or less, or a refused
// insert, puts the addresses in m_semHistorico with the recorded database error, or a generic
// reason if none was caught.
void TmovEnviarRectoEmail::RegistrarObservacao(const Envio &e, const QString &texto)
{
    if (!chkRegistrarEnvio->isChecked()) return;
    Connection &c = dtmOrvanel->conexao();
    // a history row the database refuses is told at the end, beside the
    // messages not sent, naming the address
    ErrosAnotados erros(c);
    const int id = Chaves::GerarCodigo(c, QStringLiteral("TBN_OBSERVACAO"));
    if (id > 0
        && c.exec(QStringLiteral("INSERT INTO TBN_OBSERVACOES (ID_OBSERVACAO, ID_CLIENTE, TX_OBSERVACAO, ID_USUARIO, "
                                 "DT_ATUALIZACAO) VALUES (?, ?, ?, ?, ?)"),
                  {id, e.idCliente, texto, dtmOrvanel->IdUsuarioCarimbo(), Relogio::Agora()}))
        return;
    m_semHistorico << e.mensagem.to.join(QStringLiteral(", ")) + QStringLiteral(": o histórico ")
                          + (erros.Ultimo() ? erros.Porque() : QStringLiteral("não foi gravado"));
}

void TmovEnviarRectoEmail::Resultado(int indice, const SendResult &r)
{
    // indice is the message's position in the list given to m_lote, which matches m_envios.
    const Envio &e = m_envios.at(indice);
    if (r.accepted) {
        ++m_enviados;
        RegistrarObservacao(e, e.observacao);
        return;
    }
    // A cancelled message is neither counted, noted nor listed as a failure.
    if (r.cancelado) return;
    if (r.naoConfirmado) {
        // it may have arrived: never sent again by itself, and the client's
        // notes say so
        ++m_naoConfirmados;
        RegistrarObservacao(e, e.observacao + QStringLiteral(" não confirmado pelo servidor"));
        m_semConfirmacao << e.mensagem.to.join(QStringLiteral(", "));
        return;
    }
    // Plain failures get no history note; the server's error is cut to 300 characters for the
    // final report.
    m_falhas << e.mensagem.to.join(QStringLiteral(", ")) + QStringLiteral(": ") + r.error.left(300);
}

void TmovEnviarRectoEmail::Concluir(bool cancelado)
{
    // E.g. "Concluído - 3 de 5 boletos enviados, 1 não confirmados" when 5 were selected, 3
    // accepted and 1 unconfirmed.
    lblProgresso->setText(QStringLiteral("%1 - %2 de %3 boletos enviados")
                              .arg(cancelado ? QStringLiteral("Cancelado") : QStringLiteral("Concluído"))
                              .arg(m_enviados)
                              .arg(m_total));
    if (m_naoConfirmados > 0)
        lblProgresso->setText(lblProgresso->text() + QStringLiteral(", %1 não confirmados").arg(m_naoConfirmados));
    btnCancelar->setEnabled(false);
    // beside the count, why the others were not sent, and which ones the
    // server may have taken without saying so
    const auto lista = [](const QStringList &itens) {
        QStringList linhas = itens.mid(0, 10);
        if (itens.size() > 10) linhas << QStringLiteral("... e mais %1").arg(itens.size() - 10);
        return linhas.join(QLatin1Char('\r'));
    };
    QString aviso;
    if (!m_semEndereco.isEmpty())
        aviso += QStringLiteral("\rNão foram enviados, pois o endereço de e-mail do cliente não pode ser usado:\r")
               + lista(m_semEndereco);
    if (!m_falhas.isEmpty()) aviso += QStringLiteral("\rNão foram enviados:\r") + lista(m_falhas);
    if (!m_semConfirmacao.isEmpty())
        aviso += QStringLiteral("\rEnvio não confirmado pelo servidor (podem ter sido entregues; não serão reenviados):\r")
               + lista(m_semConfirmacao);
    if (!m_semHistorico.isEmpty())
        aviso += QStringLiteral("\rEnviados, mas o envio não ficou no histórico do cliente:\r") + lista(m_semHistorico);
    // The lists are cleared here, and the counters in btnEnviarClick, so each batch starts empty.
    m_falhas.clear();
    m_semEndereco.clear();
    m_semConfirmacao.clear();
    m_semHistorico.clear();
    // The dialog appears only when some list had entries; otherwise the label alone reports the
    // outcome.
    if (!aviso.isEmpty()) Dialogs::warning(lblProgresso->text() + aviso);
    // Re-evaluates Enviar now that the batch is over.
    edtContaCorrenteExit();
    emit envioConcluido();
}

void TmovEnviarRectoEmail::AguardarEnvio()
{
    m_lote.aguardar();
}

// Waits for the sending batch before the base class decides whether the window may close.
bool TmovEnviarRectoEmail::FormCloseQuery()
{
    AguardarEnvio();
    return TmstMaster::FormCloseQuery();
}
