#pragma once
// The system data module: configuration, the main connection, keys and
// numbering, the error handler and log, access rights and the program-wide
// state every window reads.  One instance (dtmSistema) lives for the whole run.
#include "db/Connection.h"
#include "db/DataSet.h"
#include <QObject>
#include <QStringList>
#include <memory>

class TdtmSistema : public QObject {
    Q_OBJECT
public:
    explicit TdtmSistema(QObject *parent = nullptr);
    ~TdtmSistema() override;

    Connection &IBODatabase() { return *m_conexao; }

    // ---- program-wide state ----
    int IdUsuario = 0;
    int IdGrupo = 0;
    QString NomeUsuario;
    QString CentrosCustoUsuario;
    QString AvisoBackup;
    QString CaminhoBanco;
    QString PastaSistema;
    QString CaminhoTemp;
    QString CaminhoCep;
    QString Modulo;
    QString FormularioAtual;
    QString NomeDestinatario;
    QString EmailDestinatario;
    QStringList NotasVersao;

private:
    std::unique_ptr<Connection> m_conexao;
};

extern TdtmSistema *dtmSistema;
