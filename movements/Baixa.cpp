/*
 * Implements the settlement of one title and the bookkeeping of batch settlements. TBaixaTitulo
 * reads and writes the current record of a title dataset, using field names that nomes() picks for
 * payments or receipts. CalcularEncargos fills in charges, and VerificarConfirmacao stops invalid
 * values with a message. DialogoConfirmacao reconciles the amount paid with the document value by
 * asking the user: it writes juros, desconto or a partial settlement into the module, and restores
 * everything on a refusal. TitulosPulados re-reads each batch title before it is settled and
 * gathers those that were changed, deleted, closed or refused by the database, to show them
 * together at the end.
 */
#include "Baixa.h"
#include "db/Atalhos.h"
#include "ErrosBanco.h"
#include "EscritaGuardada.h"
#include "FuncoesGerais.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/Dialogs.h"

namespace {

// Column names that differ between payments and receipts; any type other than Pagamento gets the
// receipt names.
struct Nomes {
    const char *dataBaixa, *pago, *conta;
};
const Nomes &nomes(TipoTitulo tipo)
{
    static const Nomes pagamento{"DT_PAGAMENTO", "VL_PAGAMENTO", "ID_CONTA_DEBITO"};
    static const Nomes recebimento{"DT_RECEBIMENTO", "VL_RECEBIMENTO", "ID_CONTA_CREDITO"};
    return tipo == TipoTitulo::Pagamento ? pagamento : recebimento;
}

using Atalhos::campo;
using Atalhos::valor;

// A message box with only an OK button.
void caixa(DialogKind tipo, const QString &texto) { Dialogs::message(tipo, texto, DialogButton::Ok); }

} // namespace

bool ConfirmarAcimaDoDevido(Currency recebido, Currency devido)
{
    return Dialogs::confirm(QStringLiteral("O valor recebido (%1) é maior do que o valor devido (%2). Confirma a baixa?")
                                .arg(recebido.toString(2, true), devido.toString(2, true)));
}

bool CopiarPadrao(Field &destino, const QVariant &padrao)
{
    // A default that is invalid, null or only blanks is never copied. A destination holding only
    // blanks counts as empty, so "  " is overwritten by "D" and true returned, while "X" is kept
    // and false returned.
    if (!padrao.isValid() || padrao.isNull() || padrao.toString().trimmed().isEmpty()) return false;
    if (!destino.isNull() && !destino.asString().trimmed().isEmpty()) return false;
    destino.setValue(padrao);
    return true;
}

// ---- condutor -------------------------------------------------------------------------

TBaixaTitulo::TBaixaTitulo(TdtmOrvanel &modulo, DataSet &titulo, TipoTitulo tipo)
    : m_modulo(modulo), m_titulo(titulo), m_tipo(tipo)
{
}

ValoresBaixa TBaixaTitulo::Ler() const { return LerValoresBaixa(m_titulo, m_tipo); }

// What the title stores is what it charges, whatever its receipt form.
void TBaixaTitulo::CalcularEncargos()
{
    // The record is put in edit when needed; if edit() fails, the fields are left untouched.
    if (!m_titulo.isEditing() && !m_titulo.edit()) return;
    AplicarEncargos(m_titulo, m_tipo);
}

