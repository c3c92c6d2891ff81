/*
 * Generates one month's receivable titles for the reference typed as "mm/aaaa". The reference and
 * every billable client's due day are checked first, and any bad value stops the run before
 * anything is written. Then, in one transaction, each active billing client with a positive fee
 * goes through four steps: its reference is reserved in ORV_FATURAMENTOS, a document number is
 * drawn from its credit account, a title is appended to the shared tblRecebimentos, and the
 * reservation is linked to that title. Any refused write goes through desfazer, which rolls
 * everything back, returns the dataset to its former row and reports the refusal once. Vencimento
 * clamps the due day to the month, and DescricaoMes gives the title its month text.
 */
#include "frmCobrancaFaturamento.h"
#include "db/Atalhos.h"
#include "ChavesCarimbos.h"
#include "ErrosBanco.h"
#include "EscritaGuardada.h"
#include "NumeracaoCobranca.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
using Atalhos::campo;

// DescricaoMes indexes this table with month() - 1, so the entries must stay in calendar order,
// January first. Each entry ends with the slash that comes before the year.
const char *const Meses[] = {"JANEIRO/", "FEVEREIRO/", "MARÇO/",   "ABRIL/",   "MAIO/",     "JUNHO/",
                             "JULHO/",   "AGOSTO/",    "SETEMBRO/", "OUTUBRO/", "NOVEMBRO/", "DEZEMBRO/"};

// A conta de crédito de um cliente: a conta bancária ou de caixa dona da
// linha do plano de contas.
struct ContaCredito {
    // The kind stays Nenhuma when the chart row is null or when neither a bank account nor a cash
    // account owns it. The title then gets no document number.
    enum Tipo { Nenhuma, Bancaria, Caixa } tipo = Nenhuma;
    // This holds a value only for a Bancaria account. Button1Click copies it into VL_BOLETO_TAXA
    // only when the kind is Bancaria.
    QVariant taxa;   // VL_COBRANCA da conta bancária
};

// Bank accounts are tried first, so a chart row owned by both a bank account and a cash account
// counts as Bancaria. When several bank accounts share the row, the fee comes from the one with
// the lowest ID_CONTABANCARIA.
ContaCredito LerContaCredito(Connection &c, const QVariant &idPlanoConta)
{
    ContaCredito r;
    if (idPlanoConta.isNull()) return r;
    DataSet q(&c);
    q.setReadOnly(true);
    q.setSql(QStringLiteral("SELECT FIRST 1 VL_COBRANCA FROM ORV_CONTASBANCARIAS WHERE ID_PLANOCONTA = :C "
                            "ORDER BY ID_CONTABANCARIA"));
    q.setParam(QStringLiteral("C"), idPlanoConta);
    if (q.open() && !q.isEmpty()) {
        r.tipo = ContaCredito::Bancaria;
        r.taxa = campo(q, "VL_COBRANCA").value();
        return r;
    }
    // This is reached only when no bank account row was found for the chart row.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_CONTASCAIXA WHERE ID_PLANOCONTA = ?"), {idPlanoConta}).toInt() > 0)
        r.tipo = ContaCredito::Caixa;
    return r;
}
}  // namespace

TfrmCobrancaFaturamento::TfrmCobrancaFaturamento(QWidget *parent)
    : TmstMaster(QStringLiteral("frmCobrancaFaturamento"), parent)
{
    setWindowTitle(QStringLiteral("frmCobrancaFaturamento"));
    resize(560, 420);
    auto *raiz = new QVBoxLayout(pnlCorpo);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Referência"), pnlCorpo));
    edtReferencia = new QLineEdit(pnlCorpo);
    edtReferencia->setObjectName(QStringLiteral("edtReferencia"));
    edtReferencia->setInputMask(QStringLiteral("99/9999"));
    edtReferencia->setMaxLength(7);
    linha->addWidget(edtReferencia);
    Button1 = new QPushButton(QStringLiteral("Gerar Faturamento"), pnlCorpo);
    Button1->setObjectName(QStringLiteral("Button1"));
    linha->addWidget(Button1);
    linha->addStretch();
    raiz->addLayout(linha);
    memSaida = new QPlainTextEdit(pnlCorpo);
    memSaida->setObjectName(QStringLiteral("memSaida"));
    memSaida->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    raiz->addWidget(memSaida, 1);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// The day is clamped to the length of the month. For example, day 31 in February of a leap year
// gives the 29th, and day 31 in April gives the 30th. The year is checked through the first day of
// the month, and a day outside 1..31 gives an invalid date.
QDate TfrmCobrancaFaturamento::Vencimento(int dia, int mes, int ano)
{
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12) return {};
    const QDate primeiro(ano, mes, 1);
    if (!primeiro.isValid()) return {};
    return QDate(ano, mes, std::min(dia, primeiro.daysInMonth()));
}

