#pragma once
// Conexão preparada para um banco de CEPs (tabela CADLOGRADOURO).  Nenhuma
// janela a usa (os cadastros consultam os CEPs na internet) e nenhuma
// configuração dá o nome do banco (CaminhoCep do dtmSistema): sem nome, o
// módulo fica desconectado.  Os erros da conexão são silenciosos, como os do
// banco de rascunho.
#include "db/Connection.h"
#include "db/DataSet.h"
#include <QObject>
#include <memory>

class TdtmCep : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> m_conexao;
    std::unique_ptr<ErrorHandler> m_tratador;

public:
    explicit TdtmCep(QObject *parent = nullptr);
    ~TdtmCep() override;

    Connection &conCEP() { return *m_conexao; }
    DataSet qryCEP;       // logradouros
    DataSet qryEstados;
    DataSet qryCidades;

    bool Conectar();
    bool Conectado() const { return m_conexao->isOpen(); }
};

extern TdtmCep *dtmCep;