bool TBaixaTitulo::VerificarConfirmacao()
{
    // Cleared on each run so CampoFoco reports only a refusal from the latest DialogoConfirmacao.
    m_campoFoco.clear();
    DataSet &t = m_titulo;
    const Nomes &n = nomes(m_tipo);
    const Currency documento = valor(t, "VL_DOCUMENTO");
    const Currency pago = valor(t, n.pago);
    const Currency zero;

    // For payments only the first failing check goes into erro, shown as an error box. Receipts
    // below show their first three failures as plain messages and the account one as an error.
    if (m_tipo == TipoTitulo::Pagamento) {
        QString erro;
        if (documento == zero)
            erro = QStringLiteral("Não é possível confirmar um PAGAMENTO SEM VALOR.");
        else if (documento < zero)
            erro = QStringLiteral("Não é possível confirmar um PAGAMENTO NEGATIVO.");
        else if (pago < zero)
            erro = QStringLiteral("Não é possível confirmar uma BAIXA NEGATIVA.");
        else if (campo(t, "DT_VENCIMENTO").isNull())
            erro = QStringLiteral("Não é possível confirmar um PAGAMENTO SEM DATA DE VENCIMENTO.");
        // a conta é pedida de um título já baixado; a primeira baixa pode
        // não ter conta (um pagamento feito só com cheques de clientes, que
        // conta uma vez, pelos cheques)
        else if (campo(t, n.conta).asInteger() == 0 && pago > zero
                 && campo(t, "TP_SITUACAO").asString() == QLatin1String("B"))
            erro = QStringLiteral("Você deve selecionar uma CONTA para o débito deste pagamento.");
        if (erro.isEmpty()) return true;
        caixa(DialogKind::Error, erro);
        return false;
    }

    if (documento == zero) {
        caixa(DialogKind::Plain, QStringLiteral("Não é possível confirmar um RECEBIMENTO SEM VALOR"));
        return false;
    }
    if (documento < zero) {
        caixa(DialogKind::Plain, QStringLiteral("Não é possível confirmar um RECEBIMENTO NEGATIVO."));
        return false;
    }
    if (pago < zero) {
        caixa(DialogKind::Plain, QStringLiteral("Não é possível confirmar uma BAIXA NEGATIVA"));
        return false;
    }
    // Unlike payments, a receipt needs an account whenever anything was paid, whatever its
    // situation.
    if (campo(t, n.conta).asInteger() == 0 && pago > zero) {
        caixa(DialogKind::Error, QStringLiteral("Você deve selecionar uma CONTA para o crédito deste recebimento."));
        return false;
    }
    return true;
}

