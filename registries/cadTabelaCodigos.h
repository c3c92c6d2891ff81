#pragma once
// O que as listas das tabelas de códigos têm em comum: a grade editável sobre
// um conjunto compartilhado de um módulo de dados, com suas colunas, listas de
// escolha e marcas; ao criar, abre os usuários (nome da última alteração na
// barra de estado) e a tabela.  Cada janela da família só declara as suas.
#include "mstLista.h"
#include <QList>
#include <QStringList>

class DataSet;

struct ColunaCodigo {
    QString campo;
    QString titulo;
    int largura = 100;
    QStringList escolhas;   // lista de escolha na grade: "texto<TAB>valor"
    bool marca = false;     // caixa de marcar S/N
};

// A lista de escolha da situação.
QStringList EscolhasSituacao();

class TcadTabelaCodigos : public TmstLista {
    Q_OBJECT
public:
    // `abrirUsuarios` falso: a janela abre só a sua tabela.
    TcadTabelaCodigos(const QString &nome, const QString &titulo, DataSet &tabela, const QList<ColunaCodigo> &colunas,
                      QWidget *parent = nullptr, bool abrirUsuarios = true);

    DataSet &tabela() const { return m_tabela; }

protected:
    void MontarColunas(const QList<ColunaCodigo> &colunas);

private:
    DataSet &m_tabela;
};
