#pragma once
// Cliente da interface web do fabricante, preparado na abertura com o
// endereço de sistema.ini ([Remoto] Api).  Nenhuma operação do programa
// envia pedidos por ele; não leva credencial alguma.
#include <QNetworkRequest>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;

class TdtmRemoto : public QObject {
    Q_OBJECT
public:
    explicit TdtmRemoto(QObject *parent = nullptr);
    ~TdtmRemoto() override;

    // Lê o endereço base de sistema.ini da pasta do programa.
    void Configurar(const QString &pastaPrograma);

    QUrl EnderecoBase;
    QStringList Lista;
    QByteArray Texto;
    QNetworkAccessManager *IdHTTP;

    // Um pedido ao caminho dado sob o endereço base, com os cabeçalhos do
    // cliente.
    QNetworkRequest Pedido(const QString &caminho) const;
};

extern TdtmRemoto *dtmRemoto;
