#pragma once
// O que os prazos de pagamento e de recebimento têm em comum: duas páginas,
// "Parcelados" e "Dias Fixos", cada uma com a sua grade; entrar numa página
// liga o navegador, a barra de estado e a origem dos dados aos prazos dela, de
// modo que incluir e apagar agem na página mostrada.  Ao fechar, o conjunto
// dos prazos todos é lido de novo, para as outras janelas verem as mudanças.
#include "mstLista.h"

class DBGrid;
class DataSet;
class QTabWidget;

class TcadPrazos : public TmstLista {
    Q_OBJECT
public:
    TcadPrazos(const QString &nome, const QString &titulo, DataSet &todos, DataSet &parcelados, DataSet &fixos,
               QWidget *parent = nullptr);

    QTabWidget *pgcPrazos;
    QWidget *tbsParcelados, *tbsFixos;
    DBGrid *grdFixos;   // a grade de "Dias Fixos" (grdLista é a de "Parcelados")

    void pgcPrazosChange();

protected:
    void FormClose() override;

private:
    DataSet &m_todos, &m_parcelados, &m_fixos;
};
