#include "Janelas.h"
#include "Direitos.h"
#include "MenuPrincipal.h"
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

}

const QString MsgSemAcesso = QStringLiteral("Este usuário não tem acesso a esta opção.");

QString CodigoAcesso(const QString &classe)
{
    return MenuPrincipal::CodigoDaJanela(classe);
}

QStringList CadeiaAcesso(const QString &classe)
{
    return MenuPrincipal::CadeiaDaJanela(classe);
}

bool Permitida(const QString &classe)
{
    // the window's own code and the code of the menu above it, as the menu
    // asks them: opened from another window, it asks no less
    return Direitos::PermitirJanela(classe);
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
