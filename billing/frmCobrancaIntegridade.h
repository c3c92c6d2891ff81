#pragma once
// "Verificar Integridade dos Sacados": a janela de verificação dos dados de
// cobrança dos clientes.  As verificações ainda não existem: "Selecionar" não
// faz nada e a grade fica vazia (a consulta nunca é aberta).  O item do menu
// fica escondido.
#include "db/DataSet.h"
#include "mstMaster.h"

class DBGrid;
class DBNavigator;
class QCheckBox;
class QPushButton;

class TfrmCobrancaIntegridade : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmCobrancaIntegridade(QWidget *parent = nullptr);

    DataSet qryClientes;
    QCheckBox *chkCep, *chkEndereco30, *chkEndereco40, *chkCpf, *chkCnpj, *chkBairro, *chkCidade, *chkEstado;
    QPushButton *Button1;   // "Selecionar"
    DBGrid *grdClientes;
    DBNavigator *navClientes;

    // "Selecionar": sem verificação por trás.
    void Button1Click() {}
};
