#include "Janelas.h"
#include "dtmSistema.h"
#include "ui/Dialogs.h"
#include <QHash>

namespace Janelas {

namespace {
struct Entrada {
    Construtor criar;
    Exibicao exibir;
};

QHash<QString, Entrada> &tabela()
{
    static QHash<QString, Entrada> t;
    return t;
}

// Os códigos de acesso dos itens do menu, pela janela que cada um abre.
const QHash<QString, QString> &codigos()
{
    static const QHash<QString, QString> c{
        {QStringLiteral("TcadPlanoContas"), QStringLiteral("ORV.01.01")},
        {QStringLiteral("TcadCentrosCusto"), QStringLiteral("ORV.01.02")},
        {QStringLiteral("TcadContasCaixa"), QStringLiteral("ORV.01.03")},
        {QStringLiteral("TcadContasBancarias"), QStringLiteral("ORV.01.04")},
        {QStringLiteral("TcadClientes"), QStringLiteral("ORV.01.05")},
        {QStringLiteral("TcadFornecedores"), QStringLiteral("ORV.01.06")},
        {QStringLiteral("TcadFormasPagamento"), QStringLiteral("ORV.01.08")},
        {QStringLiteral("TcadTiposPagamento"), QStringLiteral("ORV.01.09")},
        {QStringLiteral("TcadPrazosPagamento"), QStringLiteral("ORV.01.10")},
        {QStringLiteral("TcadFormasRecebimento"), QStringLiteral("ORV.01.11")},
        {QStringLiteral("TcadTiposRecebimento"), QStringLiteral("ORV.01.12")},
        {QStringLiteral("TcadPrazosRecebimento"), QStringLiteral("ORV.01.13")},
        {QStringLiteral("TcadTiposDocumentos"), QStringLiteral("ORV.01.14")},
        {QStringLiteral("TcadMensagens"), QStringLiteral("ORV.01.16")},
        {QStringLiteral("TmovCaixa"), QStringLiteral("ORV.01.30")},
        {QStringLiteral("TmovBancario"), QStringLiteral("ORV.01.31")},
        {QStringLiteral("TmovCheques"), QStringLiteral("ORV.01.40")},
        {QStringLiteral("TfrmCobrancaImpressao"), QStringLiteral("ORV.01.50")},
        {QStringLiteral("TmovBaixaManual"), QStringLiteral("ORV.01.51")},
        {QStringLiteral("TfrmCobrancaRetorno"), QStringLiteral("ORV.01.52")},
        {QStringLiteral("TcadConfiguracao"), QStringLiteral("ORV.01.70")},
        {QStringLiteral("TmovContratosClientes"), QStringLiteral("ORV.02.01")},
        {QStringLiteral("TmovConferenciaPagamentos"), QStringLiteral("ORV.02.07")},
        {QStringLiteral("TmovConferenciaRecebimentos"), QStringLiteral("ORV.02.08")},
        {QStringLiteral("TmovLiberacaoPagamentos"), QStringLiteral("ORV.02.09")},
        {QStringLiteral("TmovPagamentos"), QStringLiteral("ORV.02.20")},
        {QStringLiteral("TmovRecebimentos"), QStringLiteral("ORV.02.21")},
        {QStringLiteral("TrelPagamentos"), QStringLiteral("ORV.05.01")},
        {QStringLiteral("TrelRecebimentos"), QStringLiteral("ORV.05.02")},
        {QStringLiteral("TrelCheques"), QStringLiteral("ORV.05.03")},
        {QStringLiteral("TrelMovimentoDiario"), QStringLiteral("ORV.05.10")},
        {QStringLiteral("TrelDemonstrativoResultados"), QStringLiteral("ORV.05.11")},
        {QStringLiteral("TrelFluxoCaixa"), QStringLiteral("ORV.05.20")},
    };
    return c;
}
}

const QString MsgSemAcesso = QStringLiteral("Este usuário não tem acesso a esta opção.");

QString CodigoAcesso(const QString &classe)
{
    return codigos().value(classe);
}

bool Permitida(const QString &classe)
{
    const QString codigo = CodigoAcesso(classe);
    if (codigo.isEmpty() || !dtmSistema || dtmSistema->TemAcesso(codigo)) return true;
    Dialogs::warning(MsgSemAcesso);
    return false;
}

void Registrar(const QString &classe, Construtor criar, Exibicao exibir)
{
    if (!criar) return;
    tabela().insert(classe, Entrada{std::move(criar), std::move(exibir)});
}

bool Existe(const QString &classe)
{
    return tabela().contains(classe);
}

QDialog *Criar(const QString &classe, QWidget *dono)
{
    const auto it = tabela().constFind(classe);
    if (it == tabela().constEnd()) return nullptr;
    if (!Permitida(classe)) return nullptr;
    QDialog *janela = it->criar(dono);
    if (janela && janela->objectName().isEmpty()) janela->setObjectName(classe.mid(1));
    return janela;
}

void Exibir(const QString &classe, QDialog *janela)
{
    if (!janela) return;
    const auto it = tabela().constFind(classe);
    if (it != tabela().constEnd() && it->exibir) it->exibir(janela);
    else janela->exec();
}

QStringList Registradas()
{
    QStringList l = tabela().keys();
    l.sort();
    return l;
}

void Remover(const QString &classe)
{
    tabela().remove(classe);
}

void Limpar()
{
    tabela().clear();
}

}