bool TBaixaTitulo::DialogoConfirmacao()
{
    m_campoFoco.clear();
    DataSet &t = m_titulo;
    const ValoresBaixa v = Ler();
    // With nothing paid there is nothing to reconcile, and the confirmation passes with no field
    // changed.
    if (!(v.pago > Currency())) return true;
    // The net amount is computed once from the values read at the start, so both helpers compare
    // the document against the same figure.
    const Currency liquido = Liquido(v);
    const bool pagamento = m_tipo == TipoTitulo::Pagamento;

    // o que o diálogo pode mudar, para uma recusa pôr tudo de volta
    Field &fDocumento = campo(t, "VL_DOCUMENTO");
    Field &fJuros = campo(t, "VL_JUROS");
    Field &fDesconto = campo(t, "VL_DESCONTO");
    const QVariant documentoAntes = fDocumento.value();
    const QVariant jurosAntes = fJuros.value();
    const QVariant descontoAntes = fDesconto.value();
    // Saved with the three fields so recusar can put ValorRestante back after falta changed it.
    const Currency restanteAntes = m_modulo.ValorRestante;

    auto recusar = [&]() {
        Dialogs::information(pagamento ? QStringLiteral("Corrija o valor do PAGAMENTO.")
                                       : QStringLiteral("Corrija o valor do RECEBIMENTO."));
        // Only fields whose value differs from the saved one are written back.
        if (fDocumento.value() != documentoAntes) fDocumento.setValue(documentoAntes);
        if (fJuros.value() != jurosAntes) fJuros.setValue(jurosAntes);
        if (fDesconto.value() != descontoAntes) fDesconto.setValue(descontoAntes);
        m_modulo.BaixaParcial = QStringLiteral("N");
        m_modulo.ValorRestante = restanteAntes;
        m_campoFoco = QString::fromLatin1(nomes(m_tipo).pago);
        return false;
    };

    // pagou a mais: a diferença vira juros
    auto excesso = [&]() {
        const Currency documento = fDocumento.asCurrency();
        // Asks only when the document is below the net amount. For example, with document 100, net
        // 120 and juros 5, "Sim" sets juros to 25 and "Não" makes the whole dialog refuse.
        if (!(documento < liquido)) return true;
        const QString pergunta =
            pagamento ? QStringLiteral("O valor do PAGAMENTO é MAIOR do que o valor do DOCUMENTO. Deseja lançar a "
                                       "diferença como JUROS?")
                      : QStringLiteral("O valor recebido é MAIOR que o valor do documento.\r\rDeseja lançar a "
                                       "diferença como JUROS?");
        if (!Dialogs::confirm(pergunta)) return false;
        fJuros.setAsCurrency(v.juros + (liquido - documento));
        return true;
    };

    // pagou a menos: a diferença vira desconto ou outro título
    auto falta = [&]() {
        const Currency documento = fDocumento.asCurrency();
        // Asks only when the net is below the document. With document 100, net 80 and desconto 0,
        // a "Sim" sets desconto to 20. Otherwise a "Sim" to the second question sets BaixaParcial
        // "S", ValorRestante 20 and the document 80, and "Não" to both refuses.
        if (!(liquido < documento)) return true;
        const QString desconto =
            pagamento ? QStringLiteral("O valor do PAGAMENTO é MENOR que o valor do DOCUMENTO.\r\rDeseja lançar a "
                                       "diferença como DESCONTO?")
                      : QStringLiteral("O valor recebido é MENOR que o valor do documento.\r\rDeseja lançar a "
                                       "diferença como DESCONTO?");
        if (Dialogs::confirm(desconto)) {
            fDesconto.setAsCurrency(v.desconto + (documento - liquido));
            return true;
        }
        const QString outro =
            pagamento ? QStringLiteral("O valor do PAGAMENTO é MENOR que o valor do documento.\r\rDeseja lançar a "
                                       "diferença em outro PAGAMENTO?")
                      : QStringLiteral("O valor recebido é MENOR que o valor do documento.\r\rDeseja lançar a "
                                       "diferença em outro RECEBIMENTO?");
        if (!Dialogs::confirm(outro)) return false;
        m_modulo.BaixaParcial = QStringLiteral("S");
        m_modulo.ValorRestante = documento - liquido;
        fDocumento.setAsCurrency(liquido);
        return true;
    };

    // Payments ask about an excess first and receipts about a shortfall first. The first "Não"
    // stops the sequence and goes to recusar, which returns false.
    if (pagamento) {
        if (!excesso() || !falta()) return recusar();
    } else {
        if (!falta() || !excesso()) return recusar();
    }
    return true;
}

bool TBaixaTitulo::Confirmar()
{
    // The dialog runs only after every check has passed.
    return VerificarConfirmacao() && DialogoConfirmacao();
}

// ---- baixa em lote ------------------------------------------------------------------------------

TitulosPulados::TitulosPulados(const char *campoChave, const char *campoNumero)
    : m_chave(QString::fromLatin1(campoChave)), m_numero(QString::fromLatin1(campoNumero))
{
}

bool TitulosPulados::Conferir(DataSet &t, bool (*aberto)(DataSet &))
{
    // A title still being edited is not re-read: it returns false without adding a line.
    if (t.isEditing()) return false;
    auto numero = [&] {
        // The number column names the title when it is configured and not blank; otherwise the key
        // column does.
        const QString n = m_numero.isEmpty() ? QString() : t.fieldByName(m_numero).asString().trimmed();
        return n.isEmpty() ? t.fieldByName(m_chave).asString() : n;
    };
    // as the list read it
    std::vector<QVariant> lidos;
    // Snapshot of every writable field before the re-read. Other fields hold an invalid QVariant
    // and are skipped in the comparison below.
    for (int i = 0; i < t.fieldCount(); ++i)
        lidos.push_back(t.field(i).isWritable() ? t.field(i).value() : QVariant());
    const QString antes = numero();
    if (!t.refreshRecord()) {
        // Uses the number read before the refresh, since the record is gone.
        m_linhas << QStringLiteral("%1 - excluído por outro usuário").arg(antes);
        return false;
    }
    bool mudou = false;
    // Stops at the first writable field that differs.
    for (int i = 0; i < t.fieldCount() && !mudou; ++i) {
        if (!t.field(i).isWritable()) continue;
        mudou = !EscritaGuardada::MesmoValor(t.field(i).value(), lidos[size_t(i)]);
    }
    // The open check comes before the change check, so a title that was both changed and closed is
    // reported as closed.
    if (!aberto(t)) {
        m_linhas << QStringLiteral("%1 - baixado ou mudado de situação por outro usuário").arg(numero());
        return false;
    }
    if (mudou) {
        m_linhas << QStringLiteral("%1 - alterado por outro usuário").arg(numero());
        return false;
    }
    return true;
}

