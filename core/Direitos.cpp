#include "Direitos.h"
#include "EscritaGuardada.h"
#include "MenuPrincipal.h"
#include "db/Abort.h"
#include "db/DataSet.h"
#include "dtmSistema.h"
#include "ui/Dialogs.h"

namespace Direitos {

const QString MsgSemAcesso = QStringLiteral("Este usuário não tem acesso a esta opção.");

namespace {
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
    case Acao::ImprimirBoletos: return MenuPrincipal::CadeiaDaJanela(QStringLiteral("TfrmCobrancaImpressao"));
    case Acao::BaixarRecebimento: return {QStringLiteral("02.02.21.06")};
    case Acao::AlterarRecebimentoBaixado: return {QStringLiteral("02.02.21.99")};
    case Acao::BaixarPagamento: return {QStringLiteral("02.02.20.06")};
    case Acao::AlterarPagamentoBaixado: return {QStringLiteral("02.02.20.20")};
    // the layouts are the reports' own: the code of the "Relatórios" menu
    case Acao::EditarLeiautes: {
        const QString c = codigoDoMenu("mnuRelatorios");
        return c.isEmpty() ? QStringList() : QStringList{c};
    }
    }
    return {};
}

bool Tem(const QStringList &codigos)
{
    if (!dtmSistema) return true;
    for (const QString &codigo : codigos)
        if (!dtmSistema->TemAcesso(codigo)) return false;
    return true;
}

bool Tem(Acao acao) { return Tem(Codigos(acao)); }

bool Permitir(const QStringList &codigos)
{
    if (Tem(codigos)) return true;
    Dialogs::warning(MsgSemAcesso);
    return false;
}

bool Permitir(Acao acao) { return Permitir(Codigos(acao)); }

bool PermitirJanela(const QString &classe) { return Permitir(MenuPrincipal::CadeiaDaJanela(classe)); }

void ConferirGravacaoTitulo(DataSet &d, bool recebimento)
{
    if (!dtmSistema) return;
    Field *pData = d.findField(recebimento ? QStringLiteral("DT_RECEBIMENTO") : QStringLiteral("DT_PAGAMENTO"));
    Field *pValor = d.findField(recebimento ? QStringLiteral("VL_RECEBIMENTO") : QStringLiteral("VL_PAGAMENTO"));
    if (!pData || !pValor) return;  // a narrow reading that carries no settlement
    Field &data = *pData, &valor = *pValor;
    const bool inclusao = d.state() == DataSetState::Insert;
    const bool eraBaixado = !inclusao && !data.oldValue().isNull();
    Acao acao = Acao::BaixarRecebimento;
    if (eraBaixado) {
        // the settlement the title holds is cleared or changed
        if (EscritaGuardada::MesmoValor(data.value(), data.oldValue())
            && EscritaGuardada::MesmoValor(valor.value(), valor.oldValue()))
            return;
        acao = recebimento ? Acao::AlterarRecebimentoBaixado : Acao::AlterarPagamentoBaixado;
    } else {
        if (data.isNull()) return;
        acao = recebimento ? Acao::BaixarRecebimento : Acao::BaixarPagamento;
    }
    if (!Permitir(acao)) Abort();
}

}  // namespace Direitos
