#include "cadTabelaCodigos.h"
#include "db/DataSet.h"
#include "dtmSistema.h"
#include "ui/DBGrid.h"

QStringList EscolhasSituacao()
{
    return {QStringLiteral("Ativo\tA"), QStringLiteral("Inativo\tI")};
}

TcadTabelaCodigos::TcadTabelaCodigos(const QString &nome, const QString &titulo, DataSet &tabela,
                                     const QList<ColunaCodigo> &colunas, QWidget *parent, bool abrirUsuarios)
    : TmstLista(nome, parent), m_tabela(tabela)
{
    setWindowTitle(titulo);
    resize(560, 420);
    if (abrirUsuarios && dtmSistema && !dtmSistema->tblUsuarios.isActive()) dtmSistema->tblUsuarios.open();
    if (!tabela.isActive()) tabela.open();
    MontarColunas(colunas);
    setDataSource(&tabela);
}

void TcadTabelaCodigos::MontarColunas(const QList<ColunaCodigo> &colunas)
{
    QStringList campos, titulos;
    QList<int> larguras;
    for (const ColunaCodigo &c : colunas) {
        campos << c.campo;
        titulos << c.titulo;
        larguras << c.largura;
        if (!c.escolhas.isEmpty()) grdLista->setPickList(c.campo, c.escolhas);
        if (c.marca) grdLista->setCheckColumn(c.campo);
    }
    grdLista->setColumns(campos, titulos);
    grdLista->setColumnWidths(larguras);
}
