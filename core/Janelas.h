#pragma once
// Registro das janelas de trabalho que a janela principal abre pelo nome da
// classe ("TcadClientes").  Cada janela entra com a função que a cria (dona:
// a janela principal) e, quando precisa, a que a exibe (por padrão, modal).
// A tabela de todas as janelas está em TabelaJanelas.cpp; uma janela que
// ainda não está lá não existe para o menu, que então avisa "Opção em
// Desenvolvimento".
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

namespace Janelas {

using Construtor = std::function<QDialog *(QWidget *dono)>;
using Exibicao = std::function<void(QDialog *janela)>;

// Registra (ou substitui) a janela da classe.  Sem exibição, a janela é
// mostrada modal.
void Registrar(const QString &classe, Construtor criar, Exibicao exibir = {});

template <class T>
void Registrar(const QString &classe)
{
    Registrar(classe, [](QWidget *dono) -> QDialog * { return new T(dono); });
}

bool Existe(const QString &classe);
// O código de acesso da janela (o do seu item no menu; vazio: nenhum).
QString CodigoAcesso(const QString &classe);
// Os códigos que abrir a janela exige, tirados do menu principal: o do menu
// de cima em que ela está e o do seu item (MenuPrincipal::CadeiaDaJanela).
QStringList CadeiaAcesso(const QString &classe);
// "Este usuário não tem acesso a esta opção."
extern const QString MsgSemAcesso;
// Se o usuário pode abrir a janela: TemAcesso do dtmSistema para cada código
// da sua cadeia (sem códigos, ou sem dtmSistema, pode).  Recusada, avisa com
// MsgSemAcesso.
bool Permitida(const QString &classe);
// A janela criada, ou nullptr quando a classe não está registrada ou o
// usuário não tem o código de acesso dela (avisado por Permitida).  Vale para
// toda abertura: pelo menu ou por outra janela.
QDialog *Criar(const QString &classe, QWidget *dono);
// Mostra a janela como o registro manda (modal por padrão).
void Exibir(const QString &classe, QDialog *janela);

QStringList Registradas();
void Remover(const QString &classe);
void Limpar();

}

// Preenche o registro com todas as janelas do programa (TabelaJanelas.cpp).
void RegistrarJanelas();
