#pragma once
// O menu da janela principal como dados: os menus de cima e os seus itens,
// cada um com o seu código de acesso e a janela que abre.  A janela principal
// monta o menu por esta tabela, e o registro das janelas tira dela o código
// de cada janela e a cadeia de menus acima dela: uma janela aberta por outra
// exige os mesmos códigos que o menu exige para chegar a ela.
#include <QList>
#include <QString>
#include <QStringList>

namespace MenuPrincipal {

enum class Abertura {
    Nenhuma,    // o item não faz nada (opção ainda não construída)
    Janela,     // abre a janela da classe, com a ampulheta
    Mostrar,    // abre a janela da classe sem a ampulheta
    Propria,    // a janela principal faz o que o item pede (verificações antes de abrir)
};

struct Item {
    const char *nome;       // "mnuClientes"
    const char *titulo;
    const char *codigo;     // código de acesso ("": nenhum)
    bool visivel;           // como está no desenho da janela
    const char *classe;     // a janela que o item abre ("": nenhuma)
    Abertura abertura;
    bool separadorAntes = false;
};

struct Menu {
    const char *nome;       // "mnuCadastro"
    const char *titulo;
    const char *codigo;
    bool visivel;
    QList<Item> itens;
};

const QList<Menu> &Menus();

// O código do item do menu que abre a janela (vazio: nenhum item com código).
QString CodigoDaJanela(const QString &classe);
// Os códigos que abrir a janela exige: o do menu de cima e o do item, na
// ordem do menu (os vazios não entram).  Vazio para uma janela fora do menu.
QStringList CadeiaDaJanela(const QString &classe);

}