QString TfrmCobrancaFaturamento::DescricaoMes(const QDate &data)
{
    if (!data.isValid()) return {};
    // A valid date has a month from 1 to 12, so the index always falls inside Meses. A December
    // date gives "DEZEMBRO/" followed by its four-digit year.
    return QString::fromUtf8(Meses[data.month() - 1]) + data.toString(QStringLiteral("yyyy"));
}

bool TfrmCobrancaFaturamento::Button1Click()
{
    TdtmOrvanel &m = *dtmOrvanel;
    Connection &c = m.conexao();

    // a referência: mês e ano
    const QString referencia = edtReferencia->text().trimmed();
    // The input mask can leave blanks in the box. After trimming, only exactly two digits, a slash
    // and four digits match, so "1/2024" fails. In that case mes and ano stay 0, and the range
    // check below rejects them.
    static const QRegularExpression formato(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch mm = formato.match(referencia);
    const int mes = mm.hasMatch() ? mm.captured(1).toInt() : 0;
    const int ano = mm.hasMatch() ? mm.captured(2).toInt() : 0;
    if (mes < 1 || mes > 12 || ano < 1900) {
        Dialogs::warning(QStringLiteral("Referência inválida: informe o mês e o ano (mm/aaaa)."));
        edtReferencia->setFocus();
        return false;
    }

    BusyCursor espera;
    DataSet clientes(&c);
    clientes.setReadOnly(true);
    clientes.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES WHERE TP_SITUACAO = 'A' AND TP_COBRANCA = 'S' "
                                   "ORDER BY TX_NOME"));
    if (!clientes.open()) return false;
    // Each module table that is not open is opened here. The result of these opens is not checked.
    for (DataSet *d : {&m.tblConfiguracao, &m.tblPlanoContas, &m.tblContasBancarias, &m.tblContasCaixa})
        if (!d->isActive()) d->open();

    // tudo conferido antes do primeiro título
    QStringList semDia;
    int aFaturar = 0;
    // The first pass bills nothing. It counts the clients to bill, which sizes the key
    // reservations below, and collects every client whose due day gives no date. It skips a fee of
    // zero or less with the same test as the second pass, so both passes see the same clients.
    for (clientes.first(); !clientes.eof(); clientes.next()) {
        if (campo(clientes, "VL_MENSALIDADE_1").asCurrency() <= Currency()) continue;
        ++aFaturar;
        if (!Vencimento(campo(clientes, "NR_VENCIMENTO_1").asInteger(), mes, ano).isValid())
            semDia << campo(clientes, "TX_NOME").asString();
    }
    if (!semDia.isEmpty()) {
        Dialogs::warning(QStringLiteral("Dia de vencimento inválido para:\r") + semDia.join(QStringLiteral("\r")));
        return false;
    }

    // Titles are appended to tblRecebimentos, so the table must be open before the transaction
    // starts.
    if (!m.tblRecebimentos.isActive() && !m.tblRecebimentos.open()) return false;
    DataSet &conf = m.tblConfiguracao;
    const double prJuros = campo(conf, "PR_JUROS").asFloat();
    const double prMulta = campo(conf, "PR_MULTA").asFloat();
    const double prDescontoDia = campo(conf, "PR_DESCONTO_DIA").asFloat();
    const double prDescontoFixo = campo(conf, "PR_DESCONTO_FIXO").asFloat();

    // Um lote: as chaves dos títulos e das referências reservadas de uma vez
    // (uma falha deixa um intervalo no contador, nunca uma chave repetida) e
    // todos os títulos gravados numa só transação, desfeita inteira se um falhar.
    DataSet &r = m.tblRecebimentos;
    Chaves::LoteChaves chavesTitulos(c, QStringLiteral("ORV_RECEBIMENTOS"), aFaturar);
    Chaves::LoteChaves chavesReferencias(c, QStringLiteral("ORV_FATURAMENTOS"), aFaturar);
    // This keeps the row the dataset stands on, so desfazer can locate it again after reopening.
    const QVariant idAtual = campo(r, "ID_RECEBIMENTO").value();
    if (!c.beginTransaction()) return false;
    // a refusal is told once, by the run, naming the client and why
    ErrosAnotados erros(c, ErrosAnotados::Repassar::SoGraves);
    // Controls stay disabled through every append. They are enabled again either in desfazer or
    // after the commit.
    r.disableControls();
    // the client being billed, and whether the refusal met its reservation
    // of the reference (another desk billing the same client and month)
    QString clienteAtual;
    bool naReserva = false;
    // The order matters. A pending append is cancelled before the rollback, and the dataset is
    // then closed and reopened so that rows appended inside the rolled-back transaction disappear
    // from it. The function always returns false, so every failing step can end with "return
    // desfazer();".
    auto desfazer = [&] {
        if (r.isEditing()) r.cancel();
        c.rollback();
        r.close();
        if (r.open() && !idAtual.isNull()) r.locate(QStringLiteral("ID_RECEBIMENTO"), idAtual);
        r.enableControls();
        // a refusal after which the program goes on is the run's to tell (a
        // lost connection or an error that ends the program was told)
        if (!erros.Ultimo() || ErroBancoPorStatus(StatusErroBanco(*erros.Ultimo())).desfecho != DesfechoErro::Continuar)
            return false;
        // An empty clienteAtual means the commit itself was refused, because it is cleared just
        // before the commit. If the refusal came during the reservation and was a duplicate or an
        // "in use" refusal, another desk holds the same client and reference. Any other refusal
        // names the client together with the database's reason.
        const QString porque = clienteAtual.isEmpty() ? QStringLiteral("o banco de dados recusou a gravação")
            : naReserva && (erros.Duplicado() || erros.Porque().startsWith(QLatin1String("está em uso")))
            ? QStringLiteral("o cliente %1 está sendo faturado na referência %2 por outro usuário").arg(clienteAtual, referencia)
            : QStringLiteral("o título do cliente %1 %2").arg(clienteAtual, erros.Porque());
        Dialogs::warning(QStringLiteral("Nenhum título foi gerado na referência %1: %2. Nada foi gravado.")
                             .arg(referencia, porque));
        return false;
    };
    QStringList saida;
    int faturados = 0;

    for (clientes.first(); !clientes.eof(); clientes.next()) {
        const Currency mensalidade = campo(clientes, "VL_MENSALIDADE_1").asCurrency();
        if (mensalidade <= Currency()) continue;
        const QVariant idCliente = campo(clientes, "ID_CLIENTE").value();
        clienteAtual = campo(clientes, "TX_NOME").asString().trimmed();
        // This is true while the reservation is being checked, deleted and inserted, and false
        // once the insert succeeds. A refusal between those two points is therefore read as a
        // clash on the reservation.
        naReserva = true;

        // Já faturado na referência enquanto o título dela existir: o cliente
        // fica de fora e o memo diz por quê.  Uma reserva cujo título foi
        // apagado não conta mais: sai, e o cliente é faturado de novo.
        const QVariant titulo = c.scalar(
            QStringLiteral("SELECT FIRST 1 R.ID_RECEBIMENTO FROM ORV_FATURAMENTOS F JOIN ORV_RECEBIMENTOS R "
                           "ON R.ID_RECEBIMENTO = F.ID_RECEBIMENTO WHERE F.ID_CLIENTE = ? AND F.CD_REFERENCIA = ?"),
            {idCliente, referencia});
        // The value is non-null only when a reservation links to a title that still exists. A
        // client skipped here was still counted in aFaturar, so one reserved key goes unused.
        if (titulo.isValid() && !titulo.isNull()) {
            saida << campo(clientes, "TX_NOME").asString()
                         + QStringLiteral(" - não faturado: já faturado na referência %1 (título %2)")
                               .arg(referencia, titulo.toString());
            continue;
        }
        // A reservation with no surviving title is deleted, so the insert below does not repeat
        // the same client and reference.
        if (!c.exec(QStringLiteral("DELETE FROM ORV_FATURAMENTOS WHERE ID_CLIENTE = ? AND CD_REFERENCIA = ?"),
                    {idCliente, referencia}))
            return desfazer();
        // a referência fica reservada para o cliente antes do título
        const int idFaturamento = Chaves::GerarCodigo(c, QStringLiteral("ORV_FATURAMENTOS"));
        // GerarCodigo returning 0 counts as a failed write, so the run is undone.
        if (idFaturamento == 0
            || !c.exec(QStringLiteral("INSERT INTO ORV_FATURAMENTOS (ID_FATURAMENTO, ID_CLIENTE, CD_REFERENCIA, ID_USUARIO, "
                                      "DT_ATUALIZACAO) VALUES (?, ?, ?, ?, ?)"),
                       {idFaturamento, idCliente, referencia, m.IdUsuarioCarimbo(), Relogio::Agora()}))
            return desfazer();
        naReserva = false;

        const QVariant idContaCredito = campo(clientes, "ID_CONTA_CREDITO").value();
        const ContaCredito conta = LerContaCredito(c, idContaCredito);
        QString documento;
        // With no credit account kind, documento stays empty and CD_CREDITO is stored empty. The
        // printing window later lists such titles as lacking the document.
        if (conta.tipo != ContaCredito::Nenhuma) {
            documento = ProximoDocumento(m, conta.tipo == ContaCredito::Bancaria ? ContaDocumento::Bancaria
                                                                                  : ContaDocumento::Caixa,
                                         idContaCredito);
            // An empty number drawn for a bank or cash account is treated as a refused draw.
            if (documento.isEmpty()) return desfazer();
        }

        const QDate vencimento = Vencimento(campo(clientes, "NR_VENCIMENTO_1").asInteger(), mes, ano);
        // a client's form that bears no fine or no interest has it stored as
        // 0; with no form the title stores what the rates give: the boleto
        // promises what the title stores, and the settlement charges that
        double juros = prJuros, multa = prMulta;
        // TaxasDaForma may replace juros and multa with the rates of the client's form. A false
        // return undoes the whole run.
        if (!TdtmOrvanel::TaxasDaForma(c, campo(clientes, "ID_FORMARECEBIMENTO").value(), juros, multa))
            return desfazer();
        // Only bank-account titles get boleto instructions. They are built from the rates after
        // the form has had its say, so the message matches PR_BOLETO_JUROS and PR_BOLETO_MULTA.
        const QString instrucoes = conta.tipo == ContaCredito::Bancaria
            ? m.MensagemBoleto(QStringLiteral("0"), vencimento, campo(clientes, "DT_NASCIMENTO").asDate(), mensalidade,
                               juros, multa, prDescontoDia, prDescontoFixo)
            : QString();

        if (!r.append()) return desfazer();
        campo(r, "TP_RECEBIMENTO").setAsString(QStringLiteral("R"));
        campo(r, "TP_LANCAMENTO").setAsString(QStringLiteral("ORV"));
        campo(r, "ID_CONTA_DEBITO").setValue(campo(clientes, "ID_PLANOCONTA").value());
        campo(r, "ID_CENTROCUSTO").setValue(campo(clientes, "ID_CENTROCUSTO").value());
        campo(r, "ID_FORMA_CREDITO").setValue(campo(clientes, "ID_FORMARECEBIMENTO").value());
        // the client's form is also the title's condition
        campo(r, "ID_FORMA_DEBITO").setValue(campo(clientes, "ID_FORMARECEBIMENTO").value());
        campo(r, "ID_CONTA_CREDITO").setValue(idContaCredito);
        campo(r, "ID_CONTA_RECEITA").setValue(campo(clientes, "ID_CONTA_RECEITA").value());
        campo(r, "VL_DOCUMENTO").setAsCurrency(mensalidade);
        campo(r, "PR_BOLETO_JUROS").setAsFloat(juros);
        campo(r, "PR_BOLETO_MULTA").setAsFloat(multa);
        campo(r, "PR_BOLETO_DESCONTO_DIA").setAsFloat(prDescontoDia);
        campo(r, "PR_BOLETO_DESCONTO_FIXO").setAsFloat(prDescontoFixo);
        campo(r, "VL_BOLETO_TAXA").setValue(conta.tipo == ContaCredito::Bancaria ? conta.taxa : QVariant());
        // Emission and launch dates come from Relogio's today, not from the reference. Only the
        // due date follows the reference.
        campo(r, "DT_EMISSAO").setAsDate(Relogio::Hoje());
        campo(r, "DT_LANCAMENTO").setAsDate(Relogio::Hoje());
        campo(r, "TX_REFERENCIA").setAsString(QString());
        campo(r, "TX_DESCRICAO").setAsString(DescricaoMes(vencimento));
        campo(r, "DT_VENCIMENTO").setAsDate(vencimento);
        campo(r, "TL_MENSAGENS").setAsString(instrucoes);
        campo(r, "CD_CREDITO").setAsString(documento);
        // After the post, the current row holds the new ID_RECEBIMENTO. The update below writes
        // that key into the reservation.
        if (!r.post()) return desfazer();
        if (!c.exec(QStringLiteral("UPDATE ORV_FATURAMENTOS SET ID_RECEBIMENTO = ? WHERE ID_CLIENTE = ? AND CD_REFERENCIA = ?"),
                    {campo(r, "ID_RECEBIMENTO").value(), idCliente, referencia}))
            return desfazer();

        saida << campo(clientes, "TX_NOME").asString() + QStringLiteral(" - ") + mensalidade.toString(2, true);
        ++faturados;
    }
    // This is cleared before the commit, so a refused commit is reported as a general refusal
    // instead of being blamed on the last client.
    clienteAtual.clear();
    if (!c.commit()) return desfazer();
    // Lines for already-billed clients may still be in saida. The "no title" line is added only
    // when none was billed.
    if (faturados == 0) saida << QStringLiteral("Nenhum título gerado na referência %1.").arg(referencia);
    r.enableControls();
    // The memo is written only after a successful commit, so an undone run adds nothing to it.
    // Lines are appended below whatever earlier runs left.
    for (const QString &l : saida) memSaida->appendPlainText(l);
    return true;
}
