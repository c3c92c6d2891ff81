/*
 * Decides whether the logged-in user may run an action or post a row. It turns each one into a
 * list of access codes and asks dtmSistema about every code. Codigos maps the actions to codes,
 * Tem checks without a message, and Permitir adds the warning; with no dtmSistema every check
 * passes. PermitirGravacao is installed on every DataSet by LigarConferenciaGravacoes. It sends
 * title writes to the settlement rule and registry writes to the window, menu and button codes of
 * the Cadastros list, and every other table passes.
 */
#include "Direitos.h"
#include "BaixaTitulo.h"
#include "EscritaGuardada.h"
#include "MenuPrincipal.h"
#include "db/Abort.h"
#include "db/DataSet.h"
#include "dtmSistema.h"
#include "ui/Dialogs.h"

namespace Direitos {

const QString MsgSemAcesso = QStringLiteral("Este usuário não tem acesso a esta opção.");

namespace {
// Scans MenuPrincipal::Menus by object name and returns an empty string when no menu has that
// name; callers treat that as no code required.
QString codigoDoMenu(const char *nome)
{
    for (const MenuPrincipal::Menu &m : MenuPrincipal::Menus())
        if (qstrcmp(m.nome, nome) == 0) return QString::fromLatin1(m.codigo);
    return QString();
}
}  // namespace

QStringList Codigos(Acao acao)
{
    switch (acao) {
    // Printing boletos needs every code in the menu chain of the printing window, not just one
    // item code.
    case Acao::ImprimirBoletos: return MenuPrincipal::CadeiaDaJanela(QStringLiteral("TfrmCobrancaImpressao"));
    case Acao::BaixarRecebimento: return {QStringLiteral("02.02.21.06")};
    case Acao::AlterarRecebimentoBaixado: return {QStringLiteral("02.02.21.99")};
    case Acao::BaixarPagamento: return {QStringLiteral("02.02.20.06")};
    case Acao::AlterarPagamentoBaixado: return {QStringLiteral("02.02.20.20")};
    // the layouts are the reports' own: the code of the "Relatórios" menu
    case Acao::EditarLeiautes: {
        const QString c = codigoDoMenu("mnuRelatorios");
        // A missing menu gives an empty list, and Tem accepts an empty list, so the layouts stay
        // editable.
        return c.isEmpty() ? QStringList() : QStringList{c};
    }
    }
    // Reached only for a value outside the enum; the empty list it returns is accepted by Tem.
    return {};
}

bool Tem(const QStringList &codigos)
{
    if (!dtmSistema) return true;
    // Codes are checked in list order and the first one the user lacks stops the loop.
    for (const QString &codigo : codigos)
        if (!dtmSistema->TemAcesso(codigo)) return false;
    return true;
}

bool Tem(Acao acao) { return Tem(Codigos(acao)); }

bool Permitir(const QStringList &codigos)
{
    if (Tem(codigos)) return true;
    // The warning is shown once per refused call, however many codes are missing.
    Dialogs::warning(MsgSemAcesso);
    return false;
}

bool Permitir(Acao acao) { return Permitir(Codigos(acao)); }

bool PermitirJanela(const QString &classe) { return Permitir(MenuPrincipal::CadeiaDaJanela(classe)); }

void ConferirGravacaoTitulo(DataSet &d, bool recebimento)
{
    // Permitir has already shown the warning by the time Abort is called.
    if (!PermitirGravacaoTitulo(d, recebimento)) Abort();
}

std::optional<Acao> AcaoDaBaixa(BaixaTitulo::Mudanca mudanca, bool recebimento)
{
    switch (mudanca) {
    // A write that neither settles nor changes a settlement needs no code.
    case BaixaTitulo::Mudanca::Nenhuma: return std::nullopt;
    case BaixaTitulo::Mudanca::Baixa: return recebimento ? Acao::BaixarRecebimento : Acao::BaixarPagamento;
    case BaixaTitulo::Mudanca::AlteraBaixa:
        return recebimento ? Acao::AlterarRecebimentoBaixado : Acao::AlterarPagamentoBaixado;
    }
    return std::nullopt;
}

bool PermitirGravacaoTitulo(DataSet &d, bool recebimento)
{
    if (!dtmSistema) return true;
    // findField returns null when the query did not read the column.
    const Field *data = d.findField(recebimento ? "DT_RECEBIMENTO" : "DT_PAGAMENTO");
    const Field *valor = d.findField(recebimento ? "VL_RECEBIMENTO" : "VL_PAGAMENTO");
    if (!data && !valor) return true;  // a narrow reading that carries no settlement
    // a column the reading leaves out is not written: it counts as empty
    // before and after
    const bool inclusao = d.state() == DataSetState::Insert;
    // On insert there is no old row, so both columns count as empty before, and MudancaDaGravacao
    // judges the write from the new values alone.
    auto antes = [inclusao](const Field *f) { return f && !inclusao ? f->oldValue() : QVariant(); };
    auto depois = [](const Field *f) { return f ? f->value() : QVariant(); };
    const std::optional<Acao> acao = AcaoDaBaixa(
        BaixaTitulo::MudancaDaGravacao(antes(data), antes(valor), depois(data), depois(valor)), recebimento);
    // An empty optional means no action is required, so the write passes without asking for codes.
    return !acao || Permitir(*acao);
}

// ---- registries ---------------------------------------------------------------------

namespace {

// A registry table: the window that edits it (its menu chain is asked), or
// only the registry menu for the small lists opened from registry windows;
// the buttons' codes by edition; the columns the system keeps by itself.
struct Cadastro {
    // Matched case-insensitively against the table being posted.
    const char *tabela;
    const char *janela;  // "" = the "Cadastro" menu only
    bool botoes;         // clients and suppliers: Adicionar, Modificar, Apagar codes
    // Columns whose change alone does not count as an edit of the registry; they are compared by
    // exact name.
    QStringList mantidas;
};

// Built once, on the first call. Tables that share a window, such as the three
// ORV_FORMASRECEBIMENTO tables, get the same menu chain.
const QList<Cadastro> &Cadastros()
{
    // a client's purchase totals and balance come from the sales and the
    // titles; the selection marks are the list's, not the registry's
    static const QList<Cadastro> cadastros{
        {"ORV_CLIENTES", "TcadClientes", true,
         {QStringLiteral("TP_SELECIONADO"), QStringLiteral("VL_DISPONIVEL"), QStringLiteral("VL_COMPRAS_TOTAL"),
          QStringLiteral("VL_COMPRAS_MEDIO"), QStringLiteral("VL_SALDO"), QStringLiteral("VL_COMPRAS_ULTIMA"),
          QStringLiteral("DT_COMPRA"), QStringLiteral("DT_SALDO")}},
        {"ORV_FORNECEDORES", "TcadFornecedores", true, {QStringLiteral("TP_SELECIONADO")}},
        {"ORV_PLANOCONTAS", "TcadPlanoContas", false, {}},
        {"ORV_CENTROSCUSTO", "TcadCentrosCusto", false, {}},
        // an account's balances follow its day sheets; its cheque,
        // document and remittance numbers are drawn by the work that uses them
        {"ORV_CONTASBANCARIAS", "TcadContasBancarias", false,
         {QStringLiteral("VL_SALDO_BANCARIO"), QStringLiteral("VL_SALDO_DISPONIVEL"), QStringLiteral("DT_SALDO"),
          QStringLiteral("CD_CHEQUE"), QStringLiteral("CD_DOCUMENTO"), QStringLiteral("NR_REMESSA"),
          QStringLiteral("DT_REMESSA")}},
        {"ORV_CONTASCAIXA", "TcadContasCaixa", false,
         {QStringLiteral("VL_SALDO"), QStringLiteral("DT_SALDO"), QStringLiteral("CD_DOCUMENTO")}},
        {"ORV_FORMASPAGAMENTO", "TcadFormasPagamento", false, {}},
        {"ORV_TIPOSPAGAMENTO", "TcadTiposPagamento", false, {}},
        {"ORV_PRAZOSPAGAMENTO", "TcadPrazosPagamento", false, {}},
        {"ORV_FORMASRECEBIMENTO", "TcadFormasRecebimento", false, {}},
        {"ORV_FORMASRECEBIMENTO_TAXAS", "TcadFormasRecebimento", false, {}},
        {"ORV_FORMASRECEBIMENTO_PRAZOS", "TcadFormasRecebimento", false, {}},
        {"ORV_TIPOSRECEBIMENTO", "TcadTiposRecebimento", false, {}},
        {"ORV_PRAZOSRECEBIMENTO", "TcadPrazosRecebimento", false, {}},
        {"ORV_TIPOSDOCUMENTOS", "TcadTiposDocumentos", false, {}},
        {"ORV_MENSAGENS", "TcadMensagens", false, {}},
        {"ORV_INDICES", "TcadIndices", false, {}},
        {"ORV_INDICES_PERCENTUAIS", "TcadIndices", false, {}},
        {"ORV_FINANCIAMENTOS", "TcadFinanciamentos", false, {}},
        {"ORV_ALINEAS", "TcadAlineas", false, {}},
        {"CRM_PERFISCLIENTES", "TcadClientes", false, {}},
        {"CRM_PERFISFORNECEDORES", "TcadFornecedores", false, {}},
        {"CRM_SEGMENTOS", "", false, {}},
        {"CRM_ATIVIDADES", "", false, {}},
    };
    return cadastros;
}

const Cadastro *acharCadastro(const QString &tabela)
{
    for (const Cadastro &c : Cadastros())
        if (tabela.compare(QLatin1String(c.tabela), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// The Adicionar, Modificar and Apagar codes of the client and supplier
// windows, by the edition in use.
QStringList codigosBotoes(const QString &tabela, const QString &modulo)
{
    struct Linha {
        const char *tabela, *modulo, *incluir, *alterar, *apagar;
    };
    // Rows are keyed by the upper-case table name and the edition module, both compared exactly;
    // this is why CodigosBotoesCadastro upper-cases the table name.
    static const Linha linhas[] = {
        {"ORV_CLIENTES", "ORVANEL", "02.01.05.01", "02.01.05.02", "02.01.05.03"},
        {"ORV_CLIENTES", "PELMORA", "05.01.01.01", "05.01.01.02", "05.01.01.03"},
        {"ORV_CLIENTES", "VISTANE", "06.01.01.01", "06.01.01.02", "06.01.01.03"},
        {"ORV_FORNECEDORES", "ORVANEL", "02.01.06.01", "02.01.06.02", "02.01.06.03"},
        {"ORV_FORNECEDORES", "PELMORA", "05.01.02.01", "05.01.02.02", "05.01.02.03"},
        // the supplier's Modificar of this edition is 06.02.01.02
        {"ORV_FORNECEDORES", "VISTANE", "06.01.02.01", "06.02.01.02", "06.01.02.03"},
        {"ORV_FORNECEDORES", "GRENDALO", "07.01.01.01", "07.01.01.02", "07.01.01.03"},
    };
    for (const Linha &l : linhas)
        if (tabela == QLatin1String(l.tabela) && modulo == QLatin1String(l.modulo))
            return {QString::fromLatin1(l.incluir), QString::fromLatin1(l.alterar), QString::fromLatin1(l.apagar)};
    // An edition with no row still yields three entries, so the indexing by Operacao in
    // CodigosCadastro stays in range, and the empty codes are skipped there.
    return {QString(), QString(), QString()};
}

// Without dtmSistema the module is empty, so no button row matches.
QString moduloEmUso() { return dtmSistema ? dtmSistema->Modulo : QString(); }

bool ehCarimbo(const QString &coluna)
{
    // These stamp columns are written on every post, so changing them alone never counts as an
    // edit.
    return coluna == QLatin1String("ID_USUARIO") || coluna == QLatin1String("DT_ATUALIZACAO");
}

// The row being posted changes a column the user edits (not only what the
// system keeps, nor only the stamps).
bool alteraCadastro(const DataSet &d, const QStringList &mantidas)
{
    for (int i = 0; i < d.fieldCount(); ++i) {
        const Field &f = d.field(i);
        // Calculated, read-only, stamp and system-kept columns are skipped, so only columns the
        // user edits decide.
        if (f.isCalculated() || !f.isWritable() || ehCarimbo(f.name()) || mantidas.contains(f.name())) continue;
        // The first column the user edits whose value differs from its old value settles the
        // question.
        if (!EscritaGuardada::MesmoValor(f.value(), f.oldValue())) return true;
    }
    return false;
}

}  // namespace

bool ECadastro(const QString &tabela) { return acharCadastro(tabela) != nullptr; }

QStringList CodigosBotoesCadastro(const QString &tabela) { return codigosBotoes(tabela.toUpper(), moduloEmUso()); }

QStringList CodigosCadastro(const QString &tabela, Operacao operacao)
{
    const Cadastro *c = acharCadastro(tabela);
    if (!c) return {};
    QStringList codigos;
    // The test reads the first character, so an empty janela falls back to the code of the
    // Cadastro menu.
    if (*c->janela) {
        codigos = MenuPrincipal::CadeiaDaJanela(QString::fromLatin1(c->janela));
    } else {
        const QString menu = codigoDoMenu("mnuCadastro");
        if (!menu.isEmpty()) codigos << menu;
    }
    if (c->botoes) {
        // Operacao indexes the three button codes: Incluir 0, Alterar 1, Apagar 2, matching the
        // order of incluir, alterar and apagar in the table.
        const QString botao = CodigosBotoesCadastro(QString::fromLatin1(c->tabela)).at(int(operacao));
        if (!botao.isEmpty()) codigos << botao;
    }
    return codigos;
}

bool PermitirCadastro(const QString &tabela, Operacao operacao) { return Permitir(CodigosCadastro(tabela, operacao)); }

bool PermitirGravacao(DataSet &d, WriteKind tipo)
{
    if (!dtmSistema) return true;
    const QString tabela = d.updateTable();
    // Title deletes skip the settlement rule; the title tables are not in Cadastros, so they then
    // pass at the lookup below.
    if (tipo != WriteKind::Delete) {
        if (tabela == QLatin1String("ORV_RECEBIMENTOS")) return PermitirGravacaoTitulo(d, true);
        if (tabela == QLatin1String("ORV_PAGAMENTOS")) return PermitirGravacaoTitulo(d, false);
    }
    const Cadastro *c = acharCadastro(tabela);
    if (!c) return true;
    Operacao operacao = Operacao::Apagar;
    if (tipo == WriteKind::Insert) operacao = Operacao::Incluir;
    if (tipo == WriteKind::Update) {
        // For example, a client update that changes only VL_SALDO and DT_ATUALIZACAO passes with
        // no codes checked.
        if (!alteraCadastro(d, c->mantidas)) return true;
        operacao = Operacao::Alterar;
    }
    return PermitirCadastro(tabela, operacao);
}

// After this call every DataSet write goes through PermitirGravacao.
void LigarConferenciaGravacoes() { DataSet::setWriteCheck(&PermitirGravacao); }

}  // namespace Direitos
