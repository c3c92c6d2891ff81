#pragma once
// Índices de Reajuste: editor dos índices (dtmOrvanel.tblIndices) com a
// descrição e a situação no alto e, na página "&Índices", a grade dos
// percentuais de cada mês de referência com o seu próprio navegador.
#include "mstCadastro.h"

class DBGrid;
class DBLineEdit;
class DBNavigator;
class DBRadioGroup;
class QLabel;

class TcadIndices : public TmstCadastro {
    Q_OBJECT
public:
    explicit TcadIndices(QWidget *parent = nullptr);

    DBLineEdit *edtDescricao;
    DBRadioGroup *rdgSituacao;
    DBGrid *grdPercentuais;
    DBNavigator *navPercentuais;
    QLabel *lblNota;
};
