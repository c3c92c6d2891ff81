#pragma once
// Conexão com o banco de rascunho (CaminhoTemp do dtmSistema), onde a
// conciliação bancária guarda o extrato lido na sua tabela de trabalho.  Os
// erros desta conexão são silenciosos: ela se desconecta e nada é gravado nem
// mostrado, de modo que um banco de rascunho ausente deixa o módulo
// desconectado e o programa segue.
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Script.h"
#include <QObject>
#include <memory>

class TdtmTemp : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> m_conexao;
    std::unique_ptr<ErrorHandler> m_tratador;

public:
    explicit TdtmTemp(QObject *parent = nullptr);
    ~TdtmTemp() override;

    Connection &conTemp() { return *m_conexao; }
    Script IB_Script;   // DDL da conciliação
    DataSet qryCons;    // consulta livre

    // Dá à conexão o nome do banco (CaminhoTemp) e conecta.
    bool Conectar();
    bool Conectado() const { return m_conexao->isOpen(); }
};

extern TdtmTemp *dtmTemp;

// Usuário e senha de um banco num servidor ("host:caminho"), lidos do
// sistema.ini da pasta do programa; vazios para o banco embarcado.
struct LoginBanco {
    QString usuario, senha;
};
LoginBanco LoginDoBanco(const QString &caminho);

// Tratador dos módulos auxiliares: desconecta a conexão, se conectada, e
// cala o erro.
class TratadorSilencioso : public ErrorHandler {
public:
    void handleError(Connection &conexao, const DbError &erro) override;
};