namespace {
// The database's refusal is the operation's to tell: the handler only logged it.
bool recusaDaOperacao(const ErrosAnotados &erros)
{
    // False when no error was noted or when its outcome is anything but Continuar.
    return erros.Ultimo() && ErroBancoPorStatus(StatusErroBanco(*erros.Ultimo())).desfecho == DesfechoErro::Continuar;
}
}

bool TitulosPulados::Recusado(DataSet &t, const char *campoPessoa, const ErrosAnotados &erros)
{
    // Nothing is recorded and false is returned, so the caller stops the batch.
    if (!recusaDaOperacao(erros)) return false;
    const QString numero = m_numero.isEmpty() ? QString() : t.fieldByName(m_numero).asString().trimmed();
    QString linha = numero.isEmpty() ? t.fieldByName(m_chave).asString() : numero;
    // The person's name is added in parentheses only when it is not blank, giving lines such as
    // "D2 (CLIENTE A) - " followed by the reason.
    if (Field *pessoa = t.findField(QString::fromLatin1(campoPessoa)); pessoa && !pessoa->asString().trimmed().isEmpty())
        linha += QStringLiteral(" (") + pessoa->asString().trimmed() + u')';
    m_recusados << linha + QStringLiteral(" - ") + erros.Porque();
    return true;
}

void TitulosPulados::Mostrar() const
{
    QString texto;
    // Stale titles come first and refused ones second. Each section has a header and one title per
    // line, and a blank line separates the two; nothing is shown when both lists are empty.
    if (!m_linhas.isEmpty())
        texto = QStringLiteral("Os títulos abaixo não foram baixados: foram alterados por outro usuário depois "
                               "que a lista foi lida.\r\r")
                + m_linhas.join(QStringLiteral("\r"));
    if (!m_recusados.isEmpty()) {
        if (!texto.isEmpty()) texto += QStringLiteral("\r\r");
        texto += QStringLiteral("Os títulos abaixo não foram baixados: o banco de dados recusou a baixa e eles "
                                "continuam em aberto.\r\r")
                 + m_recusados.join(QStringLiteral("\r"));
    }
    if (!texto.isEmpty()) Dialogs::information(texto);
}

QString NomeTituloLote(DataSet &t, const char *campoNumero, const char *campoPessoa)
{
    QString nome = t.fieldByName(QString::fromLatin1(campoNumero)).asString().trimmed();
    if (nome.isEmpty()) {
        // Without a number, the first key field names the title; with no key fields, the name
        // after "o título " stays empty.
        const QStringList chaves = t.keyFields();
        if (!chaves.isEmpty()) nome = t.fieldByName(chaves.first()).asString();
    }
    nome = QStringLiteral("o título ") + nome;
    if (Field *pessoa = t.findField(QString::fromLatin1(campoPessoa)); pessoa && !pessoa->asString().trimmed().isEmpty())
        nome += QStringLiteral(" (") + pessoa->asString().trimmed() + u')';
    return nome;
}

void TituloRecusadoNoLote(const QString &titulo, const ErrosAnotados &erros)
{
    // Only a refusal with the Continuar outcome gets this warning; other errors get no message
    // here.
    if (!recusaDaOperacao(erros)) return;
    Dialogs::warning(QStringLiteral("Nenhum título foi baixado: ") + titulo + u' ' + erros.Porque()
                     + QStringLiteral(". Todos continuam em aberto."));
}
